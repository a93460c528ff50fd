// The main road through the whole program against the in-process quote
// simulator: log in, open the first stock window, go to the day page of a
// stock from the name list, switch pages by key, pick a stock by code, close
// the window and see its number freed.
#include "frame/MainAP.h"

#include "dialogs/AP_SelStock.h"
#include "dialogs/AP_StockManager.h"
#include "frame/Application.h"
#include "frame/FrameTestSupport.h"
#include "support/ProgramRun.h"
#include "frame/LoginChecks.h"
#include "frame/UserLogin.h"
#include "tools/quote-sim/QuoteSimServer.h"
#include "windows/ClientAP.h"
#include "support/FixedPlatform.h"

#include <QMdiSubWindow>
#include <gtest/gtest.h>

namespace {

// Runs the whole program against the simulator and checks both ends: the windows the user sees and
// the requests the server recorded. The fixture logs in, waits for the stock list and removes the
// windows that opened by themselves, so its tests count only windows they open through the menu
// handlers. The last test instead keeps the automatic first window and walks through it with keys,
// clicks and the stock picker. Replies arrive through the event loop, so whatever depends on the
// server or on a window closing is awaited with WaitUntil before it is checked.
int Requests(const QuoteSimServer& sim, const std::string& name)
{
    int n = 0;
    for (const QuoteSimRecord& r : sim.Requests())
        if (SimRequestName(r.request) == name)
            ++n;
    return n;
}

// Sends the press straight to the widget, whatever has the focus. No release follows, so only
// handlers that act on the press can be tested this way.
void KeyTo(QWidget* target, int key, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
}

// The image shows more than its background.
bool Drawn(ImageWidget* image)
{
    ImageCanvas& c = image->GetCanvas();
    // A canvas this small has not been laid out yet and counts as not drawn, which lets a caller
    // poll until it has grown.
    if (c.Width() < 10 || c.Height() < 10)
        return false;
    // The pixel near the corner stands for the background. Only every third pixel in each
    // direction is compared with it, which keeps the polling cheap: 100 samples for a 30 by 30
    // image.
    const TColor back = c.Pixel(1, 1);
    for (int y = 0; y < c.Height(); y += 3)
        for (int x = 0; x < c.Width(); x += 3)
            if (c.Pixel(x, y) != back)
                return true;
    return false;
}

} // namespace

// A main window logged in to the simulator.
class MainCommands : public testing::Test, protected ProgramRun {
protected:
    void SetUp() override
    {
        ReturningUser();
        // Queued before the launch, so that the answer is there when the login dialog opens.
        answers.steps.push_back(FilledLogin("demo", "demo"));
        ASSERT_TRUE(StartSimulator());
        Launch();
        // The main window only borrows these two dialogs; forms owns them.
        Main().StockPickerDlg = forms->DlgUserSelectStock.get();
        Main().StockManagerDlg = forms->UserStockManager.get();
        Main().show();
        // The first stock window opens once the list is in, so the clean-up below has to come
        // after this wait.
        ASSERT_TRUE(WaitUntil([&] { return Main().IsStockListLoaded(); }));
        // Windows open from the menu only.
        for (QMdiSubWindow* sub : Main().ui.MdiArea->subWindowList())
            delete sub;
    }
    void TearDown() override { Stop(); }
    std::vector<int> Tags()
    {
        // Numbers of the windows inside the MDI area only; windows opened at top level are not
        // counted. Each sub-window is expected to hold a TFormClient.
        std::vector<int> tags;
        for (QMdiSubWindow* sub : Main().ui.MdiArea->subWindowList())
            tags.push_back(qobject_cast<TFormClient*>(sub->widget())->Tag);
        return tags;
    }
};

TEST_F(MainCommands, NewWindowTakesTheLowestFreeNumberAndASixthIsRefused)
{
    for (int i = 0; i < 4; ++i)
        Main().MenuNewClick();
    EXPECT_EQ(Tags(), (std::vector<int>{0, 1, 2, 3}));
    // Closing number 2 leaves 0, 1 and 3. The next window must fill the gap instead of becoming 4,
    // and its caption is the number plus one, "3".
    for (QMdiSubWindow* sub : Main().ui.MdiArea->subWindowList())
        if (qobject_cast<TFormClient*>(sub->widget())->Tag == 2)
            sub->close();
    // The number is free only once the closed window has really gone, and that takes the event
    // loop.
    ASSERT_TRUE(WaitUntil([&] { return Main().ui.MdiArea->subWindowList().size() == 3; }));
    Main().MenuNewClick();
    auto* newest = qobject_cast<TFormClient*>(Main().ui.MdiArea->subWindowList().back()->widget());
    EXPECT_EQ(newest->Tag, 2);
    EXPECT_EQ(newest->windowTitle(), "3");
    Main().MenuNewClick();
    // The window just opened was the fifth. Clearing here makes the single message below the
    // refusal of the sixth.
    answers.messages.clear();
    Main().MenuNewClick();
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_EQ(answers.messages[0].text, QString::fromUtf8("抱歉您最多只能開啟 5 個功能視窗."));
    EXPECT_EQ(Main().ui.MdiArea->subWindowList().size(), 5);
}

TEST_F(MainCommands, SecondWindowOpensTopLevelOnTheOtherMonitor)
{
    SetMonitorsForTests({QRect(0, 0, 1280, 1024), QRect(1280, 0, 1024, 768)});
    Main().move(10, 10);
    // With two monitors and the flag set, the three clicks give number 0 in the MDI area, number 1
    // at top level and number 2 in the area again. TopLevelWindows is indexed by window number,
    // hence slot 1.
    ModeFlags.MultiMonitor = 1;
    Main().MenuNewClick();
    Main().MenuNewClick();
    Main().MenuNewClick();
    EXPECT_EQ(Main().ui.MdiArea->subWindowList().size(), 2);
    EXPECT_EQ(Main().TopLevelCount, 1);
    ASSERT_TRUE(Main().TopLevelWindows[1]);
    EXPECT_TRUE(Main().TopLevelWindows[1]->isWindow());
    EXPECT_EQ(Tags(), (std::vector<int>{0, 2}));
    // Multi-monitor off closes the top-level window only.
    Main().ui.Item("MenuMultiMonitor")->setChecked(true);
    // The menu item was ticked by hand to agree with the flag, so this click means switching off.
    Main().MenuMultiMonitorClick();
    ASSERT_TRUE(WaitUntil([&] { return Main().TopLevelCount == 0; }));
    EXPECT_EQ(Main().ui.MdiArea->subWindowList().size(), 2);
    EXPECT_EQ(TestEnvironment::Read(REG_KEY_PROGRAM, "UseMultiMonitor"), std::optional<std::string>("0"));
    SetMonitorsForTests({QRect(0, 0, 1280, 1024)});
}

TEST_F(MainCommands, CachingSwitchAsksWithTheFolderAndIsStoredAtOnce)
{
    QAction* item = Main().ui.Item("MenuSaveInfo");
    item->setChecked(false);
    // The first question is answered with No, which must leave both the tick and the flag off.
    answers.messageAnswers.push_back(mrNo);
    answers.messages.clear();
    Main().MenuSaveInfoClick();
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_TRUE(answers.messages[0].text.contains(env.DataDir()));
    EXPECT_EQ(answers.messages[0].buttons, MsgButtons::YesNo);
    EXPECT_FALSE(item->isChecked());
    EXPECT_EQ(ModeFlags.SaveCaches, 0);
    answers.messageAnswers.push_back(mrYes);
    // After Yes the tick, the flag and the stored value all change together, without waiting for
    // the program to end.
    Main().MenuSaveInfoClick();
    EXPECT_TRUE(item->isChecked());
    EXPECT_EQ(ModeFlags.SaveCaches, 1);
    EXPECT_EQ(TestEnvironment::Read(REG_KEY_MAKER, "SaveInfo"), std::optional<std::string>("1"));
    // Off needs no question.
    answers.messages.clear();
    // Switching off shows a notice with an OK button only, so there is no answer to queue.
    Main().MenuSaveInfoClick();
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_EQ(answers.messages[0].buttons, MsgButtons::Ok);
    EXPECT_FALSE(item->isChecked());
    EXPECT_EQ(ModeFlags.SaveCaches, 0);
    EXPECT_EQ(TestEnvironment::Read(REG_KEY_MAKER, "SaveInfo"), std::optional<std::string>("0"));
}

TEST_F(MainCommands, TrendPanelHidesAndMovesToTheTop)
{
    Main().MenuCloseWeightClick();
    EXPECT_TRUE(Main().ui.Panel1->isHidden());
    // The first click brings the hidden panel back and puts it at the top, index 0; the second
    // moves it below, to index 1.
    Main().MenuWeightPositionClick();
    EXPECT_FALSE(Main().ui.Panel1->isHidden());
    EXPECT_EQ(Main().ui.Splitter1->indexOf(Main().ui.Panel1), 0);
    Main().MenuWeightPositionClick();
    EXPECT_EQ(Main().ui.Splitter1->indexOf(Main().ui.Panel1), 1);
}

TEST_F(MainCommands, WindowMenuListsTheChildWindowsWhenItOpens)
{
    Main().MenuNewClick();
    Main().MenuNewClick();
    QMenu* menu = Main().ui.Menu("MenuWindow");
    // Entries for child windows carry the childWindow property. The fixed menu items and the
    // separators are passed over.
    auto listed = [menu] {
        QStringList titles;
        for (QAction* a : menu->actions())
            if (a->property("childWindow").isValid() && !a->isSeparator())
                titles << a->text();
        return titles;
    };
    // Emitted by hand, because Qt sends this signal only when the menu is really about to open.
    emit menu->aboutToShow();
    EXPECT_EQ(listed(), (QStringList{"1", "2"}));
    emit menu->aboutToShow();
    EXPECT_EQ(listed(), (QStringList{"1", "2"})) << "rebuilt, not appended";
}

TEST(MainRoad, LoginOpenWindowDayPageKeysPickAndClose)
{
    ProgramRun run;
    run.ReturningUser();
    run.answers.steps.push_back(ProgramRun::FilledLogin("demo", "demo"));
    ASSERT_TRUE(run.StartSimulator());
    run.Launch();
    const QuoteSimServer& sim = *run.sim;
    TFormMainAP& main = run.Main();
    main.show();
    ASSERT_TRUE(WaitUntil([&] { return main.IsStockListLoaded(); }));

    // The first stock window opens by itself once the all-stock list is in:
    // number 0, caption "1", the user list or all stocks.
    ASSERT_TRUE(WaitUntil([&] { return main.ui.MdiArea->subWindowList().size() == 1; }));
    auto* window = qobject_cast<TFormClient*>(main.ui.MdiArea->subWindowList()[0]->widget());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Tag, 0);
    QApplication::setActiveWindow(&main);
    // The window exists before its names do, so the rows are used only after the list has been
    // filled.
    ASSERT_TRUE(WaitUntil([&] { return window->NameCount > 0; }));

    // F5, then the first stock of the name list: its day page is asked for and drawn.
    KeyTo(window->ui.StringGridStockName, Qt::Key_F5);
    EXPECT_EQ(window->ActivePage(), ClientPage::DayK);
    window->ui.StringGridStockName->SetRow(0);
    window->StringGridStockNameDblClick();
    EXPECT_STREQ(window->CurrentStock.code, window->NameList()[0].code);
    // Both sides are awaited: the request has reached the server, and the reply has come back and
    // been drawn.
    ASSERT_TRUE(WaitUntil([&] { return Requests(sim, "DAY") >= 1 && Drawn(window->ui.ImageDayK); }));
    SaveWidgetPicture(&main, QStringLiteral("main-road-day-page"));

    // F8: the decision record of the same stock.
    KeyTo(window->ui.StringGridStockName, Qt::Key_F8);
    EXPECT_EQ(window->ActivePage(), ClientPage::Trading);
    // This page is built from day data too, so the count of DAY requests has to reach 2; the first
    // one belongs to the day page.
    ASSERT_TRUE(WaitUntil([&] { return Requests(sim, "DAY") >= 2; }));
    // F3: the 10-minute chart of the same stock.
    KeyTo(window->ui.StringGridStockName, Qt::Key_F3);
    EXPECT_EQ(window->ActivePage(), ClientPage::Min10K);
    ASSERT_TRUE(WaitUntil([&] { return Requests(sim, "MINUTE") >= 1 && Drawn(window->ui.Image10MinK); }));

    // The picker by code: typing the code of the second stock and Enter opens it.
    ASSERT_GT(window->NameCount, 1);
    // A copy, so the code to compare with does not depend on what the name list holds later.
    const std::string second = window->NameList()[1].code;
    // The key is worked out from the first character, so '2' gives Qt::Key_2. This needs a code
    // that begins with a digit.
    KeyTo(window->ui.StringGridStockName, Qt::Key_0 + (second[0] - '0'), QString(QChar(second[0])));
    TDlgUserSelectStock* picker = main.StockPickerDlg;
    ASSERT_TRUE(WaitUntil([&] { return picker->isVisible(); }));
    // Replaces whatever the first key left in the edit, so the code is not entered with its first
    // digit twice.
    picker->ui.EditUserStock->setText(QString::fromLatin1(second.c_str()));
    KeyTo(picker->ui.EditUserStock, Qt::Key_Return);
    ASSERT_TRUE(WaitUntil([&] { return std::string(window->CurrentStock.code) == second; }));

    // Closing frees number 0 for the next window.
    main.ui.MdiArea->subWindowList()[0]->close();
    ASSERT_TRUE(WaitUntil([&] { return main.ui.MdiArea->subWindowList().isEmpty(); }));
    // Closing the window must also tell the server, which records it as a CLEAR request.
    EXPECT_TRUE(WaitUntil([&] { return Requests(sim, "CLEAR") >= 1; }));
    main.MenuNewClick();
    ASSERT_EQ(main.ui.MdiArea->subWindowList().size(), 1);
    EXPECT_EQ(qobject_cast<TFormClient*>(main.ui.MdiArea->subWindowList()[0]->widget())->Tag, 0);
    run.Stop();
}
