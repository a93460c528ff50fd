/*
 * Keeps the chart colours in the Setup key and rebuilds the process's display settings from it.
 * Loading and saving walk the same name table by colour index, so the order of the names must
 * match ChartColorAt.
 */
#include "windows/SetupColors.h"

#include "dialogs/QuoteColumns.h"
#include "store/Common.h"
#include "store/Register.h"

#include <cstdio>

const char* const CHART_COLOR_VALUES[CHART_COLOR_COUNT] = {
    "K_BackColor",   "K_UpColor",      "K_DownColor",    "K_CenterColor",  "BuyArrowColor",
    "SellArrowColor", "DecisionColor", "TrendUpColor", "TrendDownColor", "TextBackColor"};

void LoadChartColorSettings(CHART_COLORS& colors)
{
    C_REGISTER setup(REG_KEY_SETUP);
    for (int k = 0; k < CHART_COLOR_COUNT; ++k)
        if (const auto value = setup.ReadText(CHART_COLOR_VALUES[k]))
            // Stored as the signed 32-bit value of the colour.
            ChartColorAt(colors, k) = static_cast<TColor>(SettingTextToInt(value->c_str()));
}

void SaveChartColorSettings(const CHART_COLORS& colors)
{
    C_REGISTER setup(REG_KEY_SETUP);
    // ChartColorAt hands out a writable reference, so it works on a copy of the const colours.
    CHART_COLORS copy = colors;
    for (int k = 0; k < CHART_COLOR_COUNT; ++k) {
        char text[16];
        // The value 0xFF000005 is written as -16777211.
        std::snprintf(text, sizeof text, "%d", static_cast<int>(static_cast<std::int32_t>(ChartColorAt(copy, k))));
        setup.WriteString(CHART_COLOR_VALUES[k], text);
    }
}

void LoadSetupSettings()
{
    // Defaults must come first, because loading overwrites only the values it finds.
    ChartColors = DefaultChartColors();
    LoadChartColorSettings(ChartColors);
    QuoteColumnMap = DefaultQuoteColumns();
    LoadQuoteColumnSettings(QuoteColumnMap);
}
