// The main window's paths as a user takes them: the login typed into its
// dialog, commands chosen from the menu by keyboard, several stock windows
// arranged without losing the active one, and the user stock manager.
#include "UserPathSupport.h"

#include "dialogs/AP_StockManager.h"
#include "dialogs/BSinfo.h"
#include "dialogs/ChoiceStock.h"
#include "dialogs/Energy.h"

#include <QFileInfo>
#include <QListWidget>

namespace userpath {
namespace {

const MarketCase kTaiwan{"Taiwan", SimMarketKind::Taiwan, {}};

class MainWindowPaths : public testing::Test, public ProgramFixture {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Start(kTaiwan)); }
    void TearDown() override { Stop(); }

    int AllStockRequests()
    {
        int n = 0;
        for (const QuoteSimRecord& r : sim->Requests())
            n += SimRequestName(r.request) == "ALL_STOCK" ? 1 : 0;
        return n;
    }
    // Main menu, New.
    void NewWindowByKeys() { ASSERT_TRUE(MenuByKeys(Top(), Qt::Key_M, Qt::Key_N)); }

    // A window showing the record page of its first stock, computed: every
    // redraw of it runs the back-test again.
    void ShowRecordPage(TFormClient* w)
    {
        ClickAt(w->ui.StringGridStockName, QPoint(5, 5));
        ASSERT_EQ(ActiveWindow(), w);
        DoubleClickAt(w->ui.StringGridStockName, QPoint(5, 5));
        Key(Qt::Key_F8);
        ASSERT_EQ(w->ActivePage(), ClientPage::Trading);
        ASSERT_TRUE(WaitUntil([w] { return !w->ui.StringGridTrading->Cell(1, 1).trimmed().isEmpty(); }));
        Settle();
    }

    // The stock window whose sub-window has the focus inside it.
    TFormClient* FocusedWindow()
    {
        QWidget* focus = QApplication::focusWidget();
        for (TFormClient* w : Windows())
            if (focus != nullptr && (focus == w || w->isAncestorOf(focus)))
                return w;
        return nullptr;
    }

    // Three stock windows, each with its names.
    void OpenThreeWindows()
    {
        NewWindowByKeys();
        NewWindowByKeys();
        ASSERT_TRUE(WaitUntil([&] { return Windows().size() == 3; }));
        for (TFormClient* w : Windows())
            ASSERT_TRUE(WaitUntil([w] { return w->NameCount > 0; }));
    }

    // Tile, cascade and the names-right switch, with each window from `firstActive`
    // on made active by a click into its name list: the window stays active and
    // keeps the keys; `behind`, when given, shows the record page and gets none.
    void ArrangeKeepingTheActiveWindow(int firstActive, TFormClient* behind)
    {
        struct ArrangeCase {
            const char* name;
            Qt::Key menu;
            Qt::Key item;
        };
        const ArrangeCase cases[] = {
            {"horizontal tile", Qt::Key_W, Qt::Key_H},
            {"vertical tile", Qt::Key_W, Qt::Key_V},
            {"cascade", Qt::Key_W, Qt::Key_C},
            {"names right", Qt::Key_S, Qt::Key_R},
            {"names left again", Qt::Key_S, Qt::Key_R},
        };
        for (int active = firstActive; active < 3; ++active) {
            for (const ArrangeCase& c : cases) {
                // Side by side, the user clicks into the window to be active (its name list).
                ASSERT_TRUE(MenuByKeys(Top(), Qt::Key_W, Qt::Key_V));
                TFormClient* target = Windows()[static_cast<std::size_t>(active)];
                ClickAt(target->ui.StringGridStockName, QPoint(5, 5));
                ASSERT_EQ(ActiveWindow(), target) << c.name;
                ASSERT_TRUE(MenuByKeys(Top(), c.menu, c.item)) << c.name;
                Settle();
                EXPECT_EQ(ActiveWindow(), target) << c.name << " with window " << active + 1 << " active";
                EXPECT_EQ(FocusedWindow(), target) << c.name << " with window " << active + 1 << " active";
                // The keys go to the window that stayed active.
                Key(Qt::Key_F6);
                EXPECT_EQ(target->ActivePage(), ClientPage::Msg) << c.name;
                if (behind != nullptr) {
                    EXPECT_EQ(behind->ActivePage(), ClientPage::Trading) << c.name << ": the record window got no key";
                }
                Key(Qt::Key_F2);
            }
        }
    }
};

TEST_F(MainWindowPaths, LoginTypedIntoTheDialogLogsIn)
{
    EXPECT_EQ(answers.dialogs, (std::vector<std::string>{"PasswordDlg"}));
    EXPECT_EQ(Main().Link.LoggedIn(), 1);
    EXPECT_EQ(sim->LoginsGranted(), 1);
}

TEST_F(MainWindowPaths, MainMenuNewByKeyboardOpensTheNextWindowActiveWithTheKeys)
{
    NewWindowByKeys();
    ASSERT_TRUE(WaitUntil([&] { return Windows().size() == 2; }));
    TFormClient* second = Windows()[1];
    EXPECT_EQ(second->Tag, 1);
    EXPECT_EQ(ActiveWindow(), second);
    ASSERT_TRUE(WaitUntil([&] { return second->NameCount > 0; }));
    Settle();
    // Its keys work without a click.
    Key(Qt::Key_F5);
    EXPECT_EQ(second->ActivePage(), ClientPage::DayK);
    EXPECT_EQ(Windows()[0]->ActivePage(), ClientPage::Quote) << "the other window got no key";
}

// Tile, cascade and the names-right switch lay out every window; the window
// that was active stays active and keeps the keys.
TEST_F(MainWindowPaths, ArrangingThreeWindowsKeepsTheActiveWindowActive_FaultFocusStealsTheWindow)
{
    ASSERT_NO_FATAL_FAILURE(OpenThreeWindows());
    Settle();
    ASSERT_NO_FATAL_FAILURE(ArrangeKeepingTheActiveWindow(0, nullptr));
}

// A window behind the others that shows the record page recomputes it at
// every redraw; the new window stays in front with the keys.
TEST_F(MainWindowPaths, MainMenuNewWithARecordPageBehindKeepsTheKeysInTheNewWindow_FaultRecordPageTakesTheFocus)
{
    TFormClient* record = Windows()[0];
    ASSERT_NO_FATAL_FAILURE(ShowRecordPage(record));
    NewWindowByKeys();
    ASSERT_TRUE(WaitUntil([&] { return Windows().size() == 2; }));
    TFormClient* second = Windows()[1];
    ASSERT_TRUE(WaitUntil([&] { return second->NameCount > 0; }));
    Settle();
    EXPECT_EQ(ActiveWindow(), second);
    EXPECT_EQ(FocusedWindow(), second);
    Key(Qt::Key_F5);
    EXPECT_EQ(second->ActivePage(), ClientPage::DayK);
    EXPECT_EQ(record->ActivePage(), ClientPage::Trading) << "the record window got no key";
}

// Tile, cascade and the names-right switch redraw every window, the record
// window behind too: the window in front keeps the keys.
TEST_F(MainWindowPaths, ArrangingWithARecordPageBehindKeepsTheActiveWindowActive_FaultRecordPageTakesTheFocus)
{
    ASSERT_NO_FATAL_FAILURE(OpenThreeWindows());
    ASSERT_TRUE(MenuByKeys(Top(), Qt::Key_W, Qt::Key_V));
    TFormClient* record = Windows()[0];
    ASSERT_NO_FATAL_FAILURE(ShowRecordPage(record));
    ASSERT_NO_FATAL_FAILURE(ArrangeKeepingTheActiveWindow(1, record));
}

TEST_F(MainWindowPaths, UserStockManagerFollowsTheKeyboardSelection_FaultPositionFollowsTheMouseOnly)
{
    const STOCK_ENTRY* userSlots = Main().UserStocks();
    ASSERT_GE(std::string(userSlots[2].code).size(), 4u) << "the simulator gives demo three user stocks";
    const std::string a = userSlots[0].code, b = userSlots[1].code, c = userSlots[2].code;
    std::vector<std::string> listed;
    answers.steps.push_back([&](QDialog* d) {
        auto* manager = static_cast<TUserStockManager*>(d);
        if (!Activate(manager))
            return static_cast<int>(mrCancel);
        QListWidget* list = manager->ui.ListBoxStock;
        // Item 0 is selected on opening; Down selects B.
        ClickAt(list, list->visualItemRect(list->item(0)).center());
        KeyTo(manager, Qt::Key_Down);
        // The top arrow moves the selected stock up: B, A, C.
        UpDownControl* updown = manager->ui.UpDownStockList;
        ClickAt(updown, QPoint(updown->width() / 2, 3));
        for (int i = 0; i < list->count(); ++i)
            listed.push_back(list->item(i)->text().toStdString());
        // Delete removes the selected stock, B.
        ClickAt(manager->ui.SpeedButtonDelete, manager->ui.SpeedButtonDelete->rect().center());
        for (int i = 0; i < list->count(); ++i)
            listed.push_back(list->item(i)->text().toStdString());
        // OK is the default button.
        KeyTo(manager, Qt::Key_Return);
        return manager->result() == QDialog::Accepted ? static_cast<int>(mrOk) : static_cast<int>(mrCancel);
    });
    // Setup, the user stock manager.
    ASSERT_TRUE(MenuByKeys(Top(), Qt::Key_S, Qt::Key_U));
    ASSERT_TRUE(WaitUntil([&] { return answers.steps.empty(); }));
    ASSERT_EQ(listed.size(), 5u);
    auto codeOf = [](const std::string& item) { return item.substr(0, item.find(' ')); };
    EXPECT_EQ(codeOf(listed[0]), b);
    EXPECT_EQ(codeOf(listed[1]), a);
    EXPECT_EQ(codeOf(listed[2]), c);
    EXPECT_EQ(codeOf(listed[3]), a) << "Delete removed the selected stock";
    EXPECT_EQ(codeOf(listed[4]), c);
    ASSERT_TRUE(WaitUntil([&] { return std::string(Main().UserStocks()[0].code) == a; }));
    EXPECT_EQ(std::string(Main().UserStocks()[1].code), c);
    EXPECT_EQ(Main().UserStocks()[2].code[0], '-') << "an edited list marks its empty slots";
}

// The buy list from the menu; a double click on a row offers the stock for a
// user-list slot, and the chosen slot holds it in every window's user list.
TEST_F(MainWindowPaths, DoubleClickInTheBuyListFromTheMenuPutsTheStockIntoTheChosenSlot)
{
    ASSERT_TRUE(MenuByKeys(Top(), Qt::Key_L, Qt::Key_B));
    TOKBottomDlgBSInfo* buy = Main().ListDialogs[0].get();
    ASSERT_TRUE(WaitUntil([&] { return buy->isVisible() && buy->GetCount() > 0; }));
    ASSERT_TRUE(Activate(buy));
    // The first listed stock that is not a user stock yet.
    int row = -1;
    for (int k = 0; k < buy->GetCount() && row < 0; ++k) {
        bool held = false;
        for (int i = 0; i < 20; ++i)
            held = held || std::string(Main().UserStocks()[i].code) == buy->GetList()[k].code;
        if (!held)
            row = k + 1;
    }
    ASSERT_GT(row, 0);
    const std::string code = buy->GetList()[row - 1].code;
    answers.steps.push_back([](QDialog* d) {
        auto* chooser = static_cast<TOKBottomDlgChoiceStock*>(d);
        if (!Activate(chooser))
            return static_cast<int>(mrCancel);
        QRadioButton* slot4 = chooser->ui.RadioItems[3];
        ClickAt(slot4, QPoint(4, slot4->height() / 2));
        ClickAt(chooser->ui.OKBtn, chooser->ui.OKBtn->rect().center());
        return d->result() == QDialog::Accepted ? static_cast<int>(mrOk) : static_cast<int>(mrCancel);
    });
    StringGrid* grid = buy->ui.StringGridBSInfo;
    const Rect cell = grid->CellRect(0, row);
    DoubleClickAt(grid->viewport(), QPoint(cell.left + 3, cell.top + 3));
    ASSERT_TRUE(answers.steps.empty()) << "the slot chooser came ";
    ASSERT_TRUE(WaitUntil([&] { return std::string(Main().UserStocks()[3].code) == code; }));
    TFormClient* w = Windows()[0];
    EXPECT_TRUE(WaitUntil([&] { return w->NameCount == 4 && std::string(w->NameList()[3].code) == code; }));
}

TEST_F(MainWindowPaths, RestorePositionCentresTheMainWindowAndSaysSo)
{
    Main().move(0, 0);
    Settle();
    ASSERT_TRUE(MenuByKeys(Top(), Qt::Key_M, Qt::Key_P));
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_EQ(answers.messages[0].caption, QString::fromUtf8("說明"));
    EXPECT_EQ(answers.messages[0].text, QString::fromUtf8("所有功能畫面已還原到螢幕中心"));
    const QRect desktop = MonitorRect(0);
    const QSize size = Main().frameGeometry().size();
    EXPECT_EQ(Main().frameGeometry().topLeft(),
              QPoint(desktop.left() + (desktop.width() - size.width()) / 2,
                     desktop.top() + (desktop.height() - size.height()) / 2));
}

TEST_F(MainWindowPaths, RelinkFromTheMenuLogsInAgainAndTheWindowsKeepTheirKeys)
{
    answers.steps.push_back(TypedLogin("demo", "demo"));
    ASSERT_TRUE(MenuByKeys(Top(), Qt::Key_M, Qt::Key_R));
    // The second all-stock list is in once it was asked for again and loaded.
    ASSERT_TRUE(WaitUntil([&] { return sim->LoginsGranted() == 2 && AllStockRequests() == 2; }));
    ASSERT_TRUE(WaitUntil([&] { return Main().IsStockListLoaded(); }));
    EXPECT_EQ(answers.dialogs, (std::vector<std::string>{"PasswordDlg", "PasswordDlg"}));
    ASSERT_TRUE(Activate(&Main()));
    Settle();
    Key(Qt::Key_F5);
    EXPECT_EQ(Windows()[0]->ActivePage(), ClientPage::DayK);
}

// Caching switched on from the menu and the lists received again; the next
// start goes offline from the login dialog: the gain ranking shows its cached
// rows and the after-close pick list opens empty, and nothing is sent.
TEST(OfflinePaths, GainRankingShowsItsCachedRowsAndThePickListOpensEmpty)
{
    ProgramFixture p;
    ASSERT_NO_FATAL_FAILURE(p.Start(kTaiwan));
    p.answers.messageAnswers.push_back(mrYes); // the caching question
    ASSERT_TRUE(MenuByKeys(p.Top(), Qt::Key_M, Qt::Key_S));
    ASSERT_TRUE(p.Main().ui.Item("MenuSaveInfo")->isChecked());
    p.answers.steps.push_back(TypedLogin("demo", "demo"));
    ASSERT_TRUE(MenuByKeys(p.Top(), Qt::Key_M, Qt::Key_R));
    // The lists of the new login are written to the data folder as they arrive.
    const QString gainFile = p.env.DataDir() + QLatin1Char('/') + QString::fromLatin1(ListCacheFileName(ListCache::GainMoney));
    ASSERT_TRUE(WaitUntil([&] { return p.sim->LoginsGranted() == 2 && QFileInfo(gainFile).size() > 0; }));
    const int cachedRows = p.Main().ListDialogs[2]->GetCount();
    ASSERT_GT(cachedRows, 0);
    p.Main().close();
    p.forms.reset();

    const int connections = p.sim->ConnectionsAccepted();
    ASSERT_NO_FATAL_FAILURE(p.Launch(kTaiwan, [](QDialog* d) {
        auto* dlg = static_cast<TPasswordDlg*>(d);
        if (!Activate(dlg))
            return static_cast<int>(mrCancel);
        TypeTo(dlg, "demo");
        KeyTo(dlg, Qt::Key_Tab);
        TypeTo(dlg, "demo");
        ClickAt(dlg->ui.SpeedButtonOffLine, dlg->ui.SpeedButtonOffLine->rect().center());
        return dlg->result() == QDialog::Accepted ? static_cast<int>(mrOk) : static_cast<int>(mrCancel);
    }));
    ASSERT_TRUE(WaitUntil([&] { return p.answers.steps.empty() && ModeFlags.Offline == 1; }));
    Settle();
    ASSERT_TRUE(Activate(&p.Main()));
    ASSERT_TRUE(MenuByKeys(p.Top(), Qt::Key_G, Qt::Key_M));
    TOKBottomDlgBSInfo* gain = p.Main().ListDialogs[2].get();
    ASSERT_TRUE(WaitUntil([&] { return gain->isVisible(); }));
    EXPECT_EQ(gain->GetCount(), cachedRows) << "the cached rows are kept";
    ASSERT_TRUE(Activate(&p.Main()));
    ASSERT_TRUE(MenuByKeys(p.Top(), Qt::Key_P, Qt::Key_E));
    TOKBottomDlgEnergy* picks = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        for (auto& dialog : p.Main().EnergyDialogs)
            if (dialog->isVisible())
                picks = dialog.get();
        return picks != nullptr;
    }));
    EXPECT_EQ(picks->windowTitle(), QString::fromUtf8("日線盤後參考選股"));
    EXPECT_EQ(picks->GetCount(true), 0);
    EXPECT_EQ(picks->GetCount(false), 0);
    EXPECT_EQ(p.sim->ConnectionsAccepted(), connections) << "offline, nothing connects";
    p.Stop();
}

} // namespace
} // namespace userpath
