/*
 * Decodes the pieces of a page payload: raw numbers, separated tokens, texts and the leading code.
 * A caller walks the payload by taking the token length at a position, then stepping past the
 * token and one byte more when a separator was found. The position is the caller's to carry.
 */
#include "charts/PayloadFields.h"

#include <cstring>

#include "platform/LegacyText.h"
#include "platform/Numbers.h"
#include "store/CodeTables.h"

double ReadPayloadDouble(const char* p)
{
    double v;
    // The bytes are copied because a payload number may start at any address, where a direct
    // double read could be misaligned.
    std::memcpy(&v, p, sizeof v);
    return FiniteOrZero(v);
}

std::int32_t ReadPayloadInt32(const char* p)
{
    std::int32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

std::uint32_t ReadPayloadUInt32(const char* p)
{
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void CopyPayloadText(char* field, std::size_t size, const char* text, std::size_t length)
{
    std::memset(field, 0, size);
    const std::size_t n = CutLegacy(text, length, size - 1);
    std::memcpy(field, text, n);
}

std::size_t PayloadTokenLength(const char* payload, std::size_t length, std::size_t pos, bool& found, char separator)
{
    found = false;
    if (pos >= length)
        return 0;
    const void* semi = std::memchr(payload + pos, separator, length - pos);
    if (semi == nullptr)
        return length - pos;
    // An empty token also has length 0, so found tells it from the end: in "A;;B", position 2
    // gives 0 with found true.
    found = true;
    return static_cast<std::size_t>(static_cast<const char*>(semi) - (payload + pos));
}

double PayloadInteger(const char* text, std::size_t length)
{
    std::size_t i = 0;
    while (i < length && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < length && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // A double holds whole numbers exactly up to 2^53 and does not wrap beyond that; "-12x" gives
    // -12.
    double value = 0;
    for (; i < length && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10 + (text[i] - '0');
    return negative ? -value : value;
}

bool ReadPayloadCode(const char* payload, std::size_t length, char out[16], std::size_t& next,
                     const MODE_FLAGS& flags)
{
    if (payload == nullptr)
        return false;
    bool found = false;
    const std::size_t n = PayloadTokenLength(payload, length, 0, found);
    // At most 15 bytes leave room for the NUL; "2330;" gives n 4 and next 5. A refused payload
    // leaves out and next untouched.
    if (!found || n > 15)
        return false;
    std::memset(out, 0, 16);
    std::memcpy(out, payload, n);
    ServerToInternalCode(out, 16, flags);
    next = n + 1;
    return true;
}
