// Start-up of the main window: the mode record, the market's composition,
// the program key's values, the first-run wizard and the shutdown.
#include "FrameTestSupport.h"

#include "frame/AP_Install.h"
#include "frame/Application.h"
#include "frame/MainAP.h"
#include "platform/SingleInstance.h"
#include "store/ProgressBar.h"

#include <gtest/gtest.h>

namespace {

TEST(MainWindowStart, StockNameRightIsOnOnlyForExactlyOne)
{
    const struct {
        const char* stored; // nullptr: missing
        BYTE namesRight;
    } table[] = {{"1", 1}, {"1 ", 0}, {"0", 0}, {nullptr, 0}, {"", 0}};
    for (const auto& row : table) {
        FrameEnvironment env;
        env.SkipWizard();
        if (row.stored != nullptr)
            FrameEnvironment::Write(REG_KEY_PROGRAM, "StockNameRight", row.stored);
        TFormMainAP main({});
        EXPECT_EQ(ModeFlags.NamesRight, row.namesRight) << (row.stored ? row.stored : "(missing)");
        EXPECT_EQ(main.ui.Item("MenuStockNameRight")->isChecked(), row.namesRight == 1);
    }
}

TEST(MainWindowStart, VersionIsWrittenOnceAndFieldsStartAsSpecified)
{
    FrameEnvironment env;
    env.SkipWizard();
    {
        TFormMainAP main({});
        EXPECT_EQ(FrameEnvironment::Read(REG_KEY_PROGRAM, "Version"), std::optional<std::string>("1.17"));
        EXPECT_STREQ(main.Link.OwnVersion, "1.17");
        EXPECT_EQ(main.Link.KeepAlivesLeft, 5);
        EXPECT_EQ(main.Link.ParserState, -1);
        EXPECT_EQ(main.Link.NoReconnect, 1);
        EXPECT_EQ(main.Link.AttemptCounter, 0);
        EXPECT_EQ(ModeFlags.MultiMonitor, 0);
        EXPECT_EQ(QDir::currentPath(), QDir(env.DataDir()).absolutePath()) << "the data folder is entered";
    }
    FrameEnvironment::Write(REG_KEY_PROGRAM, "Version", "0.99");
    TFormMainAP again({});
    EXPECT_EQ(FrameEnvironment::Read(REG_KEY_PROGRAM, "Version"), std::optional<std::string>("0.99"));
}

TEST(MainWindowStart, DataFolderWhoseParentIsMissingLeavesTheFolderUnchanged)
{
    FrameEnvironment env;
    ScriptedAnswerer answers;
    const QString before = QDir::currentPath();
    const QString missing = env.Root() + QStringLiteral("/no/such/folder");
    FrameEnvironment::Write(REG_KEY_PROGRAM, "WorkDir", missing.toUtf8().constData());
    TFormMainAP main({});
    EXPECT_EQ(QDir::currentPath(), before);
    EXPECT_FALSE(QDir(missing).exists());
    EXPECT_TRUE(answers.messages.empty()) << "nothing is reported";
    // One missing level is created.
    const QString oneLevel = env.Root() + QStringLiteral("/fresh");
    FrameEnvironment::Write(REG_KEY_PROGRAM, "WorkDir", oneLevel.toUtf8().constData());
    TFormMainAP second({});
    EXPECT_EQ(QDir::currentPath(), oneLevel);
}

TEST(MainWindowStart, CancelledWizardShowsItsMessageClosesAndStoresCachingOff)
{
    FrameEnvironment env;
    ScriptedAnswerer answers; // the wizard is cancelled
    auto main = std::make_unique<TFormMainAP>(std::vector<std::string>{});
    ASSERT_EQ(answers.dialogs.size(), 1u);
    EXPECT_EQ(answers.dialogs[0], "FormInstall");
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_EQ(answers.messages[0].text, QString::fromUtf8("您尚未完成初始設置，請重新執行本程序。"));
    EXPECT_FALSE(main->ConstructionCompleted());
    EXPECT_FALSE(FrameEnvironment::Read(REG_KEY_PROGRAM, "WorkDir"));
    int closed = 0;
    QObject::connect(main.get(), &TFormMainAP::Closed, [&] { ++closed; });
    PumpEvents();
    EXPECT_EQ(closed, 1) << "the close was queued";
    EXPECT_EQ(FrameEnvironment::Read(REG_KEY_MAKER, "SaveInfo"), std::optional<std::string>("0"));
}

TEST(MainWindowStart, FinishedWizardStoresTheFolder)
{
    FrameEnvironment env;
    QDir().mkpath(env.DataDir());
    ScriptedAnswerer answers;
    const QString folder = env.DataDir() + QStringLiteral("/Z7Q3");
    answers.steps.push_back([&](QDialog* d) {
        auto* wizard = static_cast<TFormInstall*>(d);
        wizard->ui.ButtonNext->click();
        wizard->ui.EditDirectory->setText(folder);
        for (int i = 0; i < 3; ++i)
            wizard->ui.ButtonNext->click();
        return wizard->result() == QDialog::Accepted ? mrOk : mrCancel;
    });
    TFormMainAP main({});
    EXPECT_TRUE(main.ConstructionCompleted());
    EXPECT_EQ(FrameEnvironment::Read(REG_KEY_PROGRAM, "WorkDir"), std::optional<std::string>(folder.toStdString()));
    EXPECT_EQ(QDir::currentPath(), folder);
}

TEST(MainWindowStart, TaiwanLanguageWithChinaArgument)
{
    FrameEnvironment env;
    env.SkipWizard();
    SetUserLanguageForTests(LANG_ID_ZH_TW);
    TFormMainAP main({"china"});
    EXPECT_EQ(ModeFlags.ChinaMarket, 1);
    EXPECT_EQ(ModeFlags.GbTexts, 0);
    EXPECT_EQ(ModeFlags.FontCharset, 134);
    EXPECT_STREQ(ModeFlags.FontName, "宋体");
    EXPECT_FALSE(main.ui.Menu("MenuEnergy")->menuAction()->isVisible());
    EXPECT_FALSE(main.ui.Menu("MenuPickStock")->menuAction()->isVisible());
    EXPECT_EQ(main.ui.Panel1->Caption(), QString::fromUtf8("大盘多空趋势线图"));
    EXPECT_EQ(main.ui.PanelStartMsg->text(), QString::fromUtf8("初始信息载入中,请稍後..."));
    EXPECT_EQ(main.ui.Item("MenuUpdate")->text(), QString::fromUtf8("程式更新換版 &Update"));
    EXPECT_EQ(main.windowTitle(), QString::fromUtf8("澄峰決策系統  版號:1.17"));
    EXPECT_STREQ(ListCacheFileName(ListCache::StockName), "C_StockName.dat");
}

TEST(MainWindowStart, SimplifiedLanguageWithTaiwanArgument)
{
    FrameEnvironment env;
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
    EXPECT_EQ(ApplicationTitle, QString::fromUtf8("澄峰决策系统"));
    EXPECT_STREQ(ListCacheFileName(ListCache::StockName), "StockName.dat");
}

TEST(MainWindowStart, MenuHoldsEveryItemWithBothCaptions)
{
    FrameEnvironment env;
    env.SkipWizard();
    TFormMainAP main({});
    int gbItems = 0;
    for (const MenuItemText& item : FormMainAPForm::kMenuItems) {
        QAction* action = main.ui.Item(item.name);
        ASSERT_NE(action, nullptr) << item.name;
        EXPECT_EQ(action->text(), QString::fromUtf8(item.tw));
        if (item.cn != nullptr && std::string(item.name) != "MenuMain" && std::string(item.cn) != item.tw)
            ++gbItems;
    }
    EXPECT_GE(gbItems, 27);
    EXPECT_EQ(main.ui.menus.size(), 8u);
}

TEST(StartUp, SecondInstanceShowsTheEnglishWarning)
{
    FrameEnvironment env;
    QTemporaryDir locks;
    SingleInstanceLock::SetLockFolderForTests(locks.path());
    SetUserLanguageForTests(LANG_ID_ZH_TW);
    {
        const auto first = LockThisInstance({});
        ASSERT_TRUE(first);
        ScriptedAnswerer answers;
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
    SingleInstanceLock::SetLockFolderForTests(QString());
}

TEST(MainWindowShutdown, CachingSwitchIsStoredAndTheReaderStops)
{
    FrameEnvironment env;
    env.SkipWizard();
    TFormMainAP main({});
    main.Link.CreateReader();
    ASSERT_TRUE(main.Link.Reader);
    main.ui.Item("MenuSaveInfo")->setChecked(true);
    int closed = 0;
    QObject::connect(&main, &TFormMainAP::Closed, [&] { ++closed; });
    main.close();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(main.Link.Reader) << "the reader is gone before the window's fields";
    EXPECT_EQ(FrameEnvironment::Read(REG_KEY_MAKER, "SaveInfo"), std::optional<std::string>("1"));
}

// A stock window stand-in that notes what it saw when it was destroyed.
class ClosingProbe : public QWidget {
public:
    ClosingProbe(bool* gone, bool* sawShutdown, TFormMainAP* main) : gone_(gone), saw_(sawShutdown), main_(main) {}
    ~ClosingProbe() override
    {
        *gone_ = true;
        // FormDestroy has not run yet: the caching switch is not stored and the link is up.
        *saw_ = FrameEnvironment::Read(REG_KEY_MAKER, "SaveInfo").has_value() || main_->Link.Reader == nullptr;
    }

private:
    bool* gone_;
    bool* saw_;
    TFormMainAP* main_;
};

TEST(MainWindowShutdown, StockWindowsAreDeletedBeforeTheMainWindowsOwnSteps)
{
    FrameEnvironment env;
    env.SkipWizard();
    TFormMainAP main({});
    main.Link.CreateReader();
    bool mdiGone = false, mdiSaw = false, topGone = false, topSaw = false;
    main.ui.MdiArea->addSubWindow(new ClosingProbe(&mdiGone, &mdiSaw, &main));
    auto* top = new ClosingProbe(&topGone, &topSaw, &main);
    main.TopLevelWindows[1] = top;
    main.TopLevelCount = 1;
    main.close();
    EXPECT_TRUE(mdiGone);
    EXPECT_TRUE(topGone);
    EXPECT_FALSE(mdiSaw) << "the stock window was freed after the shutdown steps";
    EXPECT_FALSE(topSaw);
    EXPECT_EQ(main.TopLevelCount, 0);
}

TEST(MainWindowStatus, ProgressBarFollowsTheReceptionState)
{
    EXPECT_EQ(ProgressBarRight(0, 50, 0, 100), 1) << "at least one pixel";
    EXPECT_EQ(ProgressBarRight(0, 50, 49, 100), 25);
    EXPECT_EQ(ProgressBarRight(10, 50, 99, 100), 60);
    EXPECT_EQ(ProgressBarRight(0, 50, 500, 100), 50) << "never past the cell";
    EXPECT_EQ(ProgressBarRight(0, 50, 0, 0), 50) << "an expected 0 counts as 1";

    ProgressPanel panel;
    panel.resize(50, 19);
    panel.SetProgress(49, 100);
    const QImage drawn = panel.grab().toImage();
    EXPECT_EQ(drawn.pixelColor(5, 9), QColor(0, 0, 255));
    EXPECT_NE(drawn.pixelColor(40, 9), QColor(0, 0, 255));
    panel.SetProgress(100, 100);
    const QImage cleared = panel.grab().toImage();
    EXPECT_NE(cleared.pixelColor(5, 9), QColor(0, 0, 255));
    if (drawn.pixelColor(40, 9) == QColor(0, 0, 255))
        drawn.save(QStringLiteral("progress-failed.png"));
}

} // namespace
