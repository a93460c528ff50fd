/*
 * Exercises C_REGISTER, which stores settings as named values under a key, through its writes, its
 * reads and the problem notice raised along the way. The fixture points the store's folder
 * variable at the test environment's config folder and appends each notice to told, so a test can
 * check both the values and how often a problem was reported. Tests of a bad folder put it in
 * place first and construct C_REGISTER objects afterwards, because the notices are expected at
 * opening. Values that must outlive an instance are read back through a new one.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QDir>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/RegistryStore.h"
#include "store/Common.h"
#include "store/Register.h"
#include "support/ReadOnlyFolder.h"
#include "support/TestEnvironment.h"

namespace {

// What the settings store told, in order.
struct Told {
    SettingsProblem problem;
    QString folder;
};

class RegisterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(env.ConfigDir()));
        UseFolder(env.ConfigDir());
        // The handler captures this fixture, so TearDown has to remove it before told is
        // destroyed.
        SetSettingsProblemNotice([this](SettingsProblem problem, const QString& folder) {
            told.push_back({problem, folder});
        });
    }
    void TearDown() override { SetSettingsProblemNotice(nullptr); }
    // Takes effect for C_REGISTER objects constructed afterwards; encodeName turns the path into
    // the bytes the platform uses for file names.
    void UseFolder(const QString& folder) { env.Variables().Set(RegistryStore::FOLDER_VARIABLE, QFile::encodeName(folder)); }
    QString InRoot(const char* name) const { return env.Root() + QLatin1Char('/') + QString::fromUtf8(name); }

    TestEnvironment env;
    std::vector<Told> told;
};

} // namespace

TEST_F(RegisterTest, ValuesRoundTripThroughTwoInstances)
{
    struct Case {
        const char* key;
        const char* name;
        std::string value;
    };
    const Case cases[] = {
        {REG_KEY_PROGRAM, "StockNameRight", "1"},
        {REG_KEY_PROGRAM, "UseMultiMonitor", "1 "},
        {REG_KEY_PROGRAM, "Version", ""},
        {REG_KEY_SETUP, "QuoteItem", "1,2,3,4,5,6,7,8,9,10,"},
        {REG_KEY_PROGRAM, "WorkDir", "/home/用戶/Z7Q3"},
        {REG_KEY_PROGRAM, "Long", std::string(2000, 'q')}, // more than the first 1000-byte buffer
        {REG_KEY_MAKER, "Contract", "1"},
        {REG_KEY_USER, "UserID", "abc_-9"},
        {REG_KEY_USER, "UserName", " lead, trail "}, // blanks and a comma kept
        // Texts the settings file format treats specially stay plain text.
        {REG_KEY_PROGRAM, "At", "@Variant(text)"},
        {REG_KEY_PROGRAM, "Quote", "\"quoted\";=[x]"},
    };
    // All writes finish, and their instances are gone, before the first read, so a value
    // overwritten by a later case would show up below.
    for (const Case& c : cases) {
        C_REGISTER reg(c.key);
        EXPECT_TRUE(reg.WriteString(c.name, c.value.c_str())) << c.name;
    }
    for (const Case& c : cases) {
        C_REGISTER reg(c.key);
        const char* text = reg.ReadString(c.name);
        // Fatal on null, since building a std::string from a null pointer is undefined.
        ASSERT_NE(text, nullptr) << c.name;
        EXPECT_EQ(std::string(text), c.value) << c.name;
        // The size counts the terminating zero: "1 " gives 3, the empty Version gives 1 and the
        // 2000 characters of Long give 2001.
        EXPECT_EQ(reg.ValueSize(c.name), c.value.size() + 1) << c.name;
        // The fallback "none" keeps a missing value apart from a stored empty one, which must come
        // back as "".
        EXPECT_EQ(reg.ReadText(c.name).value_or("none"), c.value) << c.name;
    }
    // Keys are their own groups: the program key does not see the maker's value.
    EXPECT_FALSE(C_REGISTER(REG_KEY_PROGRAM).ReadText("Contract").has_value());
    EXPECT_TRUE(told.empty());
}

TEST_F(RegisterTest, MissingValueGivesNoneAndSizeZero)
{
    C_REGISTER reg(REG_KEY_PROGRAM);
    EXPECT_TRUE(reg.IsOpened());
    EXPECT_EQ(reg.ReadString("WorkDir"), nullptr);
    // Size 0 means no such value, while the empty text written below has size 1 for its
    // terminator.
    EXPECT_EQ(reg.ValueSize("WorkDir"), 0u);
    EXPECT_FALSE(reg.ReadText("WorkDir").has_value());
    ASSERT_TRUE(reg.WriteString("WorkDir", ""));
    ASSERT_NE(reg.ReadString("WorkDir"), nullptr);
    EXPECT_STREQ(reg.ReadString("WorkDir"), "");
    EXPECT_EQ(reg.ValueSize("WorkDir"), 1u);
}

TEST_F(RegisterTest, NestedInstancesOnOneKeyKeepBothWrites)
{
    {
        // The login sequence holds the maker key while the agreement dialog
        // writes Contract into it.
        C_REGISTER outer(REG_KEY_MAKER);
        ASSERT_TRUE(outer.WriteString("SaveInfo", "1"));
        {
            C_REGISTER inner(REG_KEY_MAKER);
            ASSERT_TRUE(inner.WriteString("Contract", "1"));
            EXPECT_STREQ(outer.ReadString("Contract"), "1") << "seen while both are open";
        }
        // Written after inner is gone: if outer kept its own copy of the key and wrote it back
        // whole, Contract would be lost here.
        ASSERT_TRUE(outer.WriteString("SaveInfo", "0"));
        EXPECT_STREQ(outer.ReadString("Contract"), "1");
    }
    C_REGISTER after(REG_KEY_MAKER);
    EXPECT_STREQ(after.ReadString("Contract"), "1");
    EXPECT_STREQ(after.ReadString("SaveInfo"), "0");
}

TEST_F(RegisterTest, LongValueGrowsTheBufferAndReadsWhole)
{
    C_REGISTER reg(REG_KEY_SETUP);
    const std::string longText(2500, '7');
    ASSERT_TRUE(reg.WriteString("Long", longText.c_str()));
    ASSERT_TRUE(reg.WriteString("Short", "5"));
    // Each long result is copied into a std::string before the next read, so the test doesn't rely
    // on an earlier pointer staying valid.
    EXPECT_EQ(std::string(reg.ReadString("Long")), longText);
    // A short value after 2500 sevens must end at its own terminator and show nothing left from
    // the longer read.
    EXPECT_STREQ(reg.ReadString("Short"), "5");
    EXPECT_EQ(std::string(reg.ReadString("Long")), longText);
}

TEST_F(RegisterTest, KeyThatCannotBeOpenedIsToldOncePerInstance)
{
    // A plain file stands where a parent folder is needed, so no folder can be created below it,
    // whatever rights the process has.
    QFile blocker(InRoot("plainfile"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    UseFolder(InRoot("plainfile/ostrand"));
    {
        C_REGISTER first(REG_KEY_PROGRAM);
        // The constructor alone has raised the notice; the count must still be 1 after the failed
        // reads and writes.
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].problem, SettingsProblem::CannotOpen);
        EXPECT_EQ(told[0].folder, InRoot("plainfile/ostrand"));
        EXPECT_FALSE(first.IsOpened());
        EXPECT_EQ(first.ReadString("WorkDir"), nullptr);
        EXPECT_EQ(first.ValueSize("WorkDir"), 0u);
        EXPECT_FALSE(first.WriteString("WorkDir", "/tmp"));
        EXPECT_FALSE(first.WriteString("WorkDir", "/tmp"));
        EXPECT_EQ(told.size(), 1u) << "reads and writes tell nothing";

        // Another instance on another key reports again, which brings the count to 2; the
        // read-only case differs in that it reports once for the file.
        C_REGISTER second(REG_KEY_MAKER);
        ASSERT_EQ(told.size(), 2u);
        EXPECT_EQ(told[1].problem, SettingsProblem::CannotOpen);
        EXPECT_FALSE(second.WriteString("SaveInfo", "0"));
    }
    EXPECT_EQ(told.size(), 2u) << "destroying a closed key tells nothing";
    EXPECT_FALSE(QFileInfo::exists(InRoot("plainfile/ostrand/registry.ini")));
}

// Readable settings in a folder that takes no change are the user's settings:
// read as usual, told once for the settings file however many keys open it.
TEST_F(RegisterTest, ReadOnlySettingsAreReadWithOneWarningForTheFile)
{
    {
        C_REGISTER writer(REG_KEY_PROGRAM);
        ASSERT_TRUE(writer.WriteString("WorkDir", "/data/Z7Q3"));
    }
    // The value has to be stored before this line, as the folder takes no change from here on.
    const ReadOnlyFolder readOnly(env.ConfigDir());
    if (!readOnly.IsReadOnly())
        GTEST_SKIP() << "this process can make no folder read-only";
    {
        C_REGISTER program(REG_KEY_PROGRAM);
        EXPECT_TRUE(program.IsOpened());
        EXPECT_EQ(program.ReadText("WorkDir"), std::optional<std::string>("/data/Z7Q3"));
        EXPECT_FALSE(program.WriteString("Version", "1.17"));
        C_REGISTER maker(REG_KEY_MAKER);
        EXPECT_TRUE(maker.IsOpened());
    }
    // Two opened keys and one refused write add up to a single notice.
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].problem, SettingsProblem::ReadOnly);
    EXPECT_EQ(told[0].folder, env.ConfigDir());
    // Opening a key again after the earlier instances are destroyed must not repeat the notice.
    C_REGISTER again(REG_KEY_PROGRAM);
    EXPECT_EQ(told.size(), 1u) << "once for the session";
}
