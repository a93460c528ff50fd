#pragma once
// Plain rules of the minute decision chart: the bar time text, the position
// state machine that the markers and the read-out's status follow, and the
// status line's reference price.
#include <cstdint>

#include "charts/KMinBar.h"

// "%04d/%02d/%02d %02d:%02d" of a time in seconds since 1970-01-01 00:00 UTC
// broken down as UTC; false (out emptied) for a negative time.
bool FormatMinuteTime(std::int64_t seconds, char out[24]);

// The server's signal strings, in the order of the read-out's status table.
enum class MinuteSignal { None = -1, B, S, LSS, PSS, LBB, PBB, LS, PS, LB, PB };

// How a status price is bounded by the bar's navigation price.
enum class NavigationBound { None, AtMost, AtLeast };

// Position state shared by the markers and the status: P is -1 (none),
// 0 (short) or 1 (long); A allows the next stop signal (LS/PS/LB/PB).
struct MinuteSignalState {
    int position = -1;
    bool stopAllowed = true;
};

// One bar of the replay: "S" and "B" allow the next stop signal again, then
// the first rule whose condition holds fires and changes the state. Returns
// the rule that fired, None when the signal is no rule's or its condition
// does not hold (the state then stays).
MinuteSignal StepMinuteSignal(const char* serverSignal, MinuteSignalState& state);

// True for the rules of buying kind (B, LBB, PBB, LB, PB).
bool IsBuySignal(MinuteSignal s);
NavigationBound BoundOf(MinuteSignal s);

// The status line's reference price of a bar for a fired rule: a fifth of the
// distance between open and decision away from the open, pulled inside the
// bar's range in steps of 0.1 %, then bounded by the navigation price. The
// step search is bounded: a price that is not positive is left as it is, and
// a search that would not end within kMaxReferenceSteps steps stops at the
// bar's low (buy) or high (sell).
constexpr int kMaxReferenceSteps = 100000;
double MinuteReferencePrice(const K_MIN_BAR& bar, MinuteSignal s);
