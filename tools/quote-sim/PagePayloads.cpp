// page payload builders
#include "tools/quote-sim/PagePayloads.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace {

void PutLE(std::string& out, std::uint64_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void PutDouble(std::string& out, double d) { PutLE(out, std::bit_cast<std::uint64_t>(d), 8); }

} // namespace

// Each bar mixes a fixed binary part (time and four prices) with four texts of varying length,
// each ended by ';', so a reader must walk the records in order. An empty series gives an empty
// payload, without even the code.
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

std::string SimDayUpdatePayload(const SimMarket& market, const std::string& code, int step, int bars)
{
    // Asks for at least two bars, as the update is made from the last two of the series.
    auto series = market.DayBars(code, std::max(bars, 2));
    if (series.size() < 2)
        return {};
    SimDayBar newest = series[series.size() - 2];
    SimDayBar prediction = series.back();
    std::uint64_t h = 1469598103934665603ull; // FNV-1a of the code: each stock moves on its own
    for (unsigned char ch : code)
        h = (h ^ ch) * 1099511628211ull;
    // Seed, code and step together choose the draw, so the same step repeats the same move and no
    // state is kept between steps.
    SimRandom rnd(market.Seed() ^ h ^ (static_cast<std::uint64_t>(step) * 0x9E3779B97F4A7C15ull));
    newest.close = std::round((newest.low + (newest.high - newest.low) * rnd.Unit()) * 100.0) / 100.0;
    prediction.open = prediction.close = newest.close;
    // Multiplying by 101 and dividing the rounded result by 100 gives 1% above the close in whole
    // hundredths: 50.00 becomes 50.50, and the low below becomes 49.50.
    prediction.high = std::round(newest.close * 101.0) / 100.0;
    prediction.low = std::round(newest.close * 99.0) / 100.0;

    std::string out = code + ";";
    for (const SimDayBar* b : {&newest, &prediction}) {
        const std::size_t start = out.size();
        PutLE(out, b->time, 4);
        for (int e : b->classEnergy)
            PutLE(out, static_cast<std::uint32_t>(e), 4);
        for (double d : {b->open, b->high, b->low, b->close})
            PutDouble(out, d);
        PutDouble(out, b->value.empty() ? 0.0 : static_cast<double>(std::stoll(b->value)));
        for (double d : {b->decision, b->navigation, b->storageEnergy, b->storageAverage, b->energyAverage})
            PutDouble(out, d);
        char signal[8] = {};
        // Copies at most 7 of the 8 bytes, so the field keeps a closing NUL.
        std::memcpy(signal, b->signal.data(), std::min<std::size_t>(b->signal.size(), 7));
        out.append(signal, sizeof signal);
        // Measured from start, because the code before the records varies in length; a record of
        // the wrong size drops the whole payload.
        if (out.size() - start != kSimDayUpdateRecord)
            return {};
    }
    return out;
}

std::string SimProfitPayload(const SimMarket& market, const std::string& code)
{
    // An unknown code gives an empty payload, which differs from a known stock whose figures are
    // zero.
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
    // Here each bar closes with its own ';' and no count is sent, unlike the minute flow, which
    // has a count and a single ';' at the end.
    for (const SimDayBar& b : series) {
        for (int e : b.classEnergy)
            out += std::to_string(e) + ",";
        out += SimFixed2(b.storageEnergy) + "," + SimFixed2(b.storageAverage) + "," + SimFixed2(b.energyAverage) + ";";
    }
    return out;
}
