#pragma once
// page payload builders
//
// Inflated payloads of the simulator's day page replies, one function per
// reply. The other pages are in MinutePayloads.h and PagePayloads2.h.
#include "tools/quote-sim/SimMarket.h"

#include <cstddef>
#include <string>

// Reply 2 (answer to 26): "code;" then int16 N and N bar records, each
// uint32 time, four doubles open/high/low/close (all little-endian), then
// "value;decision;navigation;signal;". Empty for an unknown code.
std::string SimDayDataPayload(const SimMarket& market, const std::string& code, int bars = SimMarket::kDefaultDayBars);

// Reply 105 (pushed while the market plays): "code;" then two 108-byte
// records, the newest real bar and the prediction: uint32 time, int32[4]
// class energy, doubles open/high/low/close, value, decision, navigation,
// storage energy, storage average, energy average, then char[8] signal.
// Step k moves the newest close within the bar's range; the date stays, so
// the client replaces its last two bars without shifting.
inline constexpr std::size_t kSimDayUpdateRecord = 108;
std::string SimDayUpdatePayload(const SimMarket& market, const std::string& code, int step,
                                int bars = SimMarket::kDefaultDayBars);

// Reply 9 (after the day data): "code,profit,rate;".
std::string SimProfitPayload(const SimMarket& market, const std::string& code);

// Reply 14 (after the profit): "code;" then one "e0,e1,e2,e3,s0,s1,s2;" per bar.
std::string SimFlowPayload(const SimMarket& market, const std::string& code, int bars = SimMarket::kDefaultDayBars);
