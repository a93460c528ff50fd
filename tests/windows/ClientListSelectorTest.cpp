// The name list and the list selector of a stock window.
#include "WindowTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Reads the window's own list and not the grid. The grid is filled later from a posted message, so
// the two can differ until the queue has run, and the tests check them separately.
std::vector<std::string> Codes(const TFormClient& w)
{
    std::vector<std::string> out;
    for (int i = 0; i < w.NameCount; ++i)
        out.emplace_back(w.NameList()[i].code);
    return out;
}

FormToolButton* Button(WindowFixture& f, int selector) { return f.window->ui.Selector(selector); }

// The click only posts the filling of the grid, so the events are pumped before a test looks at
// the rows.
void Click(WindowFixture& f, int selector)
{
    Button(f, selector)->click();
    PumpEvents();
}

} // namespace

// The list ends at the first gap. With 20 slots filled and slot 3 emptied, slots 0 to 2 are taken
// and the count is 3, although slots 4 to 19 still hold stocks.
TEST(ClientListSelector, UserListHoldsTheLeadingSlotsUpToTheFirstEmptyOrDashedOne)
{
    struct Case {
        const char* name;
        int filled;     // slots 0..filled-1 hold stocks
        int breakAt;    // slot made empty or "------" (-1 none)
        bool dashed;
        std::size_t want;
    };
    const Case cases[] = {
        {"twenty", 20, -1, false, 20},
        {"fourth empty", 20, 3, false, 3},
        {"dashed slot", 20, 5, true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowFixture f;
        // The slots are filled first and the break is put in afterwards, so that stocks stand
        // behind it which must not be picked up.
        for (int i = 0; i < c.filled; ++i)
            f.host.userSlots[i] = Entry(std::to_string(3000 + i).c_str(), "S");
        if (c.breakAt >= 0)
            f.host.userSlots[c.breakAt] = c.dashed ? Entry("------", "------") : STOCK_ENTRY{};
        Click(f, ClientForm::UserStock);
        EXPECT_EQ(static_cast<std::size_t>(f.window->NameCount), c.want);
        EXPECT_EQ(f.window->ui.StringGridStockName->RowCount(), static_cast<int>(c.want));
        EXPECT_TRUE(Button(f, ClientForm::UserStock)->Down());
    }
}

// An empty user list is not shown as such: the window falls back to the all-stock list, and the
// button that is down has to tell which list is really shown.
TEST(ClientListSelector, EmptyUserListShowsAllStocksWithTheAllStockButtonDown)
{
    WindowFixture f;
    Click(f, ClientForm::UserStock);
    EXPECT_EQ(Codes(*f.window), (std::vector<std::string>{"1101", "2330", "2303", "A000"}));
    EXPECT_TRUE(Button(f, ClientForm::AllStock)->Down());
    EXPECT_FALSE(Button(f, ClientForm::UserStock)->Down());
    // The arguments are column and row, so this is the second stock, written as code and name.
    EXPECT_EQ(f.window->ui.StringGridStockName->Cell(0, 1), "2330 TSMC");
}

// The host still reports its table as loaded, so the fallback from the user list finds the
// all-stock list empty too. It has to stop there and must not fall back again.
TEST(ClientListSelector, EmptyAllStockTableThatCountsAsLoadedShowsOneEmptyRowWithoutRecursing)
{
    WindowFixture f;
    f.host.table.clear();
    Click(f, ClientForm::UserStock);
    EXPECT_EQ(f.window->NameCount, 0);
    // The grid keeps one blank row for an empty list, so its row count cannot stand for the number
    // of stocks; NameCount is the one that says 0.
    EXPECT_EQ(f.window->ui.StringGridStockName->RowCount(), 1);
    EXPECT_EQ(f.window->ui.StringGridStockName->Cell(0, 0), "");
    EXPECT_TRUE(Button(f, ClientForm::AllStock)->Down());
}

TEST(ClientListSelector, RefusedClicksKeepTheShownListAndItsButton)
{
    WindowFixture f;
    f.host.userSlots[0] = Entry("2330", "TSMC");
    f.host.userSlots[1] = Entry("2303", "UMC");
    Click(f, ClientForm::UserStock);
    // All the refusals below are measured against this list of two, so the test ends here if it
    // was not built.
    ASSERT_EQ(Codes(*f.window), (std::vector<std::string>{"2330", "2303"}));

    // Empty buy list: its message, nothing else changes.
    f.answerer.messages.clear();
    Click(f, ClientForm::BuyStock);
    ASSERT_EQ(f.answerer.messages.size(), 1u);
    EXPECT_EQ(f.answerer.Texts()[0], "抱歉,請先行點選 [參考買賣列表] 內的 [參考買進] ,完成後才能使用此功能");
    EXPECT_EQ(Codes(*f.window), (std::vector<std::string>{"2330", "2303"}));
    EXPECT_TRUE(Button(f, ClientForm::UserStock)->Down());
    EXPECT_FALSE(Button(f, ClientForm::BuyStock)->Down());
    // ... and the kept list still opens a stock on double click.
    f.window->ui.StringGridStockName->SetRow(1);
    // Row 1 is the second stock of the kept list, 2303. This fails if the refused click had freed
    // or replaced the list behind the grid.
    f.window->StringGridStockNameDblClick();
    EXPECT_STREQ(f.window->CurrentStock.code, "2303");

    // Empty energy list: no message at all.
    f.answerer.messages.clear();
    Click(f, ClientForm::EnergyPlue);
    EXPECT_TRUE(f.answerer.messages.empty());
    EXPECT_TRUE(Button(f, ClientForm::UserStock)->Down());
    EXPECT_FALSE(Button(f, ClientForm::EnergyPlue)->Down());

    // Before the all-stock table: the not-loaded message.
    f.host.loaded = false;
    // The missing table is reported with its own text, which differs from the message of an empty
    // buy list above.
    Click(f, ClientForm::GainMoney);
    ASSERT_EQ(f.answerer.messages.size(), 1u);
    EXPECT_EQ(f.answerer.Texts()[0], "抱歉,部份資料尚未載入,請稍後再試一次.");
    EXPECT_TRUE(Button(f, ClientForm::UserStock)->Down());
    EXPECT_EQ(Codes(*f.window), (std::vector<std::string>{"2330", "2303"}));
}

TEST(ClientListSelector, RankingListBecomesTheNameListWithItsButtonDown)
{
    WindowFixture f;
    // The order differs from the stock table, where 1101 comes before 2303, so the check below
    // also shows that the ranking is taken over unsorted.
    f.host.lists[StockListSource::GainPercent] = {Entry("2303", "UMC"), Entry("1101", "Cement")};
    Click(f, ClientForm::GainPercent);
    EXPECT_EQ(Codes(*f.window), (std::vector<std::string>{"2303", "1101"}));
    EXPECT_TRUE(Button(f, ClientForm::GainPercent)->Down());
    EXPECT_TRUE(Button(f, ClientForm::GainPercent)->Marked());
    EXPECT_EQ(f.window->CurrentListButton, ClientForm::GainPercent);
}

TEST(ClientListSelector, SelectionOffTheQuotePageBeepsTwiceAndShowsTheNameList)
{
    WindowFixture f;
    f.SetPage(ClientPage::DayK);
    // The button is lifted first so that the selection itself has to put it down and bring the
    // list back.
    f.window->ui.ToolButtonNameList->SetDown(false);
    f.answerer.beeps.clear();
    Click(f, ClientForm::AllStock);
    EXPECT_EQ(f.answerer.beeps, (std::vector<unsigned>{0, 64}));
    EXPECT_TRUE(f.window->ui.ToolButtonNameList->Down());
}

// Selecting a list always hands it to the quote table, but the request for its prices goes out at
// once only when that table is in front.
TEST(ClientListSelector, QuotePageSendsTheQuoteRequestAtOnceAndTheDayPageDoesNot)
{
    WindowFixture f;
    f.E(ClientPage::Quote).requestList = "1101,2330";
    f.SetPage(ClientPage::DayK);
    Click(f, ClientForm::AllStock);
    EXPECT_TRUE(f.host.requests.empty());
    EXPECT_EQ(f.E(ClientPage::Quote).stocks.size(), 4u); // the quote table has the list waiting
    f.SetPage(ClientPage::Quote);
    Click(f, ClientForm::AllStock);
    ASSERT_EQ(f.host.requests.size(), 1u);
    // The text sent is the one the quote engine supplies, two codes here, and not the four stocks
    // of the name list. Kind 5 is the quote request.
    EXPECT_EQ(f.host.requests[0], (Request{"1101,2330", 5, 0, 0}));
}

TEST(ClientListSelector, TwoListBuildsBeforeTheQueueRunsFillFromTheListShownNow)
{
    WindowFixture f;
    f.host.userSlots[0] = Entry("2330", "TSMC");
    // Clicked directly and not through Click, which would pump the events in between and leave
    // just one message waiting.
    Button(f, ClientForm::AllStock)->click();
    Button(f, ClientForm::UserStock)->click(); // frees the list the first message was posted for
    PumpEvents();
    // Both messages run now. The first was posted for the all-stock list with its four entries, so
    // a single row shows that the filling looks at the current list.
    EXPECT_EQ(f.window->ui.StringGridStockName->RowCount(), 1);
    EXPECT_EQ(f.window->ui.StringGridStockName->Cell(0, 0), "2330 TSMC");
}

TEST(ClientListSelector, ChinaClassMenuListsExactlyThatClassInTableOrder)
{
    WindowFixture f({}, true, true);
    // The wanted class is broken up by Q000001, and 1600002 stands behind it. The search therefore
    // has to run on to the end of the table and cannot stop at the first entry that does not fit.
    f.host.table = {Entry("0000001", "Index"), Entry("1600000", "Bank"), Entry("1600001", "Steel"),
                    Entry("Q000001", "SZ"),    Entry("1600002", "Oil")};
    // The window has not been shown, and a child of an unshown window is never visible. isHidden
    // asks whether the button itself was hidden.
    EXPECT_TRUE(f.window->ui.Selector(ClientForm::EnergyPlue)->isHidden());
    QAction* aShares = f.window->ui.ClassActions[1];
    EXPECT_EQ(aShares->text(), "A 股类-上证");
    aShares->trigger();
    PumpEvents();
    EXPECT_EQ(Codes(*f.window), (std::vector<std::string>{"1600000", "1600001", "1600002"}));
    EXPECT_TRUE(Button(f, ClientForm::AllStock)->Down());
    // The leading market digit of 1600000 is dropped in the display and replaced by the market's
    // sign.
    EXPECT_EQ(f.window->ui.StringGridStockName->Cell(0, 0), "沪 600000 Bank");
    // A class without entries leaves the list as it is.
    f.window->ui.ClassActions[16]->trigger();
    PumpEvents();
    EXPECT_EQ(f.window->NameCount, 3);
}

TEST(ClientListSelector, EnterInTheNameListOnTheQuotePageOpensTheTickPage)
{
    WindowFixture f;
    Click(f, ClientForm::AllStock);
    f.SetPage(ClientPage::Quote);
    // Rows count from 0, so row 2 is the third stock of the table, 2303.
    f.window->ui.StringGridStockName->SetRow(2);
    WindowFixture::Key(f.window->ui.StringGridStockName, Qt::Key_Return);
    PumpEvents();
    EXPECT_EQ(f.window->ActivePage(), ClientPage::Tick);
    EXPECT_STREQ(f.window->CurrentStock.code, "2303");
}

// The slot is changed after the list was built, so the new stock can appear only through a
// rebuild.
TEST(ClientListSelector, UserStocksChangedRebuildsOnlyWhileTheUserButtonIsDown)
{
    WindowFixture f;
    f.host.userSlots[0] = Entry("2330", "TSMC");
    Click(f, ClientForm::UserStock);
    f.host.userSlots[1] = Entry("1101", "Cement");
    PostMessageTo(f.window.get(), UM_USER_STOCKS_CHANGED);
    PumpEvents();
    EXPECT_EQ(Codes(*f.window), (std::vector<std::string>{"2330", "1101"}));
    Click(f, ClientForm::AllStock);
    PostMessageTo(f.window.get(), UM_USER_STOCKS_CHANGED);
    PumpEvents();
    // A rebuild of the user list would leave 2 names. The 4 of the all-stock list show that the
    // message was ignored.
    EXPECT_EQ(f.window->NameCount, 4);
}

// Plain message boxes carry the application title, in the script of rule G.
TEST(ClientListSelector, MessagesCarryTheApplicationTitle_FaultDisplayNameAsTitle)
{
    struct Case {
        BYTE gb;
        const char* title;
    };
    for (const Case& c : {Case{0, "澄峰決策系統"}, Case{1, "澄峰决策系统"}}) {
        WindowFixture f;
        // The script is changed after the window was built, so the title has to follow the flag as
        // it stands when a message is shown.
        ModeFlags.GbTexts = c.gb;
        f.answerer.messages.clear();
        Click(f, ClientForm::BuyStock);
        f.window->ToolButtonAddUserStockClick();
        // Two messages are expected from two different places, the refused buy list and the add
        // button without a stock, and both must carry the same title.
        EXPECT_EQ(f.answerer.Captions(), (std::vector<std::string>{c.title, c.title})) << "GbTexts " << int(c.gb);
    }
}
