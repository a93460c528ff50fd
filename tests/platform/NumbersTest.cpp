/*
 * Pins down number parsing, rounding and formatting that must not depend on the locale or on a
 * terminating NUL. The main parsing tables run each text twice, once as a C string and once with a
 * length. Round15 and FormatFixed are compared with versions that go through decimal text, over
 * the fixed and random values of HardValues. The pixel and finite checks cover values that cannot
 * become an ordinary coordinate or price.
 */
#include "platform/Numbers.h"

#include <gtest/gtest.h>

#include <charconv>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// A copy on the heap without a NUL, so a read past the length is caught by
// the address sanitizer.
std::unique_ptr<char[]> Unterminated(const std::string& s)
{
    std::unique_ptr<char[]> p(new char[s.size() + 1]);
    std::memcpy(p.get(), s.data(), s.size());
    return p;
}

// Leading white space and one sign are skipped, and reading stops at the first character that is
// no digit: 3.99 gives 3, and "+ 5" gives 0 because a space follows the sign. Values outside int
// stop at INT_MAX or INT_MIN.
TEST(Numbers, AtoIHasAtoiMeaning)
{
    struct Case {
        const char* text;
        int expected;
    } cases[] = {
        {"123", 123},   {"  42abc", 42},   {"\t\n-17;", -17}, {"+8", 8},       {"", 0},
        {"abc", 0},     {"-", 0},          {"+ 5", 0},        {"0012", 12},    {"3.99", 3},
        {" -0", 0},     {"2147483647", INT_MAX},              {"2147483648", INT_MAX},
        {"-2147483648", INT_MIN},          {"-99999999999999999999", INT_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(AtoI(c.text), c.expected);
        auto copy = Unterminated(c.text);
        EXPECT_EQ(AtoI(copy.get(), std::strlen(c.text)), c.expected);
    }
    EXPECT_EQ(AtoI(nullptr), 0);
}

// An exponent counts when digits follow it, so 1e+ reads as 1. Hex, inf and nan, which strtod
// accepts, give 0 here, and a comma ends the number: 12,5 is 12.
TEST(Numbers, AtoFHasAtofMeaning)
{
    struct Case {
        const char* text;
        double expected;
    } cases[] = {
        {"1.25", 1.25},  {"  -3.5e2x", -350.0}, {"+.5", 0.5},   {"5.", 5.0},    {"1e", 1.0},
        {"1e+", 1.0},    {"2E-1;", 0.2},        {".", 0.0},     {"-", 0.0},     {"", 0.0},
        {"abc", 0.0},    {"12,5", 12.0},        {"0x1A", 0.0},  {"inf", 0.0},   {"nan", 0.0},
        {"1234.5678", 1234.5678},               {"\v\f\r 7", 7.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(AtoF(c.text), c.expected);
        auto copy = Unterminated(c.text);
        EXPECT_EQ(AtoF(copy.get(), std::strlen(c.text)), c.expected);
    }
    EXPECT_EQ(AtoF(nullptr), 0.0);
    EXPECT_TRUE(std::isinf(AtoF("1e999")));
}

TEST(Numbers, LengthBoundsTheNumber)
{
    auto digits = Unterminated("123456");
    EXPECT_EQ(AtoI(digits.get(), 3), 123);
    EXPECT_EQ(AtoF(digits.get(), 2), 12.0);
    auto exp = Unterminated("1.5e3");
    EXPECT_EQ(AtoF(exp.get(), 4), 1.5); // the exponent digit lies beyond the length
    EXPECT_EQ(AtoI(digits.get(), 0), 0);
    // The literal is split because \034 in one piece would be a single octal escape.
    EXPECT_EQ(AtoF("12\0" "34", 5), 12.0); // a NUL ends the text
}

TEST(Numbers, ParsingIgnoresCommaLocale)
{
    const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL.UTF-8"};
    const char* found = nullptr;
    for (const char* n : names)
        if (std::setlocale(LC_NUMERIC, n) != nullptr) {
            found = n;
            break;
        }
    if (found == nullptr)
        GTEST_SKIP() << "no locale with a decimal comma installed";
    const double parsed = AtoF("3.75");
    const std::string shown = FormatFixed(1.5, 2);
    // Back to C before the checks, so the comma locale does not leak into them or into later
    // tests.
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(parsed, 3.75);
    EXPECT_EQ(shown, "1.50");
}

TEST(Numbers, InitNumericLocaleSetsC)
{
    InitNumericLocale();
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", 1.25);
    EXPECT_STREQ(buffer, "1.25");
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
}

TEST(Numbers, Round15ReadsBackFifteenDigits)
{
    // The sum is 0.30000000000000004; at 15 digits the tail rounds away and the double nearest to
    // 0.3 remains.
    EXPECT_EQ(Round15(0.1 + 0.2), 0.3);
    EXPECT_NE(0.1 + 0.2, 0.3);
    EXPECT_EQ(Round15(1.0000000000000002), 1.0);
    EXPECT_EQ(Round15(123456789012345678.0), 123456789012346000.0);
    EXPECT_EQ(Round15(-2.675), -2.675);
    EXPECT_EQ(Round15(1e-310), 1e-310); // a subnormal stays as it is
    EXPECT_EQ(Round15(0.0), 0.0);
    EXPECT_TRUE(std::isnan(Round15(std::nan(""))));
    EXPECT_EQ(Round15(std::numeric_limits<double>::infinity()), std::numeric_limits<double>::infinity());
    // The same as "%.15g" read back.
    for (double v : {1.0 / 3.0, 2.0 / 3.0, 98.76543210987654, 1e300 / 7.0, -5e-7 / 3.0}) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.15g", v);
        EXPECT_EQ(Round15(v), std::strtod(buffer, nullptr)) << buffer;
    }
}

// The text forms that Round15 and FormatFixed once were, kept as the
// reference their integer forms must equal bit for bit.
double Round15ByText(double v)
{
    char buffer[64];
    auto w = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 15);
    // from_chars leaves r untouched when it finds no number it can store, so v itself is then
    // returned.
    double r = v;
    std::from_chars(buffer, w.ptr, r, std::chars_format::general);
    return r;
}

std::string FixedByText(double v, int decimals)
{
    // Room for the longest result asked for here: a sign, 309 integer digits, the point and 6
    // decimals make 317.
    char buffer[400];
    auto w = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, decimals);
    return std::string(buffer, w.ptr);
}

// Comparing bits tells -0.0 from 0.0, which == calls equal.
std::uint64_t Bits(double v)
{
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// Values the integer forms must get right: decimal ties of the binary value
// at the 15th digit and at the shown decimals, the ends of the fast range,
// powers of ten and the values just beside them, and random prices.
std::vector<double> HardValues()
{
    std::vector<double> v = {12345678901234.25, 12345678901234.75, 1234567890123.125, 0.125, 0.375, 2.5, 0.5,
                             1.005, 2.675, 1e-7, 1e14, 99999999999999.99, 0.3, 0.1 + 0.2, 1e-8, 1e15, 5e-324};
    for (int e = -9; e <= 16; ++e) {
        const double p = std::pow(10.0, e);
        v.push_back(p);
        v.push_back(std::nextafter(p, 0.0));
        v.push_back(std::nextafter(p, 1e300));
        // Just below the next power of ten, where rounding up at the 15th digit can carry through
        // the nines and add a digit.
        v.push_back(p * 9.999999999999995);
    }
    // A fixed seed repeats the same sequence in each run, so a failure can be reproduced.
    std::mt19937_64 gen(20261219);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int i = 0; i < 200000; ++i) {
        const double magnitude = std::pow(10.0, unit(gen) * 20 - 8);
        double x = unit(gen) * magnitude;
        if (i % 3 == 0)
            x = std::round(x * 100) / 100; // a price the server sends
        // The shift leaves 53 random bits, which a double holds exactly, and ldexp then moves just
        // the binary point. This replaces the price when both conditions hold, as for i = 21.
        if (i % 7 == 0)
            x = std::ldexp(static_cast<double>(gen() >> 11), -static_cast<int>(gen() % 60)); // a short binary value
        v.push_back(i % 2 ? x : -x);
    }
    return v;
}

TEST(Numbers, Round15EqualsTheTextForm)
{
    for (double v : HardValues())
        ASSERT_EQ(Bits(Round15(v)), Bits(Round15ByText(v))) << std::hexfloat << v;
    for (double v : {0.0, -0.0})
        EXPECT_EQ(Bits(Round15(v)), Bits(Round15ByText(v)));
}

TEST(Numbers, FormatFixedEqualsTheTextForm)
{
    for (double v : HardValues())
        for (int d : {0, 1, 2, 3, 6})
            ASSERT_EQ(FormatFixed(v, d), FixedByText(v, d)) << std::hexfloat << v << " " << d;
    for (int d : {0, 2, 3})
        EXPECT_EQ(FormatFixed(-0.0, d), FixedByText(-0.0, d));
}

// A plain cast of NaN, infinity or 2147483648.0 to int is undefined, so these need a fixed result:
// 0 for NaN, the limit with the value's sign for the rest. Values inside the limit lose their
// fraction towards zero, so -0.5 gives 0. The chart case comes to 300 + 300000003 = 300000303, far
// past the limit.
TEST(Numbers, ToPixelTruncatesAndClampsFarPricesToThePixelLimit)
{
    const double inf = std::numeric_limits<double>::infinity();
    constexpr int L = PIXEL_LIMIT;
    struct Case {
        double value;
        int expected;
    } cases[] = {
        {1.9, 1},          {-1.9, -1},         {0.0, 0},           {-0.5, 0},        {std::nan(""), 0},
        {inf, L},          {-inf, -L},         {1e20, L},          {-1e20, -L},      {2147483648.0, L},
        {-2147483649.0, -L}, {16777215.9, L - 1}, {-16777215.9, -(L - 1)}, {16777216.0, L}, {-16777216.5, -L},
        // A decision of -1e9 on a chart scaled 0.3 pixels a unit, 300 pixels down.
        {300 - (-1e9 - 10) * 0.3, L},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(ToPixel(c.value), c.expected);
    }
    // Room for the drawing's own arithmetic on two clamped pixels.
    static_assert(std::int64_t(PIXEL_LIMIT) * 64 < INT_MAX);
}

// Finite values pass unchanged however large; nothing is clamped here as it is in ToPixel.
TEST(Numbers, FiniteOrZeroTakesNanAndInfinitiesAsMissing)
{
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(FiniteOrZero(std::nan("")), 0.0);
    EXPECT_EQ(FiniteOrZero(inf), 0.0);
    EXPECT_EQ(FiniteOrZero(-inf), 0.0);
    EXPECT_EQ(FiniteOrZero(-1e300), -1e300);
    EXPECT_EQ(FiniteOrZero(12.5), 12.5);
}

// Exact binary ties go to the even digit: 2.5 without decimals gives 2, and 0.125 with two gives
// 0.12. A value that rounds to zero keeps its sign, so -0.001 with two decimals is -0.00.
TEST(Numbers, FormatFixedMatchesPrintf)
{
    for (double v : {0.0, 1.005, 2.5, -0.001, 1234567.891, 0.125, 1e21, -3.14159}) {
        for (int d : {0, 2, 3}) {
            char buffer[400];
            std::snprintf(buffer, sizeof buffer, "%.*f", d, v);
            EXPECT_EQ(FormatFixed(v, d), buffer) << v << " " << d;
        }
    }
    // A negative count acts as 0 decimals, where printf would fall back to 6.
    EXPECT_EQ(FormatFixed(1.5, -1), "2");
    // 309 integer digits, the point and 2 decimals.
    EXPECT_EQ(FormatFixed(1.7976931348623157e308, 2).size(), 312u);
}

} // namespace
