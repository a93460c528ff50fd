/*
 * Stores the bars of a 10- or 20-minute chart as one file per stock and loads them back. Reading
 * goes from period and code to a path, then to a size-limited byte buffer, then to checked and
 * cleaned bars. Writing serializes the bars and hands the bytes to the shared page cache writer.
 * An unsupported period yields an empty path, which makes both directions fail.
 */
#include "charts/MinCache.h"

#include "charts/DayCache.h"
#include "charts/PageCacheFile.h"

#include <bit>
#include <cstddef>
#include <cstring>

namespace {

// The whole format is little-endian; this client runs on little-endian
// machines only, so the fixed records are copied as they are.
static_assert(std::endian::native == std::endian::little);

// The prices and figures: the doubles from open to breakoutPrice.
constexpr std::size_t kBarFigures = (offsetof(K_MIN_BAR, timeText) - offsetof(K_MIN_BAR, open)) / sizeof(double);

} // namespace

// Overwrites just the last byte of each text, so shorter texts keep their bytes and an
// unterminated 48-byte comment keeps its first 47.
void TerminateMinBarTexts(K_MIN_BAR& bar)
{
    bar.timeText[sizeof bar.timeText - 1] = '\0';
    bar.valueText[sizeof bar.valueText - 1] = '\0';
    bar.serverSignal[sizeof bar.serverSignal - 1] = '\0';
    bar.comment[sizeof bar.comment - 1] = '\0';
}

const char* MinCacheFolder(std::int32_t minutes)
{
    if (minutes == 10)
        return "MIN10";
    if (minutes == 20)
        return "MIN20";
    return nullptr;
}

std::string MinCachePath(const std::string& dataDir, std::int32_t minutes, const char* code)
{
    const char* folder = MinCacheFolder(minutes);
    if (folder == nullptr)
        return {};
    return PageCachePath(dataDir, folder, code);
}

bool ParseMinCache(const unsigned char* data, std::size_t length, std::vector<K_MIN_BAR>& out)
{
    std::size_t n = 0;
    if (!PageCacheRecordCount(data, length, MIN_CACHE_VERSION, MIN_CACHE_HEADER_SIZE, K_MIN_BAR_SIZE,
                              static_cast<std::size_t>(MIN_CACHE_MAX_BARS), n))
        return false;
    // The bars are built in a local vector, so out changes only once the file is accepted. A file
    // of just the 8 header bytes is accepted too and leaves out empty.
    std::vector<K_MIN_BAR> result(n);
    for (std::size_t i = 0; i < n; ++i) {
        std::memcpy(&result[i], data + MIN_CACHE_HEADER_SIZE + i * K_MIN_BAR_SIZE, K_MIN_BAR_SIZE);
        // Covers the 11 doubles before timeText: 88 bytes divided by 8.
        ZeroNonFiniteDoubles(&result[i], offsetof(K_MIN_BAR, open), kBarFigures);
        TerminateMinBarTexts(result[i]);
    }
    out = std::move(result);
    return true;
}

bool ReadMinCache(const std::string& dataDir, std::int32_t minutes, const char* code, std::vector<K_MIN_BAR>& out,
                  bool* opened)
{
    if (opened != nullptr)
        *opened = false;
    const std::string path = MinCachePath(dataDir, minutes, code);
    std::vector<unsigned char> bytes;
    if (!ReadPageCacheFile(path, MIN_CACHE_HEADER_SIZE + K_MIN_BAR_SIZE * MIN_CACHE_MAX_BARS, bytes, opened))
        return false;
    return ParseMinCache(bytes.data(), bytes.size(), out);
}

std::vector<unsigned char> SerializeMinCache(const K_MIN_BAR* bars, std::int32_t count)
{
    // Null bars or a negative count give just the version, which ParseMinCache reads back as zero
    // bars.
    if (bars == nullptr || count < 0)
        count = 0;
    std::vector<unsigned char> bytes(MIN_CACHE_HEADER_SIZE + K_MIN_BAR_SIZE * static_cast<std::size_t>(count));
    const double version = MIN_CACHE_VERSION;
    std::memcpy(bytes.data(), &version, sizeof version);
    if (count > 0)
        std::memcpy(bytes.data() + MIN_CACHE_HEADER_SIZE, bars, K_MIN_BAR_SIZE * static_cast<std::size_t>(count));
    return bytes;
}

bool WriteMinCache(const std::string& dataDir, std::int32_t minutes, const char* code, const K_MIN_BAR* bars,
                   std::int32_t count)
{
    const std::string path = MinCachePath(dataDir, minutes, code);
    // ParseMinCache refuses more than 32767 bars, so a larger count is turned away before it can
    // replace a readable file.
    if (path.empty() || count > MIN_CACHE_MAX_BARS)
        return false;
    return WritePageCacheFile(path, SerializeMinCache(bars, count));
}
