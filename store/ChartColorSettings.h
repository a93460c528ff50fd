#pragma once
// The ten chart colours the settings hold (TColor, 0x00BBGGRR) and their
// defaults. The settings dialog edits and stores them; the charts draw with
// the process-wide record of them (charts/ChartColors.h).
#include "platform/Color.h"
#include "platform/Palette.h"

struct CHART_COLORS {
    TColor K_BackColor;
    TColor K_UpColor;
    TColor K_DownColor;
    TColor K_CenterColor;
    TColor BuyArrowColor;
    TColor SellArrowColor;
    TColor DecisionColor;
    TColor TrendUpColor;
    TColor TrendDownColor;
    TColor TextBackColor;
};

constexpr int CHART_COLOR_COUNT = 10;

// The defaults the settings dialog restores: white background, red rising,
// dark green falling, black flat bars, magenta buy and black sell arrows,
// olive decision line, yellow and cyan trend columns, white text background.
constexpr CHART_COLORS DefaultChartColors()
{
    return CHART_COLORS{kWhite, kRed, kDarkGreen, kBlack, kMagenta,
                        kBlack, kOlive, kYellow, kCyan, kWhite};
}
