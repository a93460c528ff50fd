#pragma once
// The file handling the page caches of this folder share: the atomic write,
// the bounded whole-file read and the layout check of the files that hold a
// double version, a fixed header and then whole fixed-size records.
#include <cstddef>
#include <string>
#include <vector>

// "<dataDir>/<folder>/<code>", or empty when code is no safe cache file
// name (IsSafeCacheCode): outside input never picks a path of its own.
std::string PageCachePath(const std::string& dataDir, const char* folder, const char* code);
// Replaces path by bytes through the one checked cache writer (WriteCacheFile:
// its folder is created when missing, and a failed write keeps the old file);
// false when path is empty or nothing was replaced.
bool WritePageCacheFile(const std::string& path, const std::vector<unsigned char>& bytes);
// Reads a whole file of at most maxBytes; false when it is missing, larger or
// unreadable. opened (when given) tells whether the file could be opened at all.
bool ReadPageCacheFile(const std::string& path, std::size_t maxBytes, std::vector<unsigned char>& out,
                       bool* opened = nullptr);
// The doubles of a record read from a file that are NaN or infinite become 0,
// the value the page rules give a missing figure: count doubles from offset.
// A file can hold any bit pattern; the server's decimal texts never give these.
void ZeroNonFiniteDoubles(void* record, std::size_t offset, std::size_t count);
// The record count of a file laid out as a double version first, headerSize
// bytes of header in all, then whole records of recordSize bytes: false when
// it is shorter than its header, ends inside a record, holds more than
// maxRecords records or carries another version.
bool PageCacheRecordCount(const unsigned char* data, std::size_t length, double version, std::size_t headerSize,
                          std::size_t recordSize, std::size_t maxRecords, std::size_t& count);
