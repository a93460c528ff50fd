/*
 * Tests how the system language number and the command line decide the market, the text form and
 * the mutex name at startup. ChooseStartup returns all three together, and ApplyStartupChoice then
 * carries the market and the text form into a MODE_FLAGS record.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/StartupChoice.h"

TEST(StartupChoice, MarketTextsAndMutexFromLanguageAndArguments)
{
    struct Case {
        int language;
        std::vector<std::string> arguments;
        bool china;
        bool gb;
        const char* mutex;
    };
    const int other = 1028;
    // Texts depend on the language alone: 2052 gives simplified, whatever the arguments say. The
    // market starts from the language and is replaced by the last argument that is a market word,
    // in any letter case. The mutex looks only at the first argument and falls back to the
    // language if that is no market word, so 2052 with "-debug", "TAIWAN" gives the Taiwan market
    // but the C-prefixed name.
    const Case cases[] = {
        {2052, {}, true, true, "CPELVAROUSER"},
        {other, {}, false, false, "PELVAROUSER"},
        {1033, {}, false, false, "PELVAROUSER"},
        // The first argument names the mutex, the last market word the market.
        {2052, {"TAIWAN", "CHINA"}, true, true, "PELVAROUSER"},
        {2052, {"TAIWAN"}, false, true, "PELVAROUSER"},
        {2052, {"-debug", "TAIWAN"}, false, true, "CPELVAROUSER"},
        {2052, {"CHINA"}, true, true, "CPELVAROUSER"},
        {other, {"CHINA"}, true, false, "CPELVAROUSER"},
        {other, {"china"}, true, false, "CPELVAROUSER"},
        {other, {"ChInA", "taiwan"}, false, false, "CPELVAROUSER"},
        {other, {"x", "CHINA"}, true, false, "PELVAROUSER"},
        {other, {"TAIWAN", "china", "x"}, true, false, "PELVAROUSER"},
        {2052, {"taiwan"}, false, true, "PELVAROUSER"},
        // Only whole words count.
        {other, {"CHINA2"}, false, false, "PELVAROUSER"},
        {other, {"CHIN"}, false, false, "PELVAROUSER"},
        {2052, {"TAIWAN "}, true, true, "CPELVAROUSER"},
        {other, {""}, false, false, "PELVAROUSER"},
    };
    for (const Case& c : cases) {
        std::string label = std::to_string(c.language);
        for (const std::string& a : c.arguments)
            label += " [" + a + "]";
        const StartupChoice choice = ChooseStartup(c.language, c.arguments);
        EXPECT_EQ(choice.chinaMarket, c.china) << label;
        EXPECT_EQ(choice.gbTexts, c.gb) << label;
        EXPECT_STREQ(choice.mutexName, c.mutex) << label;
        // The single-purpose functions must agree with the combined choice for the same input.
        EXPECT_EQ(ChooseChinaMarket(c.language, c.arguments), c.china) << label;
        EXPECT_STREQ(ChooseMutexName(c.language, c.arguments), c.mutex) << label;
    }
}

// ChinaMarket is overwritten by each choice, here 0 and then 1. GbTexts is only ever raised: the
// second choice has gbTexts false, yet the 1 from the first stays.
TEST(StartupChoice, ApplyNeverClearsSimplifiedTexts)
{
    MODE_FLAGS flags{};
    ApplyStartupChoice(ChooseStartup(2052, {"TAIWAN"}), flags);
    EXPECT_EQ(flags.ChinaMarket, 0);
    EXPECT_EQ(flags.GbTexts, 1);
    ApplyStartupChoice(ChooseStartup(1028, {"CHINA"}), flags);
    EXPECT_EQ(flags.ChinaMarket, 1);
    EXPECT_EQ(flags.GbTexts, 1);
}
