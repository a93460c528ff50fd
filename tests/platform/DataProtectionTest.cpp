/*
 * Runs ProtectData and UnprotectData against a real key file in a temporary folder, then checks
 * the order in which SettingsFolder picks its path. The fixture points OSTRAND_CONFIG_DIR at a
 * folder that does not exist yet, so the first ProtectData of a test has to make both folder and
 * key. Later calls in that test share the key through the file, so the tests change its mode,
 * content or type between calls and watch what the next call returns.
 */
#include "platform/DataProtection.h"
#include "platform/SettingsFolder.h"

#include "support/EnvironmentVariables.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

// gtest builds a new fixture object for each test, so no key or blob carries over from one test to
// the next.
class DataProtectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        // The folder is named here but not created; the 0700 check in the first test therefore
        // sees the mode it was given on creation.
        folder_ = dir_.path() + "/conf";
        env_.Set("OSTRAND_CONFIG_DIR", QFile::encodeName(folder_).constData());
    }
    QTemporaryDir dir_;
    QString folder_;
    EnvironmentVariables env_;
};

TEST_F(DataProtectionTest, RoundTripAndPrivateKeyFile)
{
    // The explicit length 5 matters: without it the array would end at its leading NUL.
    const QByteArray texts[] = {QByteArray("secret1"), QByteArray(), QByteArray("\0\xFF\x80 x", 5),
                                QByteArray(5000, 'p')};
    for (const QByteArray& text : texts) {
        QByteArray blob;
        ASSERT_TRUE(ProtectData(text, &blob));
        // 29 is 1 version byte, 12 nonce bytes and 16 tag bytes; the text follows at the same
        // length. So "secret1" gives 36 bytes and the empty text 29.
        EXPECT_EQ(blob.size(), 29 + text.size());
        EXPECT_EQ(static_cast<unsigned char>(blob[0]), 1);
        // An empty array is contained in every array, so the search for plain text would fail on
        // it.
        if (text.size() >= 4) {
            EXPECT_FALSE(blob.contains(text));
        }
        QByteArray back("untouched");
        ASSERT_TRUE(UnprotectData(blob, &back));
        EXPECT_EQ(back, text);
    }
    EXPECT_EQ(DataProtectionKeyPath(), folder_ + "/protect.key");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(DataProtectionKeyPath()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 32);
    ASSERT_EQ(::stat(QFile::encodeName(folder_).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(DataProtectionTest, KeyFileOthersCanReadIsRefusedAndKept)
{
    QByteArray blob;
    ASSERT_TRUE(ProtectData("pw", &blob));
    const QByteArray path = QFile::encodeName(DataProtectionKeyPath());
    ASSERT_EQ(::chmod(path.constData(), 0644), 0);
    QByteArray out("untouched");
    EXPECT_FALSE(UnprotectData(blob, &out));
    EXPECT_EQ(out, QByteArray("untouched"));
    // Saving is refused too: a new key written here would make the first blob unreadable for good.
    EXPECT_FALSE(ProtectData("pw2", &out));
    struct stat st {};
    ASSERT_EQ(::stat(path.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u); // not replaced behind the user's back
    ASSERT_EQ(::chmod(path.constData(), 0600), 0);
    ASSERT_TRUE(UnprotectData(blob, &out));
    EXPECT_EQ(out, QByteArray("pw"));
}

TEST_F(DataProtectionTest, SameTextGivesDifferentBlobs)
{
    QByteArray a, b, back;
    ASSERT_TRUE(ProtectData("pw", &a));
    ASSERT_TRUE(ProtectData("pw", &b));
    EXPECT_NE(a, b); // a fresh nonce each time
    ASSERT_TRUE(UnprotectData(b, &back));
    EXPECT_EQ(back, QByteArray("pw"));
}

TEST_F(DataProtectionTest, TamperedShortOrForeignBlobFailsCleanly)
{
    QByteArray blob;
    ASSERT_TRUE(ProtectData("password", &blob));
    // One changed bit anywhere: version, nonce, tag or text.
    for (int i : {0, 1, 12, 13, 28, 29, 36}) {
        // A new copy each round keeps the damage to a single bit. The blob is 29 + 8 = 37 bytes,
        // so 36 is its last byte, and the other indexes are the first and last bytes of version,
        // nonce and tag.
        QByteArray bad = blob;
        bad[i] = static_cast<char>(bad[i] ^ 0x01);
        QByteArray out("untouched");
        EXPECT_FALSE(UnprotectData(bad, &out)) << i;
        EXPECT_EQ(out, QByteArray("untouched"));
    }
    QByteArray out("untouched");
    // 28 bytes is one less than the blob of an empty text.
    EXPECT_FALSE(UnprotectData(blob.left(28), &out));
    EXPECT_FALSE(UnprotectData(blob.left(blob.size() - 1), &out));
    EXPECT_FALSE(UnprotectData(QByteArray(), &out));
    EXPECT_FALSE(UnprotectData(QByteArray("41424344"), &out));
    EXPECT_EQ(out, QByteArray("untouched"));

    // Another user's key (here: a new key) cannot open it.
    ASSERT_TRUE(QFile::remove(DataProtectionKeyPath()));
    QByteArray other;
    // This call makes the new key. Without it the next check would fail for want of a key, not
    // because the key is a different one.
    ASSERT_TRUE(ProtectData("x", &other));
    EXPECT_FALSE(UnprotectData(blob, &out));
    EXPECT_EQ(out, QByteArray("untouched"));
}

TEST_F(DataProtectionTest, UnprotectWithoutKeyMakesNoKey)
{
    // Long enough and with the right version byte, so the refusal cannot be put down to the blob's
    // form.
    QByteArray blob(40, '\1');
    blob[0] = 1;
    QByteArray out;
    EXPECT_FALSE(UnprotectData(blob, &out));
    EXPECT_FALSE(QFileInfo::exists(DataProtectionKeyPath()));
}

TEST_F(DataProtectionTest, DamagedKeyFileIsReplacedLinkedOneRefused)
{
    QByteArray blob;
    ASSERT_TRUE(ProtectData("pw", &blob));
    QFile key(DataProtectionKeyPath());
    ASSERT_TRUE(key.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Truncating keeps the file's mode, so the length, 5 bytes in place of 32, is what is wrong
    // with this key.
    key.write("short");
    key.close();
    QByteArray out("untouched");
    EXPECT_FALSE(UnprotectData(blob, &out));
    EXPECT_EQ(out, QByteArray("untouched"));
    // Saving works again with a new key; the old blob stays unreadable.
    QByteArray fresh;
    ASSERT_TRUE(ProtectData("pw2", &fresh));
    ASSERT_TRUE(UnprotectData(fresh, &out));
    EXPECT_EQ(out, QByteArray("pw2"));
    EXPECT_FALSE(UnprotectData(blob, &out));

    // A key file that is a link is neither read nor replaced.
    const QString elsewhere = dir_.path() + "/elsewhere.key";
    // The link leads to the key that just worked, so being a link is the only ground for refusal.
    ASSERT_TRUE(QFile::rename(DataProtectionKeyPath(), elsewhere));
    ASSERT_TRUE(QFile::link(elsewhere, DataProtectionKeyPath()));
    EXPECT_FALSE(UnprotectData(fresh, &out));
    EXPECT_FALSE(ProtectData("pw3", &out));
    EXPECT_TRUE(QFileInfo(DataProtectionKeyPath()).isSymLink());
}

TEST(SettingsFolder, OwnVariableThenXdgThenHome)
{
    EnvironmentVariables env;
    env.Set("OSTRAND_CONFIG_DIR", "/tmp/own-store");
    env.Set("XDG_CONFIG_HOME", "/tmp/xdg");
    env.Set("HOME", "/tmp/home-of-user");
    EXPECT_EQ(SettingsFolder(), QString("/tmp/own-store"));
    // An empty variable counts as unset. The own variable is used as it stands, while the XDG
    // folder gets "/ostrand" added.
    env.Set("OSTRAND_CONFIG_DIR", "");
    EXPECT_EQ(SettingsFolder(), QString("/tmp/xdg/ostrand"));
    env.Unset("OSTRAND_CONFIG_DIR");
    EXPECT_EQ(SettingsFolder(), QString("/tmp/xdg/ostrand"));
    env.Set("XDG_CONFIG_HOME", "relative/path"); // not absolute: ignored
    EXPECT_EQ(SettingsFolder(), QString("/tmp/home-of-user/.config/ostrand"));
    env.Unset("XDG_CONFIG_HOME");
    EXPECT_EQ(SettingsFolder(), QString("/tmp/home-of-user/.config/ostrand"));
    env.Set("OSTRAND_CONFIG_DIR", "/tmp/用戶/store");
    EXPECT_EQ(SettingsFolder(), QString::fromUtf8("/tmp/用戶/store"));
}

} // namespace
