/*
 * Holds the process-wide mode record and turns its flags into choices between a traditional and a
 * simplified text, and between the two markets' cache file names.
 */
#include "store/Common.h"

MODE_FLAGS ModeFlags{};

bool UsesGb(TextRule rule, const MODE_FLAGS& f)
{
    const bool gb = f.GbTexts != 0, ch = f.ChinaMarket != 0, w9x = f.Win9x != 0;
    switch (rule) {
    case TextRule::G: return gb;
    case TextRule::M: return ch;
    // With ChinaMarket 1, GbTexts 0 and Win9x 0, rule B gives true while A and C give false.
    case TextRule::A: return w9x ? ch : gb;
    case TextRule::B: return gb || (ch && !w9x);
    case TextRule::C: return gb || (ch && w9x);
    case TextRule::D: return gb && ch;
    case TextRule::Big5Only: return false;
    }
    return false;
}

const char* Pick(TextRule rule, const BiText& text, const MODE_FLAGS& flags)
{
    // A text without a simplified form falls back to the traditional one, whatever the rule says.
    return UsesGb(rule, flags) && text.cn != nullptr ? text.cn : text.tw;
}

const char* ListCacheFileName(ListCache which, const MODE_FLAGS& flags)
{
    // The China names are fixed too, so both tables are built once.
    static const char* const chinaNames[LIST_CACHE_COUNT] = {
        "C_StockName.dat", "C_BuySellStock.dat", "C_GainMoney.dat", "C_GainPercent.dat", "C_UserStock.dat",
        "C_EnergyDay.dat", "C_EnergyReal.dat", "C_SelectStockEnd.dat", "C_SelectStockReal.dat",
    };
    const int i = static_cast<int>(which);
    // A value cast from outside 0 to 8 must not index the tables.
    if (i < 0 || i >= LIST_CACHE_COUNT)
        return "";
    return flags.ChinaMarket != 0 ? chinaNames[i] : LIST_CACHE_NAMES[i];
}
