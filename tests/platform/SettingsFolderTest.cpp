// Where the settings store lives when OSTRAND_CONFIG_DIR is relative.
#include "platform/RegistryStore.h"
#include "platform/SettingsFolder.h"
#include "support/EnvironmentVariables.h"

#include <QDir>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

namespace {

// The program changes into its data folder after the first keys were opened;
// a relative folder taken anew against it opened another, empty store.
TEST(SettingsFolder, RelativeOwnFolderKeepsOneStoreAfterTheCurrentFolderChanges)
{
    QTemporaryDir start, data;
    ASSERT_TRUE(start.isValid() && data.isValid());
    const QString savedCwd = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(start.path()));
    EnvironmentVariables env;
    // A name of its own: the first use decides where it points.
    const QString name = QStringLiteral("store-") + QUuid::createUuid().toString(QUuid::Id128);
    env.Set("OSTRAND_CONFIG_DIR", name.toUtf8().constData());

    const QString expected = QDir(start.path()).absoluteFilePath(name);
    EXPECT_EQ(SettingsFolder(), expected);
    ASSERT_TRUE(RegistryStore(QStringLiteral("Software\\Test")).Write(QStringLiteral("WorkDir"), data.path()));
    ASSERT_TRUE(QDir::setCurrent(data.path()));
    EXPECT_EQ(SettingsFolder(), expected);
    EXPECT_EQ(RegistryStore(QStringLiteral("Software\\Test")).Read(QStringLiteral("WorkDir")), data.path());
    EXPECT_FALSE(QDir(data.filePath(name)).exists()) << "no second store in the data folder";
    QDir::setCurrent(savedCwd);
}

} // namespace
