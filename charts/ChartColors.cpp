/*
 * Defines the shared colour record, filled before any dynamic initialisation runs.
 */
#include "charts/ChartColors.h"

CHART_COLORS ChartColors = DefaultChartColors();
