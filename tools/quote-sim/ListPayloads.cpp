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

// The energy rankings: the strongest stocks by energy (plus records, best
// first), then the weakest (minus records, weakest last), at most kListRows
// of each. Fields: code, name, rank, energy, and the figures of the four
// investor classes (retail, real, large, main force).
std::string EnergyRecords(const SimMarket& market, std::uint64_t list)
{
    const auto& stocks = market.Stocks();
    struct Ranked {
        std::size_t index;
        int energy;
    };
    std::vector<Ranked> all;
    for (std::size_t i = 0; i < stocks.size(); ++i)
        all.push_back({i, Figure(market, i, list, -9000, 9000)});
    std::stable_sort(all.begin(), all.end(), [](const Ranked& a, const Ranked& b) { return a.energy > b.energy; });
    auto record = [&](const Ranked& r, std::size_t rank) {
        const SimStock& s = stocks[r.index];
        return s.code + "," + s.name + "," + std::to_string(rank) + "," + std::to_string(r.energy) + "," +
               std::to_string(Figure(market, r.index, list + 1, -3000, 3000)) + "," +
               std::to_string(Figure(market, r.index, list + 2, -3000, 3000)) + "," +
               std::to_string(Figure(market, r.index, list + 3, -3000, 3000)) + "," +
               std::to_string(Figure(market, r.index, list + 4, -3000, 3000)) + ";";
    };
    std::string plus, minus;
    std::size_t plusRows = 0;
    for (std::size_t k = 0; k < all.size() && plusRows < kListRows && all[k].energy >= 0; ++k, ++plusRows)
        plus += record(all[k], k + 1);
    std::size_t first = all.size();
    while (first > plusRows && all.size() - first < kListRows && all[first - 1].energy < 0)
        --first;
    for (std::size_t k = first; k < all.size(); ++k)
        minus += record(all[k], all.size() - k);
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
    // Sub-header: eight cells shown above both grids: the day the ranking
    // covers and the investor classes' words.
    const std::string subHeader =
        "2026/12/18," + market.Text("\xAA\xF1\xA4\xE9", "\xBD\xFC\xC8\xD5") + ",-,-," + // 近日
        market.Text("\xB4\xB2\xA4\xE1", "\xC9\xA2\xBB\xA7") + "," +                // 散戶 / 散户
        market.Text("\xB9\xEA\xA4\xE1", "\xCA\xB5\xBB\xA7") + "," +                // 實戶 / 实户
        market.Text("\xA4\x6A\xA4\xE1", "\xB4\xF3\xBB\xA7") + "," +                // 大戶 / 大户
        market.Text("\xA5\x44\xA4\x4F", "\xD6\xF7\xC1\xA6") + ";";                 // 主力
    return subHeader + EnergyRecords(market, 40);
}

std::string SimRealEnergyPayload(const SimMarket& market) { return EnergyRecords(market, 70); }

std::string SimBuySellPayload(const SimMarket& market)
{
    std::string out;
    const auto& stocks = market.Stocks();
    for (std::size_t i = 0; i < Rows(market); ++i) {
        const SimStock& s = stocks[i];
        const double p = s.basePrice;
        // Sides 1 and 2 are buy records, 0 and -1 sell records.
        static constexpr int kSides[4] = {1, 0, 2, -1};
        out += std::to_string(kSides[i % 4]) + "," + s.code + "," + s.name + "," + Hundredths(p) + "," +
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
