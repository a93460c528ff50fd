#include "charts/GainBacktest.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "charts/RoundToTick.h"
#include "platform/Numbers.h"
#include "store/CodeTables.h"

namespace {

constexpr GainMethod kMethods[GAIN_METHOD_COUNT] = {
    {PriceRule::DecisionOrOpen, PositionScheme::SevenTwoOne},
    {PriceRule::DecisionOrOpen, PositionScheme::EightTwo},
    {PriceRule::DecisionOrOpen, PositionScheme::Ten},
    {PriceRule::Middle, PositionScheme::SevenTwoOne},
    {PriceRule::Middle, PositionScheme::EightTwo},
    {PriceRule::Middle, PositionScheme::Ten},
};

// Taiwan futures tax of each leg of a closed trade.
constexpr double kFuturesTax = 0.00025;

// Truncation toward zero into a 32- or 64-bit integer; out-of-range values
// saturate and NaN gives 0 (a plain conversion would be undefined there).
template <typename Int> Int TruncTo(double x)
{
    if (std::isnan(x))
        return 0;
    if (x >= static_cast<double>(std::numeric_limits<Int>::max()))
        return std::numeric_limits<Int>::max();
    if (x <= static_cast<double>(std::numeric_limits<Int>::min()))
        return std::numeric_limits<Int>::min();
    return static_cast<Int>(x);
}

std::int32_t TruncToInt32(double x) { return TruncTo<std::int32_t>(x); }

// r(x): nearest integer, ties to even.
std::int32_t RoundEven(double x)
{
    if (std::isnan(x))
        return 0;
    return TruncToInt32(std::nearbyint(x));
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

// Sums of amounts and profits in 64 bits: no running total saturates on its
// way, only what is shown.
std::int64_t Add64(std::int64_t a, std::int64_t b)
{
    if (b > 0 && a > std::numeric_limits<std::int64_t>::max() - b)
        return std::numeric_limits<std::int64_t>::max();
    if (b < 0 && a < std::numeric_limits<std::int64_t>::min() - b)
        return std::numeric_limits<std::int64_t>::min();
    return a + b;
}

std::int64_t TruncToInt64(double x) { return TruncTo<std::int64_t>(x); }

// "%4d" / "%8d" of a figure, saturated to the 32 bits the page shows.
std::string FormatInt(std::int64_t v, int width)
{
    return PadLeft(std::to_string(Saturate(v)), static_cast<std::size_t>(width));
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

} // namespace

bool GainMethodOf(int index, GainMethod* out)
{
    if (index < 0 || index >= GAIN_METHOD_COUNT)
        return false;
    *out = kMethods[index];
    return true;
}

TradeContext MakeTradeContext(const char* code, bool futures, const MODE_FLAGS& flags)
{
    TradeContext ctx;
    ctx.china = flags.ChinaMarket != 0;
    ctx.futures = futures && !ctx.china;
    ctx.category = ctx.china ? CategoryOfCode(code) : -1;
    ctx.contract = ctx.futures ? ContractNumber(code) : -1;
    ctx.threeDecimals = code && HasThreeDecimals(code, flags);
    return ctx;
}

bool IsIndexFutureCode(const char* code, const MODE_FLAGS& flags)
{
    return !flags.ChinaMarket && code && code[0] == 'A';
}

int ContractNumber(const char* code)
{
    if (!code || !code[0] || !code[1])
        return -1;
    char* end = nullptr;
    long v = std::strtol(code + 1, &end, 10);
    if (end == code + 1 || v < 0 || v > 1000000)
        return -1;
    return static_cast<int>(v);
}

int LotSize(const TradeContext& ctx)
{
    if (ctx.china)
        // Codes without a market class do not occur in the stock table; they
        // trade as ordinary shares.
        return ctx.category == 0 ? 1 : 100;
    if (!ctx.futures)
        return 1000;
    const int n = ctx.contract;
    if (n >= 0 && n <= 2)
        return 200;
    if (n >= 3 && n <= 5)
        return 4000;
    if (n >= 9 && n <= 11)
        return 50;
    return 1000;
}

int FixedFuturesCost(int contract)
{
    if (contract >= 0 && contract <= 8)
        return 800;
    if (contract >= 9 && contract <= 11)
        return 400;
    return 0;
}

double TradePrice(const K_DAY_BAR& bar, PriceRule rule, bool atClose, const TradeContext& ctx)
{
    // A price that is NaN or infinite, read or computed, counts as a missing one: 0.
    if (atClose)
        return FiniteOrZero(bar.close);
    const bool taiwanStock = !ctx.china && !ctx.futures;
    if (rule == PriceRule::Middle) {
        const double mid = FiniteOrZero((FiniteOrZero(bar.high) + FiniteOrZero(bar.low)) * 0.5);
        return taiwanStock ? RoundToTick(mid) : mid;
    }
    const double decision = FiniteOrZero(bar.decision);
    if (FiniteOrZero(bar.low) <= decision && decision <= FiniteOrZero(bar.high))
        return taiwanStock ? RoundToTick(decision) : decision;
    return FiniteOrZero(bar.open);
}

std::string PriceText15(double price)
{
    char buf[40];
    auto r = std::to_chars(buf, buf + sizeof buf, price, std::chars_format::general, 15);
    if (r.ec != std::errc())
        return "0";
    return std::string(buf, r.ptr);
}

std::int32_t NetAmount(double priceValue, int lot, int qty, bool sell, const TradeContext& ctx)
{
    // Multiplied left to right, then to the nearest unit with ties to even.
    const std::int32_t a = RoundEven(priceValue * lot * qty);
    const double A = a;
    std::int64_t charge = 0;
    if (!ctx.china) {
        if (ctx.futures)
            return a; // taxes and fixed costs are charged in the profit
        if (sell) // fee and tax truncated together, not one by one
            return Add(a, -std::int64_t(TruncToInt32((A * 0.00142 + 0.5) + (A * 0.003 + 0.5))));
        return Add(a, TruncToInt32(A * 0.00142 + 0.5));
    }
    switch (ctx.category) {
    case 0:
        return a;
    case 2: {
        const std::int64_t commission = A * 0.003 < 1 ? 1 : RoundEven(A * 0.003);
        charge = commission + RoundEven(A * 0.000341) + RoundEven(A * 0.0005) + RoundEven(A * 0.002 + 0.5);
        break;
    }
    case 3: {
        const std::int64_t commission = A * 0.0025 < 5 ? 5 : RoundEven(A * 0.0025);
        charge = commission + 1;
        break;
    }
    default: {
        const std::int64_t commission = A * 0.003 < 5 ? 5 : RoundEven(A * 0.003);
        charge = commission + RoundEven(A * 0.002 + 0.5) + 1;
        break;
    }
    }
    return Add(a, sell ? -charge : charge);
}

std::int64_t FuturesProfit(std::int64_t sellAmount, std::int64_t buyAmount, int fixedCost, int contracts)
{
    const std::int64_t gross = Add64(Add64(sellAmount, -buyAmount), -std::int64_t(fixedCost) * contracts);
    return TruncToInt64(double(gross) - double(sellAmount) * kFuturesTax - double(buyAmount) * kFuturesTax);
}

std::int32_t TradeAmount(const K_DAY_BAR& bar, int qty, bool atClose, std::string* priceText, bool sell,
                         bool decisionOrOpen, const TradeContext& ctx)
{
    const double price =
        TradePrice(bar, decisionOrOpen ? PriceRule::DecisionOrOpen : PriceRule::Middle, atClose, ctx);
    if (priceText)
        *priceText = PriceText15(price);
    return NetAmount(Round15(price), LotSize(ctx), qty, sell, ctx);
}

std::string FormatTradingPrice(double price, bool threeDecimals)
{
    return PadLeft(FormatFixed(price, threeDecimals ? 3 : 2), 8);
}

const std::string& GainRowCells::Cell(int col) const
{
    static const std::string kEmpty;
    switch (col) {
    case 1: return profit;
    case 2: return buyPrice;
    case 3: return buyQty;
    case 4: return sellPrice;
    case 5: return sellQty;
    }
    return kEmpty;
}

GainRowCells GainRows::operator[](std::size_t bar) const
{
    const auto it = std::lower_bound(trades_.begin(), trades_.end(), bar,
                                     [](const GainTrade& t, std::size_t b) { return std::size_t(t.bar) < b; });
    return it != trades_.end() && std::size_t(it->bar) == bar ? CellsOf(*it) : GainRowCells();
}

GainRowCells GainRows::CellsOf(const GainTrade& trade) const
{
    GainRowCells cells;
    if (trade.buyQty) {
        cells.buyPrice = FormatTradingPrice(trade.buyPrice, threeDecimals_);
        cells.buyQty = FormatInt(trade.buyQty, 4);
    }
    if (trade.sellQty) {
        cells.profit = FormatInt(trade.profit, 8);
        cells.sellPrice = FormatTradingPrice(trade.sellPrice, threeDecimals_);
        cells.sellQty = FormatInt(trade.sellQty, 4);
    }
    return cells;
}

void GainRows::Reset(std::size_t traded, std::size_t expected, bool threeDecimals)
{
    traded_ = traded;
    threeDecimals_ = threeDecimals;
    trades_.clear();
    trades_.reserve(expected);
}

GainTrade& GainRows::Add(int bar)
{
    trades_.emplace_back();
    trades_.back().bar = bar;
    return trades_.back();
}

void GainRows::DropEmptyLast()
{
    if (!trades_.empty() && trades_.back().buyQty == 0 && trades_.back().sellQty == 0)
        trades_.pop_back();
}

BacktestResult RunBacktest(const K_DAY_BAR* bars, int count, int method, const TradeContext& ctx)
{
    BacktestResult result;
    GainMethod m;
    if (!GainMethodOf(method, &m))
        return result;
    result.ran = true;

    const bool decisionOrOpen = m.rule == PriceRule::DecisionOrOpen;
    const PriceRule rule = decisionOrOpen ? PriceRule::DecisionOrOpen : PriceRule::Middle;
    const int opening = OpeningQuantity(m.scheme);
    const int lot = LotSize(ctx);
    const int fixedCost = ctx.futures ? FixedFuturesCost(ctx.contract) : 0;

    std::int64_t total = 0;
    int longQty = 0;
    int shortQty = 0;
    std::int64_t buyAmount = 0;  // cost of the open long position
    std::int64_t sellAmount = 0; // proceeds of the open short position
    bool firstAddDone = false;
    // The last trade's price as its 15 digits read back: the amount and the
    // price cell are both taken from it.
    double tradePrice = 0;

    // One trade on bar: the same figures as TradeAmount, without the text.
    auto trade = [&](const K_DAY_BAR& bar, int qty, bool atClose, bool sell) -> std::int64_t {
        tradePrice = Round15(TradePrice(bar, rule, atClose, ctx));
        return NetAmount(tradePrice, lot, qty, sell, ctx);
    };
    auto closingProfit = [&](std::int64_t sell, std::int64_t buy, int contracts) {
        return ctx.futures ? FuturesProfit(sell, buy, fixedCost, contracts) : Add64(sell, -buy);
    };

    const int traded = (bars && count > 1) ? count - 1 : 0;
    auto isMark = [](char mark) { return mark == 'B' || mark == 'b' || mark == 'S' || mark == 's'; };
    // Room for every marked bar and the newest, so that no entry moves.
    std::size_t marked = 1;
    for (int i = 0; i < traded; ++i)
        marked += isMark(bars[i].mark);
    result.rows.Reset(static_cast<std::size_t>(traded), marked, ctx.threeDecimals);
    for (int i = 0; i < traded; ++i) {
        const K_DAY_BAR& bar = bars[i];
        const char mark = bar.mark;
        const bool newest = i == traded - 1;
        // Most bars carry no mark and have no row.
        if (!isMark(mark) && !newest)
            continue;
        GainTrade& row = result.rows.Add(i);

        if (mark == 'B') {
            if (ctx.futures && shortQty > 0) { // cover the short
                row.sellQty = shortQty;
                const std::int64_t cover = trade(bar, shortQty, false, false);
                const std::int64_t profit = FuturesProfit(sellAmount, cover, fixedCost, shortQty);
                row.profit = profit;
                row.sellPrice = tradePrice;
                total = Add64(total, profit);
                shortQty = 0;
                sellAmount = 0; // a closed short leaves no proceeds behind
            }
            // Lots added without a position are dropped here.
            longQty = opening;
            firstAddDone = false;
            buyAmount = trade(bar, longQty, false, false);
            row.buyQty = longQty;
            row.buyPrice = tradePrice;
        } else if (mark == 'b') {
            // Adds also when no long is open: such lots are bought on their own.
            const int add = AddQuantity(m.scheme, longQty, &firstAddDone);
            if (add > 0) {
                buyAmount = Add64(buyAmount, trade(bar, add, false, false));
                longQty += add;
                row.buyQty = add;
                row.buyPrice = tradePrice;
            }
        } else if (mark == 'S') {
            if (longQty > 0) {
                row.sellQty = longQty;
                const std::int64_t proceeds = trade(bar, longQty, false, true);
                const std::int64_t profit = closingProfit(proceeds, buyAmount, longQty);
                row.profit = profit;
                row.sellPrice = tradePrice;
                total = Add64(total, profit);
                longQty = 0;
                buyAmount = 0; // a closed long leaves no cost behind
            }
            // Short lots added while a long was open are dropped here.
            sellAmount = 0;
            shortQty = 0;
            if (ctx.futures) {
                firstAddDone = false;
                shortQty = opening;
                sellAmount = trade(bar, shortQty, false, true);
                row.buyQty = shortQty;
                row.buyPrice = tradePrice;
            }
        } else if (mark == 's' && ctx.futures) {
            const int add = AddQuantity(m.scheme, shortQty, &firstAddDone);
            if (add > 0) {
                sellAmount = Add64(sellAmount, trade(bar, add, false, true));
                shortQty += add;
                row.buyQty = add;
                row.buyPrice = tradePrice;
            }
        }

        // The newest real bar closes what is still open at its close, unless
        // it opened a position itself. Each side is closed against its own
        // amount; with both open the row shows the lots of both summed and
        // one profit, the sum of the two.
        if (newest && mark != 'S' && mark != 'B' && (longQty > 0 || shortQty > 0)) {
            std::int64_t profit = 0;
            if (longQty > 0) {
                const std::int64_t proceeds = trade(bar, longQty, true, true);
                profit = closingProfit(proceeds, buyAmount, longQty);
            }
            if (shortQty > 0) {
                const std::int64_t cover = trade(bar, shortQty, true, false);
                profit = Add64(profit, closingProfit(sellAmount, cover, shortQty));
            }
            row.sellQty = longQty + shortQty;
            row.profit = profit;
            row.sellPrice = tradePrice;
            total = Add64(total, profit);
        }
        result.rows.DropEmptyLast();
    }

    result.total = total;
    result.totalText = FormatInt(total, 8);
    return result;
}
