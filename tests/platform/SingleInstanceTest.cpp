/*
 * Checks a lock that is held per name through a file: who gets it, which names are refused, and
 * the modes of the file and its folder. The fixture redirects the static lock folder to a
 * temporary directory, while the last test leaves it alone and steers the choice through the
 * environment. Locks end with their scope, so the inner blocks decide when a name is free again.
 */
#include "platform/SingleInstance.h"

#include "support/EnvironmentVariables.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes the test body be skipped.
        ASSERT_TRUE(dir_.isValid());
        SingleInstanceLock::SetLockFolder(dir_.path());
    }
    // The folder setting is static and would outlive this test, so it is reset before dir_ is
    // deleted.
    void TearDown() override { SingleInstanceLock::SetLockFolder(QString()); }
    QTemporaryDir dir_;
};

TEST_F(SingleInstanceTest, SecondLockOnSameNameFailsOtherNameSucceeds)
{
    {
        SingleInstanceLock first("PELVAROUSER");
        ASSERT_TRUE(first.Acquired());
        EXPECT_EQ(first.Path(), dir_.path() + "/PELVAROUSER.lock");

        // Both objects live in one process, so the refusal must also work there, not just between
        // processes.
        SingleInstanceLock second("PELVAROUSER");
        EXPECT_FALSE(second.Acquired());
        EXPECT_TRUE(second.HeldElsewhere());
        EXPECT_FALSE(first.HeldElsewhere());

        SingleInstanceLock china("CPELVAROUSER");
        EXPECT_TRUE(china.Acquired());
    }
    // Free again once the holder is gone.
    SingleInstanceLock again("PELVAROUSER");
    EXPECT_TRUE(again.Acquired());
}

TEST_F(SingleInstanceTest, LockFileIsPrivate)
{
    SingleInstanceLock lock("PELVAROUSER");
    ASSERT_TRUE(lock.Acquired());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(lock.Path()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(SingleInstanceTest, SymlinkOrPathNameIsRefused)
{
    const QString target = dir_.path() + "/elsewhere";
    // The link dangles: creating a file through it would make the target appear, which the last
    // check of this block rules out.
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(),
                        QFile::encodeName(dir_.path() + "/LINKED.lock").constData()),
              0);
    SingleInstanceLock linked("LINKED");
    EXPECT_FALSE(linked.Acquired());
    EXPECT_FALSE(linked.HeldElsewhere()); // not "already running"
    EXPECT_FALSE(QFileInfo::exists(target));

    // Joined to the folder, "../PELVAROUSER" would land beside it as PELVAROUSER.lock.
    for (const char* bad : {"", "..", "a/b", "../PELVAROUSER"}) {
        SingleInstanceLock lock(bad);
        EXPECT_FALSE(lock.Acquired()) << bad;
        EXPECT_FALSE(lock.HeldElsewhere()) << bad;
    }
}

TEST(SingleInstanceFolder, RuntimeFolderThenPrivateTmpFolder)
{
    EnvironmentVariables env;
    QTemporaryDir own;
    ASSERT_TRUE(own.isValid());
    env.Set("XDG_RUNTIME_DIR", QFile::encodeName(own.path()).constData());
    EXPECT_EQ(SingleInstanceLock::LockFolder(), own.path());

    const QString fallback = QString("/tmp/ostrand-%1").arg(getuid());
    // A runtime folder that is missing, or is not this user's, is not used.
    env.Set("XDG_RUNTIME_DIR", QFile::encodeName(own.path() + "/missing").constData());
    EXPECT_EQ(SingleInstanceLock::LockFolder(), fallback);
    // Root owns "/", so the wrong-owner case only works for other users.
    if (getuid() != 0) {
        env.Set("XDG_RUNTIME_DIR", "/");
        EXPECT_EQ(SingleInstanceLock::LockFolder(), fallback);
    }

    env.Unset("XDG_RUNTIME_DIR");
    EXPECT_EQ(SingleInstanceLock::LockFolder(), fallback);
    {
        // This lock lands in the real /tmp folder, so the process id keeps parallel runs apart.
        const QString name = QString("pcore-test-%1").arg(getpid());
        SingleInstanceLock lock(name);
        EXPECT_TRUE(lock.Acquired());
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(fallback).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        QFile::remove(lock.Path());
    }
}

} // namespace
