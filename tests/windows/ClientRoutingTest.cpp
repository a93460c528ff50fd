// The stock window's routing of page data, records and requests, its caption,
// redraws, page changes and closing order.
#include "WindowTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const ClientPage kAllPages[] = {ClientPage::Quote,  ClientPage::Tick,  ClientPage::DayK,   ClientPage::Min20K,
                                ClientPage::Min10K, ClientPage::Msg,   ClientPage::Trading};

} // namespace

// What a user's page key leads to, in the wire's terms: the page, the kind
// and minutes of its request (the quote page asks when it next redraws), and
// the reply kinds that the page then shows.
struct PageKeyCase {
    int key;
    ClientPage page;
    // False for the quote page, which has a request kind but sends nothing on the key itself.
    bool asksOnTheKey;
    // Serves twice: as the kind in the request that is expected and as the reply kind that the
    // page must accept.
    int requestKind;
    int minutes;
    int updateKind; // -1: the page takes no last-bars update
};
// The day page and the trading page share PAGE_DAY, so the kind alone does not decide which engine
// gets a reply; the active page does. PAGE_DAY_UPDATE goes to the day page alone, hence the -1 for
// trading.
const PageKeyCase kPageKeyCases[] = {
    {Qt::Key_F2, ClientPage::Quote, false, PAGE_QUOTE, 0, -1},
    {Qt::Key_F7, ClientPage::Tick, true, PAGE_TICK, 0, -1},
    {Qt::Key_F5, ClientPage::DayK, true, PAGE_DAY, 0, PAGE_DAY_UPDATE},
    {Qt::Key_F4, ClientPage::Min20K, true, PAGE_MIN20, 20, PAGE_MIN20_UPDATE},
    {Qt::Key_F3, ClientPage::Min10K, true, PAGE_MIN10, 10, PAGE_MIN10_UPDATE},
    {Qt::Key_F6, ClientPage::Msg, true, PAGE_STOCK_MSG, 0, -1},
    {Qt::Key_F8, ClientPage::Trading, true, PAGE_DAY, 0, -1},
};

// Each page key, from another page, asks for that page's data for the window's
// stock; the reply of the kind asked for reaches that page's engine, and no
// other reply kind reaches any engine but the page's own update.
TEST(ClientRouting, EachPageKeyAsksForItsPageAndOnlyItsRepliesReachItsEngine)
{
    WindowFixture f;
    f.ShowActive();
    // A number other than 0, so that the 3 in the requests below is seen to come from this window.
    f.window->Tag = 3;
    QWidget* names = f.window->ui.StringGridStockName;
    const char payload[] = "2330;payload";
    for (const PageKeyCase& c : kPageKeyCases) {
        const std::string p = PageLabel(c.page);
        SCOPED_TRACE(p);
        // From a page other than the one the key names.
        f.window->ShowPage(c.page == ClientPage::DayK ? ClientPage::Tick : ClientPage::DayK);
        f.window->CurrentStock = Entry("2330", "TSMC");
        // Lets the redraw of the page just shown run out before the log is emptied; otherwise it
        // would turn up among the entries of the key.
        PumpEvents(10);
        f.host.requests.clear();
        f.Take();
        WindowFixture::Key(names, c.key);
        ASSERT_EQ(f.window->ActivePage(), c.page);
        // Taken before any events are pumped, so it holds what the key did directly.
        const std::vector<std::string> onKey = f.Take();
        if (c.asksOnTheKey) {
            ASSERT_EQ(f.host.requests.size(), 1u);
            EXPECT_EQ(f.host.requests[0], (Request{"2330", c.requestKind, 3, c.minutes}));
        } else {
            EXPECT_TRUE(f.host.requests.empty());
        }
        // The charts that place a cursor get ready for the answer.
        const bool chart = c.page == ClientPage::Tick || c.page == ClientPage::DayK || c.page == ClientPage::Min10K ||
                           c.page == ClientPage::Min20K;
        EXPECT_EQ(std::count(onKey.begin(), onKey.end(), p + ":prepare"), chart ? 1 : 0);
        // The page's request is the one the main window's repeat asks again.
        if (c.asksOnTheKey) {
            f.host.requests.clear();
            // Sent and not posted: the handler has run when the call returns, and the request can
            // be checked without pumping events.
            SendMessageTo(f.window.get(), UM_REPEAT_REQUEST);
            ASSERT_EQ(f.host.requests.size(), 1u);
            EXPECT_EQ(f.host.requests[0], (Request{"2330", c.requestKind, 3, c.minutes}));
            f.Take();
        }
        // Runs over kinds the page does not know as well as its own. For those the wanted log
        // stays empty.
        for (int kind = 0; kind <= 9; ++kind) {
            SCOPED_TRACE("reply kind " + std::to_string(kind));
            // The low word is the length of the payload and the high word the reply kind. With a
            // length of 5 the engine is given "2330;" and not the whole text.
            f.Send(UM_PAGE_DATA, payload, MakeLong(5, static_cast<unsigned>(kind)));
            std::vector<std::string> want;
            if (kind == c.requestKind) {
                want.push_back(p + ":data");
                // A minute chart's full data is followed by the page's redraw.
                if (c.page == ClientPage::Min10K || c.page == ClientPage::Min20K)
                    want.push_back(p + ":refresh");
            } else if (kind == c.updateKind) {
                want.push_back(p + ":update");
            }
            // The whole log is compared, not just the entries of this page, so a reply that also
            // reached another engine fails here.
            EXPECT_EQ(f.Take(), want);
        }
    }
}

// The minute charts store a full load without drawing: the page appeared only
// when the flow message came, and never when it did not.
TEST(ClientRouting, MinuteFullLoadFaultThePageIsRedrawnWithoutItsFlowMessage)
{
    WindowFixture f;
    const char payload[] = "2330;payload";
    for (ClientPage page : {ClientPage::Min10K, ClientPage::Min20K}) {
        f.SetPage(page);
        f.Take();
        const unsigned kind = page == ClientPage::Min10K ? PAGE_MIN10 : PAGE_MIN20;
        f.Send(UM_PAGE_DATA, payload, MakeLong(5, kind));
        const std::string p = PageLabel(page);
        // No flow message is sent in this test, so the refresh must follow from the page data
        // itself. It comes second because the chart has to hold the new data before it is drawn.
        EXPECT_EQ(f.Take(), (std::vector<std::string>{p + ":data", p + ":refresh"}));
    }
}

TEST(ClientRouting, ProfitAndFlowGoToTheRecordOrDayPageAndMinuteFlowsToTheirChartsOnEveryPage)
{
    WindowFixture f;
    const char payload[] = "x";
    for (ClientPage page : kAllPages) {
        f.SetPage(page);
        SCOPED_TRACE(PageLabel(page));
        f.Take();
        f.Send(UM_PROFIT, payload, 1);
        f.Send(UM_FLOW, payload, 1);
        // Stays empty for the pages that are neither the trading nor the day page; there both
        // messages must be dropped without reaching any engine.
        std::vector<std::string> want;
        if (page == ClientPage::Trading)
            want = {"trading:profit", "trading:flow"};
        else if (page == ClientPage::DayK)
            want = {"day:profit", "day:flow"};
        EXPECT_EQ(f.Take(), want);
        f.Send(UM_MIN10_FLOW, payload, 1);
        f.Send(UM_MIN20_FLOW, payload, 1);
        // Unlike the two messages above, these do not depend on the active page: the charts in the
        // background keep taking their flow too.
        EXPECT_EQ(f.Take(), (std::vector<std::string>{"min10:flow", "min20:flow"}));
    }
}

TEST(ClientRouting, EngineGetsANulTerminatedCopyOfThePayload)
{
    WindowFixture f;
    f.SetPage(ClientPage::DayK);
    char buffer[] = "2330ABCDEF";
    // Copies five bytes, the four digits and the terminating NUL.
    std::memcpy(f.window->CurrentStock.code, "2330", 5);
    f.Send(UM_PAGE_DATA, buffer, MakeLong(6, 0));
    // The length 6 cuts "2330ABCDEF" to "2330AB", and the added NUL makes 7 bytes. The string is
    // built with an explicit count because it would otherwise end before that NUL.
    EXPECT_EQ(f.E(ClientPage::DayK).lastPayload, std::string("2330AB\0", 7));
    EXPECT_EQ(f.E(ClientPage::DayK).lastCode, "2330");
    buffer[0] = 'X'; // the main window reuses its buffer
    EXPECT_EQ(f.E(ClientPage::DayK).lastPayload[0], '2');
    // An empty payload is an empty text.
    f.Send(UM_PAGE_DATA, buffer, MakeLong(0, 0));
    EXPECT_EQ(f.E(ClientPage::DayK).lastPayload, std::string("\0", 1));
}

TEST(ClientRouting, RepeatRequestResendsOnTheSamePageOnly)
{
    WindowFixture f;
    f.SetPage(ClientPage::DayK);
    // Gives the window a request to remember; the clearing after it leaves just the repeated one
    // to be counted.
    f.window->RequestPageData("2330");
    f.host.requests.clear();
    SendMessageTo(f.window.get(), UM_REPEAT_REQUEST);
    ASSERT_EQ(f.host.requests.size(), 1u);
    EXPECT_EQ(f.host.requests[0], (Request{"2330", 0, 0, 0}));
    f.SetPage(ClientPage::Tick);
    SendMessageTo(f.window.get(), UM_REPEAT_REQUEST);
    // The count is still 1, so the remembered day request was not sent again from the tick page,
    // where its reply would belong to another page.
    EXPECT_EQ(f.host.requests.size(), 1u);
}

TEST(ClientRouting, PageChangeWithoutAStockSendsNothingAndKeepsTheCaption)
{
    WindowFixture f;
    // A caption that no stock could produce, so any rewriting of it shows.
    f.window->setWindowTitle("3");
    // Three digits and the NUL: a code this short counts as no stock, just as an empty one does.
    std::memcpy(f.window->CurrentStock.code, "233", 4);
    f.window->ShowPage(ClientPage::DayK);
    EXPECT_TRUE(f.host.requests.empty());
    EXPECT_EQ(f.window->windowTitle(), "3");
    // With a code the page change opens the stock on the new page.
    f.window->CurrentStock = Entry("2330", "TSMC");
    f.window->ShowPage(ClientPage::Min10K);
    ASSERT_EQ(f.host.requests.size(), 1u);
    // Kind 1 with 10 minutes is the request of the ten-minute chart, sent for window 0.
    EXPECT_EQ(f.host.requests[0], (Request{"2330", 1, 0, 10}));
    EXPECT_EQ(f.window->windowTitle(), "2330 TSMC");
}

TEST(ClientRouting, CaptionDescribesCurrentStockInTheMarketsForm)
{
    struct Case {
        bool china;
        bool gb;
        const char* code;
        std::string want;
    };
    // Script and market are varied separately. The label in brackets follows the first character
    // of the code, which is then left out: 1600000 is shown as 600000 and Q000001 as 000001. The
    // script of the warning follows the second flag.
    const Case cases[] = {
        {false, false, "2330", "2330 Name"},
        {true, true, "1600000", "(沪Ａ股)600000 Name (股市有风险,君子要自重)"},
        {true, false, "Q000001", "(深Ａ股)000001 Name (股市有風險,君子要自重)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want);
        WindowFixture f({}, c.china, c.gb);
        f.window->CurrentStock = Entry(c.code, "Name");
        // The caption is built from CurrentStock, not from the code given.
        f.window->OpenStock("9999");
        EXPECT_EQ(f.window->windowTitle().toStdString(), c.want);
    }
}

TEST(ClientRouting, RedrawRefreshesOnlineAndLoadsCachesOffline)
{
    WindowFixture f;
    // The offline branch loads a page's cache by stock code, so a stock has to be set.
    f.window->CurrentStock = Entry("2330", "TSMC");
    for (ClientPage page : kAllPages) {
        SCOPED_TRACE(PageLabel(page));
        const std::string p = PageLabel(page);
        f.SetPage(page);
        // Set again for each page, because the round before ended offline.
        ModeFlags.Offline = 0;
        f.Take();
        f.window->RedrawActivePage();
        EXPECT_EQ(f.Take(), std::vector<std::string>{p + ":refresh"});
        ModeFlags.Offline = 1;
        f.window->RedrawActivePage();
        // The quote page holds a list and not a single stock, so its cache is loaded without a
        // code; the other pages load that of 2330.
        const std::string load = page == ClientPage::Quote ? "load:<own>" : "load:2330";
        // The clearing comes first, so nothing of the earlier content stays on the page if the
        // cache has little or nothing to load.
        EXPECT_EQ(f.Take(), (std::vector<std::string>{p + ":clear", p + ":" + load}));
    }
}

TEST(ClientRouting, QuoteRedrawSendsTheNeededRequestListWhenLongerThanFourCharacters)
{
    WindowFixture f;
    f.SetPage(ClientPage::Quote);
    FakeEngine& quote = f.E(ClientPage::Quote);
    // The engine says that it wants data, so the length of the list is what decides between the
    // two redraws below.
    quote.requestNeeded = true;
    quote.requestList = "2330";
    f.window->RedrawActivePage();
    EXPECT_TRUE(f.host.requests.empty());
    // "2330" has exactly 4 characters and is held back, while "2330,2303" has 9 and is sent.
    quote.requestList = "2330,2303";
    f.window->RedrawActivePage();
    ASSERT_EQ(f.host.requests.size(), 1u);
    EXPECT_EQ(f.host.requests[0], (Request{"2330,2303", 5, 0, 0}));
    // Sending takes the flag back, so that later redraws do not ask for the same list again.
    EXPECT_FALSE(quote.requestNeeded);
}

TEST(ClientRouting, PickOnTheQuotePageOpensTheTickPageAndElsewhereStays)
{
    WindowFixture f;
    STOCK_ENTRY picked = Entry("2303", "UMC");
    f.SetPage(ClientPage::Quote);
    // The pick is posted, so the page and the stock change when the events are pumped.
    PostStockPicked(f.window.get(), picked);
    PumpEvents();
    EXPECT_EQ(f.window->ActivePage(), ClientPage::Tick);
    EXPECT_STREQ(f.window->CurrentStock.code, "2303");
    ASSERT_FALSE(f.host.requests.empty());
    // Kind 4 is the tick request: the stock is opened on the page just switched to, not on the
    // quote page it was picked from.
    EXPECT_EQ(f.host.requests.back(), (Request{"2303", 4, 0, 0}));
    f.SetPage(ClientPage::DayK);
    PostStockPicked(f.window.get(), Entry("1101", "Cement"));
    PumpEvents();
    EXPECT_EQ(f.window->ActivePage(), ClientPage::DayK);
    // The pick replaces the stock and asks for day data, kind 0, while the page stays.
    EXPECT_EQ(f.host.requests.back(), (Request{"1101", 0, 0, 0}));
}

TEST(ClientRouting, LeavingTheQuotePageByItsTabTakesTheSelectedRow)
{
    WindowFixture f;
    f.SetPage(ClientPage::Quote);
    FakeEngine& quote = f.E(ClientPage::Quote);
    quote.hasSelection = true;
    quote.selected = Entry("2330", "TSMC");
    // Acts as a click on the tab. The page's enum value is used as the tab index, so the two
    // orders have to agree.
    f.window->ui.PageControlFunc->UserSelect(static_cast<int>(ClientPage::DayK));
    EXPECT_EQ(f.window->ActivePage(), ClientPage::DayK);
    EXPECT_STREQ(f.window->CurrentStock.code, "2330");
    // Taking over the row and changing the page both belong to one step, and they must not send a
    // request each.
    ASSERT_EQ(f.host.requests.size(), 1u);
    EXPECT_EQ(f.host.requests[0], (Request{"2330", 0, 0, 0}));
}

TEST(ClientRouting, EveryPageChangeEndsWithOneRedrawOfTheNewPage)
{
    WindowFixture f;
    f.ShowActive();
    f.window->CurrentStock = Entry("2330", "TSMC");
    for (ClientPage page : {ClientPage::DayK, ClientPage::Min10K, ClientPage::Quote, ClientPage::Tick}) {
        SCOPED_TRACE(PageLabel(page));
        // Redraws still waiting from the page before are run off here, so that the count below
        // holds those of this change alone.
        PumpEvents(10);
        f.Take();
        f.window->ShowPage(page);
        PumpEvents(10);
        const std::vector<std::string> log = f.Take();
        EXPECT_EQ(std::count(log.begin(), log.end(), std::string(PageLabel(page)) + ":refresh"), 1);
    }
    // The overlay buttons stand on the decision-chart pages only.
    EXPECT_TRUE(f.window->ui.OverlayButton(0)->isHidden());
    f.window->ShowPage(ClientPage::Min20K);
    PumpEvents(10);
    // The loop ended on the tick page, where the buttons were hidden, so this checks that they
    // come back.
    EXPECT_FALSE(f.window->ui.OverlayButton(0)->isHidden());
}

TEST(ClientRouting, CloseSavesClearsContentThenDestroysInOrderWithThePacerStoppedFirst)
{
    WindowFixture f;
    f.window->Tag = 2;
    // A QPointer turns null when its object is deleted, so it can be asked about the pacer at any
    // later point of the closing.
    QPointer<C_CIRCLE_SHOW> pacer = f.window->CircleShow();
    ASSERT_TRUE(pacer);
    f.window->FormClose();
    EXPECT_EQ(f.host.cleared, std::vector<int>{2});
    // FormClose saves and clears but leaves the pacer running; ending it is up to FormDestroy.
    EXPECT_FALSE(pacer->Terminated());
    // No animation step may reach a deleted chart: the pacer ends first.
    bool pacerEndedAtFirstDeletion = false;
    // The trading engine is the first to be deleted, so its hook catches the state before any
    // engine is gone. The pacer must still exist then and be marked as ended; one already deleted
    // would give false.
    f.E(ClientPage::Trading).onDelete = [&] { pacerEndedAtFirstDeletion = pacer && pacer->Terminated(); };
    f.Take();
    f.host.log.clear();
    // Kept for the comparison below, which needs just the address the host was told.
    TFormClient* raw = f.window.get();
    f.window->FormDestroy();
    EXPECT_TRUE(pacerEndedAtFirstDeletion);
    // The order is fixed from the trading page to the day page, and the full log is compared, so a
    // change in the order of destruction shows here.
    EXPECT_EQ(f.Take(), (std::vector<std::string>{"trading:deleted", "quote:deleted", "tick:deleted", "msg:deleted",
                                                  "min20:deleted", "min10:deleted", "day:deleted"}));
    ASSERT_EQ(f.host.closed.size(), 1u);
    EXPECT_EQ(f.host.closed[0], raw);
    EXPECT_EQ(f.host.log, std::vector<std::string>{"client-closed"});
    // The engines were deleted by FormDestroy, so the fixture's pointers to them are dropped
    // before it is torn down.
    f.engines.clear();
}

TEST(ClientRouting, WindowSettingsOfAFreshWindowAreAllOnAndCloseWritesThem)
{
    WindowFixture f;
    f.window->Tag = 1;
    f.window->LoadWindowSettings();
    // Nothing is stored for this window, and a missing value counts as on, so every button must be
    // down and marked.
    for (int i = 0; i < ClientForm::kOverlayCount; ++i) {
        EXPECT_TRUE(f.window->ui.OverlayButton(i)->Down());
        EXPECT_TRUE(f.window->ui.OverlayButton(i)->Marked());
    }
    for (ClientPage p : {ClientPage::DayK, ClientPage::Min10K, ClientPage::Min20K}) {
        const K_CHAR_FRAME_INFO& fr = f.E(p).frame;
        // The frame has seven layer flags, and with each of them at 1 the sum is 7.
        EXPECT_EQ(fr.PriceLine + fr.BuySellMark + fr.Decision + fr.Trend + fr.StorageMark + fr.EnergyMark + fr.BarTrend, 7);
    }
    EXPECT_EQ(f.E(ClientPage::Quote).windowNumber, 1);
    f.window->FormClose();
    C_REGISTER key("Software\\霽禾\\Ostrand\\W1");
    // Reading a value that was never written gives "missing", which keeps it apart from one stored
    // as an empty text.
    for (const char* value : ClientTexts::OverlayValues)
        EXPECT_EQ(key.ReadText(value).value_or("missing"), "1") << value;
}
