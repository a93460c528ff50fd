#pragma once
// Reads the state of a stock window's chart engine behind its page adapter.
#include "support/ChartTestAccess.h"
#include "windows/StockPageAdapters.h"

class StockPageTestAccess {
public:
    // True from a request until the answer has put the chart's cursor on its
    // newest bar or slot; false for a page without such a cursor.
    static bool WaitsToSelectNewest(const StockPageEngine* page)
    {
        if (auto* day = dynamic_cast<const DayChartPage*>(page))
            return ChartTestAccess::WaitsToSelectNewest(day->engine);
        if (auto* minute = dynamic_cast<const MinuteChartPage*>(page))
            return ChartTestAccess::WaitsToSelectNewest(minute->engine);
        if (auto* tick = dynamic_cast<const TickChartPage*>(page))
            return ChartTestAccess::WaitsToSelectNewest(tick->engine);
        return false;
    }
};
