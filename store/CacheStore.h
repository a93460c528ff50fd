#pragma once
// List caches: a block of bytes kept in a file of the data folder in
// scrambled form and read back whole. The file holds exactly the scrambled
// bytes: no header, version, length or checksum, so its length is the
// block's length. File names are UTF-8 paths, relative to the current folder
// unless absolute.
//
// The scramble is obfuscation only: whatever reads a cache file back must
// parse it as outside input, bounded by the number of bytes read.
#include <cstddef>
#include <cstdint>
#include <functional>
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

// Every cache file of the client, list or page, is written here. The n bytes
// go to a new file beside fileName (with makeFolder, its folder is created
// first when missing; the page caches live in folders of their own); every
// write and the closing of the new file are checked, and only then is it
// moved over the old name in one step. On any failure (a
// full disk, a file-size limit, a folder that takes no new name) the new file
// is removed and the old one stays as it was, byte for byte; a kill at any
// moment leaves either the old or the new file, never a cut one.
// False when nothing was replaced; the first such failure of a session is
// told to the cache-write notice.
bool WriteCacheFile(const char* fileName, const void* data, std::size_t n, bool makeFolder = false);

// Called at the first cache file of the session that could not be written,
// so that the user hears of it once. Installing a notice (the main window does,
// at its start) begins a new session; an empty one is never called.
void SetCacheWriteNotice(std::function<void()> notice);

// Off: no cache file and no cache folder is written at all, and nothing is
// told (the user chose to go on without a data folder). On at start.
void SetCacheWritingAllowed(bool allowed);
bool CacheWritingAllowed();

// Replaces the file by the n bytes scrambled (the caller's data is left
// unchanged), through WriteCacheFile. Negative n writes nothing.
bool WriteScrambledFile(const char* fileName, const void* data, std::int32_t n);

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
