#pragma once
// List caches: a block of bytes kept in a file of the data folder in
// scrambled form and read back whole. The file holds exactly the scrambled
// bytes: no header, version, length or checksum, so its length is the
// block's length. File names are UTF-8 paths, relative to the current folder
// unless absolute.
//
// The scramble is obfuscation only: whatever reads a cache file back must
// parse it as outside input, bounded by the number of bytes read.
#include <cstdint>
#include <vector>

// The cache scrambler's own pair; unrelated to the wire's. Files written with
// one pair are only readable with the same pair.
inline constexpr std::uint8_t kCacheScrambleAddend = 0x37;
inline constexpr std::uint8_t kCacheScrambleMask = 0x9D;

// No list payload exceeds the 60000-byte message buffer, so no list cache can
// be larger: readers refuse bigger files rather than allocate for them.
inline constexpr std::int32_t LIST_CACHE_MAX_BYTES = 60000;

// Each byte: add the addend (mod 256), then XOR the mask.
void ScrambleBuffer(void* buffer, std::int32_t n);
// Each byte: XOR the mask, then subtract the addend (mod 256); the exact inverse.
void UnscrambleBuffer(void* buffer, std::int32_t n);

// Replaces the file by the n bytes scrambled (the caller's data is left
// unchanged). The new content is written beside and moved over the old file
// in one step, so a crash never leaves a short file. Silent when the file
// cannot be written; negative n writes nothing.
void WriteScrambledFile(const char* fileName, const void* data, std::int32_t n);

// Length of the file in bytes; 0 when it cannot be opened or is not a file.
// Lengths beyond the 32-bit range read as INT32_MAX.
std::int32_t FileSizeOf(const char* fileName);

// True when the file holds exactly n bytes and all of them could be read: the
// buffer then holds them unscrambled. Otherwise false and the buffer is untouched.
bool ReadScrambledFile(const char* fileName, void* buffer, std::int32_t n);

// The loaders' whole calling order in one step: size, nothing when 0 or less
// or above maxBytes, n + 1 zeroed bytes, the read. On true, out holds the n
// unscrambled bytes followed by a NUL (out.size() == n + 1); on false out is
// left empty.
bool LoadScrambledFile(const char* fileName, std::vector<char>& out,
                       std::int32_t maxBytes = LIST_CACHE_MAX_BYTES);
