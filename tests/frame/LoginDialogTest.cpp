// The login dialog: remembered entries (protected password, older masked
// forms), the customer group, the China layout, the offline button and the
// notice's scrolling.
#include "FrameTestSupport.h"

#include "frame/RegistryKeys.h"
#include "frame/UserLogin.h"

#include <gtest/gtest.h>

namespace {

std::optional<std::string> ReadUser(const char* name) { return TestEnvironment::Read(REG_KEY_USER, name); }

TEST(LoginDialogMemory, RememberedLoginRoundTripStoresNoClearPassword)
{
    FixedDesktopEnvironment env;
    {
        TPasswordDlg dlg;
        dlg.ui.EditName->setText(QStringLiteral("demo_user"));
        dlg.ui.Password->setText(QStringLiteral("s3cret"));
        dlg.ui.CheckBoxSaveInfo->setChecked(true);
        dlg.ui.OKBtn->click();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
    }
    EXPECT_EQ(ReadUser("SaveInfo"), std::optional<std::string>("1"));
    EXPECT_EQ(ReadUser("UserID"), std::optional<std::string>("demo_user"));
    const auto stored = ReadUser("ProtectedPassword");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->rfind("v1:", 0), 0u);
    EXPECT_EQ(stored->find("s3cret"), std::string::npos);
    EXPECT_FALSE(ReadUser("NewPassword"));
    EXPECT_FALSE(ReadUser("Password"));
    TPasswordDlg again;
    EXPECT_TRUE(again.ui.CheckBoxSaveInfo->isChecked());
    EXPECT_EQ(again.NameText(), QStringLiteral("demo_user"));
    EXPECT_EQ(again.PasswordText(), QStringLiteral("s3cret"));
}

TEST(LoginDialogMemory, TableOfStoredStates)
{
    // A protected value made under another user's key folder.
    QString foreign;
    {
        FixedDesktopEnvironment other;
        bool ok = false;
        foreign = ProtectPasswordText(QStringLiteral("elsewhere"), &ok);
        ASSERT_TRUE(ok);
    }
    struct Row {
        const char* name;
        bool protectedValue, newForm, oldForm;
        const char* damaged; // a stored protected text that cannot be undone
        const char* expected;
    } table[] = {
        {"protected only", true, false, false, nullptr, "pw-protected"},
        {"NewPassword only", false, true, false, nullptr, "pw-new"},
        {"Password only", false, false, true, nullptr, "pw-old"},
        {"all three: protected wins", true, true, true, nullptr, "pw-protected"},
        {"new and old: new wins", false, true, true, nullptr, "pw-new"},
        {"damaged blob", false, true, false, "v1:00112233zz", ""},
        {"bad version", false, false, false, "v2:0011", ""},
        {"another key", false, true, false, "foreign", ""},
        {"nothing stored", false, false, false, nullptr, ""},
    };
    for (const Row& row : table) {
        FixedDesktopEnvironment env;
        SCOPED_TRACE(row.name);
        bool made = false;
        ProtectPasswordText(QStringLiteral("makes this user's key"), &made);
        ASSERT_TRUE(made);
        TestEnvironment::Write(REG_KEY_USER, "SaveInfo", "1");
        if (row.protectedValue) {
            bool ok = false;
            const QString text = ProtectPasswordText(QStringLiteral("pw-protected"), &ok);
            ASSERT_TRUE(ok);
            TestEnvironment::Write(REG_KEY_USER, "ProtectedPassword", text.toLatin1().constData());
        }
        if (row.damaged != nullptr) {
            const std::string value = std::string(row.damaged) == "foreign" ? foreign.toStdString() : row.damaged;
            TestEnvironment::Write(REG_KEY_USER, "ProtectedPassword", value.c_str());
        }
        if (row.newForm)
            TestEnvironment::Write(REG_KEY_USER, "NewPassword",
                                    MaskPassword(QStringLiteral("pw-new"), kNewPasswordMask).toUtf8().constData());
        if (row.oldForm)
            TestEnvironment::Write(REG_KEY_USER, "Password",
                                    MaskPassword(QStringLiteral("pw-old"), kOldPasswordMask).toUtf8().constData());
        TPasswordDlg dlg;
        EXPECT_EQ(dlg.PasswordText(), QString::fromUtf8(row.expected));
    }
}

TEST(LoginDialogMemory, UntickedOkStoresOnlyTheFlagAndLoadsNothingNextTime)
{
    FixedDesktopEnvironment env;
    TestEnvironment::Write(REG_KEY_USER, "SaveInfo", "1");
    TestEnvironment::Write(REG_KEY_USER, "UserID", "kept");
    TestEnvironment::Write(REG_KEY_USER, "NewPassword", MaskPassword(QStringLiteral("old"), kNewPasswordMask).toUtf8().constData());
    {
        TPasswordDlg dlg;
        EXPECT_EQ(dlg.NameText(), QStringLiteral("kept"));
        dlg.ui.CheckBoxSaveInfo->setChecked(false);
        dlg.ui.OKBtn->click();
    }
    EXPECT_EQ(ReadUser("SaveInfo"), std::optional<std::string>("0"));
    EXPECT_EQ(ReadUser("UserID"), std::optional<std::string>("kept"));
    EXPECT_FALSE(ReadUser("NewPassword")) << "a masked password is as good as clear text: it goes";
    TPasswordDlg next;
    EXPECT_TRUE(next.NameText().isEmpty());
    EXPECT_TRUE(next.PasswordText().isEmpty());
}

TEST(LoginDialogGroup, StoredGroupAndSecondGroupFlag)
{
    FixedDesktopEnvironment env;
    TestEnvironment::Write(REG_KEY_USER, "UserGroup", "nothing like it");
    {
        TPasswordDlg dlg;
        EXPECT_EQ(dlg.ui.ComboBoxGroupName->currentIndex(), 0);
    }
    TestEnvironment::Write(REG_KEY_USER, "UserGroup", "Kalvisa");
    TPasswordDlg dlg;
    EXPECT_EQ(dlg.ui.ComboBoxGroupName->currentIndex(), 1);
    dlg.ui.CheckBoxSaveInfo->setChecked(true);
    dlg.ui.OKBtn->click();
    EXPECT_EQ(ModeFlags.SecondGroup, 1);
    EXPECT_EQ(ReadUser("UserGroup"), std::optional<std::string>("嵐石網用戶 (Kalvisa)"));
}

TEST(LoginDialogGroup, ChinaMarketHidesTheGroupRowAndMovesUp)
{
    FixedDesktopEnvironment env;
    ModeFlags.ChinaMarket = 1;
    TPasswordDlg dlg;
    dlg.show();
    EXPECT_FALSE(dlg.ui.ComboBoxGroupName->isVisible());
    EXPECT_FALSE(dlg.ui.LabelGroup->isVisible());
    EXPECT_EQ(dlg.ui.EditName->y(), 64 - 40);
    EXPECT_EQ(dlg.ui.OKBtn->y(), 162 - 40);
    EXPECT_EQ(dlg.height(), 270 - 40);
    EXPECT_EQ(dlg.ui.LabelName->text(), QString::fromUtf8("帐号名称:"));
    EXPECT_EQ(dlg.ui.ComboBoxGroupName->count(), 1);
    EXPECT_TRUE(dlg.ui.MemoMsg->toPlainText().contains(QString::fromUtf8("蔚澄科技公司")));
    dlg.ui.CheckBoxSaveInfo->setChecked(true);
    dlg.ui.OKBtn->click();
    EXPECT_EQ(ModeFlags.SecondGroup, 0);
    EXPECT_FALSE(ReadUser("UserGroup"));
}

TEST(LoginDialogButtons, OfflineButtonEndsWithOkAndSavesNothing)
{
    FixedDesktopEnvironment env;
    ModalAnswers answers;
    TPasswordDlg dlg;
    dlg.show();
    dlg.ui.CheckBoxSaveInfo->setChecked(true);
    dlg.ui.SpeedButtonOffLine->click();
    EXPECT_EQ(ModeFlags.Offline, 1);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_FALSE(dlg.isVisible());
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_TRUE(answers.messages[0].text.startsWith(QString::fromUtf8("注意，離線模式")));
    EXPECT_FALSE(ReadUser("SaveInfo"));
}

TEST(LoginDialogButtons, RuleAButtonsAndMaskedPassword)
{
    FixedDesktopEnvironment env;
    ModeFlags.GbTexts = 1;
    TPasswordDlg dlg;
    EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8("帐号确认"));
    EXPECT_EQ(dlg.ui.OKBtn->text(), QString::fromUtf8("确认(&Y)"));
    EXPECT_EQ(dlg.ui.CheckBoxSaveInfo->text(), QString::fromUtf8("保存口令"));
    EXPECT_EQ(dlg.ui.LabelName->text(), QString::fromUtf8("帳號名稱:")) << "labels follow the market";
    EXPECT_EQ(dlg.ui.Password->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dlg.ui.Password->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, dlg.ui.Password), '*');
}

TEST(LoginDialogNotice, ScrollStepTable)
{
    const struct {
        // Here top is the memo's position in the panel; direction 0 moves it up and 1 down. A memo
        // of 200 in a panel of 73 has its end at 73 - 200 = -127, so the step from -126 arrives
        // there, turns the direction to 1 and waits 5000 ms.
        int panel, memo, top, dir;
        NoticeStep expected;
    } table[] = {
        // A short notice creeps one pixel every 5 s.
        {73, 40, 0, 0, {-1, 1, 5000}},
        {73, 40, -1, 1, {0, 1, 5000}},
        {73, 40, 0, 1, {1, 1, 5000}},
        // A long notice rises every 33 ms, rests at its end and sinks back.
        {73, 200, 0, 0, {-1, 0, 33}},
        {73, 200, -126, 0, {-127, 1, 5000}},
        {73, 200, -127, 1, {-126, 1, 33}},
        {73, 200, -1, 1, {0, 0, 5000}},
    };
    for (const auto& row : table) {
        const NoticeStep got = NextNoticeStep(row.panel, row.memo, row.top, row.dir);
        EXPECT_EQ(got.top, row.expected.top) << row.memo << " " << row.top;
        EXPECT_EQ(got.direction, row.expected.direction) << row.memo << " " << row.top;
        EXPECT_EQ(got.interval, row.expected.interval) << row.memo << " " << row.top;
    }
}

TEST(LoginDialogNotice, TimerMovesTheMemoAndClickStopsIt)
{
    FixedDesktopEnvironment env;
    TPasswordDlg dlg;
    EXPECT_TRUE(dlg.ui.TimerMoveMsg->Enabled());
    EXPECT_EQ(dlg.ui.TimerMoveMsg->Interval(), 5000);
    const int top = dlg.ui.MemoMsg->y();
    dlg.TimerMoveMsgTimer();
    EXPECT_EQ(dlg.ui.MemoMsg->y(), top - 1);
    EXPECT_EQ(dlg.ui.TimerMoveMsg->Interval(), 33);
    dlg.MemoMsgClick();
    EXPECT_FALSE(dlg.ui.TimerMoveMsg->Enabled());
    EXPECT_EQ(dlg.ui.MemoMsg->geometry(), QRect(0, 0, dlg.ui.Panel1->width(), dlg.ui.Panel1->height()));
}

TEST(LoginDialogNotice, HiddenDialogsNoticeWaitsForTheNextShowing_FaultScrollsAllDayUnseen)
{
    FixedDesktopEnvironment env;
    TPasswordDlg dlg;
    dlg.show();
    ASSERT_TRUE(dlg.ui.TimerMoveMsg->Enabled());
    dlg.hide();
    EXPECT_FALSE(dlg.ui.TimerMoveMsg->Enabled()) << "no notice steps while nobody sees them";
    dlg.show();
    EXPECT_TRUE(dlg.ui.TimerMoveMsg->Enabled());

    // A notice stopped by a click stays stopped through hiding and showing.
    dlg.MemoMsgClick();
    dlg.hide();
    dlg.show();
    EXPECT_FALSE(dlg.ui.TimerMoveMsg->Enabled());
}

} // namespace
