/*
 * Turns day bars into the bytes of a cache file and back. Reading goes from code to path to raw
 * bytes to parsed contents, and a refusal at any stage returns false before the caller's contents
 * change. Writing builds header and bars in one buffer and hands it over whole. Both directions
 * copy K_DAY_BAR as raw memory, so changing its layout changes the file format.
 */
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
constexpr std::size_t kBarFigures = (offsetof(K_DAY_BAR, dateText) - offsetof(K_DAY_BAR, open)) / sizeof(double);

void CleanReadBar(K_DAY_BAR& bar)
{
    // Bytes from disk can hold any bit pattern, so non-finite figures are zeroed and each text
    // gets a NUL in its last byte.
    ZeroNonFiniteDoubles(&bar, offsetof(K_DAY_BAR, open), kBarFigures);
    bar.dateText[sizeof bar.dateText - 1] = '\0';
    bar.valueText[sizeof bar.valueText - 1] = '\0';
    bar.serverSignal[sizeof bar.serverSignal - 1] = '\0';
}

constexpr std::size_t kMaxCodeLength = 15;

} // namespace

bool IsSafeCacheCode(const char* code)
{
    if (code == nullptr)
        return false;
    std::size_t n = 0;
    for (; code[n] != '\0'; ++n) {
        // Reached only for a character that is not NUL, so 15 characters pass and a sixteenth
        // fails.
        if (n >= kMaxCodeLength)
            return false;
        const char c = code[n];
        const bool ok = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!ok)
            return false;
    }
    return n > 0;
}

std::string DayCachePath(const std::string& dataDir, const char* code)
{
    return PageCachePath(dataDir, "DAY", code);
}

bool ParseDayCache(const unsigned char* data, std::size_t length, DayCacheContents& out)
{
    std::size_t n = 0;
    if (!PageCacheRecordCount(data, length, DAY_CACHE_VERSION, DAY_CACHE_HEADER_SIZE, K_DAY_BAR_SIZE,
                              static_cast<std::size_t>(DAY_CACHE_MAX_BARS), n))
        return false;
    // Filled aside and moved into out at the end. A 352-byte file holds (352 - 16) / 168 = 2 bars,
    // at offsets 16 and 184.
    DayCacheContents result;
    std::memcpy(&result.profit, data + 8, 4);
    std::memcpy(&result.profitRate, data + 12, 4);
    result.bars.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        std::memcpy(&result.bars[i], data + DAY_CACHE_HEADER_SIZE + i * K_DAY_BAR_SIZE, K_DAY_BAR_SIZE);
        CleanReadBar(result.bars[i]);
    }
    out = std::move(result);
    return true;
}

bool ReadDayCache(const std::string& dataDir, const char* code, DayCacheContents& out, bool* opened)
{
    // Cleared first, so a refused code also reports that no file was opened.
    if (opened != nullptr)
        *opened = false;
    const std::string path = DayCachePath(dataDir, code);
    if (path.empty())
        return false;
    std::vector<unsigned char> bytes;
    if (!ReadPageCacheFile(path, DAY_CACHE_HEADER_SIZE + K_DAY_BAR_SIZE * DAY_CACHE_MAX_BARS, bytes, opened))
        return false;
    return ParseDayCache(bytes.data(), bytes.size(), out);
}

std::vector<unsigned char> SerializeDayCache(std::int32_t profit, std::int32_t profitRate,
                                             const K_DAY_BAR* bars, std::int32_t count)
{
    // A negative count would become a huge size below; it and a null bars give the 16-byte header
    // alone.
    if (bars == nullptr || count < 0)
        count = 0;
    std::vector<unsigned char> bytes(DAY_CACHE_HEADER_SIZE + K_DAY_BAR_SIZE * static_cast<std::size_t>(count));
    const double version = DAY_CACHE_VERSION;
    std::memcpy(bytes.data(), &version, sizeof version);
    std::memcpy(bytes.data() + 8, &profit, 4);
    std::memcpy(bytes.data() + 12, &profitRate, 4);
    if (count > 0)
        std::memcpy(bytes.data() + DAY_CACHE_HEADER_SIZE, bars, K_DAY_BAR_SIZE * static_cast<std::size_t>(count));
    return bytes;
}

bool WriteDayCache(const std::string& dataDir, const char* code, std::int32_t profit,
                   std::int32_t profitRate, const K_DAY_BAR* bars, std::int32_t count)
{
    const std::string path = DayCachePath(dataDir, code);
    // ReadDayCache would refuse a file with more bars than this, so none is written.
    if (path.empty() || count > DAY_CACHE_MAX_BARS)
        return false;
    return WritePageCacheFile(path, SerializeDayCache(profit, profitRate, bars, count));
}
