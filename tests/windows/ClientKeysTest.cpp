// Keys, overlays, settings and layout of a stock window.
#include "WindowTestSupport.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <algorithm>

namespace {

// Matches whole entries, so "min10:refresh" is not counted for "min20:refresh". The cast keeps the
// comparison with the plain int literals in EXPECT_EQ signed on both sides.
int Count(const std::vector<std::string>& log, const std::string& entry)
{
    return static_cast<int>(std::count(log.begin(), log.end(), entry));
}

} // namespace

// The keys are pressed one after another in a single window, so each case starts from the page the
// case before it left. Reordering the table changes what is tested.
TEST(ClientKeys, PageKeysSwitchPagesAndAreIgnoredBeforeTheTableOrOnTheQuotePage)
{
    WindowFixture f;
    f.ShowActive();
    QWidget* names = f.window->ui.StringGridStockName;
    struct Case {
        int key;
        ClientPage page;
    };
    // The second F5 is there to leave the quote page again. Without it Escape would be pressed on
    // the quote page, where it does nothing, and the last case would pass without any page change.
    const Case cases[] = {{Qt::Key_F3, ClientPage::Min10K}, {Qt::Key_F4, ClientPage::Min20K},
                          {Qt::Key_F5, ClientPage::DayK},   {Qt::Key_F6, ClientPage::Msg},
                          {Qt::Key_F7, ClientPage::Tick},   {Qt::Key_F8, ClientPage::Trading},
                          {Qt::Key_F2, ClientPage::Quote},  {Qt::Key_F5, ClientPage::DayK},
                          {Qt::Key_Escape, ClientPage::Quote}};
    for (const Case& c : cases) {
        // The key goes to the name list each time, whatever page is in front, so the result does
        // not depend on which page widget would have taken it.
        WindowFixture::Key(names, c.key);
        EXPECT_EQ(f.window->ActivePage(), c.page) << c.key;
    }
    // On the quote page Esc and F2 do nothing: no page change, no clearing.
    f.Take();
    WindowFixture::Key(names, Qt::Key_Escape);
    WindowFixture::Key(names, Qt::Key_F2);
    EXPECT_EQ(Count(f.Take(), "quote:clear"), 0);
    // Before the all-stock table every key is ignored.
    f.host.loaded = false;
    WindowFixture::Key(names, Qt::Key_F5);
    // F5 opens the day page in the table above, so a page that is still Quote shows that the key
    // was dropped.
    EXPECT_EQ(f.window->ActivePage(), ClientPage::Quote);
}

// The page reached cannot tell one handling from two, since a second F4 would end on the same
// page. The number of requests can, and so it is counted as well.
TEST(ClientKeys, KeyTravellingUpThroughParentsIsHandledOnce)
{
    WindowFixture f;
    f.ShowActive();
    f.SetPage(ClientPage::DayK);
    f.window->CurrentStock = Entry("2330", "TSMC");
    // A key in an image is passed on to its page and the page control.
    f.host.requests.clear();
    WindowFixture::Key(f.window->ui.ImageDayK, Qt::Key_F4);
    EXPECT_EQ(f.window->ActivePage(), ClientPage::Min20K);
    EXPECT_EQ(f.host.requests.size(), 1u);
}

// CurrentStock is left empty here, so the code 2303 can come from nowhere but the row selected in
// the quote table.
TEST(ClientKeys, F5OnTheQuotePageOpensTheSelectedRowOnTheDayPage)
{
    WindowFixture f;
    f.ShowActive();
    f.E(ClientPage::Quote).hasSelection = true;
    f.E(ClientPage::Quote).selected = Entry("2303", "UMC");
    WindowFixture::Key(f.window->ui.StringGridQuote, Qt::Key_F5);
    EXPECT_EQ(f.window->ActivePage(), ClientPage::DayK);
    EXPECT_STREQ(f.window->CurrentStock.code, "2303");
    // Calling back() on an empty vector is undefined, so the test stops here if nothing was sent.
    ASSERT_FALSE(f.host.requests.empty());
    // The fields of a Request are the code, the kind, the window number and the minutes. Here that
    // is stock 2303, kind 0 for day data, window 0 and no minutes.
    EXPECT_EQ(f.host.requests.back(), (Request{"2303", 0, 0, 0}));
}

TEST(ClientKeys, CursorKeysReachTheChartOnlyWhileThePageControlHasTheFocus)
{
    WindowFixture f;
    f.ShowActive();
    f.window->ShowPage(ClientPage::DayK);
    PumpEvents(10);
    f.window->ui.PageControlFunc->setFocus();
    PumpEvents();
    // The focus is the condition under test. If it could not be set, the key checks below would
    // fail for a reason that has nothing to do with the routing.
    ASSERT_TRUE(f.window->ui.PageControlFunc->hasFocus());
    f.Take();
    WindowFixture::Key(f.window->ui.PageControlFunc, Qt::Key_Left);
    WindowFixture::Key(f.window->ui.PageControlFunc, Qt::Key_End);
    // The Qt keys reach the engine as Windows virtual key codes: Qt::Key_Left becomes 37 and
    // Qt::Key_End becomes 35.
    EXPECT_EQ(f.Take(), (std::vector<std::string>{"day:key:37", "day:key:35"}));
    // Left does not switch the tab off the quote page.
    EXPECT_EQ(f.window->ActivePage(), ClientPage::DayK);
    // With the focus in the name list the key moves its selection only.
    f.window->ui.StringGridStockName->setFocus();
    PumpEvents();
    WindowFixture::Key(f.window->ui.StringGridStockName, Qt::Key_Down);
    EXPECT_EQ(Count(f.Take(), "day:key:40"), 0);
}

TEST(ClientKeys, DigitSpaceAndLetterOpenThePickerAsTheMarketAllows)
{
    // Both markets run the same steps. What differs is the stock table and, at the end, whether a
    // letter opens the picker.
    for (bool china : {false, true}) {
        SCOPED_TRACE(china ? "China" : "Taiwan");
        WindowFixture f({}, china);
        TDlgUserSelectStock picker;
        f.host.picker = &picker;
        if (china)
            f.host.table = {Entry("1600000", "Bank"), Entry("Q000700", "SZ")};
        f.ShowActive();
        QWidget* names = f.window->ui.StringGridStockName;

        WindowFixture::Key(names, Qt::Key_7, Qt::KeypadModifier, "7");
        PumpEvents();
        EXPECT_TRUE(picker.isVisible());
        EXPECT_EQ(picker.ui.EditUserStock->text(), "7");
        EXPECT_EQ(picker.OwnerWindow(), f.window.get());
        // A digit opens the picker with that digit as the start of a code and asks for no filling
        // of the list; the space below asks for it.
        EXPECT_EQ(picker.FillOnShow, 0);

        // The picker is still open with "7" in it, so this also checks that a second key replaces
        // the old text in a visible picker.
        WindowFixture::Key(names, Qt::Key_Space, Qt::NoModifier, " ");
        PumpEvents();
        EXPECT_TRUE(picker.isVisible());
        EXPECT_EQ(picker.ui.EditUserStock->text(), "");
        EXPECT_EQ(picker.FillOnShow, 1);
        EXPECT_EQ(picker.ui.ListBoxAllStock->count(), static_cast<int>(f.host.table.size()));

        // Hidden first, because a picker left open by the space would look as if the letter had
        // opened it.
        picker.hide();
        WindowFixture::Key(names, Qt::Key_A, Qt::NoModifier, "a");
        PumpEvents();
        EXPECT_EQ(picker.isVisible(), !china);
        picker.hide();
        // The picker is declared after the fixture and so is destroyed before it. Dropping the
        // window here lets it go while the picker it owns is still alive.
        f.window.reset();
    }
}

// The quote page is in front, so the charts have to follow the button even though none of them is
// the active page.
TEST(ClientKeys, OverlayClickSwitchesTheLayerInAllThreeChartsAndRedrawsThem)
{
    WindowFixture f;
    f.SetPage(ClientPage::Quote);
    FormToolButton* decision = f.window->ui.OverlayButton(ClientForm::Decision);
    f.Take();
    decision->click();
    PumpEvents();
    const std::vector<std::string> log = f.Take();
    EXPECT_EQ(Count(log, "day:refresh"), 1);
    EXPECT_EQ(Count(log, "min10:refresh"), 1);
    EXPECT_EQ(Count(log, "min20:refresh"), 1);
    for (ClientPage p : {ClientPage::DayK, ClientPage::Min10K, ClientPage::Min20K})
        EXPECT_EQ(f.E(p).frame.Decision, 1);
    // The hint names what the next click will do, so it offers to close the layer while the layer
    // is shown and to open it after the second click.
    EXPECT_EQ(decision->Hint(), "關閉-決策價線");
    decision->click();
    PumpEvents();
    EXPECT_EQ(f.E(ClientPage::DayK).frame.Decision, 0);
    EXPECT_EQ(decision->Hint(), "打開-決策價線");
}

// Four values are stored and none is exactly "1": a zero, a letter, a "1" with a trailing space
// and an empty text. These give the four false entries below. The three values not stored count as
// on.
TEST(ClientKeys, StoredOverlayValuesOtherThanOneKeepTheButtonUp)
{
    WindowFixture f;
    {
        C_REGISTER key("Software\\霽禾\\Ostrand\\W4");
        key.WriteString("ShowDecision", "0");
        key.WriteString("ShowTrend", "x");
        key.WriteString("ShowBSInfo", "1 ");
        key.WriteString("ShowEnergy", "");
    }
    // The Tag picks the registry key, here W4, so it has to be set before the settings are loaded.
    f.window->Tag = 4;
    f.window->LoadWindowSettings();
    const bool want[ClientForm::kOverlayCount] = {true, false, false, false, true, false, true};
    for (int i = 0; i < ClientForm::kOverlayCount; ++i)
        EXPECT_EQ(f.window->ui.OverlayButton(i)->Down(), want[i]) << ClientTexts::OverlayValues[i];
    EXPECT_EQ(f.E(ClientPage::Min20K).frame.Decision, 0);
    EXPECT_EQ(f.E(ClientPage::Min20K).frame.PriceLine, 1);
    // Closing writes the state of the buttons back. ShowDecision stays "0", and ShowCursorPrice,
    // which had no value before, now gets its "1".
    f.window->FormClose();
    C_REGISTER key("Software\\霽禾\\Ostrand\\W4");
    EXPECT_EQ(key.ReadText("ShowDecision").value_or(""), "0");
    EXPECT_EQ(key.ReadText("ShowCursorPrice").value_or(""), "1");
}

TEST(ClientKeys, QuoteWindowNumberIsSetEvenWithoutTheCharts)
{
    // A window without its charts must not share window 0's quote cache.
    WindowFixture f({ClientPage::Min10K});
    f.window->Tag = 3;
    f.window->LoadWindowSettings();
    EXPECT_EQ(f.E(ClientPage::Quote).windowNumber, 3);
    // In a window with its charts a missing value puts the button down. Here it stays up, which
    // shows that the overlay part of the loading was left out.
    EXPECT_FALSE(f.window->ui.OverlayButton(0)->Down());
    f.window->FormClose();
    C_REGISTER key("Software\\霽禾\\Ostrand\\W3");
    // Nothing is written on closing either; otherwise the buttons that were never loaded would be
    // stored as switched off.
    EXPECT_FALSE(key.ReadText("ShowDecision").has_value());
}

TEST(ClientKeys, FontSizeFollowsTheClientArea)
{
    EXPECT_EQ(ClientFontSize(600, 400), 11);
    EXPECT_EQ(ClientFontSize(1000, 700), 14);
    WindowFixture f;
    f.window->resize(1000, 700);
    // The window is not shown, and Qt holds back the resize event of a hidden widget, so the
    // handler is called by hand.
    f.window->FormResize();
    EXPECT_EQ(f.window->FontSize(), 14);
    EXPECT_EQ(f.E(ClientPage::DayK).fontSize, 14);
    EXPECT_EQ(f.E(ClientPage::Quote).fontSize, 0); // the quote table is not told
}

TEST(ClientKeys, NameListStandsLeftOrRightAndGivesWayWhenHidden)
{
    for (bool right : {false, true}) {
        SCOPED_TRACE(right ? "right" : "left");
        WindowFixture f;
        // The side is read from the global ModeFlags during layout, so it is set before the window
        // is shown and resized.
        ModeFlags.NamesRight = right ? 1 : 0;
        f.ShowActive();
        f.window->FormResize();
        QWidget* names = f.window->ui.StringGridStockName;
        QWidget* pages = f.window->ui.PageControlFunc;
        EXPECT_TRUE(names->isVisible());
        // Together the two widths must fill the window exactly; with the positions checked below
        // this rules out both a gap and an overlap.
        EXPECT_EQ(pages->width() + names->width(), f.window->width());
        if (right) {
            EXPECT_EQ(pages->x(), 0);
            EXPECT_EQ(names->x(), pages->width());
        } else {
            EXPECT_EQ(names->x(), 0);
            EXPECT_EQ(pages->x(), names->width());
        }
        EXPECT_EQ(names->y(), f.window->ui.ToolBarFunc->height());
        f.window->ui.ToolButtonNameList->click();
        PumpEvents();
        EXPECT_FALSE(names->isVisible());
        // With the list hidden the pages start at 0 and take the full width on either side. In the
        // left case this means they also have to move.
        EXPECT_EQ(pages->x(), 0);
        EXPECT_EQ(pages->width(), f.window->width());
        EXPECT_EQ(f.window->ui.ToolButtonNameList->Hint(), "打開-股名表");
    }
}

// The handler is called twice with different states: first with no code, which gives the message
// and adds nothing, then with 2330, which reaches the host.
TEST(ClientKeys, AddButtonWithoutAStockShowsItsMessage)
{
    WindowFixture f;
    f.window->ToolButtonAddUserStockClick();
    EXPECT_EQ(f.answerer.Texts(), std::vector<std::string>{"您尚未選擇可用股名,請在股名表列內選擇"});
    EXPECT_TRUE(f.host.added.empty());
    f.window->CurrentStock = Entry("2330", "TSMC");
    f.window->ToolButtonAddUserStockClick();
    EXPECT_EQ(f.host.added, std::vector<std::string>{"2330"});
}

// The third fixture argument selects the simplified script, while the second keeps the Taiwan
// market. The empty hint is therefore tied to the script and not to the market.
TEST(ClientKeys, GbHintsLeaveTheEnergyAndPickButtonsWithout)
{
    WindowFixture f({}, false, true);
    f.window->UpdateButtonHints();
    EXPECT_EQ(f.window->ui.Selector(ClientForm::UserStock)->Hint(), "自选股");
    EXPECT_EQ(f.window->ui.Selector(ClientForm::EnergyPlue)->Hint(), "");
    EXPECT_EQ(f.window->ui.PageControlFunc->PageCaption(2), "决策日-F5");
}
