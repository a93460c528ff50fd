#pragma once
// The ten chart colours under the Setup key: each stored as signed decimal
// text under its field name; a missing value keeps the colour as it is.
#include "charts/ChartColors.h"

extern const char* const CHART_COLOR_VALUES[CHART_COLOR_COUNT];

void LoadChartColorSettings(CHART_COLORS& colors = ChartColors);
void SaveChartColorSettings(const CHART_COLORS& colors = ChartColors);
// The process's colours and quote columns from their defaults and the stored values.
void LoadSetupSettings();
