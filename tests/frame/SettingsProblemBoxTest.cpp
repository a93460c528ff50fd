// The settings store's problems as the user sees them: from the main window's
// start on, a key that cannot be opened and settings that take no change are
// each said in a message box of their own, at once.
#include "FrameTestSupport.h"

#include "frame/MainAP.h"
#include "support/ReadOnlyFolder.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// A folder inside a plain file: no settings file can be opened there.
QString BlockedFolder(const FixedDesktopEnvironment& env)
{
    const QString plain = env.Root() + QStringLiteral("/plain");
    QFile f(plain);
    if (f.open(QIODevice::WriteOnly))
        f.write("x");
    return plain + QStringLiteral("/config");
}

void ExpectOpenError(const MessageBoxRequest& box)
{
    EXPECT_EQ(box.text, QString::fromUtf8("Register 開啟錯誤"));
    EXPECT_EQ(box.caption, QStringLiteral("Error"));
    EXPECT_EQ(box.buttons, MsgButtons::Ok);
    EXPECT_EQ(box.icon, MsgIcon::Error);
    EXPECT_EQ(box.owner, nullptr);
}

} // namespace

TEST(SettingsProblemBox, SettingsThatCannotBeOpenedShowTheOpenErrorFirst)
{
    FixedDesktopEnvironment env;
    env.Variables().Set("OSTRAND_CONFIG_DIR", QFile::encodeName(BlockedFolder(env)));
    ModalAnswers answers;
    TFormMainAP main({});
    ASSERT_FALSE(answers.messages.empty());
    ExpectOpenError(answers.messages[0]);
}

TEST(SettingsProblemBox, MessageTextIsNeverSimplified)
{
    FixedDesktopEnvironment env;
    env.SkipWizard();
    ModalAnswers answers;
    TFormMainAP main({});
    ASSERT_TRUE(answers.messages.empty());
    ModeFlags.GbTexts = 1;
    ModeFlags.ChinaMarket = 1;
    env.Variables().Set("OSTRAND_CONFIG_DIR", QFile::encodeName(BlockedFolder(env)));
    C_REGISTER reg(REG_KEY_PROGRAM);
    ASSERT_EQ(answers.messages.size(), 1u);
    ExpectOpenError(answers.messages[0]);
}

TEST(SettingsProblemBox, ReadOnlySettingsAreAWarningWithTheTitleAndTheFolder)
{
    FixedDesktopEnvironment env;
    env.SkipWizard();
    const ReadOnlyFolder readOnly(env.ConfigDir());
    if (!readOnly.IsReadOnly())
        GTEST_SKIP() << "this process can make no folder read-only";
    ModalAnswers answers;
    TFormMainAP main({});
    ASSERT_EQ(answers.messages.size(), 1u);
    const MessageBoxRequest& box = answers.messages[0];
    EXPECT_EQ(box.text, QString::fromUtf8(C_REGISTER::READ_ONLY_TEXT.tw).arg(QDir(env.ConfigDir()).absolutePath()));
    EXPECT_EQ(box.caption, QString::fromUtf8(ApplicationTitleText()));
    EXPECT_EQ(box.buttons, MsgButtons::Ok);
    EXPECT_EQ(box.icon, MsgIcon::Warning);
    EXPECT_EQ(box.owner, nullptr);
}
