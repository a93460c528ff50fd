#pragma once
// The QUOTE page cache: one plain file per stock window, "QUOTE/WIN<n>"
// under the data folder. Layout: double version 1.01, int32 count, then
// count QUOTE_RECORD records in table order.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "charts/QuoteItems.h"

constexpr double QUOTE_CACHE_VERSION = 1.01;
constexpr std::size_t QUOTE_CACHE_HEADER_SIZE = 12;
// Records per file at most: no name list comes near it, and a corrupt count
// or length cannot force a huge allocation.
constexpr std::int32_t QUOTE_CACHE_MAX_RECORDS = 20000;

enum class QuoteCacheResult {
    Missing,  // no file, or it cannot be read: nothing changes
    Rejected, // another version, or a count that does not match the length
    Loaded,
};

// "<dataDir>/QUOTE/WIN<n>", or empty for a negative window number.
std::string QuoteCachePath(const std::string& dataDir, std::int32_t windowNumber);

// Parses a whole file held in memory: accepted only with the exact version,
// a count of 0..QUOTE_CACHE_MAX_RECORDS and a length of exactly 12 + 208 x
// count. The text fields of every record are NUL-terminated after the copy.
bool ParseQuoteCache(const unsigned char* data, std::size_t length, std::vector<QUOTE_RECORD>& out);
std::vector<unsigned char> SerializeQuoteCache(const QUOTE_RECORD* records, std::int32_t count);

QuoteCacheResult ReadQuoteCache(const std::string& dataDir, std::int32_t windowNumber,
                                std::vector<QUOTE_RECORD>& out);
// Writes the file atomically (the folder is created when missing); false when
// it cannot be written, and the old file then stays as it was.
bool WriteQuoteCache(const std::string& dataDir, std::int32_t windowNumber, const QUOTE_RECORD* records,
                     std::int32_t count);
