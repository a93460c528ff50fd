// The back-test as it was before its prices and cells were computed without
// text: the 15-digit price text read back, the cells printed from it, the
// figures in 32 bits. The reference that the faster forms must equal on
// every cell of random replays; it lives here only.
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "charts/GainBacktest.h"
#include "charts/RoundToTick.h"

#include <gtest/gtest.h>

namespace before {

struct Result {
    std::vector<GainRowCells> rows;
    std::int32_t total = 0;
    std::string totalText;
};

// Taiwan futures tax of each leg of a closed trade.
constexpr double kFuturesTax = 0.00025;

// Truncation toward zero into 32 bits; out-of-range values saturate and NaN
// gives 0 (a plain conversion would be undefined there).
std::int32_t TruncToInt32(double x)
{
    if (std::isnan(x))
        return 0;
    if (x >= 2147483647.0)
        return std::numeric_limits<std::int32_t>::max();
    if (x <= -2147483648.0)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(x);
}

std::int32_t Saturate(std::int64_t v)
{
    if (v > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (v < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

std::int32_t Add(std::int32_t a, std::int64_t b) { return Saturate(std::int64_t(a) + b); }

// Right-justified in at least width characters, as printf's "%<width>..." does.
std::string PadLeft(const char* first, const char* last, int width)
{
    std::string s;
    const int len = static_cast<int>(last - first);
    if (len < width)
        s.assign(static_cast<std::size_t>(width - len), ' ');
    s.append(first, last);
    return s;
}

// "%4d" / "%8d"
std::string FormatInt(std::int32_t v, int width)
{
    char buf[16];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return PadLeft(buf, r.ptr, width);
}

// "%8.2f" / "%8.3f", independent of the process locale.
std::string FormatPrice(double v, bool threeDecimals)
{
    char buf[400]; // the longest fixed form of a double is 309 digits plus sign and decimals
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, threeDecimals ? 3 : 2);
    if (r.ec != std::errc())
        return std::string();
    return PadLeft(buf, r.ptr, 8);
}

double ParseDouble(const std::string& text)
{
    double v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

int OpeningQuantity(PositionScheme scheme)
{
    switch (scheme) {
    case PositionScheme::SevenTwoOne: return 7;
    case PositionScheme::EightTwo: return 8;
    case PositionScheme::Ten: return 10;
    }
    return 0;
}

// Lots one add mark buys (or sells short) on a position of 'held' lots.
int AddQuantity(PositionScheme scheme, int held, bool* firstAddDone)
{
    switch (scheme) {
    case PositionScheme::EightTwo:
        return held < GAIN_MAX_LOTS ? 2 : 0;
    case PositionScheme::SevenTwoOne:
        if (!*firstAddDone) {
            *firstAddDone = true;
            return 2;
        }
        return held < GAIN_MAX_LOTS ? 1 : 0;
    case PositionScheme::Ten:
        return 0;
    }
    return 0;
}

std::int32_t OldFuturesProfit(std::int32_t sellAmount, std::int32_t buyAmount, int fixedCost, int contracts)
{
    const std::int64_t gross = std::int64_t(sellAmount) - buyAmount - std::int64_t(fixedCost) * contracts;
    return TruncToInt32(double(gross) - sellAmount * kFuturesTax - buyAmount * kFuturesTax);
}

std::int32_t OldTradeAmount(const K_DAY_BAR& bar, int qty, bool atClose, std::string* priceText, bool sell,
                         bool decisionOrOpen, const TradeContext& ctx)
{
    const double price =
        TradePrice(bar, decisionOrOpen ? PriceRule::DecisionOrOpen : PriceRule::Middle, atClose, ctx);
    // The amount from the price text read back, not from the rounded price.
    std::string text = ::PriceText15(price);
    const std::int32_t net = ::NetAmount(ParseDouble(text), LotSize(ctx), qty, sell, ctx);
    if (priceText)
        *priceText = std::move(text);
    return net;
}


inline Result OldRunBacktest(const K_DAY_BAR* bars, int count, int method, const TradeContext& ctx)
{
    Result result;
    GainMethod m;
    if (!GainMethodOf(method, &m))
        return result;

    const bool decisionOrOpen = m.rule == PriceRule::DecisionOrOpen;
    const int opening = OpeningQuantity(m.scheme);
    const int fixedCost = ctx.futures ? FixedFuturesCost(ctx.contract) : 0;

    std::int32_t total = 0;
    int longQty = 0;
    int shortQty = 0;
    std::int32_t buyAmount = 0;  // cost of the open long position
    std::int32_t sellAmount = 0; // proceeds of the open short position
    bool firstAddDone = false;
    std::string priceText;

    auto price = [&] { return FormatPrice(ParseDouble(priceText), ctx.threeDecimals); };
    auto closingProfit = [&](std::int32_t sell, std::int32_t buy, int contracts) {
        return ctx.futures ? OldFuturesProfit(sell, buy, fixedCost, contracts) : Add(sell, -std::int64_t(buy));
    };

    const int traded = (bars && count > 1) ? count - 1 : 0;
    result.rows.resize(static_cast<std::size_t>(traded));
    for (int i = 0; i < traded; ++i) {
        const K_DAY_BAR& bar = bars[i];
        GainRowCells& row = result.rows[static_cast<std::size_t>(i)];
        const char mark = bar.mark;

        if (mark == 'B') {
            if (ctx.futures && shortQty > 0) { // cover the short
                row.sellQty = FormatInt(shortQty, 4);
                const std::int32_t cover = OldTradeAmount(bar, shortQty, false, &priceText, false, decisionOrOpen, ctx);
                const std::int32_t profit = OldFuturesProfit(sellAmount, cover, fixedCost, shortQty);
                row.profit = FormatInt(profit, 8);
                row.sellPrice = price();
                total = Add(total, profit);
                shortQty = 0;
                sellAmount = 0; // a closed short leaves no proceeds behind
            }
            // Lots added without a position are dropped here.
            longQty = opening;
            firstAddDone = false;
            buyAmount = OldTradeAmount(bar, longQty, false, &priceText, false, decisionOrOpen, ctx);
            row.buyQty = FormatInt(longQty, 4);
            row.buyPrice = price();
        } else if (mark == 'b') {
            // Adds also when no long is open: such lots are bought on their own.
            const int add = AddQuantity(m.scheme, longQty, &firstAddDone);
            if (add > 0) {
                buyAmount = Add(buyAmount, OldTradeAmount(bar, add, false, &priceText, false, decisionOrOpen, ctx));
                longQty += add;
                row.buyQty = FormatInt(add, 4);
                row.buyPrice = price();
            }
        } else if (mark == 'S') {
            if (longQty > 0) {
                row.sellQty = FormatInt(longQty, 4);
                const std::int32_t proceeds = OldTradeAmount(bar, longQty, false, &priceText, true, decisionOrOpen, ctx);
                const std::int32_t profit = closingProfit(proceeds, buyAmount, longQty);
                row.profit = FormatInt(profit, 8);
                row.sellPrice = price();
                total = Add(total, profit);
                longQty = 0;
                buyAmount = 0; // a closed long leaves no cost behind
            }
            // Short lots added while a long was open are dropped here.
            sellAmount = 0;
            shortQty = 0;
            if (ctx.futures) {
                firstAddDone = false;
                shortQty = opening;
                sellAmount = OldTradeAmount(bar, shortQty, false, &priceText, true, decisionOrOpen, ctx);
                row.buyQty = FormatInt(shortQty, 4);
                row.buyPrice = price();
            }
        } else if (mark == 's' && ctx.futures) {
            const int add = AddQuantity(m.scheme, shortQty, &firstAddDone);
            if (add > 0) {
                sellAmount = Add(sellAmount, OldTradeAmount(bar, add, false, &priceText, true, decisionOrOpen, ctx));
                shortQty += add;
                row.buyQty = FormatInt(add, 4);
                row.buyPrice = price();
            }
        }

        // The newest real bar closes what is still open at its close, unless
        // it opened a position itself. Each side is closed against its own
        // amount; with both open the row shows the lots and profit of both.
        if (i == traded - 1 && mark != 'S' && mark != 'B' && (longQty > 0 || shortQty > 0)) {
            std::int32_t profit = 0;
            if (longQty > 0) {
                const std::int32_t proceeds = OldTradeAmount(bar, longQty, true, &priceText, true, decisionOrOpen, ctx);
                profit = closingProfit(proceeds, buyAmount, longQty);
            }
            if (shortQty > 0) {
                const std::int32_t cover = OldTradeAmount(bar, shortQty, true, &priceText, false, decisionOrOpen, ctx);
                profit = Add(profit, closingProfit(sellAmount, cover, shortQty));
            }
            row.sellQty = FormatInt(longQty + shortQty, 4);
            row.profit = FormatInt(profit, 8);
            row.sellPrice = price();
            total = Add(total, profit);
        }
    }

    result.total = total;
    result.totalText = FormatInt(total, 8);
    return result;
}

} // namespace before

namespace {

struct Market {
    const char* what;
    TradeContext ctx;
    double base;
};

TradeContext Ctx(bool china, bool futures, int category, int contract, bool three)
{
    TradeContext c;
    c.china = china;
    c.futures = futures;
    c.category = category;
    c.contract = contract;
    c.threeDecimals = three;
    return c;
}

// A random walk with marks in every order the replay meets: opens, adds
// with and without a position, closes, marks of the newest bar, prices
// of two decimals and raw doubles, decisions inside and outside the range.
std::vector<K_DAY_BAR> RandomBars(std::mt19937_64& gen, int count, double base)
{
    static const char kMarks[] = {'B', 'b', 'b', 'S', 's', 's', 'H', 'F', 'U', 'D'};
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<K_DAY_BAR> bars(static_cast<std::size_t>(count));
    double close = base;
    for (K_DAY_BAR& b : bars) {
        std::memset(&b, 0, sizeof b);
        b.open = close;
        close = std::max(base * 0.05, close * (1 + (unit(gen) - 0.5) * 0.08));
        if (gen() % 2)
            close = std::round(close * 100) / 100;
        b.close = close;
        b.high = std::max(b.open, close) * (1 + unit(gen) * 0.02);
        b.low = std::min(b.open, close) * (1 - unit(gen) * 0.02);
        b.decision = b.low + (b.high - b.low) * (unit(gen) * 1.4 - 0.2);
        if (gen() % 3 == 0)
            b.decision = std::round(b.decision * 100) / 100;
        b.mark = gen() % 4 == 0 ? kMarks[gen() % sizeof kMarks] : ' ';
    }
    return bars;
}

} // namespace

// Every cell and the total of 100,000 random bars per method and market are
// the same as the 15-digit text form gave them.
TEST(GainBacktestEquivalence, RandomReplaysEqualTheTextForm)
{
    const Market markets[] = {
        {"Taiwan stock", Ctx(false, false, -1, -1, false), 50},
        {"Taiwan stock, low prices", Ctx(false, false, -1, -1, false), 3},
        {"futures, contract 0", Ctx(false, true, -1, 0, false), 17000},
        {"futures, contract 4", Ctx(false, true, -1, 4, false), 900},
        {"futures, contract 10", Ctx(false, true, -1, 10, false), 17000},
        {"China index", Ctx(true, false, 0, -1, false), 3200},
        {"China A, three decimals", Ctx(true, false, 1, -1, true), 12},
        {"China category 2", Ctx(true, false, 2, -1, true), 1.2},
        {"China category 3", Ctx(true, false, 3, -1, false), 8},
    };
    constexpr int kBars = 100000;
    std::mt19937_64 gen(20261219);
    for (const Market& market : markets) {
        const std::vector<K_DAY_BAR> bars = RandomBars(gen, kBars, market.base);
        for (int method = 0; method < GAIN_METHOD_COUNT; ++method) {
            SCOPED_TRACE(std::string(market.what) + ", method " + std::to_string(method));
            const BacktestResult now = RunBacktest(bars.data(), kBars, method, market.ctx);
            const before::Result then = before::OldRunBacktest(bars.data(), kBars, method, market.ctx);
            ASSERT_EQ(now.rows.size(), then.rows.size());
            // The figures stay far from the 32-bit ends, where the old form saturated.
            ASSERT_LT(std::abs(std::int64_t(then.total)), std::int64_t(1) << 30);
            for (std::size_t i = 0; i < now.rows.size(); ++i) {
                const GainRowCells row = now.rows[i];
                for (int col = 1; col <= 5; ++col)
                    ASSERT_EQ(row.Cell(col), then.rows[i].Cell(col)) << "bar " << i << " column " << col;
            }
            EXPECT_EQ(now.total, then.total);
            EXPECT_EQ(now.totalText, then.totalText);
        }
    }
}
