#include "platform/Numbers.h"

#include <charconv>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t BoundedLength(const char* text, std::size_t length)
{
    const void* nul = std::memchr(text, '\0', length);
    return nul == nullptr ? length : static_cast<std::size_t>(static_cast<const char*>(nul) - text);
}

locale_t CLocale()
{
    static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

} // namespace

void InitNumericLocale() { std::setlocale(LC_NUMERIC, "C"); }

int AtoI(const char* text, std::size_t length)
{
    if (text == nullptr)
        return 0;
    length = BoundedLength(text, length);
    std::size_t i = 0;
    while (i < length && IsBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < length && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    for (; i < length && IsDigit(text[i]); ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1; // saturate, keep scanning
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

double AtoF(const char* text, std::size_t length)
{
    if (text == nullptr)
        return 0.0;
    length = BoundedLength(text, length);
    std::size_t i = 0;
    while (i < length && IsBlank(text[i]))
        ++i;
    // Take the decimal number at the start: sign, digits, point, digits, and an
    // exponent only when a digit follows it. Hexadecimal and inf/nan are not
    // forms the server writes and read as their leading digits (or 0).
    const std::size_t start = i;
    if (i < length && (text[i] == '+' || text[i] == '-'))
        ++i;
    std::size_t digits = 0;
    while (i < length && IsDigit(text[i]))
        ++i, ++digits;
    if (i < length && text[i] == '.') {
        ++i;
        while (i < length && IsDigit(text[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return 0.0;
    if (i < length && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < length && (text[j] == '+' || text[j] == '-'))
            ++j;
        if (j < length && IsDigit(text[j])) {
            while (j < length && IsDigit(text[j]))
                ++j;
            i = j;
        }
    }
    // strtod in the C locale gives atof's rounding and its overflow results.
    std::string number(text + start, i - start);
    return strtod_l(number.c_str(), nullptr, CLocale());
}

int AtoI(const char* text) { return text == nullptr ? 0 : AtoI(text, std::strlen(text)); }
double AtoF(const char* text) { return text == nullptr ? 0.0 : AtoF(text, std::strlen(text)); }

double Round15(double value)
{
    if (!std::isfinite(value))
        return value;
    char buffer[64];
    auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    double rounded = value;
    std::from_chars(buffer, written.ptr, rounded, std::chars_format::general);
    return rounded;
}

int ToPixel(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= PIXEL_LIMIT)
        return PIXEL_LIMIT;
    if (value <= -PIXEL_LIMIT)
        return -PIXEL_LIMIT;
    return static_cast<int>(value);
}

std::string FormatFixed(double value, int decimals)
{
    if (decimals < 0)
        decimals = 0;
    if (decimals > 20)
        decimals = 20;
    // Room for the 309 integer digits of the largest double and the decimals.
    char buffer[400];
    auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (written.ec != std::errc())
        return std::string();
    return std::string(buffer, written.ptr);
}

std::string PadLeft(const std::string& text, std::size_t width)
{
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string PadRight(const std::string& text, std::size_t width)
{
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}
