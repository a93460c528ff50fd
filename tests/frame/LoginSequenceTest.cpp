// The login sequence without a server: the input checks, the permission word,
// the login-reply tail, the multi-monitor question, offline mode and the
// regression of the sticky offline flag.
#include "FrameTestSupport.h"

#include "frame/Application.h"
#include "frame/Contract.h"
#include "frame/LoginChecks.h"
#include "frame/MainAP.h"
#include "frame/ShowMsg.h"
#include "frame/UserLogin.h"
#include "link/ClientRead.h"
#include "platform/LegacyText.h"
#include "store/CacheStore.h"
#include "support/ServerLinkTestAccess.h"
#include "support/FixedPlatform.h"
#include "support/ProgramRun.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Checks the login path in three layers: the input, permission and reply helpers as plain
// functions, the handling of a reply on a lone main window, and the whole sequence from agreement
// to login. In the last layer a test first writes the stored settings and queues its answers in
// answers.steps, and only then pumps events, because the posted login runs from the event loop.
// The answers record the dialogs and messages that appeared, and the tests compare these with the
// status panels, the stored settings and the global ModeFlags. No server takes part, so replies
// are handed over as encoded bytes and name lookups are made to fail.
QByteArray Big5(const char* utf8) { return EncodeLegacy(utf8, LegacyEncoding::Big5); }
QByteArray Gb(const char* utf8) { return EncodeLegacy(utf8, LegacyEncoding::Gbk); }

TEST(LoginChecks, InputTable)
{
    // The limit is tried on both sides for both fields: 15 bytes pass and 16 are too long. A name
    // may hold ASCII letters, digits, '_' and '-', or be empty, while a password may hold any
    // character. A Big5 trail byte can equal an ASCII letter, so it takes the lead byte to refuse
    // such a name.
    const struct {
        QByteArray name, password;
        LoginInputCheck expected;
    } table[] = {
        {"", "", LoginInputCheck::Ok},
        {"_-aZ9", "x", LoginInputCheck::Ok},
        {"a b", "", LoginInputCheck::BadNameCharacter},
        {Big5("名"), "", LoginInputCheck::BadNameCharacter},
        {Big5("張三"), "", LoginInputCheck::BadNameCharacter},
        {"abcdefghijklmno", "", LoginInputCheck::Ok},
        {"abcdefghijklmnop", "", LoginInputCheck::TooLong},
        {"demo", "123456789012345", LoginInputCheck::Ok},
        {"demo", "1234567890123456", LoginInputCheck::TooLong},
        {"demo", Big5("密碼") + ";, \x01", LoginInputCheck::Ok},
        // Characters are the market's bytes: eight Big5 characters are 16 bytes.
        {"demo", Big5("一二三四五六七八"), LoginInputCheck::TooLong},
    };
    // The name is printed as hex on failure because some rows are not valid UTF-8.
    for (const auto& row : table)
        EXPECT_EQ(CheckLoginInput(row.name, row.password), row.expected) << row.name.toHex().constData();
}

TEST(LoginChecks, PermissionWordInTheMarketsBytes)
{
    // The word must match in the bytes of the market's own script: the same characters encoded for
    // the other market do not grant. Text after the word is allowed, so the comparison is with the
    // start of the token, and an empty token is a refusal.
    const struct {
        QByteArray token;
        bool china, granted;
    } table[] = {
        {Big5("使用中"), false, true},
        {Big5("使用中 until 2027"), false, true},
        {Gb("使用中"), false, false},
        {Gb("使用中"), true, true},
        {Big5("使用中"), true, false},
        {Big5("已到期"), false, false},
        {"", false, false},
    };
    for (const auto& row : table)
        EXPECT_EQ(IsLoginGranted(row.token.constData(), static_cast<std::size_t>(row.token.size()), row.china),
                  row.granted)
            << row.token.toHex().constData() << " china " << row.china;
}

TEST(LoginChecks, ReplyWithoutSemicolonIsOneTokenWithoutTail)
{
    const PermissionReply whole = SplitPermissionReply("abc", 3);
    EXPECT_EQ(whole.token, "abc");
    EXPECT_FALSE(whole.hasTail);
    // Only the first ';' splits. The 13 bytes give the token "ok" and the tail "1.18;2330;", which
    // keeps its own semicolons, the last one included.
    const PermissionReply split = SplitPermissionReply("ok;1.18;2330;", 13);
    EXPECT_EQ(split.token, "ok");
    EXPECT_TRUE(split.hasTail);
    EXPECT_EQ(split.tail, "1.18;2330;");
}

TEST(LoginChecks, ServerHostOverride)
{
    // One host without a port fills both servers and leaves the port at 0. The next call uses the
    // same settings, so it also shows that a later override replaces an earlier one.
    LinkSettings s;
    EXPECT_TRUE(ApplyServerHostOverride("127.0.0.1", s));
    EXPECT_EQ(s.FirstServer, "127.0.0.1");
    EXPECT_EQ(s.SecondServer, "127.0.0.1");
    EXPECT_EQ(s.FirstPort, 0);
    EXPECT_TRUE(ApplyServerHostOverride("127.0.0.1:4100,localhost:4101", s));
    EXPECT_EQ(s.FirstPort, 4100);
    EXPECT_EQ(s.SecondServer, "localhost");
    EXPECT_EQ(s.SecondPort, 4101);
    // A refused override must leave the settings as they were, so these start from fresh defaults.
    // 99999 is refused because a port ends at 65535.
    LinkSettings kept;
    EXPECT_FALSE(ApplyServerHostOverride("bad host;rm", kept));
    EXPECT_FALSE(ApplyServerHostOverride("h:99999", kept));
    EXPECT_FALSE(ApplyServerHostOverride("", kept));
    EXPECT_EQ(kept.FirstServer, DEFAULT_FIRST_SERVER);
}

// A main window with the message dialog only: the login dialog is missing,
// so the posted UM_LOGIN stops at once.
struct MainWithMessage {
    // The order of the members matters: they are destroyed in reverse, so the dialog and the
    // window go before the answers and the environment they run in.
    FixedDesktopEnvironment env;
    ModalAnswers answers;
    std::unique_ptr<TFormMainAP> main;
    std::unique_ptr<TOKBottomDlgShowMsg> message;
    MainWithMessage()
    {
        env.SkipWizard();
        main = std::make_unique<TFormMainAP>(std::vector<std::string>{});
        message = std::make_unique<TOKBottomDlgShowMsg>();
        // The window gets a plain pointer; the dialog stays owned by this struct.
        main->SetDialogs(nullptr, nullptr, message.get());
    }
};

TEST(LoginReply, TailFillsTheUserStocksAndShowsTheUpdateNotice)
{
    MainWithMessage f;
    // Set before the reply is handed over, since it is the handling of the reply that decides
    // whether the tail is written to the cache.
    ModeFlags.SaveCaches = 0;
    // The token is the permission word and the tail is "1.18;2330;2317;". Its first field is the
    // newest version and the rest are codes, so 2330 goes to slot 0, 2317 to slot 1, and slot 2
    // stays empty.
    QByteArray reply = Big5("使用中") + ";1.18;2330;2317;";
    f.main->OnPermissionReply(reply.data(), reply.size());
    EXPECT_EQ(f.main->Link.LoggedIn(), 1);
    EXPECT_STREQ(f.main->Lists.UserStockSlots[0].code, "2330");
    EXPECT_STREQ(f.main->Lists.UserStockSlots[1].code, "2317");
    EXPECT_EQ(f.main->Lists.UserStockSlots[2].code[0], '\0');
    EXPECT_STREQ(f.main->Lists.NewestVersion, "1.18");
    EXPECT_EQ(f.main->StatusText(0), QString::fromUtf8("權限檢查完成"));
    EXPECT_EQ(f.main->StatusText(2), QString::fromUtf8("使用中"));
    EXPECT_FALSE(QFile::exists(QStringLiteral("UserStock.dat"))) << "no cache while caching is off";
    // The update notice is a modal dialog and is looked for only after the posted events have run.
    PumpEvents();
    ASSERT_EQ(f.answers.dialogs, (std::vector<std::string>{"OKBottomDlgShowMsg"}));
    EXPECT_EQ(f.message->ui.LabelMessage->text(),
              QString::fromUtf8("目前網頁上已有更新版(1.18),請至'主功能'選單內選擇'程式更新換版'"));
}

TEST(LoginReply, CachingOnWritesTheTail)
{
    MainWithMessage f;
    // With caching on, the tail alone is stored, version first and without the permission word.
    // The offline login reads the same form back.
    ModeFlags.SaveCaches = 1;
    QByteArray reply = Big5("使用中") + ";1.17;2330;";
    f.main->OnPermissionReply(reply.data(), reply.size());
    std::vector<char> cached;
    ASSERT_TRUE(LoadScrambledFile("UserStock.dat", cached));
    // The comparison reads up to a zero byte, so the loaded buffer has to end in one.
    EXPECT_STREQ(cached.data(), "1.17;2330;");
    PumpEvents();
    EXPECT_TRUE(f.answers.dialogs.empty()) << "1.17 is not newer";
}

TEST(LoginReply, RefusalByTheOtherScriptsWordStopsReconnecting)
{
    MainWithMessage f;
    // Cleared first, so that the 1 found below can only come from the refusal.
    LinkState(f.main->Link).NoReconnect = 0;
    QByteArray reply = Gb("使用中"); // the other script's bytes in the Taiwan market
    f.main->OnPermissionReply(reply.data(), reply.size());
    EXPECT_EQ(f.main->Link.LoggedIn(), 0);
    EXPECT_EQ(f.main->Link.NoReconnect(), 1);
    EXPECT_EQ(f.main->StatusText(0), QString::fromUtf8("權限檢查有誤"));
    EXPECT_EQ(f.main->Lists.UserStockSlots[0].code[0], '\0') << "no ';': no user list";
}

TEST(ServerMessages, LineAndTextAreDecodedAndShownAsPlainText)
{
    MainWithMessage f;
    QByteArray line = Big5("<b>公告</b>");
    f.main->ShowServerMessage(false, line.data(), line.size());
    // The handler is called directly, so the dialog is answered within this call and no events
    // need to be pumped.
    f.main->HandleMessage(UM_SHOW_SERVER_MESSAGE, 0, 0);
    EXPECT_EQ(f.answers.dialogs, (std::vector<std::string>{"OKBottomDlgShowMsg"}));
    EXPECT_EQ(f.message->ui.LabelMessage->text(), QString::fromUtf8("<b>公告</b>"));
    // Plain text keeps the tags visible as the server sent them; Qt would otherwise take the
    // string for rich text and show it in bold.
    EXPECT_EQ(f.message->ui.LabelMessage->textFormat(), Qt::PlainText);
    // Passing true sends the text to the memo instead of the label. The CR LF pair must come out
    // as one line break, not two.
    QByteArray text = Big5("第一行\r\n第二行");
    f.main->ShowServerMessage(true, text.data(), text.size());
    EXPECT_EQ(f.message->ui.MemoMessage->toPlainText(), QString::fromUtf8("第一行\n第二行"));
    EXPECT_TRUE(f.message->ui.LabelMessage->text().isEmpty()) << "each message clears the last";
}

// The whole login path in one process, answered by script: agreement, login.
struct LoginFixture : ProgramRun {
    LoginFixture()
    {
        env.SkipWizard();
        // Launch leaves the login waiting in the event queue. This gives the constructor time to
        // replace the lookup and the pause, and the test time to store settings and queue steps,
        // before the first PumpEvents.
        Launch();
        // No name lookups or pauses while a test runs.
        forms->FormMainAP->Link.Lookup = [](const char*, std::uint32_t*) { return false; };
        forms->FormMainAP->Link.Pause = [](DWORD) {};
    }
    static ModalAnswers::DialogStep Login(QString name, QString password, bool offline = false)
    {
        // Captures by value, because the step runs long after Login has returned and its
        // parameters are gone.
        return [=](QDialog* d) {
            // Steps are used up in the order the dialogs appear, so this one must be queued for
            // the place of the login dialog; the cast does not check it.
            auto* dlg = static_cast<TPasswordDlg*>(d);
            dlg->ui.EditName->setText(name);
            dlg->ui.Password->setText(password);
            if (offline)
                dlg->ui.SpeedButtonOffLine->click();
            else
                dlg->ui.OKBtn->click();
            // The click has already closed the dialog or left it open, so its result tells whether
            // the login was accepted.
            return dlg->result() == QDialog::Accepted ? mrOk : mrCancel;
        };
    }
};

TEST(LoginSequence, AgreementCancelEndsTheProgram)
{
    LoginFixture f;
    int closed = 0;
    // Connected before any event runs, so the close that the cancelled agreement causes is
    // counted.
    QObject::connect(f.forms->FormMainAP.get(), &TFormMainAP::Closed, [&] { ++closed; });
    f.answers.steps.push_back(ModalAnswers::Click("CancelBtn"));
    PumpEvents();
    EXPECT_EQ(f.answers.dialogs, (std::vector<std::string>{"OKBottomDlgContract"}));
    EXPECT_EQ(closed, 1);
    // Nothing is stored on cancel, so the agreement will be asked for again at the next start. A
    // stored "1" is what lets the later tests go straight to the login dialog.
    EXPECT_FALSE(TestEnvironment::Read(REG_KEY_MAKER, "Contract"));
}

TEST(LoginSequence, LoginCancelEndsTheProgramAfterTheAgreement)
{
    LoginFixture f;
    int closed = 0;
    QObject::connect(f.forms->FormMainAP.get(), &TFormMainAP::Closed, [&] { ++closed; });
    // Accepting the agreement stores it at once, so it stays accepted even though the login after
    // it is cancelled.
    f.answers.steps.push_back(ModalAnswers::Click("OKBtn"));
    f.answers.steps.push_back(ModalAnswers::Click("CancelBtn"));
    PumpEvents();
    EXPECT_EQ(f.answers.dialogs, (std::vector<std::string>{"OKBottomDlgContract", "PasswordDlg"}));
    EXPECT_EQ(TestEnvironment::Read(REG_KEY_MAKER, "Contract"), std::optional<std::string>("1"));
    EXPECT_EQ(closed, 1);
}

TEST(LoginSequence, RejectedNameShowsTheMessageAndTheDialogAgain)
{
    LoginFixture f;
    // Without this the agreement dialog would come first and take the step meant for the login
    // dialog.
    TestEnvironment::Write(REG_KEY_MAKER, "Contract", "1");
    f.answers.steps.push_back(LoginFixture::Login(QString::fromUtf8("名字"), QString()));
    // The edits hold 15 characters; eight Big5 characters are 16 bytes.
    f.answers.steps.push_back(LoginFixture::Login(QStringLiteral("demo"), QString::fromUtf8("一二三四五六七八")));
    f.answers.steps.push_back(ModalAnswers::Click("CancelBtn"));
    PumpEvents(10);
    EXPECT_EQ(f.answers.dialogs, (std::vector<std::string>{"PasswordDlg", "PasswordDlg", "PasswordDlg"}));
    // Three dialogs but two messages: the first two logins are refused, for the characters and for
    // the length, and the third is cancelled without a message.
    ASSERT_EQ(f.answers.messages.size(), 2u);
    EXPECT_TRUE(f.answers.messages[0].text.contains(QString::fromUtf8("a~z , A~Z")));
    EXPECT_EQ(f.answers.messages[0].caption, QString::fromUtf8("錯誤"));
    EXPECT_EQ(f.answers.messages[0].icon, MsgIcon::Error);
    EXPECT_EQ(f.answers.messages[1].text, QString::fromUtf8("*** 帳號名稱或密碼必須少於15個字 ***"));
}

TEST(LoginSequence, OfflineNeverTouchesTheSocketAndLoadsTheCaches)
{
    LoginFixture f;
    TestEnvironment::Write(REG_KEY_MAKER, "Contract", "1");
    // The stored choice is caching on, so the 0 found later in SaveCaches comes from the offline
    // login and not from the setting.
    TestEnvironment::Write(REG_KEY_MAKER, "SaveInfo", "1");
    const char stocks[] = "2330 TSMC;2317  HonHai;";
    // sizeof counts the closing zero of the literal; the 1 taken off keeps it out of the file.
    WriteScrambledFile("StockName.dat", stocks, static_cast<std::int32_t>(sizeof stocks - 1));
    const char users[] = "1.17;2317;";
    WriteScrambledFile("UserStock.dat", users, static_cast<std::int32_t>(sizeof users - 1));
    f.answers.steps.push_back(LoginFixture::Login(QStringLiteral("demo"), QStringLiteral("demo"), true));
    PumpEvents(10);
    TFormMainAP& main = f.Main();
    EXPECT_EQ(ModeFlags.Offline, 1);
    EXPECT_EQ(ModeFlags.SaveCaches, 0) << "no cache writing offline";
    EXPECT_FALSE(main.Link.Socket().Active());
    EXPECT_EQ(main.Link.NoReconnect(), 1);
    ASSERT_TRUE(main.Link.Reader());
    // The reader exists offline too, but it must stay suspended because no data will come.
    EXPECT_TRUE(main.Link.Reader()->Suspended());
    EXPECT_EQ(ModeFlags.StockCount, 2);
    // The entry has two spaces between code and name, and neither may end up in the name.
    EXPECT_STREQ(main.StockTable()[1].name, "HonHai");
    EXPECT_STREQ(main.Lists.UserStockSlots[0].code, "2317");
    // The cached user list holds codes only. The name "HonHai" is looked up in the stock names, so
    // those must be loaded before the user list is filled.
    EXPECT_STREQ(main.Lists.UserStockSlots[0].name, "HonHai");
    EXPECT_FALSE(main.ui.PanelStartMsg->isVisible());
    EXPECT_EQ(main.StatusText(0), QString::fromUtf8("離線模式."));
}

TEST(LoginSequence, OfflineFlagDoesNotStickAfterARejectedName)
{
    LoginFixture f;
    TestEnvironment::Write(REG_KEY_MAKER, "Contract", "1");
    // The offline button is pressed with a name that fails the check because of its space. The
    // dialog comes back, and the second answer uses the online button.
    f.answers.steps.push_back(LoginFixture::Login(QStringLiteral("a b"), QString(), true));
    f.answers.steps.push_back(LoginFixture::Login(QStringLiteral("demo"), QStringLiteral("demo")));
    PumpEvents(10);
    EXPECT_EQ(f.answers.dialogs.size(), 2u);
    EXPECT_EQ(ModeFlags.Offline, 0) << "the second login is the online one the user asked for";
    // The flag alone is not enough: reconnecting must be allowed again and the reader must run, or
    // the online login would receive nothing.
    EXPECT_EQ(f.Main().Link.NoReconnect(), 0);
    ASSERT_TRUE(f.Main().Link.Reader());
    EXPECT_FALSE(f.Main().Link.Reader()->Suspended());
}

TEST(LoginSequence, StartMessageGoesWhenTheLinkFailsBeforeTheLists)
{
    LoginFixture f;
    TestEnvironment::Write(REG_KEY_MAKER, "Contract", "1");
    bool shownAtLogin = false;
    f.answers.steps.push_back(LoginFixture::Login(QStringLiteral("demo"), QStringLiteral("demo")));
    // One short pump gets past the login but not as far as the failed lookup, which is the only
    // stretch in which the start panel is up.
    PumpEvents(1);
    // isHidden looks at the panel's own state and does not depend on whether its parent window is
    // shown.
    shownAtLogin = !f.Main().ui.PanelStartMsg->isHidden();
    PumpEvents(10);
    // The server's name cannot be resolved: no list is coming over this link.
    EXPECT_EQ(f.Main().StatusText(0), QString::fromUtf8("解析有誤,請檢查線路."));
    EXPECT_TRUE(shownAtLogin);
    EXPECT_TRUE(f.Main().ui.PanelStartMsg->isHidden());
    // A link that ends after the lists came leaves the window as it is.
    f.Main().Lists.StockListLoaded = 1;
    // Put back by hand, so that LinkDown would have something to hide. With StockListLoaded set it
    // must leave the panel alone, unlike the failed link above.
    f.Main().ui.PanelStartMsg->show();
    f.Main().LinkDown();
    EXPECT_FALSE(f.Main().ui.PanelStartMsg->isHidden());
}

TEST(LoginSequence, CachingMenuAndFlagNeverDisagree)
{
    for (const char* stored : {"1", "0"}) {
        LoginFixture f;
        TestEnvironment::Write(REG_KEY_MAKER, "Contract", "1");
        TestEnvironment::Write(REG_KEY_MAKER, "SaveInfo", stored);
        ModeFlags.SaveCaches = stored[0] == '1' ? 0 : 1; // the opposite of the stored choice
        bool ticked = false;
        // Neither 0 nor 1, so the check below fails if the step never ran.
        BYTE flag = 9;
        // Menu and flag are read while the login dialog is open, by which time the stored choice
        // must have reached both. For a stored "1" the flag starts at 0 and has to be 1 here.
        f.answers.steps.push_back([&](QDialog* d) {
            ticked = f.Main().ui.Item("MenuSaveInfo")->isChecked();
            flag = ModeFlags.SaveCaches;
            return ModalAnswers::Click("CancelBtn")(d);
        });
        PumpEvents();
        EXPECT_EQ(ticked, stored[0] == '1') << stored;
        EXPECT_EQ(flag, stored[0] == '1' ? 1 : 0) << stored;
        EXPECT_EQ(TestEnvironment::Read(REG_KEY_MAKER, "SaveInfo"), std::optional<std::string>(stored));
    }
}

TEST(LoginSequence, MultiMonitorQuestionOnlyWithTwoMonitors)
{
    {
        LoginFixture f;
        TestEnvironment::Write(REG_KEY_MAKER, "Contract", "1");
        PumpEvents(); // the login dialog is cancelled
        EXPECT_EQ(f.answers.dialogs, (std::vector<std::string>{"PasswordDlg"}));
        EXPECT_FALSE(f.Main().ui.Item("MenuMultiMonitor")->isEnabled());
    }
    {
        LoginFixture f;
        // Set after the launch but before any event, in time for the login sequence to count the
        // monitors.
        SetMonitorsForTests({QRect(0, 0, 1280, 1024), QRect(1280, 0, 1280, 1024)});
        TestEnvironment::Write(REG_KEY_MAKER, "Contract", "1");
        QString question;
        // The question comes before the login dialog and is shown in the ordinary message dialog,
        // so the first step casts to that type.
        f.answers.steps.push_back([&](QDialog* d) {
            auto* msg = static_cast<TOKBottomDlgShowMsg*>(d);
            question = msg->ui.MemoMessage->toPlainText();
            EXPECT_TRUE(msg->ui.CheckBoxDisableShow->isVisible());
            // The tick and the OK button are stored separately: the tick suppresses the question
            // next time, and OK turns multi-monitor use on.
            msg->ui.CheckBoxDisableShow->setChecked(true);
            return ModalAnswers::Click("OKBtn")(d);
        });
        PumpEvents();
        EXPECT_TRUE(question.startsWith(QString::fromUtf8("目前發現有 2 個螢幕可供使用\n\n請以下列步驟操作:")));
        EXPECT_EQ(TestEnvironment::Read(REG_KEY_PROGRAM, "UseMultiMonitor"), std::optional<std::string>("1"));
        EXPECT_EQ(TestEnvironment::Read(REG_KEY_PROGRAM, "UnShowMultiMonitorQuestion"), std::optional<std::string>("1"));
        EXPECT_EQ(ModeFlags.MultiMonitor, 1);
        EXPECT_TRUE(f.Main().ui.Item("MenuMultiMonitor")->isChecked());
        // The dialog is shared with plain messages, so it must leave question mode once it has
        // been answered.
        EXPECT_EQ(f.forms->OKBottomDlgShowMsg->QuestionMode, 0);
    }
    {
        LoginFixture f;
        SetMonitorsForTests({QRect(0, 0, 1280, 1024), QRect(1280, 0, 1280, 1024)});
        TestEnvironment::Write(REG_KEY_MAKER, "Contract", "1");
        TestEnvironment::Write(REG_KEY_PROGRAM, "UnShowMultiMonitorQuestion", "0");
        PumpEvents();
        EXPECT_EQ(f.answers.dialogs, (std::vector<std::string>{"PasswordDlg"})) << "any stored value suppresses it";
    }
}

} // namespace
