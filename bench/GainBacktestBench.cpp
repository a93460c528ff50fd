// Gain back-test over 10,000 day bars, for each of the six trading methods,
// on a Taiwan stock, an index future and a China stock. The "per_bar" counter
// is the time of one bar of the replay; the replay keeps figures, and the
// "Cells" runs add what the page and the backtest tool do with them: every
// cell's text handed out.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "charts/GainBacktest.h"
#include "charts/TradingTable.h"

namespace {

constexpr int kBars = 10000;

// A random walk around 50 with a buy-sell cycle of 40 bars: 'B', two 'b',
// then 'S' and two 's' halfway, as the signal marks come.
std::vector<K_DAY_BAR> MakeBars(double base)
{
    std::vector<K_DAY_BAR> bars(kBars);
    std::uint32_t seed = 12345;
    double close = base;
    for (int i = 0; i < kBars; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const double step = (static_cast<double>(seed >> 8) / 16777216.0 - 0.5) * base * 0.04;
        K_DAY_BAR& b = bars[static_cast<std::size_t>(i)];
        std::memset(&b, 0, sizeof b);
        b.open = close;
        close += step;
        if (close < base * 0.2)
            close = base * 0.2;
        b.close = close;
        b.high = (b.open > close ? b.open : close) * 1.01;
        b.low = (b.open < close ? b.open : close) * 0.99;
        b.decision = (b.open + close) * 0.5 + step * 0.3;
        static const char kCycle[40] = {'B', 'b', 'b', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                        ' ', ' ', ' ', ' ', ' ', ' ', 'S', 's', 's', ' ', ' ', ' ', ' ', ' ',
                                        ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
        b.mark = kCycle[i % 40];
    }
    return bars;
}

void Run(benchmark::State& state, const std::vector<K_DAY_BAR>& bars, const TradeContext& ctx, bool cells = false)
{
    const int method = static_cast<int>(state.range(0));
    const std::int32_t count = static_cast<std::int32_t>(bars.size());
    for (auto _ : state) {
        BacktestResult r = RunBacktest(bars.data(), count, method, ctx);
        benchmark::DoNotOptimize(r.total);
        if (cells) {
            std::size_t chars = 0;
            ForEachBacktestCell(r, count, [&](std::int32_t, int, const std::string& text) { chars += text.size(); });
            benchmark::DoNotOptimize(chars);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(bars.size()));
    state.counters["per_bar"] = benchmark::Counter(static_cast<double>(bars.size()),
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

const std::vector<K_DAY_BAR>& StockBars()
{
    static const std::vector<K_DAY_BAR> bars = MakeBars(50);
    return bars;
}

const std::vector<K_DAY_BAR>& FuturesBars()
{
    static const std::vector<K_DAY_BAR> bars = MakeBars(17000);
    return bars;
}

TradeContext FuturesContext()
{
    TradeContext ctx;
    ctx.futures = true;
    ctx.contract = 10;
    return ctx;
}

const std::vector<K_DAY_BAR>& ChinaBars()
{
    static const std::vector<K_DAY_BAR> bars = MakeBars(12);
    return bars;
}

TradeContext ChinaContext()
{
    TradeContext ctx;
    ctx.china = true;
    ctx.category = 1;
    return ctx;
}

void BM_GainBacktestStock(benchmark::State& state) { Run(state, StockBars(), TradeContext{}); }
void BM_GainBacktestFutures(benchmark::State& state) { Run(state, FuturesBars(), FuturesContext()); }
void BM_GainBacktestChina(benchmark::State& state) { Run(state, ChinaBars(), ChinaContext()); }
void BM_GainBacktestStockCells(benchmark::State& state) { Run(state, StockBars(), TradeContext{}, true); }
void BM_GainBacktestFuturesCells(benchmark::State& state) { Run(state, FuturesBars(), FuturesContext(), true); }
void BM_GainBacktestChinaCells(benchmark::State& state) { Run(state, ChinaBars(), ChinaContext(), true); }

} // namespace

BENCHMARK(BM_GainBacktestStock)->DenseRange(0, GAIN_METHOD_COUNT - 1);
BENCHMARK(BM_GainBacktestFutures)->DenseRange(0, GAIN_METHOD_COUNT - 1);
BENCHMARK(BM_GainBacktestChina)->DenseRange(0, GAIN_METHOD_COUNT - 1);
BENCHMARK(BM_GainBacktestStockCells)->DenseRange(0, GAIN_METHOD_COUNT - 1);
BENCHMARK(BM_GainBacktestFuturesCells)->DenseRange(0, GAIN_METHOD_COUNT - 1);
BENCHMARK(BM_GainBacktestChinaCells)->DenseRange(0, GAIN_METHOD_COUNT - 1);
