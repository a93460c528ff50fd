// Faults of the login path that were mended: the refusal text that a closing
// socket overwrote, saved entries cut to the edits' limit, and the update
// notice's version decoded as Latin-1.
#include "FrameTestSupport.h"
#include "support/ProgramRun.h"

#include "frame/Application.h"
#include "frame/LoginChecks.h"
#include "frame/MainAP.h"
#include "frame/RegistryKeys.h"
#include "frame/ShowMsg.h"
#include "frame/UserLogin.h"
#include "platform/LegacyText.h"
#include "tools/quote-sim/QuoteSimServer.h"

#include <QKeyEvent>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

const QString kRefusedText = QString::fromUtf8("權限檢查有誤");
const QString kTooLongText = QString::fromUtf8("*** 帳號名稱或密碼必須少於15個字 ***");

// The whole program against the in-process simulator, answered by script.
struct LiveLogin : ProgramRun {
    explicit LiveLogin(const QuoteSimFaults& faults)
    {
        ReturningUser();
        QuoteSimConfig config;
        config.faults = faults;
        EXPECT_TRUE(StartSimulator(config));
    }
    ~LiveLogin() { Stop(); }
    void Start() { Launch(); }
    // The saved entries of an account whose password the server does not take.
    static void SaveWrongPassword()
    {
        TestEnvironment::Write(REG_KEY_USER, REMEMBER_LOGIN_VALUE, "1");
        TestEnvironment::Write(REG_KEY_USER, USER_ID_VALUE, "demo");
        TestEnvironment::Write(REG_KEY_USER, LEGACY_NEW_PASSWORD_VALUE,
                                MaskPassword(QStringLiteral("wrong"), kNewPasswordMask).toUtf8().constData());
    }
};

// The server keeps the connection open after a refusal, so nothing but the
// client's own close can end it: no wait on how soon a peer's close is seen.
TEST(LoginRefusal, ClosingTheSocketNoLongerOverwritesTheRefusalAndTheDialogIsAskedAgain)
{
    QuoteSimFaults faults;
    faults.keepOpenAfterRefusal = true;
    LiveLogin f(faults);
    LiveLogin::SaveWrongPassword();
    QString statusWhenAskedAgain;
    f.answers.steps.push_back([](QDialog* d) {
        static_cast<TPasswordDlg*>(d)->ui.OKBtn->click();
        return mrOk;
    });
    f.answers.steps.push_back([&](QDialog*) {
        statusWhenAskedAgain = f.Main().StatusText(STATUS_PANEL_LINK);
        return mrCancel; // ends the program
    });
    f.Start();
    ASSERT_TRUE(WaitUntil([&] { return f.answers.dialogs.size() == 2; }));
    EXPECT_EQ(f.answers.dialogs, (std::vector<std::string>{"PasswordDlg", "PasswordDlg"}));
    EXPECT_EQ(statusWhenAskedAgain, kRefusedText);
    // The client's close has reached the server: nothing of the link is left to report.
    ASSERT_TRUE(WaitUntil([&] { return f.sim->OpenConnections() == 0; }));
    EXPECT_EQ(f.Main().StatusText(STATUS_PANEL_LINK), kRefusedText);
    EXPECT_EQ(f.sim->LoginsRefused(), 1);
    EXPECT_EQ(f.sim->ConnectionsAccepted(), 1) << "no automatic reconnection after a refusal";
    EXPECT_EQ(f.Main().Link.LoggedIn(), 0);
}

// A name or password of 16 characters can only come from the saved entries;
// the edits used to cut it to 15, so another account was tried.
TEST(SavedLogin, SixteenCharacterEntryIsNotCutAndBringsTheLengthMessage)
{
    const struct {
        const char* value;
        const char* stored;
    } cases[] = {
        {USER_ID_VALUE, "abcdefghijklmnop"},
        {LEGACY_NEW_PASSWORD_VALUE, "1234567890123456"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        ProgramRun run;
        run.ReturningUser();
        ModalAnswers& answers = run.answers;
        TestEnvironment::Write(REG_KEY_USER, REMEMBER_LOGIN_VALUE, "1");
        TestEnvironment::Write(REG_KEY_USER, USER_ID_VALUE, "demo");
        const QString full = QString::fromUtf8(c.stored);
        const QString stored = std::string(c.value) == USER_ID_VALUE ? full : MaskPassword(full, kNewPasswordMask);
        TestEnvironment::Write(REG_KEY_USER, c.value, stored.toUtf8().constData());
        QString shown;
        answers.steps.push_back([&](QDialog* d) {
            auto* dlg = static_cast<TPasswordDlg*>(d);
            shown = std::string(c.value) == USER_ID_VALUE ? dlg->NameText() : dlg->PasswordText();
            dlg->ui.OKBtn->click();
            return mrOk;
        });
        answers.steps.push_back([](QDialog*) { return mrCancel; });
        run.Launch();
        // A login that got past the checks would find no server.
        run.Main().Link.Lookup = [](const char*, std::uint32_t*) { return false; };
        run.Main().Link.Pause = [](DWORD) {};
        ASSERT_TRUE(WaitUntil([&] { return answers.dialogs.size() == 2; }));
        EXPECT_EQ(shown, full);
        ASSERT_EQ(answers.messages.size(), 1u);
        EXPECT_EQ(answers.messages[0].text, kTooLongText);
        EXPECT_EQ(answers.messages[0].icon, MsgIcon::Error);
        run.Stop();
    }
}

void KeyToWindow(QWindow* window, int key, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(window, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(window, &release);
}

TEST(LoginDialog, TypingStopsAtFifteenWhileALoadedLongerNameStaysAndCanBeShortened)
{
    FixedDesktopEnvironment env;
    TPasswordDlg dlg;
    dlg.show();
    QWindow* window = dlg.windowHandle();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(dlg.focusWidget(), dlg.ui.EditName);
    for (int i = 0; i < 20; ++i)
        KeyToWindow(window, Qt::Key_A + (i % 26), QString(QChar(u'a' + i % 26)));
    EXPECT_EQ(dlg.NameText(), QStringLiteral("abcdefghijklmno"));
    KeyToWindow(window, Qt::Key_Tab);
    ASSERT_EQ(dlg.focusWidget(), dlg.ui.Password);
    for (int i = 0; i < 20; ++i)
        KeyToWindow(window, Qt::Key_0 + (i % 10), QString(QChar(u'0' + i % 10)));
    EXPECT_EQ(dlg.PasswordText(), QStringLiteral("012345678901234"));

    TestEnvironment::Write(REG_KEY_USER, REMEMBER_LOGIN_VALUE, "1");
    TestEnvironment::Write(REG_KEY_USER, USER_ID_VALUE, "abcdefghijklmnop");
    TPasswordDlg saved;
    saved.show();
    ASSERT_EQ(saved.focusWidget(), saved.ui.EditName);
    saved.ui.EditName->end(false);
    EXPECT_EQ(saved.NameText(), QStringLiteral("abcdefghijklmnop"));
    KeyToWindow(saved.windowHandle(), Qt::Key_Z, QStringLiteral("z"));
    EXPECT_EQ(saved.NameText(), QStringLiteral("abcdefghijklmnop")) << "nothing is added past the limit";
    KeyToWindow(saved.windowHandle(), Qt::Key_Backspace);
    EXPECT_EQ(saved.NameText(), QStringLiteral("abcdefghijklmno"));
    KeyToWindow(saved.windowHandle(), Qt::Key_Z, QStringLiteral("z"));
    EXPECT_EQ(saved.NameText(), QStringLiteral("abcdefghijklmno"));
}

// The version token of the login-reply tail is server text in the market's
// script, like every other text the server sends.
TEST(UpdateNotice, VersionIsDecodedInTheMarketsScript)
{
    const struct {
        bool china;
        const char* version;
        const char* notice;
    } cases[] = {
        {false, "1.18版", "目前網頁上已有更新版(1.18版),請至'主功能'選單內選擇'程式更新換版'"},
        {true, "1.18版", "目前网页上已有更新版(1.18版),请至'主功能'菜单内选择'软件更新换版'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.china ? "China market" : "Taiwan market");
        FixedDesktopEnvironment env;
        env.SkipWizard();
        ModalAnswers answers;
        ModeFlags.ChinaMarket = c.china ? 1 : 0;
        TFormMainAP main({c.china ? "CHINA" : "TAIWAN"});
        TOKBottomDlgShowMsg message;
        main.SetDialogs(nullptr, nullptr, &message);
        const LegacyEncoding script = LegacyEncodingFor(c.china);
        QByteArray reply = EncodeLegacy(QString::fromUtf8("使用中"), script) + ';'
                           + EncodeLegacy(QString::fromUtf8(c.version), script) + ";2330;";
        main.OnPermissionReply(reply.data(), reply.size());
        ASSERT_TRUE(WaitUntil([&] { return !answers.dialogs.empty(); }));
        EXPECT_EQ(message.ui.LabelMessage->text(), QString::fromUtf8(c.notice));
        main.close();
    }
}

} // namespace
