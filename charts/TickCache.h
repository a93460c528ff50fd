#pragma once
// The TICK cache file of a stock: version 1.01, the 208-byte quote record, then
// the time slots, written plain in the folder "TICK" under the stock code.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "charts/QuoteItems.h"
#include "charts/TickSlot.h"

constexpr double TICK_CACHE_VERSION = 1.01;
constexpr std::size_t TICK_CACHE_HEADER_SIZE = 8 + QUOTE_RECORD_SIZE; // 216
constexpr std::size_t TICK_SLOT_SIZE = 32;

struct TickCacheContents {
    QUOTE_RECORD quote{};
    std::vector<TICK_SLOT> tickSlots; // at least one ("slots" is taken by Qt)
};

// "<dataDir>/TICK/<code>", or empty when code is no safe cache file name.
std::string TickCachePath(const std::string& dataDir, const char* code);
// Accepted only with the exact version and a length of 216 + 32 x n,
// n <= TICK_MAX_SLOTS; no slots give one empty slot. The quote's texts are
// NUL-terminated after the copy.
bool ParseTickCache(const unsigned char* data, std::size_t length, TickCacheContents& out);
std::vector<unsigned char> SerializeTickCache(const QUOTE_RECORD& quote, const TICK_SLOT* slotRecords, std::int32_t count);
// Reads and parses the TICK file of code; false (out unchanged) when it is
// missing, too large or not accepted. opened tells whether it could be opened.
bool ReadTickCache(const std::string& dataDir, const char* code, TickCacheContents& out, bool* opened = nullptr);
// Replaces the TICK file of code; the quote's code and name are not stored.
bool WriteTickCache(const std::string& dataDir, const char* code, const QUOTE_RECORD& quote,
                    const TICK_SLOT* slotRecords, std::int32_t count);
