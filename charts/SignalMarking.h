#pragma once
// Signal marks of the decision bars: ' ', 'B', 'S', 'b', 's', 'H', 'F', 'U', 'D'.
// Both routines rewrite the marks on every call (callers run them right before
// each drawing or computation) and are pure functions of the bars and the
// market, except that a bar getting no U/D mark keeps its breakoutPrice.
#include <cstdint>

#include "charts/KDayBar.h"
#include "charts/KMinBar.h"

// Day bars, prediction bar included: the server letters with a position state,
// then the breakout test from bar 3 on.
void MarkDaySignals(std::int32_t count, K_DAY_BAR* bars, bool chinaMarket);
// Same, with the market of the process's mode record.
void MarkDaySignals(std::int32_t count, K_DAY_BAR* bars);

// Minute bars: the breakout test only, on bars 3..count-1 (bars 0..2 untouched).
void MarkMinuteSignals(std::int32_t count, K_MIN_BAR* bars, bool chinaMarket);
void MarkMinuteSignals(std::int32_t count, K_MIN_BAR* bars);

// One breakout tier: projection factor m and the ratio thresholds a and b.
struct BreakoutTier {
    double m;
    double a;
    double b;
};

// A market's breakout thresholds: the ratio limit and its tiers in order.
struct BreakoutTable {
    double limit;
    const BreakoutTier* tiers;
    int tierCount;
};

const BreakoutTable& DayBreakoutTable(bool chinaMarket);
const BreakoutTable& MinuteBreakoutTable(bool chinaMarket);
