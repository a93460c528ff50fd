/*
 * Stores one stock's tick page, a quote record followed by its time slots, in a file and restores
 * it. The file holds no slot count: the reader derives it from the length, so header and slot
 * sizes must agree on both sides. Parsing works on a local result and replaces the caller's
 * contents only at the end.
 */
#include "charts/TickCache.h"

#include "charts/PageCacheFile.h"
#include "platform/Numbers.h"

#include <bit>
#include <cstring>

// The format is little-endian; the records are copied as they are.
static_assert(std::endian::native == std::endian::little);

namespace {

constexpr const char* kFolder = "TICK";

} // namespace

std::string TickCachePath(const std::string& dataDir, const char* code)
{
    return PageCachePath(dataDir, kFolder, code);
}

bool ParseTickCache(const unsigned char* data, std::size_t length, TickCacheContents& out)
{
    std::size_t n = 0;
    if (!PageCacheRecordCount(data, length, TICK_CACHE_VERSION, TICK_CACHE_HEADER_SIZE, TICK_SLOT_SIZE,
                              static_cast<std::size_t>(TICK_MAX_SLOTS), n))
        return false;
    TickCacheContents result;
    // The quote follows the 8-byte version directly; its texts and numbers are cleaned before
    // anyone can read them.
    std::memcpy(&result.quote, data + 8, QUOTE_RECORD_SIZE);
    TerminateQuoteTexts(result.quote);
    ZeroNonFiniteItems(result.quote);
    // Without slots in the file one zeroed slot is made, whose time 0 and price 0 mean no time and
    // no price.
    result.tickSlots.assign(n > 0 ? n : 1, TICK_SLOT{});
    if (n > 0)
        std::memcpy(result.tickSlots.data(), data + TICK_CACHE_HEADER_SIZE, n * TICK_SLOT_SIZE);
    // The price is the slot's one floating-point field; the integers need no such check.
    for (TICK_SLOT& s : result.tickSlots)
        s.price = FiniteOrZero(s.price);
    out = std::move(result);
    return true;
}

std::vector<unsigned char> SerializeTickCache(const QUOTE_RECORD& quote, const TICK_SLOT* tickSlots, std::int32_t count)
{
    if (tickSlots == nullptr || count < 0)
        count = 0;
    // Three slots give 216 + 32 x 3 = 312 bytes, from which the parser gets back n = 3.
    std::vector<unsigned char> bytes(TICK_CACHE_HEADER_SIZE + TICK_SLOT_SIZE * static_cast<std::size_t>(count));
    const double version = TICK_CACHE_VERSION;
    std::memcpy(bytes.data(), &version, sizeof version);
    std::memcpy(bytes.data() + 8, &quote, QUOTE_RECORD_SIZE);
    if (count > 0)
        std::memcpy(bytes.data() + TICK_CACHE_HEADER_SIZE, tickSlots, TICK_SLOT_SIZE * static_cast<std::size_t>(count));
    return bytes;
}

bool ReadTickCache(const std::string& dataDir, const char* code, TickCacheContents& out, bool* opened)
{
    std::vector<unsigned char> bytes;
    if (!ReadPageCacheFile(TickCachePath(dataDir, code), TICK_CACHE_HEADER_SIZE + TICK_SLOT_SIZE * TICK_MAX_SLOTS,
                           bytes, opened))
        return false;
    return ParseTickCache(bytes.data(), bytes.size(), out);
}

bool WriteTickCache(const std::string& dataDir, const char* code, const QUOTE_RECORD& quote,
                    const TICK_SLOT* slotRecords, std::int32_t count)
{
    const std::string path = TickCachePath(dataDir, code);
    if (path.empty() || count > TICK_MAX_SLOTS)
        return false;
    // The code and name are blanked on a copy, so the caller's record keeps them.
    // SerializeTickCache stores whatever it is given, so this step has to come first.
    QUOTE_RECORD q = quote;
    std::memset(q.code, 0, sizeof q.code);
    std::memset(q.name, 0, sizeof q.name);
    return WritePageCacheFile(path, SerializeTickCache(q, slotRecords, count));
}
