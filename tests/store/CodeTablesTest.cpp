#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "store/CodeTables.h"
#include "support/TestEnvironment.h"

namespace {

// Builds a local record with the other flags zero, so the tests can pick a market without touching
// ModeFlags.
MODE_FLAGS Market(bool china)
{
    MODE_FLAGS f{};
    f.ChinaMarket = china ? 1 : 0;
    return f;
}

// Both results start from the same input; the second is not the way back from the first. A code
// that a direction does not know must come out unchanged.
struct MapCase {
    bool china;
    const char* in;
    const char* toInternal; // after ServerToInternalCode
    const char* toServer;   // after InternalToServerCode
};

const MapCase kMapCases[] = {
    // Taiwan market
    {false, "7000", "A000", "7000"},
    {false, "7000 ", "A000", "7000 "},   // one trailing blank is the server's plain form
    {false, "7000  ", "7000  ", "7000  "}, // two blanks: no code of the table
    {false, "7004", "7004", "7004"},
    {false, "7002b", "A008", "7002b"},   // lower-case letter
    {false, "7003B", "A011", "7003B"},
    {false, "7001A ", "7001A ", "7001A "}, // only the plain rows take a blank
    {false, "a011", "a011", "7003B"},
    {false, "A000", "A000", "7000"},      // plain rows come back without the blank
    {false, "A001", "A001", "7000A"},     // one byte longer than the internal form
    {false, "A012", "A012", "A012"},
    {false, "2330", "2330", "2330"},
    {false, "", "", ""},
    // China market: nothing changes, 7000 included
    {true, "7000", "7000", "7000"},
    {true, "7000 ", "7000 ", "7000 "},
    {true, "A000", "A000", "A000"},
    {true, "a011", "a011", "a011"},
};

} // namespace

// Runs each case through the buffer form and the std::string form, which must agree. For "7002b"
// in the Taiwan market, the way in ignores the letter's case and gives "A008", while the way out
// finds no internal code and leaves "7002b".
TEST(CodeTables, FuturesCodeMapsInBothMarkets)
{
    for (const MapCase& c : kMapCases) {
        const MODE_FLAGS flags = Market(c.china);
        char a[16] = {};
        std::strcpy(a, c.in);
        ServerToInternalCode(a, sizeof a, flags);
        EXPECT_STREQ(a, c.toInternal) << "server->internal of \"" << c.in << "\" china=" << c.china;

        char b[16] = {};
        std::strcpy(b, c.in);
        InternalToServerCode(b, sizeof b, flags);
        EXPECT_STREQ(b, c.toServer) << "internal->server of \"" << c.in << "\" china=" << c.china;

        std::string s = c.in;
        ServerToInternalCode(s, flags);
        EXPECT_EQ(s, c.toInternal);
        s = c.in;
        InternalToServerCode(s, flags);
        EXPECT_EQ(s, c.toServer);
    }
}

TEST(CodeTables, CodeMapNeverWritesPastTheBuffer)
{
    const MODE_FLAGS taiwan = Market(false);
    // "A001" -> "7000A" needs 6 bytes; a 5-byte buffer keeps its code.
    char small[6] = {'A', '0', '0', '1', '\0', 'X'};
    InternalToServerCode(small, 5, taiwan);
    EXPECT_STREQ(small, "A001");
    EXPECT_EQ(small[5], 'X');
    // A field without its NUL is no code of the table and is not read past.
    char unterminated[4] = {'7', '0', '0', '0'};
    ServerToInternalCode(unterminated, sizeof unterminated, taiwan);
    EXPECT_EQ(std::memcmp(unterminated, "7000", 4), 0);
    // The array form uses the process record.
    TestEnvironment env;
    ModeFlags.ChinaMarket = 0;
    char code[16] = "7002A";
    ServerToInternalCode(code);
    EXPECT_STREQ(code, "A007");
    InternalToServerCode(code);
    EXPECT_STREQ(code, "7002A");
}

// The first character alone decides. '0' to '7' are market 0, 'P' to 'W' market 1 and 'p' to 'w'
// market 2, and the category is the distance from the start of the range: 'S' - 'P' = 3. The rows
// with 8, O, X, o and x probe the characters just outside the ranges. Empty and null codes give
// -1.
TEST(CodeTables, MarketAndCategoryOfClassCharacter)
{
    struct Case {
        const char* code;
        int market;
        int category;
    };
    const Case cases[] = {
        {"0000001", 0, 0}, {"1600000", 0, 1}, {"7999", 0, 7},
        {"P000001", 1, 0}, {"S150001", 1, 3}, {"W1", 1, 7},
        {"p300001", 2, 0}, {"s1", 2, 3},     {"w1", 2, 7},
        {"8000", -1, -1},  {"X000", -1, -1}, {"x000", -1, -1},
        {"O000", -1, -1},  {"o000", -1, -1}, {"A000", -1, -1},
        {"\xB0\xA1", -1, -1}, // a byte above 0x7F is taken unsigned, not as a negative class
        {"", -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MarketOfCode(c.code), c.market) << c.code;
        EXPECT_EQ(CategoryOfCode(c.code), c.category) << c.code;
    }
    EXPECT_EQ(MarketOfCode(nullptr), -1);
    EXPECT_EQ(CategoryOfCode(nullptr), -1);
}

TEST(CodeTables, MarketLabelWithAndWithoutCategory)
{
    struct Case {
        char c;
        bool withCategory;
        const char* label;
    };
    const Case cases[] = {
        {'5', true, "沪转债"}, {'5', false, "沪"},   {'Q', false, "深"},
        {'Q', true, "深Ａ股"}, {'R', true, "深Ｂ股"}, {'p', true, "创指数"},
        {'w', true, "创其他"}, {'3', true, "沪基金"}, {'4', true, "沪债券"},
        {'6', true, "沪回购"}, {'A', true, ""},      {'8', false, ""},
    };
    for (const Case& c : cases) {
        const char* text = MarketLabel(c.c, c.withCategory);
        // Compares addresses, not text: the label is built in the shared record, so the next call
        // overwrites it and a caller that needs it longer must copy it.
        EXPECT_EQ(text, ModeFlags.MarketLabelText);
        EXPECT_STREQ(text, c.label) << c.c << " " << c.withCategory;
    }
}

TEST(CodeTables, MarketLabelOfUnknownClassClearsThePreviousLabel)
{
    // Leaves a label behind on purpose, so that an early return for the unknown class would show
    // up as old text.
    MarketLabel('5', true);
    ASSERT_STREQ(ModeFlags.MarketLabelText, "沪转债");
    EXPECT_STREQ(MarketLabel('A', true), "");
    EXPECT_STREQ(ModeFlags.MarketLabelText, "");
}

// In the China market the fund class has three decimals in all three markets, but classes 2 and 6
// only in Shanghai: "2900901" does, its Shenzhen counterpart "R200001" does not.
TEST(CodeTables, HasThreeDecimalsByMarketAndClass)
{
    struct Case {
        const char* code;
        bool china; // ChinaMarket
        bool three;
    };
    const Case cases[] = {
        {"2900901", true, true},  // Shanghai B share
        {"6201000", true, true},  // Shanghai repo
        {"3500001", true, true},  // Shanghai fund
        {"S150001", true, true},  // Shenzhen fund
        {"s150001", true, true},  // third-market fund
        {"R200001", true, false}, // Shenzhen B share
        {"V131810", true, false}, // Shenzhen repo
        {"1600000", true, false},
        {"0000001", true, false},
        {"X000", true, false},
        {"", true, false},
        {"2900901", false, false}, // never in the Taiwan market
        {"3500001", false, false},
        {"S150001", false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HasThreeDecimals(c.code, Market(c.china)), c.three) << c.code << " china=" << c.china;
}

// The text is changed in place and ends after the first n characters: "2 330" with 3 looks at "2
// 3" and gives "23". Zero or less empties it. From 200 on the call leaves the text as it is,
// blanks included, while 199 still works and stops at the NUL.
TEST(CodeTables, RemoveBlanksKeepsNonBlanksOfTheFirstN)
{
    struct Case {
        const char* in;
        int n;
        const char* out;
    };
    const Case cases[] = {
        {"2 330", 5, "2330"}, {"2 330", 3, "23"},   {"2 330", 0, ""},
        {"2 330", 200, "2 330"}, {"2 330", 1000, "2 330"}, {"2 330", 199, "2330"},
        {"   ", 3, ""},       {"2 330", -1, ""},
    };
    for (const Case& c : cases) {
        char text[32] = {};
        std::strcpy(text, c.in);
        EXPECT_EQ(RemoveBlanks(text, c.n), text);
        EXPECT_STREQ(text, c.out) << "\"" << c.in << "\" n=" << c.n;
    }
}

TEST(CodeTables, CompareStockEntriesIsAStrictOrderForSort)
{
    // The entry starts zeroed and the copy leaves out the last byte, so the code always ends in a
    // NUL.
    auto entry = [](const char* code) {
        STOCK_ENTRY e{};
        std::strncpy(e.code, code, sizeof e.code - 1);
        return e;
    };
    EXPECT_LT(CompareStockEntries(entry("P000001"), entry("P600000")), 0);
    EXPECT_LT(CompareStockEntries(entry("1000"), entry("1000A")), 0);
    EXPECT_GT(CompareStockEntries(entry("1000A"), entry("1000")), 0);
    EXPECT_EQ(CompareStockEntries(entry("2330"), entry("2330")), 0);
    // Bytes compare unsigned: a Big5 lead byte sorts after every ASCII byte.
    EXPECT_GT(CompareStockEntries(entry("\xA4\x40"), entry("z")), 0);
    // std::sort needs a strict order: an entry must not be less than an equal one, or the sort has
    // undefined behaviour.
    EXPECT_FALSE(StockEntryLess(entry("2330"), entry("2330")));

    std::vector<STOCK_ENTRY> list = {entry("2330"), entry("1000A"), entry("\xA4\x40"), entry("1000"),
                                     entry("2330"), entry("0050"), entry("")};
    std::sort(list.begin(), list.end(), StockEntryLess);
    const char* expected[] = {"", "0050", "1000", "1000A", "2330", "2330", "\xA4\x40"};
    for (std::size_t i = 0; i < list.size(); ++i)
        EXPECT_STREQ(list[i].code, expected[i]) << i;
}

TEST(CodeTables, CompareStockEntriesStopsAtTheEndOfTheField)
{
    STOCK_ENTRY a, b;
    std::memset(&a, '9', sizeof a); // no NUL anywhere in the code field
    std::memset(&b, '9', sizeof b);
    // The codes are equal over their full length and only the names differ, so the result 0 shows
    // that the name plays no part.
    b.name[0] = '0';
    EXPECT_EQ(CompareStockEntries(a, b), 0);
}

TEST(CodeTables, RoundToTickTruncatesToTheTaiwanTick)
{
    struct Case {
        double in;
        double out;
    };
    const Case cases[] = {
        {149.99, 149.5}, {150, 150}, {150.7, 150}, {49.99, 49.9}, {50, 50}, {12.34, 12.3},
        {14.99, 14.95},  {5, 5},     {4.99, 4.99}, {0.29, 0.28}, {1.15, 1.14}, {-1.234, -1.23},
        {0, 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(RoundToTick(c.in), c.out) << c.in;
}
