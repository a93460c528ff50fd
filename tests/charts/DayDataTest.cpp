// Day bars: record layout, payloads, the DAY cache and its guard.
#include "DayChartSupport.h"

#include "charts/DayCache.h"
#include "charts/DayText.h"
#include "platform/LegacyText.h"
#include "support/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <limits>
#include <vector>

namespace {

// An unreadable or missing file gives an empty vector, so a caller's size check fails as an
// ordinary test failure before it looks at any content.
std::vector<unsigned char> FileBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray b = f.readAll();
    return std::vector<unsigned char>(b.begin(), b.end());
}

// Returns void because ASSERT_TRUE leaves the function with a plain return; a failed open is
// recorded, but the calling test goes on. The file is closed when f goes out of scope, so a load
// straight after the call sees the full content.
void WriteFile(const QString& path, const std::vector<unsigned char>& bytes)
{
    // The DAY folder may not exist yet when a test writes its file before the chart has saved
    // anything, and QFile does not create folders.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

// Pins the in-memory layout of a bar, because cache files hold bars as 168-byte records. Moving,
// resizing or reordering a field shifts these offsets and makes existing files unreadable.
TEST(K_DAY_BAR, SerialisesWithTheMarkPhaseAndZeroPaddingAtTheEnd)
{
    K_DAY_BAR b{};
    b.open = 1.5;
    b.breakoutPrice = 2.25;
    std::strcpy(b.dateText, "2025/01/02");
    b.classEnergy[3] = 0x01020304;
    b.yLowNext = -2;
    b.mark = 'U';
    b.blinkPhase = 0xA7;
    unsigned char bytes[168];
    // The copy takes 168 bytes whatever the struct's real size is, so the offsets below are
    // counted from the start of the record: dateText at 88, mark at 164, blinkPhase at 165, then
    // two zero bytes of padding.
    std::memcpy(bytes, &b, sizeof bytes);
    EXPECT_EQ(bytes[164], 'U');
    EXPECT_EQ(bytes[165], 0xA7);
    EXPECT_EQ(bytes[166], 0);
    EXPECT_EQ(bytes[167], 0);
    // Eleven bytes are compared, ten characters and the closing NUL.
    EXPECT_EQ(std::memcmp(bytes + 88, "2025/01/02", 11), 0);
    EXPECT_EQ(bytes[140], 0x04); // classEnergy[3], little-endian
    // -2 as a little-endian 32-bit integer starts with the byte 0xFE.
    EXPECT_EQ(bytes[160], 0xFE);
    double v;
    std::memcpy(&v, bytes + 80, 8);
    EXPECT_EQ(v, 2.25);
}

// A time below 86400, one day, stands for the prediction bar and gives words instead of a date.
// 86400 itself is the first value shown as a date, and 86399 the last one that gives the words.
// The flag picks the encoding: false for Big5, true for GBK.
TEST(DayText, DatesAndThePredictionWords)
{
    char out[16];
    FormatDayDate(86400, false, out);
    EXPECT_STREQ(out, "1970/01/02");
    FormatDayDate(kJan2, false, out);
    EXPECT_STREQ(out, "2025/01/02");
    FormatDayDate(86399, false, out);
    EXPECT_EQ(QByteArray(out), EncodeLegacy("今日/明日 ", LegacyEncoding::Big5));
    // The literal bytes check the Big5 text without relying on EncodeLegacy, which the line above
    // uses for its expected value.
    EXPECT_EQ(QByteArray(out), QByteArray("\xa4\xb5\xa4\xe9/\xa9\xfa\xa4\xe9 "));
    FormatDayDate(86399, true, out);
    EXPECT_EQ(QByteArray(out), EncodeLegacy("今日/明日 ", LegacyEncoding::Gbk));
    // Times of 2^31 and above read as negative: the prediction words too.
    FormatDayDate(0x80000000u, false, out);
    EXPECT_EQ(QByteArray(out), EncodeLegacy("今日/明日 ", LegacyEncoding::Big5));
}

// The dates have to be parsed, not compared as text: "2025/01/01" sorts before "24/12/31" because
// '0' is less than '4', yet it is the later day. An empty older date counts as earlier, and equal
// days are not later.
TEST(DayText, LaterDayComparesParsedDatesInBothForms)
{
    struct Case {
        const char* newer;
        const char* older;
        bool later;
    } cases[] = {
        {"2025/01/03", "2025/01/02", true},  {"2025/01/02", "2025/01/02", false},
        {"2025/01/03", "25/01/02", true},    // the decision-record page's two-digit year
        {"2025/01/02", "25/01/02", false},   {"2025/01/01", "24/12/31", true},
        {"2025/01/03", "", true},            {"2024/12/31", "2025/01/02", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsLaterDayText(c.newer, c.older), c.later) << c.newer << " vs " << c.older;
}

// The canvas is declared before the harness, so it is built first and destroyed last; the chart
// draws on it and must not outlive it.
class DayData : public ::testing::Test {
protected:
    RecordingCanvas canvas{640, 400};
    DayChartHarness h{canvas};
    // Looks the chart up again on each call, so it must not be used after a test has reset
    // h.chart.
    C_K_CHART& chart() { return *h.chart; }
};

TEST_F(DayData, FullDataParsesBarsAndTextFields)
{
    DayPayload p("2330", 3);
    // The arguments after the time are open, high, low and close, then the texts for value,
    // decision, navigation and signal.
    p.Bar(kJan2, 10, 12, 9, 11, "123.5", "10.5", "10.2", "B");
    p.Bar(kJan2 + kDay, 11, 13, 10, 12, "7", "", "11", "");
    p.Bar(86399, 12, 12, 12, 12, "", "12.5", "", "S");
    // A profit set beforehand shows that a full payload resets it: the check at the end expects 0,
    // not 5.
    chart().SetProfit(5, 6);
    h.Feed(p, "2330");
    ASSERT_EQ(chart().BarCount(), 3);
    const K_DAY_BAR* b = chart().Bars();
    EXPECT_STREQ(chart().Code(), "2330");
    EXPECT_STREQ(chart().Name(), "TSMC");
    EXPECT_STREQ(b[0].dateText, "2025/01/02");
    EXPECT_STREQ(b[0].valueText, "123.5");
    EXPECT_EQ(b[0].decision, 10.5);
    // Close 11 minus decision 10.5.
    EXPECT_EQ(b[0].closeMinusDecision, 0.5);
    EXPECT_EQ(b[0].navigation, 10.2);
    EXPECT_STREQ(b[0].serverSignal, "B");
    // An empty decision token leaves decision and its distance at 0.
    EXPECT_EQ(b[1].decision, 0);
    EXPECT_EQ(b[1].closeMinusDecision, 0);
    EXPECT_EQ(b[1].navigation, 11);
    EXPECT_EQ(QByteArray(b[2].dateText), EncodeLegacy("今日/明日 ", LegacyEncoding::Big5));
    EXPECT_STREQ(b[2].valueText, "");
    EXPECT_EQ(chart().Profit(), 0);
    // Page data alone does not draw; it marks the plot as out of date for a later render.
    EXPECT_TRUE(chart().PlotStale());
}

// The server names the index futures "7000" to "7003B"; the window and the
// chart hold them as "A000" to "A011". Every day payload goes through the change.
TEST_F(DayData, ServerFuturesCodeBecomesTheInternalCodeThroughTheChart)
{
    // With this flag on, the profit record further down also writes the cache file, whose name is
    // checked at the end.
    h.flags.SaveCaches = 1;
    DayPayload p("7000", 3);
    p.Bar(kJan2, 17000, 17100, 16900, 17050, "1", "17000", "16950", "B");
    p.Bar(kJan2 + kDay, 17050, 17200, 17000, 17150, "1", "17100", "17000", "");
    p.Bar(3600, 17150, 17150, 17150, 17150, "1", "17120", "", "");
    // The filter is the internal code while the payload carries the server's, so the code must be
    // converted before the two are compared; otherwise the payload would be dropped as another
    // stock's.
    h.Feed(p, "A000");
    ASSERT_EQ(chart().BarCount(), 3);
    EXPECT_STREQ(chart().Code(), "A000");
    UpdateRecord r0, r1;
    // The same day as bar 1, so the update replaces that bar in place instead of shifting the row.
    r0.time = kJan2 + kDay;
    r0.open = 17050;
    r0.high = 17300;
    r0.low = 17000;
    r0.close = 17250;
    r1.open = r1.high = r1.low = r1.close = 17250;
    const std::string update = UpdatePayload("7000", r0, r1);
    chart().OnUpdateData(update.data(), update.size(), "A000");
    EXPECT_EQ(chart().Bars()[1].close, 17250);
    const std::string flow = "7000;1,2,3,4,5.5,6.5,7.5;";
    chart().OnFlowMessage(flow.data(), flow.size());
    EXPECT_EQ(chart().Bars()[0].classEnergy[3], 4);
    h.Profit("7000,120,8;");
    EXPECT_EQ(chart().Profit(), 120);
    EXPECT_TRUE(chart().Rendered());
    // The cache file takes the internal name.
    EXPECT_TRUE(QFile::exists(h.dir.filePath(QStringLiteral("DAY/A000"))));
    EXPECT_FALSE(QFile::exists(h.dir.filePath(QStringLiteral("DAY/7000"))));
}

// The fields hold 16 and 8 bytes with the closing NUL, so 15 characters of the value and 7 of the
// signal survive.
TEST_F(DayData, LongTokensAreCutAndTerminated)
{
    DayPayload p("2330", 1);
    p.Bar(kJan2, 1, 2, 1, 2, "12345678901234567890", "1", "1", "BBBBBBBBBBBB");
    h.Feed(p);
    EXPECT_STREQ(chart().Bars()[0].valueText, "123456789012345");
    EXPECT_STREQ(chart().Bars()[0].serverSignal, "BBBBBBB");
}

TEST_F(DayData, DroppedPayloadsLeaveTheStateAlone)
{
    DayPayload good("2330", 2);
    good.Bar(kJan2, 1, 2, 1, 2).Bar(kJan2 + kDay, 2, 3, 2, 3);
    h.Feed(good);
    ASSERT_EQ(chart().BarCount(), 2);
    // The rejected payloads announce 5 bars, so a count still at 2 shows that they are turned down
    // before even their bar count is stored.
    DayPayload other("1101", 5);
    other.Bar(kJan2, 1, 2, 1, 2);
    h.Feed(other, "2330");           // another stock than the window's
    DayPayload unknown("9999", 5);
    unknown.Bar(kJan2, 1, 2, 1, 2);
    h.Feed(unknown);                 // not in the all-stock table
    chart().OnPageData("2330", 4, nullptr); // no ';'
    EXPECT_EQ(chart().BarCount(), 2);
    EXPECT_STREQ(chart().Code(), "2330");
}

// The bar count does not go below 1, so Bars()[0] can be read even after an empty payload. A lone
// zero bar has nothing to plot, and Render leaves the chart unrendered.
TEST_F(DayData, ZeroBarsGiveOneZeroBar)
{
    DayPayload p("2330", 0);
    h.Feed(p);
    ASSERT_EQ(chart().BarCount(), 1);
    EXPECT_EQ(chart().Bars()[0].close, 0);
    chart().Render();
    EXPECT_FALSE(chart().Rendered());
}

TEST_F(DayData, PayloadCutInsideABarStopsThereAndLaterBarsStayZero)
{
    // Four bars are announced but two are sent, so bars 2 and 3 must read as zero at any cut.
    DayPayload p("2330", 4);
    p.Bar(kJan2, 1, 2, 1, 2, "1", "1", "1", "B");
    p.Bar(kJan2 + kDay, 5, 6, 4, 5, "1", "1", "1", "S");
    // Cut inside the second bar's prices.
    std::string cut = p.Bytes();
    // The second bar takes 4 bytes of time, 32 bytes for four prices and 8 bytes for four
    // one-character texts with their end marks.
    const std::size_t secondBar = cut.size() - (4 + 32 + 8);
    // The cuts fall after two of the four prices (4 + 16 bytes), one byte into the texts (4 + 32 +
    // 1), and inside the last texts.
    for (std::size_t len : {secondBar + 20, secondBar + 37, cut.size() - 3}) {
        // A heap copy of exactly len bytes, so that ASan sees any over-read.
        std::vector<char> bytes(cut.begin(), cut.begin() + static_cast<long>(len));
        chart().OnPageData(bytes.data(), bytes.size(), nullptr);
        ASSERT_EQ(chart().BarCount(), 4);
        EXPECT_EQ(chart().Bars()[0].close, 2);
        EXPECT_EQ(chart().Bars()[2].close, 0);
        EXPECT_EQ(chart().Bars()[3].close, 0);
    }
    // This looks at the last cut of the loop, 41 bytes into the bar: the prices are kept although
    // the texts after them are incomplete.
    EXPECT_EQ(chart().Bars()[1].close, 5); // prices complete, texts cut
}

// An update carries two records: r0 for the newest real bar at barCount - 2 and r1 for the
// prediction bar at barCount - 1. If r0 falls on a later day than the bar it would replace, the
// bars first move down by one.
TEST_F(DayData, UpdateReplacesOrShiftsTheLastTwoBars)
{
    DayPayload p("2330", 4);
    p.Bar(kJan2, 1, 2, 1, 2).Bar(kJan2 + kDay, 3, 4, 3, 4).Bar(kJan2 + 2 * kDay, 5, 6, 5, 6).Bar(100, 7, 8, 7, 8);
    h.Feed(p);
    UpdateRecord r0, r1;
    r0.time = kJan2 + 2 * kDay + 3600; // the same day
    r0.open = 50;
    r0.close = 51;
    r0.decision = 50;
    r0.value = 1234.567;
    r0.classEnergy[2] = 9;
    // The signal arrives with no NUL, so the chart has to cut it to seven characters to end it
    // within its own 8-byte field.
    std::memcpy(r0.signal, "BBBBBBBB", 8); // all eight bytes filled
    r1.open = 60;
    std::string u = UpdatePayload("2330", r0, r1);
    chart().OnUpdateData(u.data(), u.size(), "2330");
    // This pointer is used again after the second update, which relies on the bars being changed
    // in place and not moved to new storage.
    const K_DAY_BAR* b = chart().Bars();
    EXPECT_EQ(b[1].open, 3);
    EXPECT_EQ(b[2].open, 50);
    EXPECT_EQ(b[2].closeMinusDecision, 1);
    EXPECT_STREQ(b[2].valueText, "1234.57");
    EXPECT_STREQ(b[2].serverSignal, "BBBBBBB");
    EXPECT_EQ(b[2].classEnergy[2], 9);
    EXPECT_STREQ(b[2].dateText, "2025/01/04");
    EXPECT_EQ(b[3].open, 60);

    // A later day: bar 0 is dropped and the old newest real bar is now at barCount - 3.
    r0.time = kJan2 + 3 * kDay;
    r0.open = 70;
    u = UpdatePayload("2330", r0, r1);
    chart().OnUpdateData(u.data(), u.size(), "2330");
    // The opens were 1, 3, 50, 60. Dropping bar 0 moves 3 and 50 down to places 0 and 1, and r0
    // then fills place 2 with 70.
    EXPECT_EQ(b[0].open, 3);
    EXPECT_EQ(b[1].open, 50);
    EXPECT_STREQ(b[1].dateText, "2025/01/04");
    EXPECT_EQ(b[2].open, 70);
    EXPECT_STREQ(b[2].dateText, "2025/01/05");
}

TEST_F(DayData, UpdateAfterTwoDigitYearCacheShiftsOnANewDay)
{
    DayPayload p("2330", 3);
    p.Bar(kJan2, 1, 2, 1, 2).Bar(kJan2 + kDay, 3, 4, 3, 4).Bar(100, 7, 8, 7, 8);
    h.Feed(p);
    // Puts in the short date form by hand. Compared as text, the update's "2025/01/04" would sort
    // before "25/01/03", and the new day would overwrite the old bar.
    std::strcpy(chart().Bars()[1].dateText, "25/01/03");
    UpdateRecord r0, r1;
    r0.time = kJan2 + 2 * kDay;
    r0.open = 9;
    const std::string u = UpdatePayload("2330", r0, r1);
    chart().OnUpdateData(u.data(), u.size(), nullptr);
    EXPECT_EQ(chart().Bars()[0].open, 3); // shifted, not overwritten
    EXPECT_EQ(chart().Bars()[1].open, 9);
}

TEST_F(DayData, UpdateWithTwoBarsOrTooShortOrForAnotherStock)
{
    DayPayload p("2330", 2);
    p.Bar(kJan2, 1, 2, 1, 2).Bar(100, 3, 4, 3, 4);
    h.Feed(p);
    UpdateRecord r0, r1;
    // Five days later than bar 0, so a longer row would shift here; the last steps show that a row
    // of two does not.
    r0.time = kJan2 + 5 * kDay;
    r0.open = 11;
    r1.open = 12;
    std::string u = UpdatePayload("2330", r0, r1);
    // One byte short of the code, its ';' and 216 bytes.
    std::vector<char> shortCopy(u.begin(), u.end() - 1);
    chart().OnUpdateData(shortCopy.data(), shortCopy.size(), nullptr);
    EXPECT_EQ(chart().Bars()[0].open, 1);
    chart().OnUpdateData(u.data(), u.size(), "1101");
    EXPECT_EQ(chart().Bars()[0].open, 1);
    // barCount 2: no shift, both bars replaced.
    chart().OnUpdateData(u.data(), u.size(), "2330");
    EXPECT_EQ(chart().Bars()[0].open, 11);
    EXPECT_EQ(chart().Bars()[1].open, 12);
    // One bar (after Clear): ignored.
    chart().Clear();
    // With one bar left, barCount - 2 would be -1, so the update must be refused before anything
    // is indexed.
    chart().OnUpdateData(u.data(), u.size(), "2330");
    EXPECT_EQ(chart().Bars()[0].open, 0);
}

TEST_F(DayData, ProfitRecordsNeedTheCodeAndBothFields)
{
    DayPayload p("2330", 2);
    p.Bar(kJan2, 1, 2, 1, 2).Bar(100, 3, 4, 3, 4);
    h.Feed(p);
    h.Profit("1101,5,6;");
    // A record with the rate missing is dropped whole: the 5 is not taken as a profit.
    h.Profit("2330,5;");
    EXPECT_EQ(chart().Profit(), 0);
    h.Profit("2330,-1500,-12;");
    EXPECT_EQ(chart().Profit(), -1500);
    EXPECT_EQ(chart().ProfitRate(), -12);
    EXPECT_FALSE(QFile::exists(h.dir.filePath("DAY/2330"))); // SaveCaches off
    // An accepted profit record is what triggers the save, so the same kind of message that wrote
    // nothing above now creates the file.
    h.flags.SaveCaches = 1;
    h.Profit("2330,7,8;");
    EXPECT_TRUE(QFile::exists(h.dir.filePath("DAY/2330")));
}

// Records are matched to bars by position: the first after the code goes to bar 0, the next to bar
// 1. An empty record still takes up a place, so bar 2 gets nothing here and the 9s and 8s fall
// beyond the last bar.
TEST_F(DayData, FlowRecordsFillBarsByIndexAndKeepMissingFields)
{
    DayPayload p("2330", 3);
    p.Bar(kJan2, 1, 2, 1, 2).Bar(kJan2 + kDay, 1, 2, 1, 2).Bar(100, 3, 4, 3, 4);
    h.Feed(p);
    // A value set in advance tells a field left alone from one overwritten with 0, as the record
    // for bar 1 ends after two fields.
    chart().Bars()[1].storageAverage = 42;
    const std::string flow = "2330;1,2,3,4,5.5,6.5,7.5;10,20;;9,9,9,9,9,9,9;8,8,8,8,8,8,8;";
    chart().OnFlowMessage(flow.data(), flow.size());
    const K_DAY_BAR* b = chart().Bars();
    EXPECT_EQ(b[0].classEnergy[3], 4);
    EXPECT_EQ(b[0].storageEnergy, 5.5);
    EXPECT_EQ(b[0].energyAverage, 7.5);
    EXPECT_EQ(b[1].classEnergy[1], 20);
    EXPECT_EQ(b[1].classEnergy[2], 0);
    EXPECT_EQ(b[1].storageAverage, 42); // missing field kept
    EXPECT_EQ(b[2].classEnergy[0], 0);  // empty record
    // Records beyond barCount and records for another stock are ignored.
    const std::string other = "1101;5,5,5,5,5,5,5;";
    chart().OnFlowMessage(other.data(), other.size());
    EXPECT_EQ(b[0].classEnergy[0], 1);
    // A record longer than the copy buffer is cut, never overrun.
    std::string longRecord = "2330;" + std::string(300, '1') + ";";
    chart().OnFlowMessage(longRecord.data(), longRecord.size());
    EXPECT_GT(b[0].classEnergy[0], 0);
}

// The decision-record page reads the same payloads with the same reader but
// keeps prices as sent and takes an unended last energy record.
TEST_F(DayData, NonFinitePricesReadAsZeroAndAnUnendedFlowRecordIsNotTaken)
{
    DayPayload p("2330", 3);
    // Open is not a number and close is infinite; both become 0 while the finite high in the same
    // bar is kept.
    p.Bar(kJan2, std::numeric_limits<double>::quiet_NaN(), 2, 1, std::numeric_limits<double>::infinity())
        .Bar(kJan2 + kDay, 1, 2, 1, 2)
        .Bar(100, 3, 4, 3, 4);
    h.Feed(p);
    const K_DAY_BAR* b = chart().Bars();
    EXPECT_EQ(b[0].open, 0);
    EXPECT_EQ(b[0].close, 0);
    EXPECT_EQ(b[0].high, 2);
    // The second record has no closing ';', so it may be incomplete and is left out, while the
    // first is still applied.
    const std::string flow = "2330;1,1,1,1,1,1,1;2,2,2,2,2,2,2";
    chart().OnFlowMessage(flow.data(), flow.size());
    EXPECT_EQ(b[0].classEnergy[0], 1);
    EXPECT_EQ(b[1].classEnergy[0], 0);
}

TEST_F(DayData, CacheRoundTripIsByteIdentical)
{
    DayPayload p("2330", 3);
    p.Bar(kJan2, 1, 2, 1, 2, "v", "1.5", "1.2", "B").Bar(kJan2 + kDay, 3, 4, 3, 4).Bar(100, 3, 4, 3, 4);
    h.Feed(p);
    chart().SetProfit(123, -4);
    // A direct SaveCache call writes the file even with the SaveCaches flag off.
    ASSERT_TRUE(chart().SaveCache());
    const QString path = h.dir.filePath("DAY/2330");
    const auto bytes = FileBytes(path);
    // The file is a 16-byte header, made of an 8-byte version, the profit and its rate, followed
    // by 168 bytes per bar: 16 + 3 x 168 = 520.
    ASSERT_EQ(bytes.size(), 16u + 3 * 168);
    const unsigned char version[8] = {0x52, 0xb8, 0x1e, 0x85, 0xeb, 0x51, 0xf0, 0x3f};
    EXPECT_EQ(std::memcmp(bytes.data(), version, 8), 0);

    DayCacheContents contents;
    ASSERT_TRUE(ReadDayCache(h.dir.path().toStdString(), "2330", contents));
    EXPECT_EQ(contents.profit, 123);
    EXPECT_EQ(contents.profitRate, -4);
    ASSERT_EQ(contents.bars.size(), 3u);
    // Reading the file and serialising the result again must give the same bytes, so the parser
    // may not lose or alter a field.
    EXPECT_EQ(SerializeDayCache(contents.profit, contents.profitRate, contents.bars.data(), 3), bytes);

    // The chart's own load, then a save, gives the same header and bar data;
    // the drawing rewrites only the screen cache from byte 144 of each bar.
    chart().Clear();
    chart().LoadCache("2330");
    ASSERT_EQ(chart().BarCount(), 3);
    EXPECT_TRUE(chart().Rendered());
    // Without the removal, a save that wrote nothing would leave the old file in place and the
    // comparison would still pass.
    QFile::remove(path);
    ASSERT_TRUE(chart().SaveCache());
    const auto again = FileBytes(path);
    ASSERT_EQ(again.size(), bytes.size());
    EXPECT_EQ(std::memcmp(again.data(), bytes.data(), 16), 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(std::memcmp(again.data() + 16 + 168 * i, bytes.data() + 16 + 168 * i, 144), 0) << i;
}

TEST_F(DayData, CacheFilesThatDoNotFitAreIgnored)
{
    DayPayload p("2330", 2);
    p.Bar(kJan2, 1, 2, 1, 2).Bar(100, 3, 4, 3, 4);
    h.Feed(p);
    const QString path = h.dir.filePath("DAY/2330");
    // No bars, so the header stands alone. Its profit of 1 serves as a marker: the files refused
    // below carry 3, which would show if one were loaded.
    std::vector<unsigned char> file = SerializeDayCache(1, 2, nullptr, 0);
    // 16 bytes with the right version: one zero bar.
    WriteFile(path, file);
    chart().LoadCache("2330");
    EXPECT_EQ(chart().BarCount(), 1);
    EXPECT_EQ(chart().Profit(), 1);

    std::vector<K_DAY_BAR> thirty(30);
    for (auto& b : thirty)
        b.close = 5;
    file = SerializeDayCache(3, 4, thirty.data(), 30);
    file.push_back(0); // 16 + 168 x 30 + 1
    WriteFile(path, file);
    chart().LoadCache("2330");
    EXPECT_EQ(chart().BarCount(), 1);
    // Makes the length right again, so the version is now the one thing that does not match.
    file.pop_back();
    const double v101 = 1.01;
    std::memcpy(file.data(), &v101, 8);
    WriteFile(path, file);
    chart().LoadCache("2330");
    EXPECT_EQ(chart().BarCount(), 1);
    EXPECT_EQ(chart().Profit(), 1);
}

// Serialising copies the text fields as they are, so the parser must put a NUL in the last byte of
// each, leaving 15 or 7 characters. Otherwise strlen would run on into the next field.
TEST_F(DayData, CachedTextsWithoutNulAreTerminated)
{
    std::vector<K_DAY_BAR> bars(2);
    std::memset(bars[0].dateText, 'x', 16);
    std::memset(bars[0].valueText, 'y', 16);
    std::memset(bars[0].serverSignal, 'B', 8);
    DayCacheContents c;
    const auto bytes = SerializeDayCache(0, 0, bars.data(), 2);
    ASSERT_TRUE(ParseDayCache(bytes.data(), bytes.size(), c));
    EXPECT_EQ(std::strlen(c.bars[0].dateText), 15u);
    EXPECT_EQ(std::strlen(c.bars[0].valueText), 15u);
    EXPECT_EQ(std::strlen(c.bars[0].serverSignal), 7u);
}

TEST_F(DayData, GuardClearThenLateProfitOrDestructorKeepsTheGoodFile)
{
    h.flags.SaveCaches = 1;
    DayPayload p("2330", 3);
    p.Bar(kJan2, 1, 2, 1, 2).Bar(kJan2 + kDay, 3, 4, 3, 4).Bar(100, 3, 4, 3, 4);
    h.Feed(p);
    h.Profit("2330,10,1;");
    const QString path = h.dir.filePath("DAY/2330");
    const auto good = FileBytes(path);
    ASSERT_EQ(good.size(), 16u + 3 * 168);
    // Clear leaves one zero bar while SaveCaches is still on. A save from here would replace the
    // three good bars with an empty one.
    chart().Clear();
    h.Profit("2330,99,9;"); // late record of the earlier request
    EXPECT_EQ(FileBytes(path), good);
    // The destructor is the second way to such a save. The chart is gone after this line, so the
    // check reads the file only.
    h.chart.reset();        // the window closes
    EXPECT_EQ(FileBytes(path), good);
}

TEST_F(DayData, CodesThatAreNoSafeFileNameWriteNothing)
{
    h.flags.SaveCaches = 1;
    // The harness lists this code in its stock table, so the payload is accepted and the code is
    // held by the chart. The refusal therefore comes from the file name check and not from the
    // stock lookup.
    DayPayload p("../x", 2);
    p.Bar(kJan2, 1, 2, 1, 2).Bar(100, 3, 4, 3, 4);
    h.Feed(p);
    ASSERT_STREQ(chart().Code(), "../x");
    h.Profit("../x,1,1;");
    EXPECT_FALSE(chart().SaveCache());
    // "DAY/../x" resolves to "x" in the cache folder's parent, so both spellings are checked.
    EXPECT_FALSE(QFile::exists(h.dir.filePath("x")));
    EXPECT_FALSE(QFile::exists(h.dir.filePath("DAY/../x")));
    // The limit is 15 characters, what a 16-byte field holds with its NUL. The empty code, a slash
    // and a trailing space are refused too.
    struct Case {
        const char* code;
        bool safe;
    } cases[] = {{"2330", true}, {"A000", true}, {"P600000", true}, {"", false}, {"../x", false},
                 {"a/b", false}, {"1234567890123456", false}, {"123456789012345", true}, {"7000 ", false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsSafeCacheCode(c.code), c.safe) << c.code;
}

TEST_F(DayData, LoadCacheOfAStockNotInTheTableDrawsNothing)
{
    // The code is taken over even for an unknown stock, but nothing is drawn. A code that does not
    // fit is refused outright and leaves the previous one standing.
    chart().LoadCache("9999");
    EXPECT_STREQ(chart().Code(), "9999");
    EXPECT_FALSE(chart().Rendered());
    chart().LoadCache("1234567890123456"); // longer than a code field
    EXPECT_STREQ(chart().Code(), "9999");
}

TEST_F(DayData, SetStockAndSetBarCountBounds)
{
    // Unlike LoadCache, SetStock does not keep the old code when the new one is too long: the code
    // becomes empty and the name is still stored.
    chart().SetStock("1234567890123456", "name");
    EXPECT_STREQ(chart().Code(), "");
    EXPECT_STREQ(chart().Name(), "name");
    chart().SetBarCount(-5);
    EXPECT_EQ(chart().BarCount(), 1);
    K_DAY_BAR b{};
    b.close = 3;
    // With one bar, index 0 is the only valid place; writes just past either end must be ignored,
    // and bar 0 stays zero.
    chart().SetBar(b, 1); // beyond
    chart().SetBar(b, -1);
    EXPECT_EQ(chart().Bars()[0].close, 0);
}

} // namespace
