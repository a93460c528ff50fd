#pragma once
// The day page's payloads, read alike by the day chart and the
// decision-record page:
//   bars    "code;", a signed 16-bit count, then per bar an int32 time, open,
//           high, low and close (doubles) and four ';'-ended texts: value,
//           decision, navigation and signal;
//   energy  "code;", then one ';'-ended record per bar: four integers and
//           three decimals separated by ',';
//   profit  "code,profit,rate;".
// Nothing is read past length.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "charts/KDayBar.h"
#include "store/Common.h"

// An energy record is cut to this many bytes.
constexpr std::size_t DAY_FLOW_RECORD_MAX = 199;

// The code token (in the internal form) and the bar count of a bars payload.
struct DayPayloadHead {
    char code[16] = {};
    std::size_t codeLength = 0; // of the token as sent
    std::int16_t count = 0;     // 0 when the payload ends before it
    std::size_t next = 0;       // where the first bar record starts
};
// False when there is no ';' after the code or the code is longer than 15.
bool ReadDayPayloadHead(const char* payload, std::size_t length, const MODE_FLAGS& flags, DayPayloadHead& head);

// How a page keeps the figures of a bar record.
struct DayBarForm {
    // The bar's dateText from its time.
    void (*formatDate)(std::uint32_t time, bool chinaMarket, char out[16]) = nullptr;
    bool chinaMarket = false;
    // A NaN or infinite price reads as 0; otherwise it is kept as sent.
    bool finitePrices = false;
};

// The bar records after head into bars[0 .. min(count, capacity)), each bar
// written whole from a zeroed one; an empty text leaves its field zero. A
// record cut before the end of its prices ends the reading, and the bars after
// it keep what they held.
void ReadDayPayloadBars(const char* payload, std::size_t length, const DayPayloadHead& head, const DayBarForm& form,
                        K_DAY_BAR* bars, std::int32_t capacity);

// The energy records from pos (just after the code's ';'): record gets each
// as a NUL-terminated text cut to DAY_FLOW_RECORD_MAX bytes, with its index.
// withUnended: the bytes after the last ';' are one more record.
void ForEachDayFlowRecord(const char* payload, std::size_t length, std::size_t pos, bool withUnended,
                          const std::function<void(const char* record, std::int32_t k)>& record);
// One energy record into bar: the four integers into classEnergy, the three
// decimals into storageEnergy, storageAverage and energyAverage; a missing or
// empty field keeps its value.
void ApplyDayFlowRecord(const char* record, K_DAY_BAR& bar);

// The first record of a profit payload.
struct DayProfitRecord {
    std::string_view code; // as sent
    std::int32_t profit = 0;
    std::int32_t rate = 0;
};
// False when the payload is empty or one of the three fields is missing or
// empty. The numbers saturate at the int32 range.
bool ReadDayProfit(const char* payload, std::size_t length, DayProfitRecord& out);

// Whether the code token sent, cut at a NUL and in the internal form, is
// code; a token longer than 15 bytes never is.
bool IsDayPayloadCode(std::string_view sent, const char* code, const MODE_FLAGS& flags);
