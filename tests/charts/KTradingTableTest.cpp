// The decision-record table without a window: dates, statuses, values, cell
// colours and the three payloads the page reads.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "charts/DayPayload.h"
#include "charts/PayloadFields.h"
#include "charts/TradingTable.h"
#include "platform/LegacyText.h"
#include "PagePayloads.h"

namespace {


// A day payload as the page reads it.
struct ReadDay {
    // Room for 15 characters and the NUL; the 16-character code in DayPayloadBounds is refused,
    // not shortened.
    char code[16] = {};
    // The count as announced, which can be negative or larger than the number of records that
    // follow. Use bars.size() to index the bars.
    std::int32_t count = 0;
    std::vector<K_DAY_BAR> bars; // max(count, 1) bars
};

// Reads a heap copy of exactly the payload's bytes, so that a read past the
// end is caught by the address sanitizer.
bool Parse(const char* bytes, std::size_t size, ReadDay& out, bool china = false)
{
    // Callers reuse one ReadDay for several payloads, so nothing of the former one may remain.
    out = ReadDay{};
    std::unique_ptr<char[]> copy(new char[size > 0 ? size : 1]);
    if (bytes != nullptr)
        std::memcpy(copy.get(), bytes, size);
    MODE_FLAGS flags{};
    // The market choice is passed twice, here for the head and through TradingBarForm() for the
    // bars, and both must agree.
    flags.ChinaMarket = china ? 1 : 0;
    DayPayloadHead head;
    // A null payload is handed on as null, since nothing was copied into the buffer. A head
    // without a code counts as a failure too.
    if (!ReadDayPayloadHead(bytes != nullptr ? copy.get() : nullptr, size, flags, head) || head.codeLength == 0)
        return false;
    std::memcpy(out.code, head.code, sizeof out.code);
    out.count = head.count;
    // This is the pattern for each bar in the list, so bars that the payload does not reach read
    // as zeros. With 5 announced and 2 sent, bars 2 to 4 stay zero.
    K_DAY_BAR zero;
    std::memset(&zero, 0, sizeof zero);
    // The lower bound is applied before the cast: a count of -1 turned straight into size_t would
    // ask for an enormous list.
    out.bars.assign(static_cast<std::size_t>(head.count > 1 ? head.count : 1), zero);
    // The reader is given the length of the list as well as the head, so it knows how many bars
    // there is room for.
    ReadDayPayloadBars(copy.get(), size, head, TradingBarForm(china), out.bars.data(),
                       static_cast<std::int32_t>(out.bars.size()));
    return true;
}

// Takes data() and size(), so binary payloads with NUL bytes arrive whole. A plain literal is
// turned into a string first and ends at its first NUL.
bool Parse(const std::string& bytes, ReadDay& out, bool china = false)
{
    return Parse(bytes.data(), bytes.size(), out, china);
}

// The three outputs are written only after the whole record was read, so a failure leaves them as
// they were.
bool ParseProfit(const char* bytes, std::size_t size, std::string* code, std::int32_t* profit, std::int32_t* rate)
{
    DayProfitRecord record;
    if (!ReadDayProfit(bytes, size, record))
        return false;
    code->assign(record.code);
    *profit = record.profit;
    *rate = record.rate;
    return true;
}

// The energy records as the page takes them: the bytes after the last ';' too.
bool ParseFlow(const char* bytes, std::size_t size, std::string* code, std::vector<std::string>* records)
{
    // Cleared before the code is read, so a failed call leaves an empty list, while *code keeps
    // its former text.
    records->clear();
    char c[16];
    // ReadPayloadCode() moves this past the code and its separator, and the record loop starts
    // from there.
    std::size_t pos = 0;
    if (!ReadPayloadCode(bytes, size, c, pos, MODE_FLAGS{}))
        return false;
    *code = c;
    // Each record is copied into a string during the callback, so the pointer need not stay valid
    // after it. The second parameter is not needed here.
    ForEachDayFlowRecord(bytes, size, pos, true, [records](const char* record, std::int32_t) { records->push_back(record); });
    return true;
}

// Clears the whole bar, so a test sets just the fields it is about and the others count as zero.
K_DAY_BAR Zero()
{
    K_DAY_BAR b;
    std::memset(&b, 0, sizeof b);
    return b;
}

} // namespace

TEST(KTradingTable, DateTexts)
{
    char out[16];
    // 1700000000 is 2023-11-14 22:13:20 in UTC, and the text shows that date. At eight hours east
    // it would already be the 15th.
    TradingDateText(1700000000, false, out);
    EXPECT_STREQ(out, "23/11/14");
    // 14600 days are forty years less their ten leap days, so the date falls ten days before
    // 2010-01-01.
    TradingDateText(86400 * 365 * 40, false, out); // 2009-12-22
    EXPECT_STREQ(out, "09/12/22");
    // 86399 is the last second of the first day. Values below 86400 are taken as a time of day and
    // give a fixed label, in Big5 or, with the flag set, in GBK.
    TradingDateText(86399, false, out);
    EXPECT_EQ(QByteArray(out), EncodeLegacy("今日/明日 ", LegacyEncoding::Big5));
    TradingDateText(0, true, out);
    EXPECT_EQ(QByteArray(out), EncodeLegacy("今日/明日 ", LegacyEncoding::Gbk));
    // Signed: a time past 2038 read as negative is a time of day.
    TradingDateText(static_cast<std::int32_t>(0x80000000u), false, out);
    EXPECT_EQ(QByteArray(out), EncodeLegacy("今日/明日 ", LegacyEncoding::Big5));
}

// Leaves recognisable bytes where the next call's locals will lie.
[[gnu::noinline]] char DirtyStack()
{
    // volatile keeps the compiler from dropping writes that nothing else would read, and noinline
    // above gives the function a stack frame of its own to fill.
    volatile char junk[512];
    for (int i = 0; i < 512; ++i)
        junk[i] = char(0xAA);
    return junk[511];
}

// The date field goes into the DAY file byte for byte: after its text it must
// hold zeros, never what the stack held.
TEST(KTradingTable, DateTextLeavesNoStackBytesInTheField)
{
    // Two dates and one time of day, so that both the date text and the label are checked.
    for (std::int32_t time : {1700000000, 86400 * 365 * 40, 86399}) {
        char out[16];
        // A different pattern from the 0xAA of DirtyStack(): a 0x55 found later means the byte was
        // never written, a 0xAA that it was copied from the stack.
        std::memset(out, 0x55, sizeof out);
        // Called right before the function under test, so that its locals land on the filled
        // bytes. Both sides are cast to char because char may be signed.
        EXPECT_EQ(DirtyStack(), char(0xAA));
        TradingDateText(time, false, out);
        const std::size_t n = std::strlen(out);
        ASSERT_LT(n, sizeof out);
        // Starts at the terminating NUL itself: for "23/11/14" n is 8, and bytes 8 to 15 must be
        // zero.
        for (std::size_t i = n; i < sizeof out; ++i)
            EXPECT_EQ(out[i], 0) << time << " byte " << i;
    }
}

TEST(KTradingTable, StatusByCloseDecisionNavigation)
{
    // The close against the decision settles the second half of the text, the close against the
    // navigation the first half, and equality counts as 多. With 51, 50, 52 the close is above the
    // decision and below the navigation, which gives 中空短多.
    struct Case {
        double c, d, n;
        const char* text;
    } cases[] = {
        {50, 50, 50, "中多短多"}, {51, 50, 52, "中空短多"}, {49, 50, 48, "中多短空"},
        {49, 50, 51, "中空短空"}, {50, 50, 51, "中空短多"}, {51, 50, 50, "中多短多"},
        // rounded to 15 digits before comparing: 0.1 + 0.2 equals 0.3
        {0.1 + 0.2, 0.3, 0.3, "中多短多"},
    };
    for (const Case& c : cases) {
        const BiText* s = TradingStatus(c.c, c.d, c.n);
        ASSERT_NE(s, nullptr);
        EXPECT_STREQ(s->tw, c.text) << c.c << " " << c.d << " " << c.n;
    }
    // A close that is not a number has no status, so callers must check the pointer before using
    // it.
    EXPECT_EQ(TradingStatus(std::nan(""), 1, 1), nullptr);
}

TEST(KTradingTable, BullBearValueAndRowTexts)
{
    K_DAY_BAR b = Zero();
    b.storageEnergy = 10;
    b.storageAverage = 4;
    b.energyAverage = 2;
    b.close = 50;
    b.decision = 49;
    b.navigation = 48.5;
    std::strcpy(b.dateText, "23/11/14");
    EXPECT_DOUBLE_EQ(BullBearValue(b), 10.0);
    // Prices are padded to eight characters. The flag changes the decimals from two to three but
    // not the width: "   49.00" becomes "  49.000".
    TradingRowTexts row = TradingRowFor(b, false);
    EXPECT_EQ(row.value, " 10.00");
    EXPECT_EQ(row.decision, "   49.00");
    EXPECT_EQ(row.navigation, "   48.50");
    EXPECT_EQ(row.date, "23/11/14");
    ASSERT_NE(row.status, nullptr);
    EXPECT_STREQ(row.status->tw, "中多短多");
    EXPECT_EQ(TradingRowFor(b, true).decision, "  49.000");

    // A close of zero marks a bar without data: its texts are empty and its status is null,
    // although the other fields are still filled.
    b.close = 0;
    row = TradingRowFor(b, false);
    EXPECT_TRUE(row.date.empty());
    EXPECT_TRUE(row.decision.empty());
    EXPECT_EQ(row.status, nullptr);
}

TEST(KTradingTable, CellStyles)
{
    K_DAY_BAR prev = Zero();
    prev.close = 50.004; // shown 50.00 but compared as it is, rounded to 15 digits
    K_DAY_BAR prev50 = Zero();
    prev50.close = 50;
    // Column 0 takes its colour and suffix from the mark: capitals give an arrow, small letters a
    // space and the letter, other marks nothing. In columns 2, 6 and 7 the number in the text is
    // compared with the close of the previous bar; without such a bar the cell is white.
    struct Case {
        int col;
        const char* text;
        char mark;
        const K_DAY_BAR* previous;
        std::uint32_t color;
        const char* suffix;
        bool draw;
    } cases[] = {
        {0, "23/11/14", 'S', nullptr, 0x00FF00, "↓", true},
        {0, "23/11/14", 'B', nullptr, 0x0000FF, "↑", true},
        {0, "23/11/14", 's', nullptr, 0x00FF00, " s", true},
        {0, "23/11/14", 'b', nullptr, 0x0000FF, " b", true},
        {0, "23/11/14", 'U', nullptr, 0xC0C0C0, "", true},
        {0, "23/11/14", ' ', nullptr, 0xC0C0C0, "", true},
        {6, "   50.00", ' ', &prev50, 0xFFFFFF, "", true},  // equal: white
        {6, "   51.00", ' ', &prev50, 0x0000FF, "", true},
        {7, "   49.00", ' ', &prev50, 0x00FF00, "", true},
        {2, "   50.00", ' ', &prev, 0x00FF00, "", true},    // below 50.004
        {4, "   55.00", ' ', nullptr, 0xFFFFFF, "", true},  // no previous bar
        {6, "    0.00", ' ', &prev50, 0x00FF00, "", false}, // 0.00 prices are not drawn
        {3, "  10", ' ', nullptr, 0x00FFFF, "", true},
        {5, "   2", ' ', nullptr, 0x00FFFF, "", true},
        {9, "  0.00", ' ', nullptr, 0xFF00FF, "", false},
        {9, " -1.25", ' ', nullptr, 0xFFFF00, "", true},
        {9, "", ' ', nullptr, 0xFFFFFF, "", false},
        {1, "       0", ' ', nullptr, 0xFFFFFF, "", false}, // zero profit not drawn
        {1, "     341", ' ', nullptr, 0xFFFFFF, "", true},
        {8, "中多短多", ' ', nullptr, 0xFFFFFF, "", true},
    };
    for (const Case& c : cases) {
        const TradingCellStyle s = TradingCellStyleFor(c.col, c.text, c.mark, c.previous);
        // The colour is checked even where the cell is not drawn: 0.00 in column 6 still gets the
        // colour of a fall against 50.
        EXPECT_EQ(s.color, c.color) << c.col << " '" << c.text << "'";
        EXPECT_STREQ(s.suffix, c.suffix) << c.col << " '" << c.text << "'";
        EXPECT_EQ(s.draw, c.draw) << c.col << " '" << c.text << "'";
    }
}

TEST(KTradingTable, DayPayloadParses)
{
    std::vector<WireBar> bars(3);
    bars[0].time = 1700000000;
    // An empty decision is read as 0, and the difference is then 0 as well, not the full close of
    // 51.
    bars[0].decision = "";
    bars[0].close = 51;
    bars[1].time = 1700086400;
    bars[1].decision = "49.5";
    bars[1].signal = "B";
    bars[2].time = 86399;
    ReadDay p;
    ASSERT_TRUE(Parse(DayPayloadOf("2330", bars), p));
    EXPECT_STREQ(p.code, "2330");
    EXPECT_EQ(p.count, 3);
    ASSERT_EQ(p.bars.size(), 3u);
    EXPECT_STREQ(p.bars[0].dateText, "23/11/14");
    EXPECT_EQ(p.bars[0].decision, 0);
    EXPECT_EQ(p.bars[0].closeMinusDecision, 0);
    EXPECT_EQ(p.bars[0].close, 51);
    EXPECT_EQ(p.bars[1].decision, 49.5);
    // The close was not set for this bar, so it has the default of 50, and 50 - 49.5 is 0.5. That
    // number is exact in binary, so it can be compared with EXPECT_EQ.
    EXPECT_EQ(p.bars[1].closeMinusDecision, 0.5);
    EXPECT_STREQ(p.bars[1].serverSignal, "B");
    EXPECT_STREQ(p.bars[1].valueText, "1.5");
    EXPECT_EQ(QByteArray(p.bars[2].dateText), EncodeLegacy("今日/明日 ", LegacyEncoding::Big5));
}

TEST(KTradingTable, DayPayloadBounds)
{
    ReadDay p;
    EXPECT_FALSE(Parse("2330", p));                  // no code token
    EXPECT_FALSE(Parse("1234567890123456;\x01", p)); // code too long for its field
    EXPECT_FALSE(Parse(nullptr, 0, p));

    // Long fields are cut and stay NUL-terminated.
    std::vector<WireBar> bars(1);
    // Of 40 digits 15 remain, and of the 12 signal letters 7, each with one more byte for the NUL.
    bars[0].value = std::string(40, '7');
    bars[0].signal = "BSHFBSHFBSHF";
    ASSERT_TRUE(Parse(DayPayloadOf("2330", bars), p));
    EXPECT_EQ(std::string(p.bars[0].valueText), std::string(15, '7'));
    EXPECT_STREQ(p.bars[0].serverSignal, "BSHFBSH");

    // A count that promises more than the payload holds: the rest stays zero,
    // and a record cut inside its prices is not read.
    std::vector<WireBar> two(2);
    // The last argument is the count to announce, here five for two records.
    std::string cut = DayPayloadOf("2330", two, 5);
    // The cut falls behind the value text and before the decision. The second bar therefore keeps
    // its close and "1.5", while its decision stays 0.
    cut.resize(cut.size() - 8); // inside the last record's text fields
    ASSERT_TRUE(Parse(cut, p));
    EXPECT_EQ(p.bars.size(), 5u);
    EXPECT_EQ(p.bars[0].close, 50);
    EXPECT_EQ(p.bars[1].close, 50);
    EXPECT_STREQ(p.bars[1].valueText, "1.5");
    EXPECT_EQ(p.bars[1].decision, 0);
    EXPECT_EQ(p.bars[4].close, 0);
    std::string cutPrices = DayPayloadOf("2330", two, 2);
    // Thirty bytes reach back into the prices, and then the whole record is left out, so that its
    // close stays zero.
    cutPrices.resize(cutPrices.size() - 30); // inside the last record's prices
    ASSERT_TRUE(Parse(cutPrices, p));
    EXPECT_EQ(p.bars[1].close, 0);

    // A negative or missing count gives one empty bar.
    ASSERT_TRUE(Parse(DayPayloadOf("2330", {}, 0xFFFF), p));
    // The count is read as a signed 16-bit number, so 0xFFFF becomes -1.
    EXPECT_EQ(p.count, -1);
    EXPECT_EQ(p.bars.size(), 1u);
    // A code with its separator is enough for the payload to be accepted, even with nothing behind
    // it.
    ASSERT_TRUE(Parse("2330;", p));
    EXPECT_EQ(p.bars.size(), 1u);
}

TEST(KTradingTable, ProfitAndFlowRecords)
{
    std::string code;
    std::int32_t profit = 0, rate = 0;
    // The sizes given here count the characters without the closing NUL.
    ASSERT_TRUE(ParseProfit("2330,1500,-12;", 14, &code, &profit, &rate));
    EXPECT_EQ(code, "2330");
    EXPECT_EQ(profit, 1500);
    EXPECT_EQ(rate, -12);
    ASSERT_TRUE(ParseProfit("2330,99999999999,1;", 19, &code, &profit, &rate));
    // A number too large for 32 bits stops at the maximum, 2147483647, and does not wrap round.
    EXPECT_EQ(profit, 2147483647);
    // Refused because the third field is missing; the next two fail for want of a code.
    EXPECT_FALSE(ParseProfit("2330,1500;", 10, &code, &profit, &rate));
    EXPECT_FALSE(ParseProfit("", 0, &code, &profit, &rate));
    EXPECT_FALSE(ParseProfit(",1,2;", 5, &code, &profit, &rate));

    std::vector<std::string> records;
    // Four records come out of this: the empty one counts, so later ones keep their place; the 300
    // digits are cut to 199; and the last needs no ';'.
    const std::string flow = "2330;1,2,3,4,5.5,6.5,7.5;;" + std::string(300, '9') + ";9,8";
    ASSERT_TRUE(ParseFlow(flow.data(), flow.size(), &code, &records));
    EXPECT_EQ(code, "2330");
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0], "1,2,3,4,5.5,6.5,7.5");
    EXPECT_EQ(records[1], "");
    EXPECT_EQ(records[2].size(), 199u);
    EXPECT_EQ(records[3], "9,8");

    K_DAY_BAR b = Zero();
    // The fields go in this order: the four class energies, the storage energy, the storage
    // average and the energy average.
    ApplyDayFlowRecord(records[0].c_str(), b);
    EXPECT_EQ(b.classEnergy[0], 1);
    EXPECT_EQ(b.classEnergy[3], 4);
    EXPECT_EQ(b.storageEnergy, 5.5);
    EXPECT_EQ(b.storageAverage, 6.5);
    EXPECT_EQ(b.energyAverage, 7.5);
    // Missing and empty fields keep what the bar held.
    ApplyDayFlowRecord("9,,8", b);
    EXPECT_EQ(b.classEnergy[0], 9);
    EXPECT_EQ(b.classEnergy[1], 2);
    EXPECT_EQ(b.classEnergy[2], 8);
    EXPECT_EQ(b.classEnergy[3], 4);
    EXPECT_EQ(b.energyAverage, 7.5);

    EXPECT_FALSE(ParseFlow("2330", 4, &code, &records));
}

TEST(KTradingTable, TableAsShownNewestFirst)
{
    // Decision and navigation get the same number, so both halves of a bar's status always agree.
    auto bar = [](double o, double h, double l, double c, double d, char mark) {
        K_DAY_BAR b = Zero();
        b.open = o;
        b.high = h;
        b.low = l;
        b.close = c;
        b.decision = b.navigation = d;
        b.mark = mark;
        return b;
    };
    // Eleven flat bars, of which four are replaced: a capital 'B' and 'S' pair at 5 and 7, a small
    // 'b' at 8, and a higher close without a mark at 9.
    std::vector<K_DAY_BAR> bars(11, bar(50, 51, 49, 50, 50, ' '));
    bars[5] = bar(52, 53, 51.5, 52.8, 52.34, 'B');
    bars[7] = bar(54, 56, 54, 55, 55, 'S');
    bars[8] = bar(56, 57, 55, 56.4, 56, 'b');
    bars[9] = bar(56, 57, 55, 56.5, 56, ' ');
    // Bar i is dated 14 + i November, so the date in a row tells which bar it shows.
    for (int i = 0; i < 11; ++i)
        TradingDateText(1700000000 + 86400 * i, false, bars[static_cast<std::size_t>(i)].dateText);
    bars[3].close = 0; // a bar without a close shows nothing but back-test cells

    MODE_FLAGS flags{};
    const auto t = TradingTableAsShown(bars.data(), 11, 0, TradeContext{}, flags);
    // One heading row and eleven bars. Row r shows bar 11 - r: row 2 is bar 9, row 6 is bar 5 and
    // row 11 is bar 0.
    ASSERT_EQ(t.size(), 12u);
    EXPECT_EQ(t[0][1], "(總)獲利");
    // The newest row carries the total, which is the sum of the two results further down: 18781 +
    // 341 = 19122.
    EXPECT_EQ(t[1][1], "   19122");
    EXPECT_EQ(t[2][0], "23/11/23");
    EXPECT_EQ(t[2][1], "     341");
    EXPECT_EQ(t[2][5], "   2");
    EXPECT_EQ(t[3][0], "23/11/22 b");
    EXPECT_EQ(t[4][0], "23/11/21↓");
    EXPECT_EQ(t[4][1], "   18781");
    EXPECT_EQ(t[6][0], "23/11/19↑");
    EXPECT_EQ(t[6][2], "   52.00");
    EXPECT_EQ(t[6][8], "中多短多");
    EXPECT_EQ(t[8][6], "");  // bar 3
    EXPECT_EQ(t[8][0], "");
    EXPECT_EQ(t[11][9], ""); // 0.00 is not drawn
    EXPECT_EQ(t[6][9], "  0.87");
    // With 6 in place of 0 as the fourth argument, the newest row has no total.
    EXPECT_TRUE(TradingTableAsShown(bars.data(), 11, 6, TradeContext{}, flags)[1][1].empty());
}
