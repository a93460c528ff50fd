#pragma once
// The ten process-wide chart colours. The settings dialog writes them; the
// decision charts read all but TextBackColor when they draw.
#include "store/ChartColorSettings.h"

// The record the charts read; it holds the defaults until the settings dialog
// loads the stored colours.
extern CHART_COLORS ChartColors;
