// page payload builders
#include "tools/quote-sim/PagePayloads.h"

#include <bit>
#include <cstring>

namespace {

void PutLE(std::string& out, std::uint64_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void PutDouble(std::string& out, double d) { PutLE(out, std::bit_cast<std::uint64_t>(d), 8); }

} // namespace

std::string SimDayDataPayload(const SimMarket& market, const std::string& code, int bars)
{
    const auto series = market.DayBars(code, bars);
    if (series.empty())
        return {};
    std::string out = code + ";";
    PutLE(out, static_cast<std::uint16_t>(series.size()), 2);
    for (const SimDayBar& b : series) {
        PutLE(out, b.time, 4);
        PutDouble(out, b.open);
        PutDouble(out, b.high);
        PutDouble(out, b.low);
        PutDouble(out, b.close);
        out += b.value + ";";
        out += SimFixed2(b.decision) + ";";
        out += SimFixed2(b.navigation) + ";";
        out += b.signal + ";";
    }
    return out;
}

std::string SimProfitPayload(const SimMarket& market, const std::string& code)
{
    if (!market.Find(code))
        return {};
    int profit = 0, rate = 0;
    market.Profit(code, &profit, &rate);
    return code + "," + std::to_string(profit) + "," + std::to_string(rate) + ";";
}

std::string SimFlowPayload(const SimMarket& market, const std::string& code, int bars)
{
    const auto series = market.DayBars(code, bars);
    if (series.empty())
        return {};
    std::string out = code + ";";
    for (const SimDayBar& b : series) {
        for (int e : b.classEnergy)
            out += std::to_string(e) + ",";
        out += SimFixed2(b.storageEnergy) + "," + SimFixed2(b.storageAverage) + "," + SimFixed2(b.energyAverage) + ";";
    }
    return out;
}
