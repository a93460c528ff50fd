// Signal marking of 10,000 day bars of the simulator's market, in both
// markets. "per_bar" is the time of one bar.
#include <benchmark/benchmark.h>

#include <vector>

#include "SimBars.h"
#include "charts/SignalMarking.h"

namespace {

constexpr int kBars = 10000;

void BM_MarkDaySignals(benchmark::State& state)
{
    const bool china = state.range(0) != 0;
    const std::vector<K_DAY_BAR> source = BenchDayBars(kBars);
    std::vector<K_DAY_BAR> bars = source;
    for (auto _ : state) {
        MarkDaySignals(kBars, bars.data(), china);
        benchmark::DoNotOptimize(bars.data());
        benchmark::ClobberMemory();
    }
    state.counters["per_bar"] = benchmark::Counter(static_cast<double>(kBars), benchmark::Counter::kIsIterationInvariantRate |
                                                                                   benchmark::Counter::kInvert);
}
BENCHMARK(BM_MarkDaySignals)->ArgName("china")->Arg(0)->Arg(1);

} // namespace
