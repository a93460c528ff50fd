#pragma once
// Day bars of the simulator's market for the benchmarks, at any count: the
// simulator serves at most 400 bars a stock, so longer series chain several
// stocks' bars, each scaled to go on from the close before it.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "charts/KDayBar.h"
#include "tools/quote-sim/SimMarket.h"

inline std::vector<K_DAY_BAR> BenchDayBars(int count, std::uint64_t seed = 1)
{
    SimMarket market(SimMarketKind::Taiwan, seed);
    std::vector<K_DAY_BAR> out;
    out.reserve(static_cast<std::size_t>(count));
    double scale = 1;
    std::size_t stock = 0;
    while (static_cast<int>(out.size()) < count - 1) {
        const SimStock& s = market.Stocks()[stock++ % market.Stocks().size()];
        const std::vector<SimDayBar> day = market.DayBars(s.code, SimMarket::kMaxDayBars);
        if (!out.empty() && day.front().open > 0)
            scale = out.back().close / day.front().open;
        for (std::size_t i = 0; i + 1 < day.size() && static_cast<int>(out.size()) < count - 1; ++i) {
            const SimDayBar& d = day[i];
            K_DAY_BAR b;
            std::memset(&b, 0, sizeof b);
            b.open = d.open * scale;
            b.high = d.high * scale;
            b.low = d.low * scale;
            b.close = d.close * scale;
            b.decision = d.decision * scale;
            b.navigation = d.navigation * scale;
            b.closeMinusDecision = b.close - b.decision;
            b.storageEnergy = d.storageEnergy;
            b.storageAverage = d.storageAverage;
            b.energyAverage = d.energyAverage;
            for (int k = 0; k < 4; ++k)
                b.classEnergy[k] = d.classEnergy[k];
            std::strncpy(b.serverSignal, d.signal.c_str(), sizeof b.serverSignal - 1);
            std::strncpy(b.valueText, d.value.c_str(), sizeof b.valueText - 1);
            std::strncpy(b.dateText, "2026/12/18", sizeof b.dateText - 1);
            out.push_back(b);
        }
    }
    // The prediction bar: the newest close as open and close.
    K_DAY_BAR p;
    std::memset(&p, 0, sizeof p);
    p.open = p.close = p.high = p.low = out.empty() ? 1 : out.back().close;
    p.decision = p.close;
    out.push_back(p);
    return out;
}
