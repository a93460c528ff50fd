#include "charts/TickSlot.h"

#include <bit>
#include <cstring>

#include "platform/Numbers.h"

static_assert(std::endian::native == std::endian::little);

bool ParseTickCache(const unsigned char* data, std::size_t length, TickCacheContents& out)
{
    if (data == nullptr || length < TICK_CACHE_HEADER_SIZE)
        return false;
    if ((length - TICK_CACHE_HEADER_SIZE) % TICK_SLOT_SIZE != 0)
        return false;
    const std::size_t n = (length - TICK_CACHE_HEADER_SIZE) / TICK_SLOT_SIZE;
    if (n > static_cast<std::size_t>(TICK_MAX_SLOTS))
        return false;
    double version = 0;
    std::memcpy(&version, data, sizeof version);
    if (version != TICK_CACHE_VERSION)
        return false;
    TickCacheContents result;
    std::memcpy(&result.quote, data + 8, QUOTE_RECORD_SIZE);
    TerminateQuoteTexts(result.quote);
    ZeroNonFiniteItems(result.quote);
    result.tickSlots.assign(n > 0 ? n : 1, TICK_SLOT{});
    if (n > 0)
        std::memcpy(result.tickSlots.data(), data + TICK_CACHE_HEADER_SIZE, n * TICK_SLOT_SIZE);
    for (TICK_SLOT& s : result.tickSlots)
        s.price = FiniteOrZero(s.price);
    out = std::move(result);
    return true;
}

std::vector<unsigned char> SerializeTickCache(const QUOTE_RECORD& quote, const TICK_SLOT* tickSlots, std::int32_t count)
{
    if (tickSlots == nullptr || count < 0)
        count = 0;
    std::vector<unsigned char> bytes(TICK_CACHE_HEADER_SIZE + TICK_SLOT_SIZE * static_cast<std::size_t>(count));
    const double version = TICK_CACHE_VERSION;
    std::memcpy(bytes.data(), &version, sizeof version);
    std::memcpy(bytes.data() + 8, &quote, QUOTE_RECORD_SIZE);
    if (count > 0)
        std::memcpy(bytes.data() + TICK_CACHE_HEADER_SIZE, tickSlots, TICK_SLOT_SIZE * static_cast<std::size_t>(count));
    return bytes;
}

double TickPrice(float price)
{
    const std::string text = FormatFixed(static_cast<double>(price), 3);
    return AtoF(text.c_str(), text.size());
}
