// Gain back-test over 10,000 day bars, for each of the six trading methods,
// on a Taiwan stock and on an index future. The "per_bar" counter is the time
// of one bar of the replay (cells included).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "charts/GainBacktest.h"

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

void Run(benchmark::State& state, const std::vector<K_DAY_BAR>& bars, const TradeContext& ctx)
{
    const int method = static_cast<int>(state.range(0));
    for (auto _ : state) {
        BacktestResult r = RunBacktest(bars.data(), static_cast<int>(bars.size()), method, ctx);
        benchmark::DoNotOptimize(r.total);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(bars.size()));
    state.counters["per_bar"] = benchmark::Counter(static_cast<double>(bars.size()),
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

void BM_GainBacktestStock(benchmark::State& state)
{
    static const std::vector<K_DAY_BAR> bars = MakeBars(50);
    Run(state, bars, TradeContext{});
}

void BM_GainBacktestFutures(benchmark::State& state)
{
    static const std::vector<K_DAY_BAR> bars = MakeBars(17000);
    TradeContext ctx;
    ctx.futures = true;
    ctx.contract = 10;
    Run(state, bars, ctx);
}

void BM_GainBacktestChina(benchmark::State& state)
{
    static const std::vector<K_DAY_BAR> bars = MakeBars(12);
    TradeContext ctx;
    ctx.china = true;
    ctx.category = 1;
    Run(state, bars, ctx);
}

} // namespace

BENCHMARK(BM_GainBacktestStock)->DenseRange(0, GAIN_METHOD_COUNT - 1);
BENCHMARK(BM_GainBacktestFutures)->DenseRange(0, GAIN_METHOD_COUNT - 1);
BENCHMARK(BM_GainBacktestChina)->DenseRange(0, GAIN_METHOD_COUNT - 1);
