#include "platform/UserLanguage.h"

#include "support/EnvironmentVariables.h"
#include "support/FixedPlatform.h"

#include <gtest/gtest.h>

namespace {

// "zh_CN" must be followed by the end, a dot or an at sign to give 2052. "zh_CNX" therefore falls
// to 1028 like other "zh" names, and "zhx_CN" is not "zh" at all, so it gives 1033. Null counts as
// unknown.
TEST(UserLanguage, LocaleNames)
{
    struct Case {
        const char* name;
        unsigned expected;
    } cases[] = {
        {"zh_CN", 2052},       {"zh_CN.UTF-8", 2052}, {"zh_CN.GB2312", 2052}, {"zh_CN@pinyin", 2052},
        {"zh_TW.UTF-8", 1028}, {"zh_HK", 1028},       {"zh", 1028},           {"zh_CNX", 1028},
        {"en_US.UTF-8", 1033}, {"C", 1033},           {"POSIX", 1033},        {"", 1033},
        {"zhx_CN", 1033},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LanguageOfLocaleName(c.name), c.expected) << c.name;
    EXPECT_EQ(LanguageOfLocaleName(nullptr), 1033u);
}

TEST(UserLanguage, FirstSetVariableWins)
{
    EnvironmentVariables env;
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        unsigned expected;
    } cases[] = {
        {"zh_CN.UTF-8", "en_US.UTF-8", "en_US.UTF-8", 2052},
        {nullptr, "zh_CN.UTF-8", "en_US.UTF-8", 2052},
        {"", "zh_CN.UTF-8", "en_US.UTF-8", 2052}, // an empty LC_ALL counts as unset
        {"C", "zh_CN.UTF-8", "zh_CN.UTF-8", 1033},
        {nullptr, nullptr, "zh_CN.UTF-8", 2052},
        {nullptr, "zh_TW.UTF-8", "zh_CN.UTF-8", 1028},
        {nullptr, nullptr, nullptr, 1033},
    };
    for (const Case& c : cases) {
        c.lcAll ? env.Set("LC_ALL", c.lcAll) : env.Unset("LC_ALL");
        c.lcMessages ? env.Set("LC_MESSAGES", c.lcMessages) : env.Unset("LC_MESSAGES");
        c.lang ? env.Set("LANG", c.lang) : env.Unset("LANG");
        EXPECT_EQ(UserDefaultLanguage(), c.expected)
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " "
            << (c.lang ? c.lang : "-");
    }
}

TEST(UserLanguage, TestSeamOverridesEnvironment)
{
    EnvironmentVariables env;
    env.Set("LC_ALL", "en_US.UTF-8");
    SetUserLanguageForTests(2052);
    EXPECT_EQ(UserDefaultLanguage(), 2052u);
    SetUserLanguageForTests(0);
    EXPECT_EQ(UserDefaultLanguage(), 1033u);
}

} // namespace
