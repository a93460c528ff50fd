// Entering the data folder and checking a typed one.
#include "store/DataFolder.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// The test environment puts the current folder back after each case.
class DataFolderTest : public ::testing::Test {
protected:
    QString InRoot(const QString& name) const { return env.Root() + QLatin1Char('/') + name; }
    TestEnvironment env;
};

TEST_F(DataFolderTest, EnteringMakesOnlyTheLastLevelAndRefusesARelativeFolder)
{
    ASSERT_TRUE(QDir::setCurrent(env.Root()));
    const struct {
        QString folder;
        bool entered;
        QString current; // relative to root
    } cases[] = {
        {QStringLiteral("cache"), false, QString()},                 // would nest inside the data folder
        {QString(), false, QString()},
        {InRoot(QStringLiteral("new")) + QLatin1Char('/'), true, QStringLiteral("new")},
        {InRoot(QStringLiteral("new")), true, QStringLiteral("new")}, // exists now
        {InRoot(QStringLiteral("missing/deeper")), false, QStringLiteral("new")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EnterDataFolder(c.folder), c.entered) << c.folder.toStdString();
        EXPECT_EQ(QDir::currentPath(), QDir(InRoot(c.current)).canonicalPath()) << c.folder.toStdString();
    }
    EXPECT_FALSE(QDir(InRoot(QStringLiteral("cache"))).exists());
    EXPECT_FALSE(QDir(InRoot(QStringLiteral("new/cache"))).exists());
    EXPECT_FALSE(QDir(InRoot(QStringLiteral("missing"))).exists());
}

// A folder typed with a trailing "/" names the folder itself, not a child of it.
TEST_F(DataFolderTest, TrailingSlashIsCheckedAsTheFolderItselfNotRefused)
{
    const struct {
        QString folder;
        FolderProblem problem;
    } cases[] = {
        {InRoot(QStringLiteral("new")) + QLatin1Char('/'), FolderProblem::None},
        {InRoot(QStringLiteral("new")), FolderProblem::None},
        {env.Root() + QLatin1Char('/'), FolderProblem::None},
        {InRoot(QStringLiteral("a/b/")), FolderProblem::NoParent},
        {QStringLiteral("rel/"), FolderProblem::NotAbsolute},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckDataFolder(c.folder), c.problem) << c.folder.toStdString();
}

// A name the system cannot take is refused by the check itself, so that no
// place that checks first (start-up, the wizard, the settings) accepts a
// folder that entering would then refuse.
TEST_F(DataFolderTest, NameLongerThanTheSystemTakesIsRefusedThoughItsParentIsWritable)
{
    const QString longName = env.Root() + QLatin1Char('/') + QString(300, QLatin1Char('a'));
    const QString longPath = env.Root() + QString(4400, QLatin1Char('/')).replace(QLatin1String("//"), QLatin1String("/b"));
    const QString veryLong = env.Root() + QLatin1Char('/') + QString(10000, QLatin1Char('a'));
    for (const QString& folder : {longName, longPath, veryLong}) {
        EXPECT_NE(CheckDataFolder(folder), FolderProblem::None) << folder.size();
        EXPECT_FALSE(EnterDataFolder(folder));
    }
    EXPECT_EQ(CheckDataFolder(env.Root() + QLatin1Char('/') + QString(255, QLatin1Char('a'))), FolderProblem::None);
}

} // namespace
