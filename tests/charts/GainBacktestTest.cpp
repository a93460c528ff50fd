// Back-test arithmetic and replay, worked out by hand from the charge and
// profit formulas. Bars are given as (open, high, low, close, decision).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "charts/GainBacktest.h"
#include "charts/TradingTable.h"

namespace {

// Builds one bar from its five prices and mark, in the order open, high, low, close, decision. The
// default mark, a blank, is one the replay trades nothing on.
K_DAY_BAR Bar(double o, double h, double l, double c, double d, char mark = ' ')
{
    K_DAY_BAR b;
    // Clears the fields that are not set below; without this they would hold indeterminate values.
    std::memset(&b, 0, sizeof b);
    b.open = o;
    b.high = h;
    b.low = l;
    b.close = c;
    b.decision = d;
    b.mark = mark;
    return b;
}

// Relies on the default members of TradeContext meaning a Taiwan stock, so a changed default there
// shifts the expected figures of the tests that use this helper.
TradeContext TaiwanStock() { return TradeContext{}; }

// The category selects the charges and the lot: 0 is an index, with lot 1 and no charges. Three
// decimals change only how prices are printed, not the amounts.
TradeContext China(int category, bool threeDecimals = false)
{
    TradeContext c;
    c.china = true;
    c.category = category;
    c.threeDecimals = threeDecimals;
    return c;
}

// The contract number selects both the lot size and the fixed cost per contract, so it alone
// decides the futures figures below.
TradeContext Futures(int contract)
{
    TradeContext c;
    c.futures = true;
    c.contract = contract;
    return c;
}

// Eleven bars (ten real ones and the prediction) of a quiet stock: bar i
// shows in grid row 11 - i.
std::vector<K_DAY_BAR> QuietBars() { return std::vector<K_DAY_BAR>(11, Bar(50, 51, 49, 50, 50)); }

// The four trading bars give the same price under both price rules. Here the decision 52.34 and
// the middle (53 + 51.5) / 2 = 52.25 both truncate to 52.00.
const K_DAY_BAR kB5 = Bar(52, 53, 51.5, 52.8, 52.34, 'B');  // trades at 52.00
const K_DAY_BAR kB6 = Bar(53, 54, 52.5, 53.6, 53.1, 'b');   // trades at 53.00
const K_DAY_BAR kB7 = Bar(54, 55, 53.5, 54.6, 54.2, 'b');   // trades at 54.00
const K_DAY_BAR kS9 = Bar(54, 56, 54, 55, 55, 'S');         // trades at 55.00

// The last bar given counts as the prediction, so n bars give n - 1 rows and the newest bar that
// can trade is n - 2.
BacktestResult Replay(const std::vector<K_DAY_BAR>& bars, int method, const TradeContext& ctx)
{
    return RunBacktest(bars.data(), static_cast<int>(bars.size()), method, ctx);
}

} // namespace

// Methods run from 0 to 5. The bad numbers sit just outside both ends and at the far ends; the
// smallest int is written as -2147483647 - 1 because 2147483648 does not fit an int literal.
TEST(GainBacktest, MethodTableAndBounds)
{
    GainMethod m{};
    ASSERT_TRUE(GainMethodOf(0, &m));
    EXPECT_EQ(m.rule, PriceRule::DecisionOrOpen);
    EXPECT_EQ(m.scheme, PositionScheme::SevenTwoOne);
    ASSERT_TRUE(GainMethodOf(4, &m));
    EXPECT_EQ(m.rule, PriceRule::Middle);
    EXPECT_EQ(m.scheme, PositionScheme::EightTwo);
    ASSERT_TRUE(GainMethodOf(5, &m));
    EXPECT_EQ(m.scheme, PositionScheme::Ten);
    for (int bad : {-1, 6, 99, -2147483647 - 1})
        EXPECT_FALSE(GainMethodOf(bad, &m)) << bad;

    // A bar marked 'B' is present, so a false ran can only come from the method number and not
    // from a lack of trades.
    std::vector<K_DAY_BAR> bars = QuietBars();
    bars[5] = kB5;
    for (int bad : {-1, 6})
        EXPECT_FALSE(Replay(bars, bad, TaiwanStock()).ran) << bad;
}

// The contract numbers are taken at the edges of each group, where an off-by-one would show: lots
// change between 2 and 3, 5 and 6, 8 and 9, 11 and 12, and fixed costs between 8 and 9, 11 and 12.
TEST(GainBacktest, LotSizesAndFixedCosts)
{
    struct Case {
        TradeContext ctx;
        int lot;
    } cases[] = {
        {China(0), 1},   {China(1), 100},     {China(7), 100},     {China(-1), 100},
        {TaiwanStock(), 1000},
        {Futures(0), 200}, {Futures(2), 200}, {Futures(3), 4000}, {Futures(5), 4000},
        {Futures(6), 1000}, {Futures(8), 1000}, {Futures(9), 50}, {Futures(10), 50},
        {Futures(11), 50}, {Futures(12), 1000}, {Futures(-1), 1000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LotSize(c.ctx), c.lot) << c.ctx.china << " " << c.ctx.category << " " << c.ctx.contract;

    EXPECT_EQ(FixedFuturesCost(0), 800);
    EXPECT_EQ(FixedFuturesCost(8), 800);
    EXPECT_EQ(FixedFuturesCost(9), 400);
    EXPECT_EQ(FixedFuturesCost(11), 400);
    EXPECT_EQ(FixedFuturesCost(12), 0);
    EXPECT_EQ(FixedFuturesCost(-1), 0);

    // The number is read after the first character, leading zeros included. No digits, other text
    // or a null code give -1, which the checks above tie to a lot of 1000 and a fixed cost of 0.
    EXPECT_EQ(ContractNumber("A003"), 3);
    EXPECT_EQ(ContractNumber("A010"), 10);
    EXPECT_EQ(ContractNumber("A"), -1);
    EXPECT_EQ(ContractNumber("AXYZ"), -1);
    EXPECT_EQ(ContractNumber(nullptr), -1);
}

// Zeroed mode flags stand for the Taiwan market. The same code A010 is an index future there and
// not in China, so both the code and the flags must reach the context.
TEST(GainBacktest, ContextFromCodeAndMarket)
{
    MODE_FLAGS taiwan{};
    MODE_FLAGS china{};
    china.ChinaMarket = 1;

    EXPECT_TRUE(IsIndexFutureCode("A010", taiwan));
    EXPECT_FALSE(IsIndexFutureCode("2330", taiwan));
    EXPECT_FALSE(IsIndexFutureCode("A010", china));

    TradeContext f = MakeTradeContext("A010", true, taiwan);
    EXPECT_TRUE(f.futures);
    EXPECT_EQ(f.contract, 10);
    EXPECT_EQ(LotSize(f), 50);

    TradeContext fund = MakeTradeContext("3500001", false, china);
    EXPECT_TRUE(fund.china);
    EXPECT_EQ(fund.category, 3);
    EXPECT_TRUE(fund.threeDecimals);
    // The futures flag never holds in the China market.
    EXPECT_FALSE(MakeTradeContext("A010", true, china).futures);
}

// Amount A and its charges: each row names the slip it catches.
TEST(GainBacktest, NetAmountChargesByMarket)
{
    // A buy adds its charges to A and a sell takes them off. In the Taiwan sell of 1000, fee and
    // tax cut apart are 1 and 3 and leave 996; cut as one sum they are 5 and leave 995. In the
    // names, r() is rounding half to even.
    struct Case {
        const char* what;
        TradeContext ctx;
        double a;
        bool sell;
        int expected;
    } cases[] = {
        {"Taiwan buy: fee trunc(1.42 + 0.5)", TaiwanStock(), 1000, false, 1001},
        {"Taiwan sell: one truncation of fee and tax (separately 996)", TaiwanStock(), 1000, true, 995},
        {"China A buy: minimum 5, r(2.5) = 2 (std::round gives 1009)", China(1), 1000, false, 1008},
        {"China A sell", China(1), 1000, true, 992},
        {"China A buy above minimum: r(20.5) = 20", China(1), 10000, false, 10051},
        {"China A, no ties: C1 = 63", China(1), 12340, false, 12403},
        {"China other category charges as A", China(5), 12340, true, 12277},
        {"China B buy: C2 = 3 + 0 + r(0.5) + r(2.5) = 5", China(2), 1000, false, 1005},
        {"China B at minimum commission 1", China(2), 300, false, 302},
        {"China B, no ties: C2 = 72", China(2), 12340, false, 12412},
        {"China fund sell at minimum 5 + 1", China(3), 1500, true, 1494},
        {"China fund, no ties: C3 = 32", China(3), 12340, false, 12372},
        {"China fund, r(137.5) = 138", China(3), 55000, true, 54861},
        {"China index has no charges", China(0), 1000, false, 1000},
        {"China index has no charges (sell)", China(0), 1000, true, 1000},
        {"futures have no charges here", Futures(10), 1000, false, 1000},
        {"futures have no charges here (sell)", Futures(3), 1000, true, 1000},
    };
    // Lot and quantity are 1, so the price passed in is the amount A itself.
    for (const Case& c : cases)
        EXPECT_EQ(NetAmount(c.a, 1, 1, c.sell, c.ctx), c.expected) << c.what;
}

TEST(GainBacktest, AmountRoundsHalfToEven)
{
    // No charges, so the result is A itself.
    const TradeContext ctx = China(0);
    // Ties go to the even neighbour: 0.5 gives 0 and 2.5 gives 2, where std::round would give 1
    // and 3. The sign does not matter, as -2.5 gives -2.
    EXPECT_EQ(NetAmount(0.5, 1, 1, false, ctx), 0);
    EXPECT_EQ(NetAmount(1.5, 1, 1, false, ctx), 2);
    EXPECT_EQ(NetAmount(2.5, 1, 1, false, ctx), 2);
    EXPECT_EQ(NetAmount(3.5, 1, 1, false, ctx), 4);
    EXPECT_EQ(NetAmount(2.25, 2, 1, false, ctx), 4); // 4.5
    EXPECT_EQ(NetAmount(-2.5, 1, 1, false, ctx), -2);
}

TEST(GainBacktest, AmountsSaturateInsteadOfOverflowing)
{
    // A value beyond 32 bits must be clamped before conversion, since converting an out-of-range
    // double or a NaN to an integer is undefined in C++. NaN becomes 0.
    EXPECT_EQ(NetAmount(1e300, 1000, 10, false, TaiwanStock()), 2147483647);
    EXPECT_LT(NetAmount(-1e300, 1000, 10, true, TaiwanStock()), 0);
    EXPECT_EQ(NetAmount(std::nan(""), 100, 10, false, China(0)), 0);
    // Profits are 64-bit figures: 2^32 - 1 - 8000 - 0.00025 x (2^31 - 1 - 2^31)
    EXPECT_EQ(FuturesProfit(2147483647, -2147483647 - 1, 800, 10), 4294959295);
}

// The arguments are sell amount, buy amount, fixed cost per contract and contracts. The fixed cost
// is multiplied by the contracts, each leg is taxed at 0.00025 of its own amount, and only the
// final figure is truncated.
TEST(GainBacktest, FuturesProfitTruncatesTowardZero)
{
    // (8510000 - 8410000 - 4000) - 2127.5 - 2102.5
    EXPECT_EQ(FuturesProfit(8510000, 8410000, 400, 10), 91770);
    // 211000 - 2156.25 - 2102.5 = 206741.25
    EXPECT_EQ(FuturesProfit(8625000, 8410000, 400, 10), 206741);
    // -1800 - 1 - 1.25 = -1802.25: toward zero, not down
    EXPECT_EQ(FuturesProfit(4000, 5000, 800, 1), -1802);
}

TEST(GainBacktest, PriceRules)
{
    // The decision counts as in range on the edges too; outside it the open is traded as it
    // stands, so 52.3 stays 52.3. Only Taiwan stocks have the decision or middle price cut to a
    // tick. In the 1.15 case the range test passes first, and the truncated price then lies below
    // the bar's low.
    struct Case {
        const char* what;
        K_DAY_BAR bar;
        PriceRule rule;
        bool atClose;
        TradeContext ctx;
        double price;
    } cases[] = {
        {"decision in range, tick-truncated", kB5, PriceRule::DecisionOrOpen, false, TaiwanStock(), 52.0},
        {"decision above high trades the open", Bar(52.3, 53, 51.5, 52.8, 53.5), PriceRule::DecisionOrOpen, false,
         TaiwanStock(), 52.3},
        {"decision below low trades the open", Bar(52.3, 53, 51.5, 52.8, 51.4), PriceRule::DecisionOrOpen, false,
         TaiwanStock(), 52.3},
        {"decision on the low edge is in range", Bar(52.3, 53, 51.5, 52.8, 51.5), PriceRule::DecisionOrOpen, false,
         TaiwanStock(), 51.5},
        {"range test on the raw decision: 1.15 trades as 1.14", Bar(1.2, 1.2, 1.15, 1.18, 1.15),
         PriceRule::DecisionOrOpen, false, TaiwanStock(), 1.14},
        {"middle price, tick-truncated", Bar(52, 53, 51.5, 52.8, 52.34), PriceRule::Middle, false, TaiwanStock(),
         52.0},
        {"the close is never truncated", kB5, PriceRule::DecisionOrOpen, true, TaiwanStock(), 52.8},
        {"futures: decision as sent", kB5, PriceRule::DecisionOrOpen, false, Futures(10), 52.34},
        {"futures: middle as computed", kB5, PriceRule::Middle, false, Futures(10), 52.25},
        {"China: decision as sent", kB5, PriceRule::DecisionOrOpen, false, China(1), 52.34},
        {"China: middle as computed", kB5, PriceRule::Middle, false, China(1), 52.25},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(TradePrice(c.bar, c.rule, c.atClose, c.ctx), c.price) << c.what;
}

TEST(GainBacktest, PriceTextHasFifteenDigits)
{
    // Fifteen significant digits drop the binary noise of a double: 0.1 + 0.2 would show as
    // 0.30000000000000004 with 17 digits. Trailing zeros and a bare decimal point are dropped as
    // well.
    EXPECT_EQ(PriceText15(52.0), "52");
    EXPECT_EQ(PriceText15(0.1 + 0.2), "0.3");
    EXPECT_EQ(PriceText15((10.0 + 9.01) * 0.5), "9.505");
    EXPECT_EQ(PriceText15(17020), "17020");
    EXPECT_EQ(PriceText15(1234567.891), "1234567.891");
}

TEST(GainBacktest, TradeAmountWholeTrades)
{
    // These cases run the whole chain of price, 15-digit text, amount and charges. For Taiwan, 52
    // x 1000 x 10 = 520000, the fee is trunc(738.4 + 0.5) = 738, and the buy costs 520738.
    struct Case {
        const char* what;
        K_DAY_BAR bar;
        int qty;
        bool atClose;
        bool sell;
        bool decisionOrOpen;
        TradeContext ctx;
        const char* text;
        int amount;
    } cases[] = {
        {"Taiwan: 52.34 truncated to 52, 10 lots", kB5, 10, false, false, true, TaiwanStock(), "52", 520738},
        {"Taiwan: outside the range, open 52.3", Bar(52.3, 53, 51.5, 52.8, 50), 10, false, false, true,
         TaiwanStock(), "52.3", 523743},
        {"Taiwan sell at the close", Bar(50, 57, 49, 56.5, 50), 10, true, true, true, TaiwanStock(), "56.5", 562502},
        // Without the 15-digit text the amount is 950 and the buy 958.
        {"China A, middle of 10 / 9.01", Bar(9.5, 10, 9.01, 9.6, 9.5), 1, false, false, false, China(1), "9.505",
         959},
        {"China A, same bar, 7 lots: A = r(6653.5) = 6654", Bar(9.5, 10, 9.01, 9.6, 9.5), 7, false, false, false,
         China(1), "9.505", 6689},
        {"futures contract 10, lot 50", Bar(17000, 17100, 16900, 17050, 17020), 10, false, true, true, Futures(10),
         "17020", 8510000},
        {"futures contract 0, lot 200", Bar(17000, 17100, 16900, 17050, 17020), 1, false, true, true, Futures(0),
         "17020", 3404000},
        {"futures contract 3, lot 4000", Bar(17000, 17100, 16900, 17050, 17020), 1, false, false, true, Futures(3),
         "17020", 68080000},
        {"futures contract 12, lot 1000", Bar(17000, 17100, 16900, 17050, 17020), 1, false, false, true, Futures(12),
         "17020", 17020000},
    };
    for (const Case& c : cases) {
        // A fresh string for each case, so a text left over from the case before cannot pass the
        // check.
        std::string text;
        EXPECT_EQ(TradeAmount(c.bar, c.qty, c.atClose, &text, c.sell, c.decisionOrOpen, c.ctx), c.amount) << c.what;
        EXPECT_EQ(text, c.text) << c.what;
    }
    // A of the China case itself, before charges.
    EXPECT_EQ(NetAmount(9.505, 100, 1, false, China(0)), 951);
    // Seven lots make 6653.5, which goes to 6654 even as an exact half. One lot gives 951 only
    // because the product in doubles lies just above 950.5; an exact half would go to the even
    // 950.
    EXPECT_EQ(NetAmount(9.505, 100, 7, false, China(0)), 6654);
}

// Ten lots bought at 52 cost 520738 and sold at 55 bring 550000 - 2432 = 547568, so the profit is
// 26830. Cells are compared with their padding: quantities are 4 wide, prices and profits 8.
TEST(GainBacktest, OneTradeMethod2)
{
    std::vector<K_DAY_BAR> bars = QuietBars();
    bars[5] = kB5;
    bars[9] = kS9;
    BacktestResult r = Replay(bars, 2, TaiwanStock());
    ASSERT_TRUE(r.ran);
    ASSERT_EQ(r.rows.size(), 10u);
    EXPECT_EQ(r.rows[5].buyPrice, "   52.00");
    EXPECT_EQ(r.rows[5].buyQty, "  10");
    EXPECT_EQ(r.rows[5].profit, "");
    EXPECT_EQ(r.rows[9].sellPrice, "   55.00");
    EXPECT_EQ(r.rows[9].sellQty, "  10");
    EXPECT_EQ(r.rows[9].profit, "   26830");
    EXPECT_EQ(r.rows[9].buyQty, "");
    EXPECT_EQ(r.total, 26830);
    EXPECT_EQ(r.totalText, "   26830");
    // Bars without a trade must give empty cells in all five columns, not zeros.
    for (int i : {0, 1, 2, 3, 4, 6, 7, 8})
        for (int col = 1; col <= 5; ++col)
            EXPECT_EQ(r.rows[static_cast<std::size_t>(i)].Cell(col), "") << i << " " << col;
}

TEST(GainBacktest, PositionSchemes)
{
    std::vector<K_DAY_BAR> bars = QuietBars();
    bars[5] = kB5;
    bars[6] = kB6;
    bars[7] = kB7;
    bars[9] = kS9;

    // Each purchase is charged and truncated on its own before it joins the cost. Method 0 pays
    // 364517 + 106151 + 54077 = 524745 for its ten lots, and 547568 - 524745 = 22823. Method 1
    // pays 416591 + 106151 = 522742, which leaves 24826.
    struct Case {
        int method;
        const char* qty5;
        const char* qty6;
        const char* qty7;
        int total;
    } cases[] = {
        {0, "   7", "   2", "   1", 22823},
        {1, "   8", "   2", "", 24826}, // 10 reached: bar 7 adds nothing
        {2, "  10", "", "", 26830},     // a 'b' adds nothing
    };
    for (const Case& c : cases) {
        BacktestResult r = Replay(bars, c.method, TaiwanStock());
        EXPECT_EQ(r.rows[5].buyQty, c.qty5) << c.method;
        EXPECT_EQ(r.rows[6].buyQty, c.qty6) << c.method;
        EXPECT_EQ(r.rows[7].buyQty, c.qty7) << c.method;
        EXPECT_EQ(r.rows[9].sellQty, "  10") << c.method;
        EXPECT_EQ(r.total, c.total) << c.method;
    }
    BacktestResult r = Replay(bars, 0, TaiwanStock());
    EXPECT_EQ(r.rows[6].buyPrice, "   53.00");
    EXPECT_EQ(r.rows[7].buyPrice, "   54.00");
}

// Scheme 8-2 adds two lots on a 'b' also without an open long position; the
// next 'B' drops them without a trade, and without one they are closed at the
// newest bar's close like any long position.
TEST(GainBacktest, EightTwoAddOnBWithoutAnOpenLong)
{
    std::vector<K_DAY_BAR> plain = QuietBars();
    plain[5] = kB5;
    plain[9] = kS9;
    // The two replays differ only in the 'b' on bar 3, so equal totals prove that the dropped lots
    // leave neither cost nor profit behind.
    std::vector<K_DAY_BAR> bars = plain;
    bars[3] = Bar(50, 51, 49, 50, 50, 'b');
    const BacktestResult without = Replay(plain, 1, TaiwanStock());
    const BacktestResult r = Replay(bars, 1, TaiwanStock());
    EXPECT_EQ(r.rows[3].buyQty, "   2");
    EXPECT_EQ(r.rows[3].buyPrice, "   50.00");
    EXPECT_EQ(r.rows[5].buyQty, "   8");
    EXPECT_EQ(r.rows[9].sellQty, "   8") << "the next 'B' dropped the two lots";
    EXPECT_EQ(r.total, without.total);
    EXPECT_EQ(r.rows[9].profit, without.rows[9].profit);

    std::vector<K_DAY_BAR> alone = QuietBars();
    alone[3] = Bar(50, 51, 49, 50, 50, 'b');
    // Carries no mark, but it is the newest bar before the prediction, so the two lots are sold
    // here at its close.
    alone[9] = Bar(56, 57, 55, 56.5, 56);
    const BacktestResult closed = Replay(alone, 1, TaiwanStock());
    EXPECT_EQ(closed.rows[3].buyQty, "   2");
    EXPECT_EQ(closed.rows[9].sellQty, "   2");
    EXPECT_EQ(closed.rows[9].sellPrice, "   56.50");
    EXPECT_GT(closed.total, 0);
}

// The first add buys two lots and later ones one lot each, until ten are held: 7, 2, 1, then
// nothing for the marks on bars 5 to 7.
TEST(GainBacktest, SevenTwoOneStopsAtTen)
{
    std::vector<K_DAY_BAR> bars(14, Bar(50, 51, 49, 50, 50));
    bars[2].mark = 'B';
    for (int i = 3; i <= 7; ++i)
        bars[static_cast<std::size_t>(i)].mark = 'b';
    BacktestResult r = RunBacktest(bars.data(), 14, 0, TaiwanStock());
    EXPECT_EQ(r.rows[2].buyQty, "   7");
    EXPECT_EQ(r.rows[3].buyQty, "   2");
    EXPECT_EQ(r.rows[4].buyQty, "   1");
    EXPECT_EQ(r.rows[5].buyQty, "");
    // Bar 12 is the newest real bar of the 14, and the lots sold there confirm that the extra
    // marks added nothing.
    EXPECT_EQ(r.rows[12].sellQty, "  10");
}

// The closing sale uses the close 56.5 and not the decision 56: 562502 - 520738 = 41764.
TEST(GainBacktest, OpenLongClosedAtNewestClose)
{
    std::vector<K_DAY_BAR> bars = QuietBars();
    bars[5] = kB5;
    bars[9] = Bar(56, 57, 55, 56.5, 56);
    BacktestResult r = Replay(bars, 2, TaiwanStock());
    EXPECT_EQ(r.rows[9].sellPrice, "   56.50");
    EXPECT_EQ(r.rows[9].sellQty, "  10");
    EXPECT_EQ(r.rows[9].profit, "   41764");
    EXPECT_EQ(r.total, 41764);
}

// The newest bar opens a position itself, so the closing step is skipped. Its row shows the
// purchase alone, and the total stays at the profit of the earlier trade.
TEST(GainBacktest, OpeningOnNewestBarAddsNothing)
{
    std::vector<K_DAY_BAR> bars = QuietBars();
    bars[5] = kB5;
    bars[7] = Bar(54, 56, 54, 55, 55, 'S');
    bars[9] = Bar(52, 53, 51.5, 52.8, 52.34, 'B');
    BacktestResult r = Replay(bars, 2, TaiwanStock());
    EXPECT_EQ(r.rows[7].profit, "   26830");
    EXPECT_EQ(r.rows[9].buyQty, "  10");
    EXPECT_EQ(r.rows[9].sellQty, "");
    EXPECT_EQ(r.rows[9].profit, "");
    EXPECT_EQ(r.total, 26830);
}

// With no long to sell, an 'S' does nothing for a stock, and an 's' counts only for futures. The
// rows still exist, one for each real bar, but hold no entry.
TEST(GainBacktest, StockIgnoresShortMarks)
{
    std::vector<K_DAY_BAR> bars = QuietBars();
    bars[3] = Bar(50, 51, 49, 50, 50, 'S');
    bars[4] = Bar(50, 51, 49, 50, 50, 's');
    BacktestResult r = Replay(bars, 0, TaiwanStock());
    EXPECT_EQ(r.rows.size(), 10u);
    EXPECT_TRUE(r.rows.Traded().empty());
    for (std::size_t i = 0; i < r.rows.size(); ++i)
        for (int col = 1; col <= 5; ++col)
            EXPECT_EQ(r.rows[i].Cell(col), "");
    EXPECT_EQ(r.totalText, "       0");
}

TEST(GainBacktest, PredictionBarIsNotTraded)
{
    std::vector<K_DAY_BAR> bars = QuietBars();
    bars[10].mark = 'B';
    BacktestResult r = Replay(bars, 2, TaiwanStock());
    EXPECT_EQ(r.rows.size(), 10u);
    EXPECT_EQ(r.total, 0);

    // A single bar is itself the prediction, so nothing trades even with a 'B' on it. The replay
    // still counts as run, because the method is valid.
    K_DAY_BAR one = Bar(0, 0, 0, 0, 0, 'B');
    r = RunBacktest(&one, 1, 2, TaiwanStock());
    EXPECT_TRUE(r.ran);
    EXPECT_TRUE(r.rows.empty());
    EXPECT_EQ(r.totalText, "       0");
    EXPECT_TRUE(RunBacktest(nullptr, 0, 2, TaiwanStock()).rows.empty());
}

// With futures, an 'S' opens a short and a 'B' first covers it and then opens a long on the same
// bar. The opening columns show the opened lots on either side, and the closing columns the
// covered or sold ones.
TEST(GainBacktest, FuturesShortCoveredOnNextBuy)
{
    std::vector<K_DAY_BAR> bars = QuietBars();
    bars[3] = Bar(17000, 17100, 16900, 17050, 17020, 'S');
    bars[6] = Bar(16800, 16900, 16700, 16850, 16820, 'B');
    bars[9] = Bar(17200, 17300, 17100, 17250, 17200);
    BacktestResult r = Replay(bars, 2, Futures(10));
    // bar 3 is grid row 8: the short opens in the opening columns
    EXPECT_EQ(r.rows[3].buyPrice, "17020.00");
    EXPECT_EQ(r.rows[3].buyQty, "  10");
    // bar 6 (row 5): the cover and the new long
    EXPECT_EQ(r.rows[6].sellPrice, "16820.00");
    EXPECT_EQ(r.rows[6].sellQty, "  10");
    EXPECT_EQ(r.rows[6].profit, "   91770");
    EXPECT_EQ(r.rows[6].buyPrice, "16820.00");
    EXPECT_EQ(r.rows[6].buyQty, "  10");
    // bar 9 (row 2): the long closes at the close
    EXPECT_EQ(r.rows[9].sellPrice, "17250.00");
    EXPECT_EQ(r.rows[9].profit, "  206741");
    // The sum of the two closed trades, 91770 + 206741.
    EXPECT_EQ(r.total, 298511);
    EXPECT_EQ(r.totalText, "  298511");
}

TEST(GainBacktest, FuturesLongClosedOnSellOpensShort)
{
    // Contract 0: lot 200, fixed 800. Method 5: middle price, 10 lots.
    std::vector<K_DAY_BAR> bars = QuietBars();
    // The decision is 0, outside the bar's range, so a replay that ignored the middle rule would
    // trade the open 100 and fail the checks below.
    bars[2] = Bar(100, 110, 100, 105, 0, 'B'); // middle 105
    bars[4] = Bar(120, 130, 110, 125, 0, 'S'); // middle 120
    BacktestResult r = Replay(bars, 5, Futures(0));
    // long: 105*200*10 = 210000, sold 240000: 30000 - 8000 - 60 - 52.5
    EXPECT_EQ(r.rows[4].profit, "   21887");
    // The same row holds both the sale of the long and the opening of the short, at one price.
    EXPECT_EQ(r.rows[4].buyQty, "  10");
    EXPECT_EQ(r.rows[4].buyPrice, "  120.00");
    // short 240000 covered at the close 50 of bar 9: 100000 at 50*200*10
    // (240000 - 100000 - 8000) - 60 - 25
    EXPECT_EQ(r.rows[9].profit, "  131915");
    EXPECT_EQ(r.total, 21887 + 131915);
}

TEST(GainBacktest, ChinaMarketReplay)
{
    std::vector<K_DAY_BAR> bars = QuietBars();
    bars[5] = kB5;
    bars[9] = kS9;
    // Method 5: middle 52.25 (not truncated) and 55, lot 100, 10 lots.
    // buy 52250 + 157 + r(105.0) + 1; sell 55000 - (165 + r(110.5) = 110 + 1)
    BacktestResult a = Replay(bars, 5, China(1));
    EXPECT_EQ(a.rows[5].buyPrice, "   52.25");
    EXPECT_EQ(a.rows[9].profit, "    2211");
    // A fund: three decimals, commission 0.0025 plus 1.
    BacktestResult f = Replay(bars, 5, China(3, true));
    EXPECT_EQ(f.rows[5].buyPrice, "  52.250");
    EXPECT_EQ(f.rows[9].sellPrice, "  55.000");
    // The sale brings 55000 - (138 + 1) = 54861. The purchase costs 52250 + 131 + 1 = 52382, its
    // commission of 130.625 rounded to 131.
    EXPECT_EQ(f.total, 54861 - 52382);
}

// A 'b' on the bar after an 'S' must not add to the cost of the position the
// 'S' already closed, or the close at the newest bar counts that cost twice
// (-364176 instead of +341).
TEST(GainBacktest, ClosedLongLeavesNoCostBehind_AddAfterSell)
{
    // The order of marks matters here: the long must be closed by the 'S', and the 'b' must follow
    // with no new 'B', since a 'B' would set a fresh cost and hide what was left over.
    std::vector<K_DAY_BAR> bars = QuietBars();
    bars[5] = kB5;                                // 7 lots at 52.00
    bars[7] = Bar(54, 56, 54, 55, 55, 'S');       // sold at 55.00
    bars[8] = Bar(56, 57, 55, 56.4, 56, 'b');     // 2 lots at 56.00
    bars[9] = Bar(56, 57, 55, 56.5, 56);          // closed at 56.50
    BacktestResult r = Replay(bars, 0, TaiwanStock());
    EXPECT_EQ(r.rows[7].profit, "   18781");
    EXPECT_EQ(r.rows[8].buyQty, "   2");
    EXPECT_EQ(r.rows[8].buyPrice, "   56.00");
    EXPECT_EQ(r.rows[9].sellQty, "   2");
    // Two lots cost 112159 and bring 112500. With the 364517 paid for the first seven lots still
    // in the cost, the result would be 341 - 364517 = -364176.
    EXPECT_EQ(r.rows[9].profit, "     341");
    EXPECT_EQ(r.total, 19122);
}

// Futures: after a 'B' covers the short, an 's' opens new short lots; at the
// newest bar both sides are open and each is closed against its own amount
// (the short is neither lost nor priced with the covered short's proceeds).
TEST(GainBacktest, ClosedShortLeavesNoProceedsBehind_BothSidesClosedAtNewest)
{
    // Contract 10: lot 50, fixed 400. Method 0.
    std::vector<K_DAY_BAR> bars = QuietBars();
    // Only the mark is set, so the bar keeps the quiet decision of 50 and trades at 50.
    bars[3].mark = 'S';                      // short 7 at 50: 17500
    bars[6].mark = 'B';                      // cover 7: -2808; long 7 at 50: 17500
    // The 'B' before it started a new position, so this is the first add again and sells two lots,
    // not one. The long of seven stays open beside it.
    bars[7].mark = 's';                      // first add: short 2 at 50: 5000
    bars[9] = Bar(50, 51, 39, 40, 50);       // close 40
    BacktestResult r = Replay(bars, 0, Futures(10));
    // Sold and covered at the same price, the short loses only its costs: 0 - 2800 - 4.375 - 4.375
    // = -2808.75, cut toward zero.
    EXPECT_EQ(r.rows[6].profit, "   -2808");
    EXPECT_EQ(r.rows[7].buyQty, "   2");
    // long: (14000 - 17500 - 2800) - 3.5 - 4.375 = -6307.875
    // short: (5000 - 4000 - 800) - 1.25 - 1 = 197.75
    EXPECT_EQ(r.rows[9].sellQty, "   9");
    EXPECT_EQ(r.rows[9].sellPrice, "   40.00");
    // One row shows both sides together: 7 + 2 lots, and -6307 + 197 as the profit.
    EXPECT_EQ(r.rows[9].profit, "   -6110");
    EXPECT_EQ(r.total, -2808 - 6110);
}

// The total of the trades is one sum in 64 bits: a total that passes the
// 32-bit end on its way and comes back is not cut there, and only the shown
// text saturates.
TEST(GainBacktest, TotalNotSaturatedOnItsWay_OnlyWhereShown)
{
    // The five prices are equal, so the trade price is p whichever rule applies, and with lot 1
    // and no charges ten lots are worth exactly 10 x p.
    auto at = [](double p, char mark) { return Bar(p, p, p, p, p, mark); };
    // China index, method 2: 10 lots of 1 unit, no charges.
    std::vector<K_DAY_BAR> bars = {at(1, 'B'), at(2e8, 'S'), at(1, 'B'), at(1e8, 'S'), at(2e8, 'B'),
                                   at(1, 'S'),  at(1, ' '),   at(1, ' ')};
    BacktestResult r = Replay(bars, 2, China(0));
    EXPECT_EQ(r.rows[1].profit, "1999999990");
    EXPECT_EQ(r.rows[3].profit, "999999990");
    EXPECT_EQ(r.rows[5].profit, "-1999999990");
    // The running sum reaches 2999999980 after the second sale, past the 32-bit end of 2147483647.
    // Cut there, the loss would have left 147483657.
    EXPECT_EQ(r.total, 999999990);
    EXPECT_EQ(r.totalText, "999999990");

    // Removes bars 4 and 5, the purchase at 2e8 and the sale at 1; the end of the range is not
    // included. Two unmarked bars remain, so no position is open at the end.
    bars.erase(bars.begin() + 4, bars.begin() + 6); // without the loss
    r = Replay(bars, 2, China(0));
    EXPECT_EQ(r.total, 2999999980LL);
    EXPECT_EQ(r.totalText, "2147483647");
}

// Only bars that traded hold an entry, oldest first; a mark that trades
// nothing (an add under the ten-lot scheme) leaves none, and the cells handed
// to the grid are every row's, the empty ones included.
TEST(GainBacktest, OnlyTradedBarsHoldEntries)
{
    std::vector<K_DAY_BAR> bars = QuietBars();
    bars[5] = kB5;
    bars[6].mark = 'b';
    bars[9] = kS9;
    BacktestResult r = Replay(bars, 2, TaiwanStock());
    // Stops the test if the count is wrong, as the lines below index both entries.
    ASSERT_EQ(r.rows.Traded().size(), 2u);
    EXPECT_EQ(r.rows.Traded()[0].bar, 5);
    EXPECT_EQ(r.rows.Traded()[1].bar, 9);
    // Reading a row without an entry gives empty text. The check after it does so for an index
    // past the ten rows, which must not fail either.
    EXPECT_EQ(r.rows[6].Cell(3), "");
    EXPECT_EQ(r.rows[10].Cell(1), ""); // past the traded bars

    // Filled with a text that no cell holds, so a cell never handed over differs from one handed
    // over empty. Rows and columns count from 1, hence the extra row and column.
    std::vector<std::vector<std::string>> handed(12, std::vector<std::string>(6, "unset"));
    ForEachBacktestCell(r, 11, [&](std::int32_t row, int col, const std::string& text) {
        handed[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = text;
    });
    // Bar i lands in grid row 11 - i, newest first: bar 9 in row 2 and bar 0 in row 11.
    for (std::size_t i = 0; i < r.rows.size(); ++i)
        for (int col = 1; col <= 5; ++col)
            EXPECT_EQ(handed[11 - i][static_cast<std::size_t>(col)], r.rows[i].Cell(col)) << i << " " << col;
    // Row 1 belongs to the prediction bar, which never trades, and its first column carries the
    // total.
    EXPECT_EQ(handed[1][1], r.totalText);
}
