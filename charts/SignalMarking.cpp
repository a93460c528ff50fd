#include "charts/SignalMarking.h"

#include "platform/Numbers.h"
#include "store/Common.h"

namespace {

// Breakout tiers (m, a, b) per market, tried in order. A direction is tested
// only while at least one of the two ratios is inside the market's limit.
constexpr BreakoutTier kDayChinaTiers[] = {{1.2, 0.015, 0.01}, {1.0, 0.025, 0.02}, {0.8, 0.03, 0.025}};
constexpr BreakoutTier kDayTaiwanTiers[] = {{1.2, 0.025, 0.025}, {1.0, 0.035, 0.035}};
constexpr BreakoutTier kMinuteChinaTiers[] = {{1.0, 0.002, 0.002}};
constexpr BreakoutTier kMinuteTaiwanTiers[] = {{1.0, 0.001, 0.001}};

constexpr BreakoutTable kDayChina{0.1, kDayChinaTiers, 3};
constexpr BreakoutTable kDayTaiwan{0.07, kDayTaiwanTiers, 2};
constexpr BreakoutTable kMinuteChina{0.1, kMinuteChinaTiers, 1};
constexpr BreakoutTable kMinuteTaiwan{0.07, kMinuteTaiwanTiers, 1};

// Distance of the close from the decision price beyond which an add signal is given.
constexpr double kAddSignalPercent = 1.5;
// Add signals only on the bars right after a B or S mark.
constexpr int kAddSignalBars = 3;

template <typename Bar>
bool IsFlatBar(const Bar& b)
{
    return b.open == b.high && b.high == b.low && b.low == b.close;
}

// Breakout test of bar i (i >= 3). The minute chart also suppresses both
// directions after a flat bar (no trade in that period).
template <typename Bar>
void MarkBreakout(Bar* bars, int i, const BreakoutTable& table, bool flatBarRule)
{
    const Bar& b2 = bars[i - 2];
    const Bar& b1 = bars[i - 1];
    Bar& b = bars[i];
    if (!(b2.high > 0 && b2.low > 0))
        return;
    const double rH = Round15((b1.high - b2.high) / b2.high);
    const double rL = Round15((b1.low - b2.low) / b2.low);
    bool flatHigh = b.open == b.close && b.close == b.high;
    bool flatLow = b.open == b.close && b.close == b.low;
    if (flatBarRule && (IsFlatBar(b1) || IsFlatBar(b2))) {
        flatHigh = true;
        flatLow = true;
    }
    if ((rH < table.limit || rL < table.limit) && !flatHigh) {
        const double dH = Round15(b1.high - b2.high);
        const double hi = Round15(b.high);
        for (int t = 0; t < table.tierCount; ++t) {
            const BreakoutTier& tier = table.tiers[t];
            if (b.mark != 'U' && rH >= tier.a && rL >= tier.b) {
                const double p = Round15(tier.m * dH + b1.high);
                if (p <= hi) {
                    b.mark = 'U';
                    b.breakoutPrice = p;
                }
            }
        }
    }
    if ((rH > -table.limit || rL > -table.limit) && !flatLow) {
        const double dL = Round15(b1.low - b2.low);
        const double li = Round15(b.low);
        for (int t = 0; t < table.tierCount; ++t) {
            const BreakoutTier& tier = table.tiers[t];
            if (b.mark != 'D' && rL <= -tier.a && rH <= -tier.b) {
                const double p = Round15(tier.m * dL + b1.low);
                if (p >= li) {
                    b.mark = 'D';
                    b.breakoutPrice = p;
                }
            }
        }
    }
}

} // namespace

const BreakoutTable& DayBreakoutTable(bool chinaMarket)
{
    return chinaMarket ? kDayChina : kDayTaiwan;
}

const BreakoutTable& MinuteBreakoutTable(bool chinaMarket)
{
    return chinaMarket ? kMinuteChina : kMinuteTaiwan;
}

void MarkDaySignals(std::int32_t count, K_DAY_BAR* bars, bool chinaMarket)
{
    if (bars == nullptr || count <= 0)
        return;
    const BreakoutTable& table = DayBreakoutTable(chinaMarket);
    int state = -1; // -1 not yet set, 0 bought, 1 sold
    int k = kAddSignalBars;
    for (std::int32_t i = 0; i < count; ++i) {
        K_DAY_BAR& b = bars[i];
        const char letter = b.serverSignal[0];
        b.mark = ' ';
        if (letter == 'H')
            b.mark = 'H';
        else if (letter == 'F')
            b.mark = 'F';
        // The first B or S letter only fixes the position.
        if (state == -1) {
            if (letter == 'S')
                state = 1;
            else if (letter == 'B')
                state = 0;
        }
        if (letter == 'S' && state == 0) {
            b.mark = 'S';
            state = 1;
            k = 0;
        } else if (letter == 'B' && state == 1) {
            b.mark = 'B';
            state = 0;
            k = 0;
        } else if ((letter == 'S' || letter == 'F') && b.decision != 0) {
            const double p = Round15((b.close - b.decision) * 100 / b.decision);
            if (k < kAddSignalBars && b.navigation >= b.close && p < -kAddSignalPercent)
                b.mark = 's';
        } else if ((letter == 'B' || letter == 'H') && b.decision != 0) {
            const double p = Round15((b.close - b.decision) * 100 / b.decision);
            if (k < kAddSignalBars && b.navigation <= b.close && p > kAddSignalPercent)
                b.mark = 'b';
        }
        if (i >= 3 && b.mark != 'B' && b.mark != 'S')
            MarkBreakout(bars, i, table, false);
        if (k < kAddSignalBars) // only k < 3 matters; saturate instead of growing
            ++k;
    }
}

void MarkDaySignals(std::int32_t count, K_DAY_BAR* bars)
{
    MarkDaySignals(count, bars, ModeFlags.ChinaMarket == 1);
}

void MarkMinuteSignals(std::int32_t count, K_MIN_BAR* bars, bool chinaMarket)
{
    if (bars == nullptr)
        return;
    const BreakoutTable& table = MinuteBreakoutTable(chinaMarket);
    for (std::int32_t i = 3; i < count; ++i) {
        bars[i].mark = ' ';
        MarkBreakout(bars, i, table, true);
    }
}

void MarkMinuteSignals(std::int32_t count, K_MIN_BAR* bars)
{
    MarkMinuteSignals(count, bars, ModeFlags.ChinaMarket == 1);
}
