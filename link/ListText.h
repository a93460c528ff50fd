#pragma once
// Reading the list payloads: records ended by ";", fields split at ",", codes
// checked before they enter a table. Every function reads at most the given
// length and never past it; payload bytes stay in the market's encoding.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "store/Common.h"

// A field of a ranking or pick record holds at most this many bytes.
inline constexpr std::size_t LIST_FIELD_MAX = 99;
// Codes and names of a STOCK_ENTRY: 15 bytes and the NUL.
inline constexpr std::size_t STOCK_TEXT_MAX = sizeof(STOCK_ENTRY::code) - 1;

// Calls fn for every record of payload[0..length) that is ended by ";", in
// order, without the ";". Bytes after the last ";" are not a record. Stops
// early when fn returns false.
void ForEachRecord(const char* payload, int length, const std::function<bool(std::string_view)>& fn);
// Number of ";" in payload[0..length).
int CountRecords(const char* payload, int length);

// The fields of a record split at ",", each cut to maxBytes (never inside a
// two-byte character); at most maxFields are returned, the rest is ignored.
std::vector<std::string> SplitFields(std::string_view record, std::size_t maxFields,
                                     std::size_t maxBytes = LIST_FIELD_MAX);

// Text cut to maxBytes without splitting a two-byte character.
std::string CutText(std::string_view text, std::size_t maxBytes);

// Copies text into a NUL-terminated field of size bytes, cut to size - 1
// bytes without splitting a two-byte character.
void CopyField(char* field, std::size_t size, std::string_view text);
template <std::size_t N> void CopyField(char (&field)[N], std::string_view text) { CopyField(field, N, text); }

// The form every code must have before it enters the all-stock table, the
// user list or a list dialog: 1 to 15 characters of [0-9A-Za-z]. The page
// engines name their cache files after codes, so nothing else may pass.
bool IsSafeStockCode(std::string_view code);
// A server code in the client's form (the index-futures map), or the empty
// text when the result is not a safe code.
std::string AcceptServerCode(std::string_view serverCode);

// True when text[0..length) holds word.
bool ContainsText(const char* text, int length, std::string_view word);
