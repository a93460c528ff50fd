#pragma once
// The MIN10 and MIN20 page caches: one plain (unscrambled) file per stock,
// "MIN10/<code>" or "MIN20/<code>" under the data folder. Layout: double
// version 1.02, then N K_MIN_BAR records, oldest first, the prediction last;
// N follows from the file length.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "charts/KMinBar.h"

constexpr double MIN_CACHE_VERSION = 1.02;
constexpr std::size_t MIN_CACHE_HEADER_SIZE = 8;
// Bars per file at most: the wire's bar count is an int16, so no real file
// holds more, and a corrupt length cannot force a huge allocation.
constexpr std::int32_t MIN_CACHE_MAX_BARS = 32767;

// The cache folder of a chart: "MIN10" for 10 minutes, "MIN20" for 20,
// null for any other period (such a chart has no file).
const char* MinCacheFolder(std::int32_t minutes);

// "<dataDir>/MIN10/<code>" (or MIN20), or empty when the period has no
// folder or the code is not a safe file name (IsSafeCacheCode).
std::string MinCachePath(const std::string& dataDir, std::int32_t minutes, const char* code);

// Parses a whole file held in memory. Accepted only when the length is at
// least 8, length - 8 is a multiple of 240, the version is exactly 1.02 and
// the bar count is within MIN_CACHE_MAX_BARS. Every text field of the bars is
// NUL-terminated after the copy.
bool ParseMinCache(const unsigned char* data, std::size_t length, std::vector<K_MIN_BAR>& out);

// Reads and parses the file; false (out unchanged) when the path is empty,
// the file is missing, unreadable or not accepted. opened tells whether the
// file could be opened at all.
bool ReadMinCache(const std::string& dataDir, std::int32_t minutes, const char* code, std::vector<K_MIN_BAR>& out,
                  bool* opened = nullptr);

// The file's bytes for the given bars.
std::vector<unsigned char> SerializeMinCache(const K_MIN_BAR* bars, std::int32_t count);

// Writes the file atomically (the folder is created when missing). False
// when the path is empty or the file cannot be written; the old file then
// stays as it was.
bool WriteMinCache(const std::string& dataDir, std::int32_t minutes, const char* code, const K_MIN_BAR* bars,
                   std::int32_t count);

// Makes every text field of a bar NUL-terminated within its size.
void TerminateMinBarTexts(K_MIN_BAR& bar);
