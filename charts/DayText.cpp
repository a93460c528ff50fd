/*
 * Turns bar times into date texts and compares such texts by day. Formatting divides the seconds
 * into whole days and converts these with integer arithmetic alone. Comparison parses both texts
 * back to year, month and day, and falls back to their bytes when either fails.
 */
#include "charts/DayText.h"

#include "platform/LegacyText.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Days since 1970-01-01 to the proleptic Gregorian calendar (UTC, no time zone).
void CivilFromDays(std::int64_t z, int& y, int& m, int& d)
{
    // Moves day 0 to 1 March of year 0, so that a leap day ends its counted year. For z = 0 this
    // gives 719468, then era 4, yoe 369, doy 306 and mp 10, hence 1 January 1970.
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February close the March-based year, so they take the next year's number.
    y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
}

constexpr std::int32_t kSecondsPerDay = 86400;

bool Digits(const char* t, int n, int& value)
{
    value = 0;
    for (int k = 0; k < n; ++k) {
        if (t[k] < '0' || t[k] > '9')
            return false;
        value = value * 10 + (t[k] - '0');
    }
    return true;
}

} // namespace

void FormatCalendarDate(std::uint32_t seconds, char out[16])
{
    int y, m, d;
    CivilFromDays(seconds / kSecondsPerDay, y, m, d);
    // Formatted at full width first: a year past 9999 is cut, never overflows.
    char text[40];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d", y, m, d);
    // The zero fill and the limit of 15 copied bytes keep out NUL-terminated.
    std::memset(out, 0, 16);
    std::memcpy(out, text, std::min<std::size_t>(std::strlen(text), 15));
}

void FormatDayDate(std::uint32_t seconds, bool chinaMarket, char out[16])
{
    if (static_cast<std::int32_t>(seconds) < kSecondsPerDay) {
        const QByteArray words = EncodeLegacy("今日/明日 ", LegacyEncodingFor(chinaMarket));
        std::memset(out, 0, 16);
        std::memcpy(out, words.constData(), std::min<std::size_t>(static_cast<std::size_t>(words.size()), 15));
        return;
    }
    FormatCalendarDate(seconds, out);
}

bool ParseDayText(const char* text, int& year, int& month, int& day)
{
    if (text == nullptr)
        return false;
    // Bounded, so a 16-byte field without a terminator is not read past its end; it counts as 16
    // and is rejected.
    const std::size_t n = strnlen(text, 16);
    int yearDigits;
    if (n == 10)
        yearDigits = 4;
    else if (n == 8)
        yearDigits = 2;
    else
        return false;
    if (text[yearDigits] != '/' || text[yearDigits + 3] != '/')
        return false;
    if (!Digits(text, yearDigits, year) || !Digits(text + yearDigits + 1, 2, month)
        || !Digits(text + yearDigits + 4, 2, day))
        return false;
    // Two-digit years span 1970 to 2069: 69 gives 2069 and 70 gives 1970.
    if (yearDigits == 2)
        year += year < 70 ? 2000 : 1900;
    return true;
}

bool IsLaterDayText(const char* newText, const char* oldText)
{
    int y1, m1, d1, y0, m0, d0;
    // As bytes, "25/01/31" would sort after "2025/02/01"; parsed, it is the earlier day.
    if (ParseDayText(newText, y1, m1, d1) && ParseDayText(oldText, y0, m0, d0)) {
        if (y1 != y0)
            return y1 > y0;
        if (m1 != m0)
            return m1 > m0;
        return d1 > d0;
    }
    return std::strncmp(newText, oldText, 16) > 0;
}
