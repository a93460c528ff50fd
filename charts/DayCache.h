#pragma once
// The DAY page cache: one plain (unscrambled) file per stock, "DAY/<code>"
// under the data folder. Layout: double version 1.02, int32 profit, int32
// profit rate, then N K_DAY_BAR records, oldest first, the prediction last.
// The day chart and the decision-record page read and write the same file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "charts/KDayBar.h"

constexpr double DAY_CACHE_VERSION = 1.02;
constexpr std::size_t DAY_CACHE_HEADER_SIZE = 16;
// Bars per file at most: the wire's bar count is an int16, so no real file
// holds more, and a corrupt length cannot force a huge allocation.
constexpr std::int32_t DAY_CACHE_MAX_BARS = 32767;

struct DayCacheContents {
    std::int32_t profit = 0;
    std::int32_t profitRate = 0;
    std::vector<K_DAY_BAR> bars;
};

// A stock code may name a page cache file only when it is 1 to 15 characters
// of [0-9A-Za-z]: codes come from the server and must not reach outside the
// cache folder.
bool IsSafeCacheCode(const char* code);

// "<dataDir>/DAY/<code>", or empty when the code is not a safe file name.
std::string DayCachePath(const std::string& dataDir, const char* code);

// Parses a whole DAY file held in memory. Accepted only when the length is at
// least 16, length - 16 is a multiple of 168, the version is exactly 1.02 and
// the bar count is within DAY_CACHE_MAX_BARS. Every text field of the bars is
// NUL-terminated after the copy.
bool ParseDayCache(const unsigned char* data, std::size_t length, DayCacheContents& out);

// Reads and parses the DAY file of code; false (out unchanged) when the code
// is unsafe, the file is missing or unreadable, or it is not accepted.
bool ReadDayCache(const std::string& dataDir, const char* code, DayCacheContents& out, bool* opened = nullptr);

// The file's bytes for the given header and bars.
std::vector<unsigned char> SerializeDayCache(std::int32_t profit, std::int32_t profitRate,
                                             const K_DAY_BAR* bars, std::int32_t count);

// Writes the DAY file of code atomically (the folder is created when
// missing). False when the code is unsafe or the file cannot be written;
// the old file then stays as it was.
bool WriteDayCache(const std::string& dataDir, const char* code, std::int32_t profit,
                   std::int32_t profitRate, const K_DAY_BAR* bars, std::int32_t count);
