#pragma once
// Numbers from and to text without the process locale. The server sends
// decimal points, and chart texts must show them, whatever the user's
// LC_NUMERIC says; Qt takes the locale from the environment at start.
#include <cmath>
#include <cstddef>
#include <string>

// Sets LC_NUMERIC to "C"; call right after the application object is made.
void InitNumericLocale();

// atoi/atof meaning on at most `length` bytes (a NUL also ends the text):
// leading blanks, an optional sign, the leading number; 0 when there is none.
// Never reads past length. AtoI saturates at the int range.
int AtoI(const char* text, std::size_t length);
double AtoF(const char* text, std::size_t length);
// The same on NUL-terminated texts (nullptr gives 0).
int AtoI(const char* text);
double AtoF(const char* text);

// The value written in general form with 15 significant digits ("%.15g") and
// read back; comparisons of rule values use the rounded values.
double Round15(double value);

// Pixel positions made from prices stay within this distance of the origin:
// far beyond any canvas, yet far enough inside the int range that the sums
// and differences of drawing never overflow.
constexpr int PIXEL_LIMIT = 1 << 24;

// A pixel position from a double: truncation toward zero, NaN gives 0, values
// beyond +-PIXEL_LIMIT give the limit. Inline: the charts call it a few
// times for every bar they draw.
inline int ToPixel(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= PIXEL_LIMIT)
        return PIXEL_LIMIT;
    if (value <= -PIXEL_LIMIT)
        return -PIXEL_LIMIT;
    return static_cast<int>(value);
}

// A figure read from binary data as the rules use it: NaN and infinite values
// count as 0, the value of a missing figure.
inline double FiniteOrZero(double value) { return std::isfinite(value) ? value : 0.0; }

// "%.*f" in the C locale (decimals 0..20); NaN and infinities as printf writes them.
std::string FormatFixed(double value, int decimals);
// Right-justified (PadLeft) or left-justified (PadRight) in at least width
// bytes, as printf's "%<width>s" and "%-<width>s" pad.
std::string PadLeft(const std::string& text, std::size_t width);
std::string PadRight(const std::string& text, std::size_t width);
