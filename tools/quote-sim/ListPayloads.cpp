// list payload builders
#include "tools/quote-sim/ListPayloads.h"

#include <algorithm>
#include <cmath>

namespace {

std::string Hundredths(double price) { return std::to_string(std::llround(price * 100.0)); }

// A seeded figure per stock and list, so every list is stable for a seed.
int Figure(const SimMarket& market, std::size_t index, std::uint64_t list, int lo, int hi)
{
    SimRandom rnd(market.Seed() * 1000003ull + index * 7919ull + list);
    return rnd.Range(lo, hi);
}

// At most this many rows per list: the lists are rankings, not the market.
constexpr std::size_t kListRows = 30;

std::size_t Rows(const SimMarket& market) { return std::min(market.Stocks().size(), kListRows); }

std::string EnergyRecords(const SimMarket& market, std::uint64_t list)
{
    const auto& stocks = market.Stocks();
    std::string plus, minus;
    for (std::size_t i = 0; i < Rows(market); ++i) {
        const SimStock& s = stocks[i];
        const int energy = Figure(market, i, list, -9000, 9000);
        std::string rec = s.code + "," + s.name + "," + Hundredths(s.basePrice) + "," + std::to_string(energy) + "," +
                          std::to_string(Figure(market, i, list + 1, -3000, 3000)) + "," +
                          std::to_string(Figure(market, i, list + 2, -3000, 3000)) + "," +
                          std::to_string(Figure(market, i, list + 3, 0, 99)) + "," +
                          std::to_string(Figure(market, i, list + 4, 1, 30)) + ";";
        (energy < 0 ? minus : plus) += rec;
    }
    return plus + minus;
}

} // namespace

std::string SimAllStockPayload(const SimMarket& market)
{
    std::string out;
    for (const SimStock& s : market.Stocks())
        out += s.code + " " + s.name + ";";
    return out;
}

std::string SimLoginTail(const std::string& newestVersion, const std::vector<std::string>& userCodes)
{
    std::string out = newestVersion + ";";
    for (const std::string& c : userCodes)
        out += c + ";";
    return out;
}

std::string SimDayEnergyPayload(const SimMarket& market)
{
    // Sub-header: eight cells, shown above both grids.
    return std::string("-,-,-,0,-,-,-,-;") + EnergyRecords(market, 40);
}

std::string SimRealEnergyPayload(const SimMarket& market) { return EnergyRecords(market, 70); }

std::string SimBuySellPayload(const SimMarket& market)
{
    std::string out;
    const auto& stocks = market.Stocks();
    for (std::size_t i = 0; i < Rows(market); ++i) {
        const SimStock& s = stocks[i];
        const double p = s.basePrice;
        out += std::to_string(i % 2 == 0 ? 1 : 0) + "," + s.code + "," + s.name + "," + Hundredths(p) + "," +
               Hundredths(p * 1.02) + "," + Hundredths(p * 0.98) + "," + Hundredths(p * 1.01) + ";";
    }
    return out;
}

std::string SimGainMoneyPayload(const SimMarket& market)
{
    std::string out;
    const auto& stocks = market.Stocks();
    for (std::size_t i = 0; i < Rows(market); ++i)
        out += stocks[i].code + "," + stocks[i].name + "," + std::to_string(Figure(market, i, 100, 1000, 200000)) +
               "," + std::to_string(Figure(market, i, 101, 1, 90)) + ";";
    return out;
}

std::string SimGainPercentPayload(const SimMarket& market)
{
    std::string out;
    const auto& stocks = market.Stocks();
    for (std::size_t i = 0; i < Rows(market); ++i)
        out += stocks[i].code + "," + stocks[i].name + "," + std::to_string(Figure(market, i, 110, 1000, 200000)) +
               "," + std::to_string(Figure(market, i, 111, 1, 90)) + ";";
    return out;
}

std::string SimPickPayload(const SimMarket& market, bool realtime)
{
    std::string out = realtime ? "REAL 2026/12/18;" : "2026/12/18;";
    const auto& stocks = market.Stocks();
    for (std::size_t i = 0; i < Rows(market); ++i)
        out += stocks[i].code + "," + std::to_string(Figure(market, i, realtime ? 130 : 120, 1, 4)) + ";";
    return out;
}
