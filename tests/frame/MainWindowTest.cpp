// Start-up of the main window: the mode record, the market's composition,
// the program key's values, the first-run wizard and the shutdown.
#include "FrameTestSupport.h"

#include "frame/AP_Install.h"
#include "frame/Application.h"
#include "frame/MainAP.h"
#include "platform/SingleInstance.h"
#include "store/ProgressBar.h"
#include "support/FixedPlatform.h"

#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>
#include <zlib.h>

#include <QMdiArea>
#include <QMetaObject>

#include <cstdint>
#include <string>
#include <vector>

#include <string>
#include <vector>

namespace {

// The stored text has to equal "1" exactly. "1 " with a trailing space gives 0 although a numeric
// conversion would read it as 1, and a missing value and an empty one both give 0 too.
TEST(MainWindowStart, StockNameRightIsOnOnlyForExactlyOne)
{
    const struct {
        const char* stored; // nullptr: missing
        BYTE namesRight;
    } table[] = {{"1", 1}, {"1 ", 0}, {"0", 0}, {nullptr, 0}, {"", 0}};
    for (const auto& row : table) {
        // A new environment for each row, so that the row with the missing value does not find
        // what an earlier row wrote.
        FixedDesktopEnvironment env;
        env.SkipWizard();
        if (row.stored != nullptr)
            TestEnvironment::Write(REG_KEY_PROGRAM, "StockNameRight", row.stored);
        TFormMainAP main({});
        EXPECT_EQ(ModeFlags.NamesRight, row.namesRight) << (row.stored ? row.stored : "(missing)");
        EXPECT_EQ(main.ui.Item("MenuStockNameRight")->isChecked(), row.namesRight == 1);
    }
}

// The first start finds no version and writes its own; the second finds a different one and must
// leave it. The inner scope ends the first window before the stored value is changed.
TEST(MainWindowStart, VersionIsWrittenOnceAndFieldsStartAsSpecified)
{
    FixedDesktopEnvironment env;
    env.SkipWizard();
    {
        TFormMainAP main({});
        EXPECT_EQ(TestEnvironment::Read(REG_KEY_PROGRAM, "Version"), std::optional<std::string>("1.17"));
        EXPECT_STREQ(main.Link.OwnVersion(), "1.17");
        EXPECT_EQ(main.Link.KeepAlivesLeft(), 5);
        EXPECT_EQ(main.Link.ParserState(), -1);
        EXPECT_EQ(main.Link.NoReconnect(), 1);
        EXPECT_EQ(main.Link.AttemptCounter(), 0);
        EXPECT_EQ(ModeFlags.MultiMonitor, 0);
        EXPECT_EQ(QDir::currentPath(), QDir(env.DataDir()).absolutePath()) << "the data folder is entered";
    }
    // 0.99 differs from the program's own 1.17, so a start that wrote the version unconditionally
    // would show here.
    TestEnvironment::Write(REG_KEY_PROGRAM, "Version", "0.99");
    TFormMainAP again({});
    EXPECT_EQ(TestEnvironment::Read(REG_KEY_PROGRAM, "Version"), std::optional<std::string>("0.99"));
}

TEST(MainWindowStart, DataFolderWhoseParentIsMissingLeavesTheFolderUnchanged)
{
    FixedDesktopEnvironment env;
    ModalAnswers answers;
    // Queued before the window exists, because the message is shown from inside the constructor.
    answers.messageAnswers.push_back(mrNo); // go on without caches
    const QString before = QDir::currentPath();
    // Both "no" and "such" are missing above "folder", so creating a single level cannot make this
    // path.
    const QString missing = env.Root() + QStringLiteral("/no/such/folder");
    TestEnvironment::Write(REG_KEY_PROGRAM, "WorkDir", missing.toUtf8().constData());
    TFormMainAP main({});
    EXPECT_EQ(QDir::currentPath(), before);
    EXPECT_FALSE(QDir(missing).exists());
    ASSERT_EQ(answers.messages.size(), 1u) << "the folder that cannot be entered is reported";
    EXPECT_TRUE(answers.messages[0].text.contains(missing));
    // One missing level is created.
    const QString oneLevel = env.Root() + QStringLiteral("/fresh");
    // Here the parent is the environment's root, which exists, so only "fresh" has to be made
    // before it can be entered.
    TestEnvironment::Write(REG_KEY_PROGRAM, "WorkDir", oneLevel.toUtf8().constData());
    TFormMainAP second({});
    EXPECT_EQ(QDir::currentPath(), oneLevel);
}

// The wizard runs inside the constructor. Cancelling it leaves a window object that exists but is
// not completed, and that closes itself only once events are processed.
TEST(MainWindowStart, CancelledWizardShowsItsMessageClosesAndStoresCachingOff)
{
    FixedDesktopEnvironment env;
    ModalAnswers answers; // the wizard is cancelled
    auto main = std::make_unique<TFormMainAP>(std::vector<std::string>{});
    ASSERT_EQ(answers.dialogs.size(), 1u);
    EXPECT_EQ(answers.dialogs[0], "FormInstall");
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_EQ(answers.messages[0].text, QString::fromUtf8("您尚未完成初始設置，請重新執行本程序。"));
    EXPECT_FALSE(main->ConstructionCompleted());
    EXPECT_FALSE(TestEnvironment::Read(REG_KEY_PROGRAM, "WorkDir"));
    int closed = 0;
    // Connecting after the constructor has returned is early enough only because the close waits
    // in the event queue; a close made directly in the constructor would be missed.
    QObject::connect(main.get(), &TFormMainAP::Closed, [&] { ++closed; });
    PumpEvents();
    EXPECT_EQ(closed, 1) << "the close was queued";
    // The caching switch is stored on this close as well, although construction did not complete.
    EXPECT_EQ(TestEnvironment::Read(REG_KEY_MAKER, "SaveInfo"), std::optional<std::string>("0"));
}

TEST(MainWindowStart, FinishedWizardStoresTheFolder)
{
    FixedDesktopEnvironment env;
    // Creates the data folder with all its parents, so that the folder chosen below lacks only its
    // last level.
    QDir().mkpath(env.DataDir());
    ModalAnswers answers;
    const QString folder = env.DataDir() + QStringLiteral("/Z7Q3");
    // Runs in place of the user while the wizard is modal. The cast is unchecked and relies on the
    // install wizard being the first dialog to appear. The folder is captured by reference, so it
    // must be declared before the window and outlive its constructor.
    answers.steps.push_back([&](QDialog* d) {
        auto* wizard = static_cast<TFormInstall*>(d);
        // Four clicks in all take the wizard to its end: one before the folder is entered and
        // three after it.
        wizard->ui.ButtonNext->click();
        wizard->ui.EditDirectory->setText(folder);
        for (int i = 0; i < 3; ++i)
            wizard->ui.ButtonNext->click();
        // A wizard that has not accepted after the last click reports mrCancel, which the check of
        // ConstructionCompleted() then catches.
        return wizard->result() == QDialog::Accepted ? mrOk : mrCancel;
    });
    TFormMainAP main({});
    EXPECT_TRUE(main.ConstructionCompleted());
    EXPECT_EQ(TestEnvironment::Read(REG_KEY_PROGRAM, "WorkDir"), std::optional<std::string>(folder.toStdString()));
    EXPECT_EQ(QDir::currentPath(), folder);
}

// Language and market are set against each other to show which one decides what. Menu texts and
// window title stay traditional with the language, while font, charset, the index chart's caption,
// the start message and the list file name follow the market.
TEST(MainWindowStart, TaiwanLanguageWithChinaArgument)
{
    FixedDesktopEnvironment env;
    env.SkipWizard();
    // Has to come before the window is built, since the texts are already chosen when the
    // constructor returns.
    SetUserLanguageForTests(LANG_ID_ZH_TW);
    TFormMainAP main({"china"});
    EXPECT_EQ(ModeFlags.ChinaMarket, 1);
    EXPECT_EQ(ModeFlags.GbTexts, 0);
    EXPECT_EQ(ModeFlags.FontCharset, 134);
    EXPECT_STREQ(ModeFlags.FontName, "宋体");
    // This is the action's own visibility flag, so it can be checked without showing the window.
    EXPECT_FALSE(main.ui.Menu("MenuEnergy")->menuAction()->isVisible());
    EXPECT_FALSE(main.ui.Menu("MenuPickStock")->menuAction()->isVisible());
    EXPECT_EQ(main.ui.Panel1->Caption(), QString::fromUtf8("大盘多空趋势线图"));
    EXPECT_EQ(main.ui.PanelStartMsg->text(), QString::fromUtf8("初始信息载入中,请稍後..."));
    EXPECT_EQ(main.ui.Item("MenuUpdate")->text(), QString::fromUtf8("程式更新換版 &Update"));
    EXPECT_EQ(main.windowTitle(), QString::fromUtf8("澄峰決策系統  版號:1.17"));
    // The "C_" prefix keeps this market's list apart from StockName.dat, which the other market
    // uses in the test below.
    EXPECT_STREQ(ListCacheFileName(ListCache::StockName), "C_StockName.dat");
}

// The opposite cross of the test above: simplified texts in the Taiwan market. Charset and font
// stay with the market although the captions are simplified.
TEST(MainWindowStart, SimplifiedLanguageWithTaiwanArgument)
{
    FixedDesktopEnvironment env;
    env.SkipWizard();
    SetUserLanguageForTests(LANG_ID_ZH_CN);
    TFormMainAP main({"TAIWAN"});
    EXPECT_EQ(ModeFlags.ChinaMarket, 0);
    EXPECT_EQ(ModeFlags.GbTexts, 1);
    EXPECT_EQ(ModeFlags.FontCharset, 136);
    EXPECT_STREQ(ModeFlags.FontName, "細明體");
    EXPECT_TRUE(main.ui.Menu("MenuEnergy")->menuAction()->isVisible());
    EXPECT_EQ(main.ui.Item("MenuUpdate")->text(), QString::fromUtf8("软件更新换版 &Update"));
    EXPECT_EQ(main.ui.Item("MenuDayEnergy")->text(), QString::fromUtf8("近日力道能量 &DayEnergy")) << "Big5 only";
    EXPECT_EQ(main.ui.Item("MenuGraphics")->text(), QString::fromUtf8("图形设置 &Graphics "));
    EXPECT_EQ(main.windowTitle(), QString::fromUtf8("澄峰决策系统  版号:1.17"));
    EXPECT_STREQ(ApplicationTitleText(), "澄峰决策系统");
    EXPECT_STREQ(ListCacheFileName(ListCache::StockName), "StockName.dat");
}

// The menu as a user sees it, written out here rather than taken from the
// form's own table: order, nesting, separators and both captions of every item.
struct ExpectedMenuItem {
    const char* name;
    // A separator is recorded on the item that follows it, so a separator at the end of a menu has
    // no place in this table.
    bool separatorBefore;
    const char* big5;
    // Kept as a text of its own because it is not always a character-by-character conversion:
    // MenuUpdate begins with 程式 in one form and 软件 in the other.
    const char* gb; // nullptr: the Big5 caption stays under simplified texts
};
struct ExpectedMenu {
    // The title entry uses the same type as the items, but ExpectedLines() does not look at its
    // separatorBefore.
    ExpectedMenuItem menu;
    std::vector<ExpectedMenuItem> items;
};

const std::vector<ExpectedMenu>& ExpectedMenuBar()
{
    // Order and exact spelling both count, down to the space that ends the &Graphics caption. An
    // item added, moved or renamed in the form needs the same change here.
    static const std::vector<ExpectedMenu> bar = {
        {{"MenuMain", false, "主功能 &MainMenu", "主功能 &MainMenu"},
         {{"MenuNew", false, "新建功能視窗 &New", "新建功能视窗 &New"},
          {"MenuCenter", false, "股票表列視窗位置還原 Restore&Position", "股票表列视窗位置还原 Restore&Position"},
          {"MenuSaveInfo", false, "開啟離線查看功能 &SaveInfo", "开启离线查看功能 &SaveInfo"},
          {"MenuMultiMonitor", false, "開啟多屏幕操作功能 &MultiMonitor", "开启多屏幕操作功能 &MultiMonitor"},
          {"MenuRelink", true, "重新連線 &Relink", "重新连线 &Relink"},
          {"MenuUpdate", true, "程式更新換版 &Update", "软件更新换版 &Update"},
          {"MenuQuit", true, "離開 &Quit", "离开 &Quit"}}},
        {{"MenuEnergy", false, "力道能量 &Energy", nullptr},
         {{"MenuDayEnergy", false, "近日力道能量 &DayEnergy", nullptr},
          {"MenuRealEnergy", false, "即時力道能量 &RealEnergy", nullptr}}},
        {{"MenuPickStock", false, "選股 &PickStock", nullptr},
         {{"MenuDayPickStock", false, "日線盤後選股 &EndPickStock", nullptr},
          {"MenuRealPickStock", false, "日線即時選股 &RealPickStock", nullptr}}},
        {{"MenuBuySellList", false, "參考買賣表列 &List", "参考买卖表列 &List"},
         {{"MenuBuyList", false, "參考買進 &BuyList", "参考买进 &BuyList"},
          {"MenuSellList", false, "參考賣出 &SellList", "参考卖出 &SellList"}}},
        {{"MenuGainList", false, "獲利排名 &GainList", "获利排名 &GainList"},
         {{"MenuMoneyList", false, "獲利金額 &MoneyList", "获利金额 &MoneyList"},
          {"MenuPercentList", false, "獲利比率 &PercentList", "获利比率 &PercentList"}}},
        {{"MenuSetup", false, "設置 &Setup", "设置 &Setup"},
         {{"MenuUserStock", false, "自選股管理 &UserStock", "自选股管理 &UserStock"},
          {"MenuGraphics", false, "圖形設置 &Graphics ", "图形设置 &Graphics "},
          {"MenuQuoteSetup", false, "報價項目設置 &Quote", "报价项目设置 &Quote"},
          {"MenuOtherSetup", false, "其他設置 &Other", "其他设置 &Other"},
          {"MenuStockNameRight", true, "股名表右邊顯示 StockName &Right", "股名表右边显示 StockName &Right"}}},
        {{"MenuWindow", false, "視窗 &Windows", "视窗 &Windows"},
         {{"MenuHoriz", false, "水平並列 &Horiz", "水平并列 &Horiz"},
          {"MenuVertical", false, "垂直並列 &Vertical", "垂直并列 &Vertical"},
          {"MenuCascade", false, "疊層 &Cascade", "叠层 &Cascade"},
          {"MenuWeightPosition", false, "大盤多空趨勢圖上層顯示 Weight Index &Top",
           "大盘多空趋势图上层显示 Weight Index &Top"},
          {"MenuCloseWeight", false, "關閉大盤多空趨勢圖 Close &Weight Index", "关闭大盘多空趋势图 Close &Weight Index"}}},
        {{"MenuHelp", false, "說明 &Help", "说明 &Help"},
         {{"MenuUserHelp", false, "操作說明 &UserHelp", "操作说明 &UserHelp"},
          {"MenuAbout", false, "關於... &About...", "关於... &About..."}}},
    };
    return bar;
}

// One line per item as the menu bar holds it: "name|caption", a leading "-"
// for a separator before it, sub-items indented.
std::vector<std::string> MenuBarLines(const TFormMainAP& main)
{
    std::vector<std::string> lines;
    for (QAction* top : main.ui.MainMenuAP->actions()) {
        lines.push_back(top->objectName().toStdString() + "|" + top->text().toStdString());
        // Starts afresh for each menu, so a separator left pending at the end of one menu, for
        // instance before the open windows, is dropped and not carried into the next.
        bool separator = false;
        // A top-level action without a menu yields an empty list and so contributes only its title
        // line.
        for (QAction* a : top->menu() ? top->menu()->actions() : QList<QAction*>{}) {
            if (a->isSeparator()) {
                separator = true;
                continue;
            }
            // The window menu lists the open windows after its own items.
            if (a->property("childWindow").isValid())
                continue;
            // Gives "- MenuRelink|..." for an item after a separator and two leading spaces for
            // any other. ExpectedLines() builds the same form, so the two have to be changed
            // together.
            lines.push_back(std::string(separator ? "-" : " ") + " " + a->objectName().toStdString() + "|" +
                            a->text().toStdString());
            separator = false;
        }
    }
    return lines;
}

std::vector<std::string> ExpectedLines(bool gb)
{
    // The null test is needed as well as the flag: a std::string must not be built from a null
    // pointer, and null means that the Big5 caption stays.
    const auto caption = [gb](const ExpectedMenuItem& i) { return std::string(gb && i.gb ? i.gb : i.big5); };
    std::vector<std::string> lines;
    for (const ExpectedMenu& m : ExpectedMenuBar()) {
        lines.push_back(std::string(m.menu.name) + "|" + caption(m.menu));
        for (const ExpectedMenuItem& i : m.items)
            lines.push_back(std::string(i.separatorBefore ? "-" : " ") + " " + i.name + "|" + caption(i));
    }
    return lines;
}

// Simplified texts change every caption that has a GB form; the energy and
// pick-stock menus keep their Big5 captions.
TEST(MainWindowStart, MenuBarInTraditionalAndSimplifiedTexts)
{
    // The market is the same in both cases, so a difference in the captions can come only from the
    // language.
    const struct {
        unsigned language;
        const char* argument;
        bool gb;
    } cases[] = {{LANG_ID_ZH_TW, "TAIWAN", false}, {LANG_ID_ZH_CN, "TAIWAN", true}};
    for (const auto& c : cases) {
        FixedDesktopEnvironment env;
        env.SkipWizard();
        SetUserLanguageForTests(c.language);
        TFormMainAP main({c.argument});
        // Stops here when the text mode itself is wrong; the comparison of the lines would then
        // say nothing about the menu.
        ASSERT_EQ(ModeFlags.GbTexts, c.gb ? 1 : 0);
        EXPECT_EQ(MenuBarLines(main), ExpectedLines(c.gb)) << (c.gb ? "simplified" : "traditional");
    }
}

// The lock lasts as long as the object returned by LockThisInstance(). A result that is only
// tested, as in the EXPECT lines, is released at the end of its statement.
TEST(StartUp, SecondInstanceShowsTheEnglishWarning)
{
    FixedDesktopEnvironment env;
    QTemporaryDir locks;
    SingleInstanceLock::SetLockFolder(locks.path());
    // A Chinese language is set on purpose, to show that the warning stays English whatever the
    // texts of the program are.
    SetUserLanguageForTests(LANG_ID_ZH_TW);
    {
        // Must be a named object: a temporary would free the mutex at once and the next call would
        // succeed.
        const auto first = LockThisInstance({});
        ASSERT_TRUE(first);
        ModalAnswers answers;
        // "CHINA" in second place is not considered, and "foo" falls under the same mutex as no
        // argument at all, so this call collides with the first instance.
        EXPECT_FALSE(LockThisInstance({"foo", "CHINA"})) << "the first argument alone names the mutex";
        ASSERT_EQ(answers.messages.size(), 1u);
        EXPECT_EQ(answers.messages[0].caption, QStringLiteral("!!! Warning !!!"));
        EXPECT_EQ(answers.messages[0].text,
                  QStringLiteral("The program has running,if can't find this please restart your windows."));
        EXPECT_EQ(answers.messages[0].icon, MsgIcon::Warning);
        EXPECT_EQ(answers.messages[0].owner, nullptr);
        EXPECT_TRUE(LockThisInstance({"CHINA"})) << "the other market runs beside it";
    }
    EXPECT_TRUE(LockThisInstance({})) << "free once the first instance is gone";
    // The lock folder is a static setting that outlives the test, while QTemporaryDir deletes its
    // folder on leaving, so the setting must not go on pointing there.
    SingleInstanceLock::SetLockFolder(QString());
}

TEST(MainWindowShutdown, CachingSwitchIsStoredAndTheReaderStops)
{
    FixedDesktopEnvironment env;
    env.SkipWizard();
    TFormMainAP main({});
    // Created by hand because the test makes no connection. The assertion after it gives the later
    // check for a missing reader its meaning.
    main.Link.CreateReader();
    ASSERT_TRUE(main.Link.Reader());
    // Changed after the start, so the stored "1" can come only from the state of the menu item at
    // the time of closing.
    main.ui.Item("MenuSaveInfo")->setChecked(true);
    int closed = 0;
    QObject::connect(&main, &TFormMainAP::Closed, [&] { ++closed; });
    main.close();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(main.Link.Reader()) << "the reader is gone before the window's fields";
    EXPECT_EQ(TestEnvironment::Read(REG_KEY_MAKER, "SaveInfo"), std::optional<std::string>("1"));
}

// A stock window stand-in that notes what it saw when it was destroyed.
class ClosingProbe : public QWidget {
public:
    // Nothing here is owned. Both flags must outlive the probe, and the main window must still be
    // usable when the destructor runs, because it reads the link.
    ClosingProbe(bool* gone, bool* sawShutdown, TFormMainAP* main) : gone_(gone), saw_(sawShutdown), main_(main) {}
    ~ClosingProbe() override
    {
        *gone_ = true;
        // FormDestroy has not run yet: the caching switch is not stored and the link is up.
        *saw_ = TestEnvironment::Read(REG_KEY_MAKER, "SaveInfo").has_value() || main_->Link.Reader() == nullptr;
    }

private:
    bool* gone_;
    bool* saw_;
    TFormMainAP* main_;
};

// Stock windows are held in two ways, inside the MDI area and in TopLevelWindows, and the order of
// shutdown must hold for both.
TEST(MainWindowShutdown, StockWindowsAreDeletedBeforeTheMainWindowsOwnSteps)
{
    FixedDesktopEnvironment env;
    env.SkipWizard();
    TFormMainAP main({});
    // Without a reader the probe would find a null one and report a shutdown that had not begun.
    main.Link.CreateReader();
    bool mdiGone = false, mdiSaw = false, topGone = false, topSaw = false;
    // The MDI area wraps the probe in a sub-window that owns it, so the probe is destroyed
    // together with that wrapper.
    main.ui.MdiArea->addSubWindow(new ClosingProbe(&mdiGone, &mdiSaw, &main));
    auto* top = new ClosingProbe(&topGone, &topSaw, &main);
    // With a count of 1 the entry in use is the one at index 1, not at index 0.
    main.TopLevelWindows[1] = top;
    main.TopLevelCount = 1;
    main.close();
    // Checked as soon as close() returns, so a deletion left to a later pass of the event loop
    // would fail.
    EXPECT_TRUE(mdiGone);
    EXPECT_TRUE(topGone);
    EXPECT_FALSE(mdiSaw) << "the stock window was freed after the shutdown steps";
    EXPECT_FALSE(topSaw);
    EXPECT_EQ(main.TopLevelCount, 0);
}

// Messages still queued when the main window closes: the all-stock list that
// the reader left in the ring would open a stock window, UM_CONNECT a socket.
TEST(MainWindowShutdown, MessagesQueuedAtCloseOpenNoWindowAndNoConnection)
{
    FixedDesktopEnvironment env;
    env.SkipWizard();
    ModalAnswers answers;
    TFormMainAP main({});
    const std::string list = "2330 a;2317 b;";
    // An upper bound at first. compress() takes it as the size of the buffer and replaces it with
    // the number of bytes it really wrote.
    uLongf n = compressBound(uLong(list.size()));
    std::vector<Bytef> payload(n);
    ASSERT_EQ(compress(payload.data(), &n, reinterpret_cast<const Bytef*>(list.data()), uLong(list.size())), Z_OK);
    // The header is the start byte, the shifted reply type and the compressed length with its low
    // byte first: a length of 300 (0x012C) would be sent as 0x2C, 0x01.
    std::vector<std::uint8_t> frame = {REPLY_START, std::uint8_t(REPLY_STOCK_LIST + REPLY_TYPE_OFFSET),
                                       std::uint8_t(n & 0xFF), std::uint8_t((n >> 8) & 0xFF)};
    // Only the first n bytes are payload; the rest of the buffer is unused room from the bound.
    frame.insert(frame.end(), payload.begin(), payload.begin() + long(n));
    // Puts the frame straight into the ring, with a conversion that leaves each byte as it is.
    main.Link.Ring().Write(frame.data(), int(frame.size()), [](std::uint8_t b) { return b; });
    // Both values are noted before anything is queued, so the checks below look for no change and
    // not for a particular value.
    const auto attempts = main.Link.AttemptCounter();
    const QString linkStatus = main.StatusText(STATUS_PANEL_LINK);
    // Posted, not handled at once: both messages are still waiting when close() runs.
    PostMessageTo(&main, UM_DATA_ARRIVED);
    PostMessageTo(&main, UM_CONNECT);
    main.close();

    // Pumped until a call queued after both messages has run.
    bool pumped = false;
    // Addressed to the application object and not to the closed window. Qt delivers posted events
    // of equal priority in the order of posting, so this call comes after the two messages.
    QMetaObject::invokeMethod(qApp, [&] { pumped = true; }, Qt::QueuedConnection);
    ASSERT_TRUE(WaitUntil([&] { return pumped; }));

    EXPECT_TRUE(main.ui.MdiArea->subWindowList().isEmpty());
    EXPECT_EQ(main.TopLevelCount, 0);
    EXPECT_FALSE(main.IsStockListLoaded());
    EXPECT_NE(main.Link.Ring().RingRead(), main.Link.Ring().RingWrite()) << "the ring was not parsed";
    EXPECT_FALSE(main.ClientSocketReal.Active());
    EXPECT_EQ(main.Link.AttemptCounter(), attempts);
    EXPECT_EQ(main.StatusText(STATUS_PANEL_LINK), linkStatus) << "no name resolution began";
    EXPECT_TRUE(answers.dialogs.empty()) << "the queued login did not run either";
}

// The expected edges fit left + width * (received + 1) / expected in whole numbers: 50 * 50 / 100
// = 25 for 49 of 100, and 10 + 50 * 100 / 100 = 60 for 99 of 100.
TEST(MainWindowStatus, ProgressBarFollowsTheReceptionState)
{
    EXPECT_EQ(ProgressBarRight(0, 50, 0, 100), 1) << "at least one pixel";
    EXPECT_EQ(ProgressBarRight(0, 50, 49, 100), 25);
    EXPECT_EQ(ProgressBarRight(10, 50, 99, 100), 60);
    EXPECT_EQ(ProgressBarRight(0, 50, 500, 100), 50) << "never past the cell";
    EXPECT_EQ(ProgressBarRight(0, 50, 0, 0), 50) << "an expected 0 counts as 1";

    ProgressPanel panel;
    panel.resize(50, 19);
    // On a panel 50 wide the bar ends at column 25, so column 5 lies inside it and column 40
    // outside.
    panel.SetProgress(49, 100);
    const QImage drawn = panel.grab().toImage();
    EXPECT_EQ(drawn.pixelColor(5, 9), QColor(0, 0, 255));
    EXPECT_NE(drawn.pixelColor(40, 9), QColor(0, 0, 255));
    // A complete reception clears the cell instead of leaving a full bar.
    panel.SetProgress(100, 100);
    const QImage cleared = panel.grab().toImage();
    EXPECT_NE(cleared.pixelColor(5, 9), QColor(0, 0, 255));
    // Keeps the picture for inspection when the check of column 40 has failed; EXPECT does not end
    // the test, so this is still reached.
    if (drawn.pixelColor(40, 9) == QColor(0, 0, 255))
        drawn.save(QStringLiteral("progress-failed.png"));
}

} // namespace
