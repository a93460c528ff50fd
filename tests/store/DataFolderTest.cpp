// Entering the data folder and checking a typed one.
#include "store/DataFolder.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The current folder is put back after each case.
class DataFolderTest : public ::testing::Test {
protected:
    DataFolderTest() : saved_(QDir::currentPath()) {}
    ~DataFolderTest() override { QDir::setCurrent(saved_); }
    QTemporaryDir root;
    QString saved_;
};

TEST_F(DataFolderTest, EnteringMakesOnlyTheLastLevelAndRefusesARelativeFolder)
{
    ASSERT_TRUE(root.isValid());
    ASSERT_TRUE(QDir::setCurrent(root.path()));
    const struct {
        QString folder;
        bool entered;
        QString current; // relative to root
    } cases[] = {
        {QStringLiteral("cache"), false, QString()},                 // would nest inside the data folder
        {QString(), false, QString()},
        {root.filePath(QStringLiteral("new")) + QLatin1Char('/'), true, QStringLiteral("new")},
        {root.filePath(QStringLiteral("new")), true, QStringLiteral("new")}, // exists now
        {root.filePath(QStringLiteral("missing/deeper")), false, QStringLiteral("new")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EnterDataFolder(c.folder), c.entered) << c.folder.toStdString();
        EXPECT_EQ(QDir::currentPath(), QDir(root.filePath(c.current)).canonicalPath()) << c.folder.toStdString();
    }
    EXPECT_FALSE(QDir(root.filePath(QStringLiteral("cache"))).exists());
    EXPECT_FALSE(QDir(root.filePath(QStringLiteral("new/cache"))).exists());
    EXPECT_FALSE(QDir(root.filePath(QStringLiteral("missing"))).exists());
}

// A folder typed with a trailing "/" names the folder itself, not a child of it.
TEST_F(DataFolderTest, TrailingSlashIsCheckedAsTheFolderItselfNotRefused)
{
    ASSERT_TRUE(root.isValid());
    const struct {
        QString folder;
        FolderProblem problem;
    } cases[] = {
        {root.filePath(QStringLiteral("new")) + QLatin1Char('/'), FolderProblem::None},
        {root.filePath(QStringLiteral("new")), FolderProblem::None},
        {root.path() + QLatin1Char('/'), FolderProblem::None},
        {root.filePath(QStringLiteral("a/b/")), FolderProblem::NoParent},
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
    ASSERT_TRUE(root.isValid());
    const QString longName = root.path() + QLatin1Char('/') + QString(300, QLatin1Char('a'));
    const QString longPath = root.path() + QString(4400, QLatin1Char('/')).replace(QLatin1String("//"), QLatin1String("/b"));
    const QString veryLong = root.path() + QLatin1Char('/') + QString(10000, QLatin1Char('a'));
    for (const QString& folder : {longName, longPath, veryLong}) {
        EXPECT_NE(CheckDataFolder(folder), FolderProblem::None) << folder.size();
        EXPECT_FALSE(EnterDataFolder(folder));
    }
    EXPECT_EQ(CheckDataFolder(root.path() + QLatin1Char('/') + QString(255, QLatin1Char('a'))), FolderProblem::None);
}

} // namespace
