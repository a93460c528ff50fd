#pragma once
// Date texts of the day bars.
#include <cstdint>

// "%04d/%02d/%02d" of a time in seconds since 1970-01-01 00:00 UTC.
void FormatCalendarDate(std::uint32_t seconds, char out[16]);

// A bar's dateText: the calendar date, or for a time below one day (the
// prediction bar; tested as a signed 32-bit value, so 2^31 and above count
// too) the words for today and tomorrow in the market's bytes (Big5, or
// GB2312 in the China market).
void FormatDayDate(std::uint32_t seconds, bool chinaMarket, char out[16]);

// Year, month and day of a date text in the four-digit form "2025/01/31" or
// the decision-record page's two-digit form "25/01/31"; false for any other text.
bool ParseDayText(const char* text, int& year, int& month, int& day);

// True when newText names a later day than oldText. Dates are compared after
// parsing, so the two-digit form of the same file compares right; when
// either text is no date, their bytes are compared.
bool IsLaterDayText(const char* newText, const char* oldText);
