#pragma once
// Reads the state of a chart engine that only the tests ask for.
class ChartTestAccess {
public:
    // True from a request until the answer has put the chart's cursor on its
    // newest bar or slot (the day and minute charts, the tick chart).
    template <class Chart> static bool WaitsToSelectNewest(const Chart& chart) { return chart.selectNewest; }
};
