#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "store/Common.h"
#include "support/TestEnvironment.h"

namespace {

MODE_FLAGS Flags(int gb, int china, int win9x)
{
    MODE_FLAGS f{};
    f.GbTexts = static_cast<BYTE>(gb);
    f.ChinaMarket = static_cast<BYTE>(china);
    f.Win9x = static_cast<BYTE>(win9x);
    return f;
}

} // namespace

TEST(TextRules, TruthTableOverAllEightFlagCombinations)
{
    // Rows by (GbTexts, ChinaMarket, Win9x); columns G M A B C D Big5Only.
    struct Row {
        int gb, ch, w9x;
        bool g, m, a, b, c, d;
    };
    // The rows amount to these formulas: G follows GbTexts, M follows ChinaMarket, and D needs
    // both. A follows ChinaMarket when Win9x is set and GbTexts otherwise, so (1,0,1) gives false
    // and (0,1,1) true. B and C hold with GbTexts; without it, ChinaMarket gives B when Win9x is 0
    // and C when it is 1.
    const Row rows[] = {
        {0, 0, 0, false, false, false, false, false, false},
        {0, 0, 1, false, false, false, false, false, false},
        {0, 1, 0, false, true, false, true, false, false},
        {0, 1, 1, false, true, true, false, true, false},
        {1, 0, 0, true, false, true, true, true, false},
        {1, 0, 1, true, false, false, true, true, false},
        {1, 1, 0, true, true, true, true, true, true},
        {1, 1, 1, true, true, true, true, true, true},
    };
    const BiText exit{"離開 &Exit", "离开 &Exit"}; // two forms that differ in UTF-8
    for (const Row& r : rows) {
        const MODE_FLAGS f = Flags(r.gb, r.ch, r.w9x);
        const std::string at = "gb=" + std::to_string(r.gb) + " ch=" + std::to_string(r.ch) +
                               " w9x=" + std::to_string(r.w9x);
        EXPECT_EQ(UsesGb(TextRule::G, f), r.g) << "G " << at;
        EXPECT_EQ(UsesGb(TextRule::M, f), r.m) << "M " << at;
        EXPECT_EQ(UsesGb(TextRule::A, f), r.a) << "A " << at;
        EXPECT_EQ(UsesGb(TextRule::B, f), r.b) << "B " << at;
        EXPECT_EQ(UsesGb(TextRule::C, f), r.c) << "C " << at;
        EXPECT_EQ(UsesGb(TextRule::D, f), r.d) << "D " << at;
        EXPECT_FALSE(UsesGb(TextRule::Big5Only, f)) << at;

        EXPECT_STREQ(Pick(TextRule::A, exit, f), r.a ? "离开 &Exit" : "離開 &Exit") << at;
        EXPECT_STREQ(Pick(TextRule::Big5Only, exit, f), "離開 &Exit") << at;
    }
}

TEST(TextRules, PickUsesTheProcessRecordAndFallsBackWithoutSimplifiedForm)
{
    TestEnvironment env;
    ModeFlags = Flags(1, 0, 0);
    const BiText run{"運行", "运行"};
    EXPECT_STREQ(Pick(TextRule::G, run), "运行");
    EXPECT_STREQ(Pick(TextRule::M, run), "運行");
    EXPECT_STREQ(Pick(TextRule::G, BiText{"力道能量 &Energy", nullptr}), "力道能量 &Energy");
}

TEST(ListCacheNames, ChinaMarketNamesCarryThePrefix)
{
    const MODE_FLAGS taiwan = Flags(1, 0, 0), china = Flags(0, 1, 0);
    const char* expected[LIST_CACHE_COUNT] = {
        "StockName.dat", "BuySellStock.dat", "GainMoney.dat", "GainPercent.dat", "UserStock.dat",
        "EnergyDay.dat", "EnergyReal.dat", "SelectStockEnd.dat", "SelectStockReal.dat",
    };
    // The index is cast to ListCache, so the expected names must stay in the order of the
    // enumerators.
    for (int i = 0; i < LIST_CACHE_COUNT; ++i) {
        const auto which = static_cast<ListCache>(i);
        EXPECT_STREQ(ListCacheFileName(which, taiwan), expected[i]);
        EXPECT_EQ(std::string(ListCacheFileName(which, china)), std::string("C_") + expected[i]);
    }
    EXPECT_STREQ(ListCacheFileName(ListCache::UserStock, china), "C_UserStock.dat");
}
