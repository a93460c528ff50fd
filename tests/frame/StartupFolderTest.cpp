// The folders the start depends on: a stored data folder that cannot be
// entered, and cache files that cannot be written once the program runs.
#include "FrameTestSupport.h"

#include "frame/AP_Install.h"
#include "frame/MainAP.h"
#include "store/CacheStore.h"
#include "support/ReadOnlyFolder.h"

#include <QFile>
#include <gtest/gtest.h>

#include <string>

namespace {

// Hidden and system entries are listed too, so a stray dot file counts as a leftover. Leaving out
// "." and ".." makes an empty folder give an empty list.
QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// A plain file: no folder can be made inside it, not even by root.
QString PlainFile(const TestEnvironment& env)
{
    const QString path = env.Root() + QStringLiteral("/plain");
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write("x");
    return path;
}

// Only the opening of the message is matched. The folder it names differs with each environment
// and is checked on its own.
const QString kCachesNotWrittenStart = QString::fromUtf8("離線資料無法存入資料夾");

} // namespace

TEST(StartupFolder, StoredFolderThatCannotBeEnteredSendsNoCacheFileToTheStartFolder)
{
    FixedDesktopEnvironment env;
    const QString start = env.Root() + QStringLiteral("/start");
    const QString plain = PlainFile(env);
    // Each entry fails in its own way. The relative name is the one that would resolve below the
    // start folder, so taking it at its word would leave an entry exactly where the test looks for
    // none.
    const QString cases[] = {
        plain + QStringLiteral("/Z7Q3"),                        // through a file
        plain,                                                   // a file itself
        env.Root() + QLatin1Char('/') + QString(10000, QLatin1Char('a')), // longer than the system takes
        QStringLiteral("Z7Q3"),                                  // relative
    };
    for (const QString& work : cases) {
        // Done anew for each case: starting the main window can change the current folder, and
        // mkpath also succeeds when the folder is already there.
        ASSERT_TRUE(QDir().mkpath(start));
        ASSERT_TRUE(QDir::setCurrent(start));
        ModalAnswers answers;
        // Queued before the window is made, because the question is asked inside its constructor.
        answers.messageAnswers.push_back(mrNo); // go on without caches
        TestEnvironment::Write(REG_KEY_PROGRAM, "WorkDir", work.toUtf8().constData());
        // Caching is on going into the start, so a flag left off by an earlier round cannot be
        // what makes the writes below fail.
        ModeFlags.SaveCaches = 1;
        {
            TFormMainAP main({});
            // The third case is over 10000 characters long, so the log gets only the first 80.
            ASSERT_EQ(answers.messages.size(), 1u) << work.left(80).toStdString();
            EXPECT_TRUE(answers.messages[0].text.contains(work));
            EXPECT_EQ(answers.messages[0].buttons, MsgButtons::YesNo);
            EXPECT_TRUE(answers.dialogs.empty()) << "no wizard when the user goes on without caches";
            EXPECT_TRUE(main.ConstructionCompleted());
            EXPECT_EQ(QDir::currentPath(), start);
            // Whatever a list or a page would write now goes nowhere.
            EXPECT_FALSE(WriteScrambledFile("StockName.dat", "list", 4));
            EXPECT_FALSE(WriteCacheFile("DAY/2330", "bars", 4, true));
            // A failed write is reported from the message loop, not from the write itself. Without
            // this the second count of messages would pass before a late box had a chance to
            // appear.
            PumpEvents();
        }
        // Checked after the window is destroyed, so anything written while it shuts down is caught
        // as well.
        EXPECT_TRUE(Entries(start).isEmpty()) << work.left(80).toStdString() << ": " << Entries(start).join(' ').toStdString();
        EXPECT_EQ(answers.messages.size(), 1u) << "going on without caches is not a write failure";
        // Going on without caches leaves the stored folder as it was; the start does not replace
        // it with the current one.
        EXPECT_EQ(TestEnvironment::Read(REG_KEY_PROGRAM, "WorkDir"), std::optional<std::string>(work.toStdString()));
    }
}

TEST(StartupFolder, StoredFolderThatCannotBeEnteredOffersTheWizardsFolderStep)
{
    FixedDesktopEnvironment env;
    const QString plain = PlainFile(env);
    TestEnvironment::Write(REG_KEY_PROGRAM, "WorkDir", (plain + QStringLiteral("/Z7Q3")).toUtf8().constData());
    TestEnvironment::Write(REG_KEY_MAKER, "SaveInfo", "1");
    // Only the parent is made here. The Z7Q3 folder below it is left to the wizard, and the test
    // later finds it as the current folder.
    QDir().mkpath(env.DataDir());
    const QString folder = env.DataDir() + QStringLiteral("/Z7Q3");
    ModalAnswers answers;
    answers.messageAnswers.push_back(mrYes);
    // Both start values are the opposite of what is expected, so a wizard step that never runs
    // fails the checks instead of passing them by chance.
    int firstPage = -1;
    bool prevEnabled = true;
    answers.steps.push_back([&](QDialog* d) {
        auto* wizard = static_cast<TFormInstall*>(d);
        firstPage = wizard->PageIndex();
        prevEnabled = wizard->ui.ButtonPrev->isEnabled();
        wizard->ui.EditDirectory->setText(folder);
        // From the folder page three clicks finish the wizard; a run that begins on the mode page
        // needs one more before them.
        for (int i = 0; i < 3; ++i)
            wizard->ui.ButtonNext->click();
        // The wizard's own result decides. If a page refuses its input, the clicks do not reach
        // acceptance and the step reports a cancel.
        return wizard->result() == QDialog::Accepted ? mrOk : mrCancel;
    });
    TFormMainAP main({});
    ASSERT_EQ(answers.dialogs.size(), 1u);
    EXPECT_EQ(answers.dialogs[0], "FormInstall");
    EXPECT_EQ(firstPage, 1) << "the wizard opens on its folder page";
    EXPECT_FALSE(prevEnabled) << "the mode page is out of reach";
    EXPECT_EQ(answers.messages.size(), 1u);
    EXPECT_EQ(TestEnvironment::Read(REG_KEY_PROGRAM, "WorkDir"), std::optional<std::string>(folder.toStdString()));
    EXPECT_EQ(QDir::currentPath(), folder);
    EXPECT_EQ(TestEnvironment::Read(REG_KEY_MAKER, "SaveInfo"), std::optional<std::string>("1"))
        << "the mode chosen before is kept";
    // The name is relative, so the next check, which looks for the file in the new folder, shows
    // where cache writes now go.
    EXPECT_TRUE(WriteScrambledFile("StockName.dat", "list", 4)) << "caches are written in the new folder";
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/StockName.dat")));
}

TEST(StartupFolder, FirstCacheFileThatCannotBeWrittenIsToldOnce)
{
    FixedDesktopEnvironment env;
    env.SkipWizard();
    ModalAnswers answers;
    TFormMainAP main({});
    ASSERT_TRUE(answers.messages.empty());
    // The path leads through a plain file, so the DAY folder cannot be made and the write fails
    // whatever rights the process has.
    const std::string blocked = (PlainFile(env) + QStringLiteral("/DAY/2330")).toStdString();
    EXPECT_FALSE(WriteCacheFile(blocked.c_str(), "bars", 4, true));
    EXPECT_TRUE(answers.messages.empty()) << "not inside the write: the message loop shows it";
    // A second failure, through the other writer and before the loop runs, has to share the first
    // one's message: after pumping the count is 1, not 2.
    EXPECT_FALSE(WriteScrambledFile(blocked.c_str(), "list", 4));
    PumpEvents();
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_TRUE(answers.messages[0].text.startsWith(kCachesNotWrittenStart)) << answers.messages[0].text.toStdString();
    EXPECT_TRUE(answers.messages[0].text.contains(env.DataDir()));
    EXPECT_FALSE(WriteCacheFile(blocked.c_str(), "bars", 4, true));
    PumpEvents();
    EXPECT_EQ(answers.messages.size(), 1u) << "once per session";
}

// Settings that can be read but not changed are not a new install.
TEST(StartupFolder, ReadOnlySettingsFolderIsReadWithOneWarningAndNoWizard)
{
    FixedDesktopEnvironment env;
    env.SkipWizard();
    TestEnvironment::Write(REG_KEY_PROGRAM, "StockNameRight", "1");
    // Made read-only only after the settings above are stored, since those writes would fail
    // afterwards. Root can write to such a folder all the same, hence the skip.
    const ReadOnlyFolder readOnly(env.ConfigDir());
    if (!readOnly.IsReadOnly())
        GTEST_SKIP() << "this process can make no folder read-only";
    ModalAnswers answers;
    TFormMainAP main({});
    EXPECT_TRUE(answers.dialogs.empty()) << "no first-run wizard";
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_EQ(answers.messages[0].text,
              QString::fromUtf8(C_REGISTER::READ_ONLY_TEXT.tw).arg(QDir(env.ConfigDir()).absolutePath()));
    EXPECT_TRUE(main.ConstructionCompleted());
    EXPECT_EQ(QDir::currentPath(), env.DataDir()) << "the stored data folder is entered";
    // The 1 comes from the StockNameRight value stored above, which shows that the settings were
    // really read and not replaced by defaults.
    EXPECT_EQ(ModeFlags.NamesRight, 1);
    PumpEvents();
    EXPECT_EQ(answers.messages.size(), 1u);
}
