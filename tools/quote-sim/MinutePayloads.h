#pragma once
// minute page payload builders
//
// Inflated payloads of the simulator's 10- and 20-minute pages: the full bars
// (replies 16 and 17, answers to request 30), the comments and storage figures
// that follow them (18 and 19) and the pushed update of the last two bars
// (106 and 107). Seeded and deterministic: the same code, base price, seed and
// period always give the same bytes.
#include "tools/quote-sim/SimMarket.h"
#include "tools/quote-sim/SimWire.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// One minute bar as the minute pages carry it.
struct SimMinuteBar {
    std::int32_t time = 0;      // bar end as local time written as UTC seconds; -1 for the prediction
    double open = 0, high = 0, low = 0, close = 0;
    std::int32_t flow[8] = {};  // energy of the four investor classes, then their inventory
    std::string value;          // traded volume as text
    double decision = 0;
    double navigation = 0;
    std::string signal;         // "", "B", "S", "PSS", "LSS", "PBB", "LBB", "LS", "PS", "LB", "PB"
    std::string comment;        // market bytes (Big5 or GB2312), never empty, no ',' or ';'
    double storageEnergy = 0, storageAverage = 0, energyAverage = 0;
};

// Bars of a minute page, the prediction bar included.
inline constexpr int kSimMinuteBars = 100;
inline constexpr int kSimMaxMinuteBars = 400;
// Size of one update record (replies 106 and 107).
inline constexpr std::size_t kSimMinuteUpdateRecord = 172;

// count - 1 real bars of the trading sessions (Taiwan 09:00-13:30, China
// 09:30-11:30 and 13:00-15:00), oldest first, ending at the close of the
// market's last trading day, then the prediction bar. count is held to
// 2..kSimMaxMinuteBars; minutes other than 10 and 20 give no bars.
std::vector<SimMinuteBar> SimMinuteBars(const std::string& code, double basePrice, std::uint64_t seed, int minutes,
                                        bool china, int count = kSimMinuteBars);

// Replies 16/17: "code;" int16 N, then per bar int32 time, doubles
// open/high/low/close, int32[8] flow (all little-endian), then
// "value;decision;navigation;signal;" (an empty field is a lone ';').
std::string SimMinuteDataPayload(const std::string& code, const std::vector<SimMinuteBar>& bars);

// Replies 18/19: "code;" int16 N, then "comment,storage energy,storage
// average,energy average," per bar and a closing ';'.
std::string SimMinuteFlowPayload(const std::string& code, const std::vector<SimMinuteBar>& bars);

// Replies 106/107: "code;" then two 172-byte records, the newest real bar and
// the prediction: int32 time, int32[8] flow, doubles open, high, low, close,
// value, decision, navigation, storage energy, storage average, energy
// average, char[8] signal, char[48] comment. Step k moves the newest close
// within the bar's range; the time stays, so the client overwrites its last
// two bars without shifting.
std::string SimMinuteUpdatePayload(const std::string& code, const std::vector<SimMinuteBar>& bars,
                                   std::uint64_t seed, int step);

// Request 30 "code;window;minutes;": false unless there is a code and the
// minutes are 10 or 20.
bool ParseSimMinuteRequest(const std::string& text, std::string& code, int& minutes);

// The replies to request 30, in order (data, then flow), or none for an
// unknown code or period.
inline std::vector<std::pair<int, std::string>> SimMinuteReplies(const SimMarket& market, const std::string& text)
{
    std::string code;
    int minutes = 0;
    if (!ParseSimMinuteRequest(text, code, minutes))
        return {};
    const SimStock* stock = market.Find(code);
    if (stock == nullptr)
        return {};
    const auto bars = SimMinuteBars(code, stock->basePrice, market.Seed(), minutes, market.China());
    const bool ten = minutes == 10;
    return {{ten ? kReplyMin10Data : kReplyMin20Data, SimMinuteDataPayload(code, bars)},
            {ten ? kReplyMin10Flow : kReplyMin20Flow, SimMinuteFlowPayload(code, bars)}};
}
