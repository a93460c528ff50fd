#include "charts/ChartColors.h"

CHART_COLORS ChartColors = DefaultChartColors();

TColor& ChartColorAt(CHART_COLORS& colors, int k)
{
    switch (k) {
    case 0: return colors.K_BackColor;
    case 1: return colors.K_UpColor;
    case 2: return colors.K_DownColor;
    case 3: return colors.K_CenterColor;
    case 4: return colors.BuyArrowColor;
    case 5: return colors.SellArrowColor;
    case 6: return colors.DecisionColor;
    case 7: return colors.TrendUpColor;
    case 8: return colors.TrendDownColor;
    default: return colors.TextBackColor;
    }
}
