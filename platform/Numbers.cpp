#include "platform/Numbers.h"

#include <array>
#include <charconv>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstdint>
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

namespace {

using u128 = unsigned __int128;

// Powers of ten that a double holds exactly.
constexpr double kExactPow10[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

constexpr std::array<u128, 23> kPow10U128 = [] {
    std::array<u128, 23> t{};
    u128 p = 1;
    for (u128& v : t) {
        v = p;
        p *= 10;
    }
    return t;
}();

// A positive normal double as m x 2^-s with m below 2^53; false when the
// value is an integer of 2^53 or more (s would not be positive).
bool Dyadic(double a, std::uint64_t* m, int* s)
{
    std::uint64_t bits;
    std::memcpy(&bits, &a, sizeof bits);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    if (biased == 0 || biased == 0x7FF)
        return false;
    *m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    *s = 1075 - biased;
    return *s > 0;
}

// floor(m x 10^k / 2^s + 1/2), ties to even: the decimal rounding that the
// printf family makes of the exact binary value. k <= 22 and s <= 100 keep
// every intermediate within 128 bits.
std::uint64_t ScaledRoundEven(std::uint64_t m, int k, int s, std::uint64_t* truncated)
{
    const u128 p = u128(m) * kPow10U128[static_cast<std::size_t>(k)];
    const u128 q = p >> s;
    const u128 rest = p - (q << s);
    const u128 half = u128(1) << (s - 1);
    *truncated = static_cast<std::uint64_t>(q);
    return static_cast<std::uint64_t>(q) + ((rest > half || (rest == half && (q & 1))) ? 1 : 0);
}

double Round15ByText(double value)
{
    char buffer[64];
    auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    double rounded = value;
    std::from_chars(buffer, written.ptr, rounded, std::chars_format::general);
    return rounded;
}

} // namespace

double Round15(double value)
{
    if (!std::isfinite(value) || value == 0)
        return value;
    // The text form is exact but slow. Between 1e-7 and 1e14 the 15 digits
    // are N x 10^-k with N of 15 digits and k of 1..21: N comes from integer
    // arithmetic on the exact binary value, and N / 10^k, both exact doubles,
    // is correctly rounded by the division, as reading the text back is.
    const double a = std::fabs(value);
    std::uint64_t m;
    int s;
    if (a >= 1e-7 && a < 1e14 && Dyadic(a, &m, &s)) {
        // log10(a) from the binary exponent, off by at most one; the loop
        // below finds the k that gives N its 15 digits.
        const int binaryExponent = 52 - s;
        int k = 14 - static_cast<int>(std::floor(binaryExponent * 0.30102999566398120));
        for (int attempt = 0; attempt < 3 && k >= 0 && k <= 22; ++attempt) {
            std::uint64_t truncated;
            const std::uint64_t n = ScaledRoundEven(m, k, s, &truncated);
            if (truncated >= 1000000000000000ull) {
                --k;
                continue;
            }
            if (truncated < 100000000000000ull) {
                ++k;
                continue;
            }
            const double rounded = static_cast<double>(n) / kExactPow10[k];
            return value < 0 ? -rounded : rounded;
        }
    }
    return Round15ByText(value);
}

std::string FormatFixed(double value, int decimals)
{
    if (decimals < 0)
        decimals = 0;
    if (decimals > 20)
        decimals = 20;
    // Prices and figures (up to six decimals, below 10^18 in the last decimal) are rounded here in
    // integer arithmetic on the exact binary value, ties to even, as printf
    // and to_chars round; everything else takes the general path.
    const double a = std::fabs(value);
    std::uint64_t m;
    int s;
    if (decimals <= 6 && std::isfinite(value) && a * kExactPow10[decimals] < 1e18 && (a == 0 || a >= 1e-12)) {
        std::uint64_t n = 0;
        bool ok = true;
        if (a != 0) {
            if (Dyadic(a, &m, &s)) {
                std::uint64_t truncated;
                n = ScaledRoundEven(m, decimals, s, &truncated);
            } else {
                ok = false; // an integer beyond 2^53 does not occur below 1e15
            }
        }
        if (ok) {
            char digits[32];
            char* end = std::to_chars(digits, digits + sizeof digits, n).ptr;
            int len = static_cast<int>(end - digits);
            std::string out;
            out.reserve(static_cast<std::size_t>(len + decimals + 3));
            if (std::signbit(value))
                out.push_back('-');
            // At least one integer digit before the point.
            if (len <= decimals) {
                out.push_back('0');
                if (decimals > 0) {
                    out.push_back('.');
                    out.append(static_cast<std::size_t>(decimals - len), '0');
                    out.append(digits, static_cast<std::size_t>(len));
                }
                return out;
            }
            out.append(digits, static_cast<std::size_t>(len - decimals));
            if (decimals > 0) {
                out.push_back('.');
                out.append(digits + (len - decimals), static_cast<std::size_t>(decimals));
            }
            return out;
        }
    }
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
