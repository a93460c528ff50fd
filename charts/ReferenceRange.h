#pragma once
// The reference price range of the day read-out for a buy ('B', 'b') or sell
// ('S', 's') mark, from the bar's decision price D, open O, low L and high Hi.
#include <QString>

struct ReferenceRangeValues {
    bool present = false; // false for other marks and when D <= 0
    double first = 0;     // the reference price r
    double second = 0;    // the high (buy) or the low (sell)
};

// No range without a decision price: every row of the tables would match at
// D = 0 and the range would read from 0.00.
ReferenceRangeValues ReferenceRange(char mark, double decision, double open, double low, double high);

// The range as shown: "%.2f～%.2f", r and e truncated to the tick in Taiwan
// unless the stock is an index future; China shows "%.3f～%.3f" when
// threeDecimals is set. Empty when there is no range.
QString ReferenceRangeText(char mark, double decision, double open, double low, double high, bool china,
                           bool indexFuture, bool threeDecimals);
