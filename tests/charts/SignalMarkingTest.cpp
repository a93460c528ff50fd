// Signal marks as letter sequences and breakout tables.
#include "charts/SignalMarking.h"

#include <gtest/gtest.h>

#include "platform/Numbers.h"

#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

K_DAY_BAR DayBar(char letter, double close = 100, double decision = 100, double navigation = 100)
{
    K_DAY_BAR b{};
    b.open = close;
    b.high = close + 1;
    b.low = close - 1;
    b.close = close;
    b.decision = decision;
    b.navigation = navigation;
    b.serverSignal[0] = letter;
    return b;
}

std::string Marks(const std::vector<K_DAY_BAR>& bars)
{
    std::string s;
    for (const auto& b : bars)
        s += b.mark;
    return s;
}

// Bars with flat, unchanging prices never break out, so the first stage alone decides.
std::string MarkLetters(const std::string& letters, bool china = false)
{
    std::vector<K_DAY_BAR> bars;
    for (char c : letters)
        bars.push_back(DayBar(c == '.' ? '\0' : c));
    MarkDaySignals(static_cast<int>(bars.size()), bars.data(), china);
    return Marks(bars);
}

TEST(MarkDaySignals, LetterSequences)
{
    struct Case {
        const char* letters;
        const char* marks;
    } cases[] = {
        {"SSB", "  B"},         // the first S only fixes the state
        {"BSB", " SB"},
        {"HFH", "HFH"},         // copies, no position needed
        {"B.S.B", "  S B"},
        {"SSSS", "    "},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MarkLetters(c.letters), c.marks) << c.letters;
}

TEST(MarkDaySignals, AddSignalsOnlyOnTheTwoBarsAfterBuyOrSell)
{
    // S (state), B mark, then H letters 1.6 % above the decision price with
    // navigation at or below the close.
    std::vector<K_DAY_BAR> bars = {DayBar('S'), DayBar('B'), DayBar('H', 101.6, 100, 101.6),
                                   DayBar('H', 101.6, 100, 100), DayBar('H', 101.6, 100, 100)};
    MarkDaySignals(5, bars.data(), false);
    EXPECT_EQ(Marks(bars), " BbbH");

    // F after an S mark: 's' within k < 3 only; navigation must be at or above the close.
    bars = {DayBar('B'), DayBar('S'), DayBar('F', 98.4, 100, 98.4), DayBar('F', 98.4, 100, 98.0),
            DayBar('F', 98.4, 100, 99)};
    MarkDaySignals(5, bars.data(), false);
    EXPECT_EQ(Marks(bars), " SsFF"); // bar 3: navigation below the close
}

TEST(MarkDaySignals, AddSignalThresholdsAreStrict)
{
    struct Case {
        char letter;
        double close;
        char expected;
    } cases[] = {
        {'H', 101.5, 'H'}, {'H', 101.51, 'b'}, {'B', 101.6, 'b'},
        {'F', 98.5, 'F'},  {'F', 98.49, 's'},  {'S', 98.4, 's'},
    };
    for (const auto& c : cases) {
        const bool buy = c.letter == 'H' || c.letter == 'B';
        std::vector<K_DAY_BAR> bars = {DayBar(buy ? 'S' : 'B'), DayBar(buy ? 'B' : 'S'),
                                       DayBar(c.letter, c.close, 100, c.close)};
        MarkDaySignals(3, bars.data(), false);
        EXPECT_EQ(bars[2].mark, c.expected) << c.letter << " " << c.close;
    }
}

TEST(MarkDaySignals, ZeroDecisionSkipsTheAddSignalTest)
{
    std::vector<K_DAY_BAR> bars = {DayBar('S'), DayBar('B'), DayBar('H', 101.6, 0, 0), DayBar('B', 90, 0, 0)};
    MarkDaySignals(4, bars.data(), false);
    EXPECT_EQ(Marks(bars), " BH ");
}

// Bars 0..2 set up the ratios of bar i-1 to bar i-2; bar 3 is tested.
std::vector<K_DAY_BAR> BreakoutBars(double h2, double l2, double h1, double l1, double o, double h, double l,
                                    double c)
{
    std::vector<K_DAY_BAR> bars(4);
    auto set = [](K_DAY_BAR& b, double o, double h, double l, double c) {
        b.open = o;
        b.high = h;
        b.low = l;
        b.close = c;
    };
    set(bars[0], 50, 50, 50, 50);
    set(bars[1], (h2 + l2) / 2, h2, l2, (h2 + l2) / 2);
    set(bars[2], (h1 + l1) / 2, h1, l1, (h1 + l1) / 2);
    set(bars[3], o, h, l, c);
    return bars;
}

TEST(MarkDaySignals, TaiwanUpwardBreakoutUsesTheFirstTier)
{
    // rH = rL = 0.03: only the first tier (0.025) applies; P = 1.2 * 3 + 103 = 106.6.
    auto bars = BreakoutBars(100, 90, 103, 92.7, 104, 107, 103, 106);
    MarkDaySignals(4, bars.data(), false);
    EXPECT_EQ(bars[3].mark, 'U');
    EXPECT_DOUBLE_EQ(bars[3].breakoutPrice, Round15(1.2 * 3 + 103));

    // High below the projection: no mark, and the preset breakout price stays.
    bars = BreakoutBars(100, 90, 103, 92.7, 104, 106.5, 103, 106);
    bars[3].breakoutPrice = -7;
    MarkDaySignals(4, bars.data(), false);
    EXPECT_EQ(bars[3].mark, ' ');
    EXPECT_EQ(bars[3].breakoutPrice, -7);
}

TEST(MarkDaySignals, ChinaLimitExcludesTheUpwardTestOnlyWhenBothRatiosReachIt)
{
    // rH = 0.105, rL = 0.12: both at or beyond 0.1, no upward test.
    auto bars = BreakoutBars(100, 100, 110.5, 112, 111, 200, 111, 150);
    MarkDaySignals(4, bars.data(), true);
    EXPECT_EQ(bars[3].mark, ' ');
    // rH = 0.09, rL = 0.12: allowed; first tier P = 1.2 * 9 + 109 = 119.8.
    bars = BreakoutBars(100, 100, 109, 112, 111, 200, 111, 150);
    MarkDaySignals(4, bars.data(), true);
    EXPECT_EQ(bars[3].mark, 'U');
    EXPECT_DOUBLE_EQ(bars[3].breakoutPrice, 119.8);
}

// China day tiers (1.2, 0.015, 0.01), (1.0, 0.025, 0.02), (0.8, 0.03, 0.025):
// the first tier whose ratios hold and whose projection the bar reaches
// wins; a projection out of reach falls through to the next tier.
TEST(MarkDaySignals, ChinaTiersBothWaysAndFallingThrough)
{
    struct Case {
        const char* what;
        double h2, l2, h1, l1; // bars i-2 and i-1
        double o, h, l, c;     // bar i
        char mark;
        double breakout;
    } cases[] = {
        // Up, rH 0.03, rL 0.02 (tiers 1 and 2), dH 3.
        {"up tier 1", 100, 100, 103, 102, 101, 107, 100, 102, 'U', 1.2 * 3 + 103},
        {"up falls to tier 2", 100, 100, 103, 102, 101, 106.2, 100, 102, 'U', 1.0 * 3 + 103},
        // Up, rH 0.04, rL 0.03 (all tiers), dH 4.
        {"up falls to tier 3", 100, 100, 104, 103, 101, 107.5, 100, 102, 'U', 0.8 * 4 + 104},
        {"up out of every tier's reach", 100, 100, 104, 103, 101, 107, 100, 102, ' ', 0},
        // Up, rH 0.02, rL 0.015: tier 1 only.
        {"up ratios for tier 1 only", 100, 100, 102, 101.5, 101, 104.5, 100, 102, 'U', 1.2 * 2 + 102},
        {"up tier 2 ratios not met", 100, 100, 102, 101.5, 101, 104.3, 100, 102, ' ', 0},
        // Down, rL = rH = -0.031 (all tiers), dL -3.1.
        {"down tier 1", 100, 100, 96.9, 96.9, 95.5, 96, 93, 95, 'D', 1.2 * -3.1 + 96.9},
        {"down falls to tier 2", 100, 100, 96.9, 96.9, 95.5, 96, 93.5, 95, 'D', 1.0 * -3.1 + 96.9},
        {"down falls to tier 3", 100, 100, 96.9, 96.9, 95.5, 96, 94, 95, 'D', 0.8 * -3.1 + 96.9},
        {"down out of every tier's reach", 100, 100, 96.9, 96.9, 95.5, 96, 94.5, 95, ' ', 0},
    };
    for (const Case& c : cases) {
        auto bars = BreakoutBars(c.h2, c.l2, c.h1, c.l1, c.o, c.h, c.l, c.c);
        MarkDaySignals(4, bars.data(), true);
        EXPECT_EQ(bars[3].mark, c.mark) << c.what;
        if (c.mark != ' ') {
            EXPECT_DOUBLE_EQ(bars[3].breakoutPrice, Round15(c.breakout)) << c.what;
        }
    }
}

TEST(MarkDaySignals, DownwardBreakoutMirrorsTheUpward)
{
    // Taiwan: rL = rH = -0.03; P = 1.2 * -3 + 97 = 93.4; low 93 reaches it.
    auto bars = BreakoutBars(100, 100, 97, 97, 95, 96, 93, 94);
    MarkDaySignals(4, bars.data(), false);
    EXPECT_EQ(bars[3].mark, 'D');
    EXPECT_DOUBLE_EQ(bars[3].breakoutPrice, 93.4);
    // Low above the projection: no mark.
    bars = BreakoutBars(100, 100, 97, 97, 95, 96, 93.5, 94);
    MarkDaySignals(4, bars.data(), false);
    EXPECT_EQ(bars[3].mark, ' ');
}

TEST(MarkDaySignals, FlatBarsNeverBreakOutTheirWay)
{
    for (bool china : {false, true}) {
        auto up = BreakoutBars(100, 100, 104, 104, 120, 120, 110, 120); // open = close = high
        MarkDaySignals(4, up.data(), china);
        EXPECT_NE(up[3].mark, 'U') << china;
        auto down = BreakoutBars(100, 100, 96, 96, 80, 90, 80, 80); // open = close = low
        MarkDaySignals(4, down.data(), china);
        EXPECT_NE(down[3].mark, 'D') << china;
    }
}

TEST(MarkDaySignals, BuyOrSellMarkSurvivesABreakout)
{
    auto bars = BreakoutBars(100, 90, 103, 92.7, 104, 107, 103, 106);
    bars[2].serverSignal[0] = 'S';
    bars[3].serverSignal[0] = 'B';
    MarkDaySignals(4, bars.data(), false);
    EXPECT_EQ(bars[3].mark, 'B');
    // Fewer than four bars: the first stage only.
    bars = BreakoutBars(100, 90, 103, 92.7, 104, 107, 103, 106);
    MarkDaySignals(3, bars.data(), false);
    EXPECT_EQ(bars[3].mark, '\0');
}

TEST(MarkDaySignals, NonPositivePricesTwoBarsBackAndNaNSetNoMark)
{
    auto bars = BreakoutBars(0, 90, 103, 92.7, 104, 107, 103, 106);
    MarkDaySignals(4, bars.data(), false);
    EXPECT_EQ(bars[3].mark, ' ');
    bars = BreakoutBars(100, 90, 103, 92.7, 104, 107, 103, 106);
    bars[3].high = std::numeric_limits<double>::quiet_NaN();
    bars[2].close = std::numeric_limits<double>::quiet_NaN();
    MarkDaySignals(4, bars.data(), false);
    EXPECT_EQ(bars[3].mark, ' ');
}

K_MIN_BAR MinBar(double o, double h, double l, double c)
{
    K_MIN_BAR b{};
    b.open = o;
    b.high = h;
    b.low = l;
    b.close = c;
    return b;
}

TEST(MarkMinuteSignals, BreaksOutFromBarThreeAndKeepsTheFirstThree)
{
    // Taiwan tier (1.0, 0.001, 0.001): rH = rL = 0.01, P = 1 + 101 = 102.
    std::vector<K_MIN_BAR> bars = {MinBar(50, 51, 49, 50), MinBar(99.5, 100, 99, 99.5), MinBar(100.5, 101, 99.99, 100.5),
                                   MinBar(101, 102.5, 100, 102)};
    bars[0].mark = 'x';
    bars[1].mark = 'y';
    bars[2].mark = 'z';
    bars[2].breakoutPrice = 55;
    MarkMinuteSignals(4, bars.data(), false);
    EXPECT_EQ(std::string({bars[0].mark, bars[1].mark, bars[2].mark}), "xyz");
    EXPECT_EQ(bars[2].breakoutPrice, 55);
    EXPECT_EQ(bars[3].mark, 'U');
    EXPECT_DOUBLE_EQ(bars[3].breakoutPrice, 102);

    // Count below 4 changes nothing.
    bars[3].mark = 'q';
    MarkMinuteSignals(3, bars.data(), false);
    EXPECT_EQ(bars[3].mark, 'q');
}

TEST(MarkMinuteSignals, FlatBarBeforeSuppressesBothDirections)
{
    const std::vector<K_MIN_BAR> rising = {MinBar(50, 51, 49, 50), MinBar(99.5, 100, 99, 99.5),
                                           MinBar(100.5, 101, 100, 100.5), MinBar(101, 104, 100.5, 103)};
    auto control = rising;
    MarkMinuteSignals(4, control.data(), false);
    EXPECT_EQ(control[3].mark, 'U');

    // Each flat bar alone would still allow the upward breakout by its ratios.
    auto flatBefore = rising;
    flatBefore[1] = MinBar(99, 99, 99, 99);
    auto flatLast = rising;
    flatLast[2] = MinBar(101, 101, 101, 101);
    for (auto* bars : {&flatBefore, &flatLast}) {
        MarkMinuteSignals(4, bars->data(), false);
        EXPECT_EQ((*bars)[3].mark, ' ');
    }
}

} // namespace
