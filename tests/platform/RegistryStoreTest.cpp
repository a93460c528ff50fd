#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdlib>
#include <optional>

#include "platform/RegistryStore.h"
#include "support/EnvironmentVariables.h"
#include "support/ReadOnlyFolder.h"

namespace {

// Each test gets its own settings folder, set before any store is opened.
class RegistryStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        UseFolder(temp.path());
    }

    void UseFolder(const QString& folder) { variables.Set(RegistryStore::FOLDER_VARIABLE, QFile::encodeName(folder)); }

    QTemporaryDir temp;
    EnvironmentVariables variables;
};

// The program key lies below the maker key, so the two have related paths but must keep separate
// values.
const QString kProgramKey = QStringLiteral("Software\\霽禾\\Ostrand");
const QString kMakerKey = QStringLiteral("Software\\霽禾");

} // namespace

// Values travel through C_REGISTER in the program; its tests make the round
// trip through this store and hold the cases the file format makes special.

TEST_F(RegistryStoreTest, NonAsciiFolderHoldsTheStore)
{
    UseFolder(temp.filePath(QStringLiteral("用戶/設定")));
    {
        RegistryStore writer(kProgramKey);
        ASSERT_TRUE(writer.IsOpen());
        ASSERT_TRUE(writer.Write("WorkDir", QStringLiteral("/home/用戶/Z7Q3")));
    }
    EXPECT_TRUE(QFileInfo::exists(temp.filePath(QStringLiteral("用戶/設定/registry.ini"))));
    // The writer is gone by now, so a second store object has to find the value.
    EXPECT_EQ(RegistryStore(kProgramKey).Read("WorkDir").value_or("none"), QStringLiteral("/home/用戶/Z7Q3"));
}

TEST_F(RegistryStoreTest, MissingValueIsNone)
{
    RegistryStore store(kProgramKey);
    ASSERT_TRUE(store.IsOpen());
    EXPECT_FALSE(store.Read("WorkDir").has_value());
    // An empty text is a value of its own, distinct from a missing one.
    ASSERT_TRUE(store.Write("Empty", ""));
    ASSERT_TRUE(store.Read("Empty").has_value());
    EXPECT_TRUE(store.Read("Empty")->isEmpty());
}

TEST_F(RegistryStoreTest, RemovedValueIsNoneAndItsNeighboursStay)
{
    RegistryStore store(kMakerKey);
    RegistryStore other(kProgramKey);
    ASSERT_TRUE(store.Write("Contract", "1"));
    ASSERT_TRUE(store.Write("SaveInfo", "1"));
    ASSERT_TRUE(other.Write("Contract", "1"));
    EXPECT_TRUE(store.Remove("Contract"));
    EXPECT_FALSE(store.Read("Contract").has_value());
    EXPECT_EQ(store.Read("SaveInfo").value_or("none"), "1");
    EXPECT_EQ(other.Read("Contract").value_or("none"), "1"); // same name under another key
    EXPECT_TRUE(store.Remove("Contract"));                   // already gone
}

TEST_F(RegistryStoreTest, ValueWrittenBehindTheStoresBackIsSeen)
{
    // Another process writing the same file: the next read finds its value.
    RegistryStore store(kProgramKey);
    ASSERT_TRUE(store.Write("Version", "1.17"));
    QFile file(RegistryStore::FilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray text = file.readAll();
    file.close();
    // The new version has the same length as the old; the appended line end makes the file one
    // byte longer.
    text.replace("1.17", "1.18");
    text.append("\n");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    file.close();
    EXPECT_EQ(store.Read("Version").value_or("none"), "1.18");
}

TEST_F(RegistryStoreTest, FileIsOwnerOnlyAndInTheChosenFolder)
{
    RegistryStore store(kProgramKey);
    ASSERT_TRUE(store.Write("Version", "1.17"));
    const QString path = RegistryStore::FilePath();
    EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(temp.path()).absoluteFilePath());
    // Qt reports the rights of the owner and of the current user separately, and here both are the
    // same account. Equality also rules out group, other and execute bits.
    EXPECT_EQ(QFileInfo(path).permissions(),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    // A new folder of the store's own making is owner-only too.
    UseFolder(temp.filePath("sub/ostrand"));
    RegistryStore second(kProgramKey);
    ASSERT_TRUE(second.IsOpen());
    const QFileDevice::Permissions folderMode = QFileInfo(temp.filePath("sub/ostrand")).permissions();
    EXPECT_FALSE(folderMode & (QFileDevice::ReadGroup | QFileDevice::ReadOther));
}

TEST_F(RegistryStoreTest, FolderFollowsTheEnvironment)
{
    variables.Unset(RegistryStore::FOLDER_VARIABLE);
    variables.Set("XDG_CONFIG_HOME", "/xdg/home");
    EXPECT_EQ(RegistryStore::FilePath(), "/xdg/home/ostrand/registry.ini");
    variables.Unset("XDG_CONFIG_HOME");
    EXPECT_EQ(RegistryStore::FilePath(), QDir::homePath() + "/.config/ostrand/registry.ini");
}

TEST_F(RegistryStoreTest, StoreThatCannotBeOpenedReadsNoneAndWritesFalse)
{
    // A regular file where a parent folder is needed makes creating the folder fail whatever the
    // user's rights, even for root.
    QFile blocker(temp.filePath("plainfile"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    UseFolder(temp.filePath("plainfile/ostrand")); // a folder under a regular file
    RegistryStore store(kProgramKey);
    EXPECT_FALSE(store.IsOpen());
    EXPECT_FALSE(store.Read("WorkDir").has_value());
    EXPECT_FALSE(store.Write("WorkDir", "/tmp"));
    EXPECT_FALSE(QFileInfo::exists(temp.filePath("plainfile/ostrand/registry.ini")));
}

// A settings folder that takes no change (read-only, or on a read-only file
// system) still holds the user's settings: they are read, and only the writes
// are refused, leaving the file as it was.
TEST_F(RegistryStoreTest, ReadOnlySettingsFolderIsReadAndRefusesOnlyTheWrites)
{
    {
        RegistryStore writer(kProgramKey);
        ASSERT_TRUE(writer.Write("WorkDir", QStringLiteral("/data/Z7Q3")));
    }
    const QString file = temp.filePath(RegistryStore::FILE_NAME);
    QFile before(file);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray bytes = before.readAll();
    before.close();
    const ReadOnlyFolder readOnly(temp.path());
    if (!readOnly.IsReadOnly())
        GTEST_SKIP() << "this process can make no folder read-only";
    RegistryStore store(kProgramKey);
    EXPECT_TRUE(store.IsOpen());
    EXPECT_TRUE(store.IsReadOnly());
    EXPECT_EQ(store.Read("WorkDir").value_or("none"), QStringLiteral("/data/Z7Q3"));
    EXPECT_FALSE(store.Write("WorkDir", QStringLiteral("/elsewhere")));
    EXPECT_FALSE(store.Remove("WorkDir"));
    EXPECT_EQ(RegistryStore(kMakerKey).Read("Contract").value_or("none"), QStringLiteral("none"));
    QFile after(file);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), bytes);
}

// Without a file there is nothing to read: the store is not open.
TEST_F(RegistryStoreTest, ReadOnlyFolderWithoutASettingsFileIsNotOpen)
{
    const ReadOnlyFolder readOnly(temp.path());
    if (!readOnly.IsReadOnly())
        GTEST_SKIP() << "this process can make no folder read-only";
    RegistryStore store(kProgramKey);
    EXPECT_FALSE(store.IsOpen());
    EXPECT_FALSE(store.Read("WorkDir").has_value());
}
