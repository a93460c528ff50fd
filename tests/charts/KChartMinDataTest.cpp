// Minute bars: the three payloads, the MIN10/MIN20 cache files and their guards.
#include "DayChartSupport.h"

#include "charts/C_K_CHART_MIN.h"
#include "charts/MinCache.h"
#include "charts/MinRules.h"
#include "platform/LegacyText.h"
#include "platform/Numbers.h"
#include "store/CodeTables.h"
#include "PagePayloads.h"
#include "support/ChartTestServices.h"
#include "support/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include <cstddef>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// 2025-01-02 09:10 UTC.
constexpr std::int32_t kT0 = 1735809000;

// Holds a minute chart together with the services it runs on. The chart is declared last and so is
// destroyed first: its destructor may still write a cache file, which needs the folder and the
// flags of services. The references are bound to members of services, so services has to be
// declared before them.
class MinHarness {
public:
    // minutes is the bar period, for which only 10 and 20 have a cache folder. china selects the
    // market, on which the encoding of the prediction text depends.
    explicit MinHarness(Canvas& canvas, int minutes = 10, bool china = false) : services(china)
    {
        // Replaces the table of known codes. A payload or a cache load for a code outside this set
        // is refused, so a test that uses another code inserts it first.
        known = {"2330", "1101", "A000", "P600000", "2600001", "X"};
        // Counts the read-out callbacks, which the tests take as the sign of a redraw. The
        // callback captures this, so a harness must stay where it was built.
        services.onReadout = [this](std::int32_t) { ++readouts; };
        chart = std::make_unique<C_K_CHART_MIN>(canvas, minutes, services.Services());
        chart->SetFontSize(10);
    }
    // filter is the stock of the window. It must match the payload's code or the chart drops the
    // page, so a test that feeds another stock passes its filter too.
    void Feed(const MinPayload& p, const char* filter = "2330")
    {
        chart->OnPageData(p.bytes_.data(), p.bytes_.size(), filter);
    }
    void Update(const std::string& s, const char* filter = "2330") { chart->OnUpdateData(s.data(), s.size(), filter); }
    // A flow message takes no filter: the chart compares the code in the message with the code it
    // holds.
    void Flow(const std::string& s) { chart->OnFlowMessage(s.data(), s.size()); }
    QString Path(const char* folder, const char* code) const { return dir.path() + "/" + folder + "/" + code; }
    const K_MIN_BAR& Bar(int i) const { return chart->Bars()[i]; }

    ChartTestServices services;
    QTemporaryDir& dir = services.dir;
    MODE_FLAGS& flags = services.flags;
    CHART_COLORS& colors = services.colors;
    std::set<std::string>& known = services.known;
    int readouts = 0;
    std::unique_ptr<C_K_CHART_MIN> chart;
};

// Creates the folder first, because QFile::open does not make missing directories. A failed ASSERT
// leaves only this helper, not the test that called it. The file is closed when f goes out of
// scope.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Builds the image of a cache file: an 8-byte double as the version, then one raw 240-byte
// K_MIN_BAR per bar. Five bars give 8 + 5 * 240 = 1208 bytes. With extra above 0 the size is no
// longer a whole number of records.
QByteArray CacheBytes(double version, int bars, int extra = 0)
{
    QByteArray b(reinterpret_cast<const char*>(&version), 8);
    for (int i = 0; i < bars; ++i) {
        K_MIN_BAR bar{};
        bar.open = bar.close = 10 + i;
        bar.high = 11 + i;
        bar.low = 9 + i;
        // Bar i is stamped 09:(10 + i), so the text is a real time up to bar 49. Its 16 characters
        // fit the 24-byte field, and the zeroed bar supplies the closing NUL.
        const std::string t = "2025/01/02 09:" + std::to_string(10 + i);
        std::memcpy(bar.timeText, t.data(), std::min<std::size_t>(t.size(), 23));
        b.append(reinterpret_cast<const char*>(&bar), sizeof bar);
    }
    b.append(extra, '\0');
    return b;
}

// Seconds are cut off, not rounded: kT0 + 59 still reads 09:10. The other times cover a leap day
// and the largest signed 32-bit time.
TEST(MinRules, BarTimesAreUtcMinutes)
{
    struct Case {
        std::int64_t t;
        const char* text;
    } cases[] = {
        {86400, "1970/01/02 00:00"},
        {kT0, "2025/01/02 09:10"},
        {kT0 + 59, "2025/01/02 09:10"},
        {951782400 + 23 * 3600 + 59 * 60, "2000/02/29 23:59"},
        {2147483647, "2038/01/19 03:14"},
    };
    for (const Case& c : cases) {
        char out[24];
        EXPECT_TRUE(FormatMinuteTime(c.t, out));
        EXPECT_STREQ(out, c.text) << c.t;
    }
    // The buffer starts with a text in it, so the empty result shows that a refused time also
    // clears the output.
    char out[24] = "x";
    EXPECT_FALSE(FormatMinuteTime(-1, out));
    EXPECT_STREQ(out, "");
}

// Follows a page from its bytes to the bar fields. Times become text, and the text part is split
// at ';' into value, decision, navigation and signal. A time of -1 marks the prediction.
TEST(KChartMinData, FullLoadParsesBarsTimesAndTextFields)
{
    RecordingCanvas canvas;
    MinHarness h(canvas);
    MinPayload p("2330", 6);
    // The last argument is the first of eight class flows, each one higher than the one before:
    // 100 to 107 here, and from -3 for the prediction.
    p.Bar(kT0, 10, 11, 9, 10.5, "123;10.25;9.5;B;", 100);
    p.Bar(kT0 + 600, 10.5, 12, 10, 11, ";;;;");           // every text field empty
    p.Bar(0, 1, 1, 1, 1);                                   // below a day: no time text
    p.Bar(86399, 1, 1, 1, 1);
    p.Bar(-2, 1, 1, 1, 1);
    p.Bar(-1, 11, 12, 10, 11.5, "7;11;0;PSS;", -3);         // the prediction
    h.Feed(p);
    ASSERT_EQ(h.chart->BarCount(), 6);
    EXPECT_STREQ(h.chart->Code(), "2330");
    EXPECT_STREQ(h.chart->Name(), "TSMC");
    const K_MIN_BAR& b0 = h.Bar(0);
    EXPECT_STREQ(b0.timeText, "2025/01/02 09:10");
    EXPECT_EQ(b0.open, 10);
    EXPECT_EQ(b0.high, 11);
    EXPECT_EQ(b0.low, 9);
    EXPECT_EQ(b0.close, 10.5);
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(b0.classFlow[k], 100 + k);
    EXPECT_STREQ(b0.valueText, "123");
    EXPECT_EQ(b0.decision, 10.25);
    EXPECT_EQ(b0.navigation, 9.5);
    EXPECT_STREQ(b0.serverSignal, "B");
    // 10.5, 10.25 and their difference 0.25 are exact in binary, so the doubles can be compared
    // with EXPECT_EQ.
    EXPECT_EQ(b0.closeMinusDecision, 10.5 - 10.25);
    const K_MIN_BAR& b1 = h.Bar(1);
    EXPECT_STREQ(b1.timeText, "2025/01/02 09:20");
    EXPECT_STREQ(b1.valueText, "");
    EXPECT_EQ(b1.decision, 0);
    EXPECT_EQ(b1.closeMinusDecision, 0); // no decision, no difference
    EXPECT_STREQ(b1.serverSignal, "");
    // These bars have the times 0, 86399 and -2. The last shows that only -1 gives the prediction
    // text, not just any negative time.
    for (int i = 2; i <= 4; ++i)
        EXPECT_STREQ(h.Bar(i).timeText, "") << i;
    const K_MIN_BAR& pr = h.Bar(5);
    EXPECT_EQ(QByteArray(pr.timeText), EncodeLegacy("  ----預測----  ", LegacyEncoding::Big5));
    // Checks the raw Big5 bytes as well, since the line above would still pass if EncodeLegacy
    // were wrong in the same way on both sides.
    EXPECT_EQ(QByteArray(pr.timeText), QByteArray("  ----\xb9\x77\xb4\xfa----  "));
    EXPECT_STREQ(pr.serverSignal, "PSS");
    EXPECT_EQ(pr.classFlow[0], -3);
    EXPECT_EQ(pr.navigation, 0);
    // Nothing is drawn by a full load.
    EXPECT_TRUE(canvas.Calls().empty());
}

TEST(KChartMinData, PredictionTextInTheChinaMarketIsGb)
{
    RecordingCanvas canvas;
    MinHarness h(canvas, 20, true);
    MinPayload p("P600000", 1);
    p.Bar(-1, 1, 1, 1, 1);
    h.Feed(p, "P600000");
    EXPECT_EQ(QByteArray(h.Bar(0).timeText), EncodeLegacy("  ----预测----  ", LegacyEncoding::Gbk));
}

// Each payload breaks one condition of acceptance, and the chart must stay as it was built: 40
// bars and an empty code. In the case of 9999 the filter agrees with the payload, so it is the
// table that has to refuse it.
TEST(KChartMinData, FullLoadDropsOtherStocksAndUnknownCodes)
{
    RecordingCanvas canvas;
    MinHarness h(canvas);
    MinPayload good("2330", 2);
    good.Bar(kT0, 1, 2, 1, 2).Bar(-1, 2, 2, 2, 2);
    struct Case {
        std::string payload;
        const char* filter;
        const char* why;
    } cases[] = {
        {good.bytes_, "1101", "another window stock"},
        {good.bytes_, nullptr, "a window without a stock"},
        {good.bytes_, "2330 ", "no exact match"},
        {"9999;" + good.bytes_.substr(5), "9999", "not in the all-stock table"},
        {"2330", "2330", "no ';' after the code"},
        {std::string(16, '1') + ";", "1111111111111111", "a code longer than 15"},
    };
    for (const Case& c : cases) {
        h.chart->OnPageData(c.payload.data(), c.payload.size(), c.filter);
        EXPECT_EQ(h.chart->BarCount(), 40) << c.why;
        EXPECT_STREQ(h.chart->Code(), "") << c.why;
    }
    h.chart->OnPageData(nullptr, 10, "2330");
    EXPECT_EQ(h.chart->BarCount(), 40);
}

// The page says 7000 and the window A000. Only A000 is in the harness's table, so the code has to
// be translated before the table and the filter are asked, and the chart then keeps the internal
// code.
TEST(KChartMinData, ServerFuturesCodeMatchesTheInternalWindowCode)
{
    RecordingCanvas canvas;
    MinHarness h(canvas);
    MinPayload p("7000", 2);
    p.Bar(kT0, 1, 2, 1, 2).Bar(-1, 2, 2, 2, 2);
    h.Feed(p, "A000");
    EXPECT_EQ(h.chart->BarCount(), 2);
    EXPECT_STREQ(h.chart->Code(), "A000");
}

TEST(KChartMinData, CountsAndShortPayloadsStayBounded)
{
    RecordingCanvas canvas;
    MinHarness h(canvas);
    // A count of zero or below becomes one zeroed bar, and the bar that follows in the payload is
    // not read into it. The chart thus never holds fewer than one bar.
    for (int n : {0, -1, -32768}) {
        MinPayload p("2330", n);
        p.Bar(kT0, 1, 2, 1, 2);
        h.Feed(p);
        ASSERT_EQ(h.chart->BarCount(), 1) << n;
        EXPECT_EQ(h.Bar(0).open, 0) << n;
        EXPECT_STREQ(h.Bar(0).timeText, "") << n;
    }
    // N promises more bars than come: those not received stay zeroed.
    MinPayload many("2330", 32767);
    many.Bar(kT0, 1, 2, 1, 2).Bar(kT0 + 600, 3, 4, 3, 4);
    h.Feed(many);
    ASSERT_EQ(h.chart->BarCount(), 32767);
    EXPECT_EQ(h.Bar(1).open, 3);
    EXPECT_EQ(h.Bar(2).open, 0);
    EXPECT_EQ(h.Bar(32766).high, 0);
    // A bar cut inside its fixed part is not stored; one cut inside its texts keeps what came.
    MinPayload cut("2330", 3);
    cut.Bar(kT0, 1, 2, 1, 2, "5;1.5;1").Bar(kT0 + 600, 7, 8, 7, 8);
    // The 10 bytes removed come off the end of the payload and so hit bar 1, whose open stays 0.
    // Bar 0 keeps its value and decision, both of which were closed by a ';'. The count of 3
    // stands although only one bar was stored.
    cut.bytes_.resize(cut.bytes_.size() - 10);
    h.Feed(cut);
    ASSERT_EQ(h.chart->BarCount(), 3);
    EXPECT_STREQ(h.Bar(0).valueText, "5");
    EXPECT_EQ(h.Bar(0).decision, 1.5);
    EXPECT_EQ(h.Bar(1).open, 0);
    // No count at all: one empty bar.
    const std::string bare = "2330;";
    h.chart->OnPageData(bare.data(), bare.size(), "2330");
    EXPECT_EQ(h.chart->BarCount(), 1);
}

TEST(KChartMinData, OverlongTextsAreCutToTheirFields)
{
    RecordingCanvas canvas;
    MinHarness h(canvas);
    MinPayload p("2330", 1);
    // Each character takes two bytes in Big5. The field holds 15 bytes and a NUL, so seven
    // characters, or 14 bytes, are the most that fit without a broken one.
    const std::string big5 = EncodeLegacy("大大大大大大大大", LegacyEncoding::Big5).toStdString(); // 16 bytes
    p.Bar(kT0, 1, 2, 1, 2, big5 + ";1;2;PSSPSSPSS;");
    h.Feed(p);
    // 15 bytes would split the eighth character: it is left out whole.
    EXPECT_EQ(std::strlen(h.Bar(0).valueText), 14u);
    // The signal field has 8 bytes, one of them for the NUL: of the nine letters sent, seven
    // remain.
    EXPECT_STREQ(h.Bar(0).serverSignal, "PSSPSSP");
}

// Every test gets a new chart on a new canvas. The canvas is declared before the harness, so it
// outlives the chart that draws on it.
class KChartMinUpdate : public ::testing::Test {
protected:
    // Loads n - 1 timed bars ten minutes apart and the prediction as the last. Load(5) gives opens
    // of 10, 11, 12 and 13 at 09:10 to 09:40, then 20 for the prediction. The tests tell a shift
    // from an overwrite by these opens.
    void Load(int n)
    {
        MinPayload p("2330", n);
        for (int i = 0; i < n - 1; ++i)
            p.Bar(kT0 + 600 * i, 10 + i, 11 + i, 9 + i, 10 + i, "1;10;9;;");
        p.Bar(-1, 20, 21, 19, 20);
        h.Feed(p);
    }
    // Derives the prices from close, so that one number identifies a record: 50 gives an open of
    // 49, a high of 51, a low of 48 and a decision of 49.5. An update carries two such records,
    // the newest timed bar and the prediction.
    MinUpdate Record(std::int32_t time, double close)
    {
        MinUpdate r;
        r.time = time;
        r.open = close - 1;
        r.high = close + 1;
        r.low = close - 2;
        r.close = close;
        // Four decimals make the rounding visible: 1234.57 with two decimals, 1234.568 with three.
        r.value = 1234.5678;
        r.decision = close - 0.5;
        r.navigation = 5;
        r.storageEnergy = 1;
        r.storageAverage = 2;
        r.energyAverage = 3;
        for (int k = 0; k < 8; ++k)
            r.flow[k] = -k;
        // Three bytes go in without a NUL, so the bytes after them must be zero for the text to
        // read back as LBB.
        std::memcpy(r.signal, "LBB", 3);
        std::memcpy(r.comment, "note", 4);
        return r;
    }
    RecordingCanvas canvas{640, 400};
    MinHarness h{canvas};
};

TEST_F(KChartMinUpdate, SameMinuteOverwritesTheLastTwoBarsWithoutShifting)
{
    Load(5);
    // 09:40, the time bar 3 already has. The update therefore replaces bar 3 and the prediction in
    // bar 4 and leaves bars 0 to 2 alone.
    const std::int32_t newest = kT0 + 600 * 3;
    h.Update(UpdatePayload("2330", Record(newest, 50), Record(0, 60)));
    EXPECT_EQ(h.Bar(0).open, 10); // not shifted
    EXPECT_EQ(h.Bar(2).open, 12);
    const K_MIN_BAR& b = h.Bar(3);
    EXPECT_STREQ(b.timeText, "2025/01/02 09:40");
    EXPECT_EQ(b.close, 50);
    EXPECT_EQ(b.open, 49);
    EXPECT_EQ(b.decision, 49.5);
    EXPECT_EQ(b.closeMinusDecision, 0.5);
    EXPECT_STREQ(b.valueText, "1234.57");
    EXPECT_STREQ(b.serverSignal, "LBB");
    EXPECT_STREQ(b.comment, "note");
    EXPECT_EQ(b.classFlow[7], -7);
    EXPECT_EQ(b.energyAverage, 3);
    // The prediction keeps its text; its time field is not used.
    EXPECT_EQ(QByteArray(h.Bar(4).timeText), EncodeLegacy("  ----預測----  ", LegacyEncoding::Big5));
    EXPECT_EQ(h.Bar(4).close, 60);
    EXPECT_GT(h.readouts, 0); // redrawn
}

// 09:50 is later than the 09:40 of bar 3, so the bars move down one place before the two records
// are written. Without the shift the new record would overwrite the 09:40 bar, which has to end up
// as bar 2. The bar count stays 5.
TEST_F(KChartMinUpdate, ALaterMinuteShiftsFirst)
{
    Load(5);
    h.Update(UpdatePayload("2330", Record(kT0 + 600 * 4, 50), Record(0, 60)));
    EXPECT_EQ(h.Bar(0).open, 11); // the oldest is gone
    EXPECT_EQ(h.Bar(2).open, 13); // the old newest moved down
    EXPECT_STREQ(h.Bar(2).timeText, "2025/01/02 09:40");
    EXPECT_STREQ(h.Bar(3).timeText, "2025/01/02 09:50");
    EXPECT_EQ(h.Bar(3).close, 50);
}

// Two bars are one timed bar and the prediction, so there is no older place to shift into. A
// record 100 minutes later, at 10:50, simply replaces bar 0.
TEST_F(KChartMinUpdate, TwoBarsNeverShift)
{
    Load(2);
    h.Update(UpdatePayload("2330", Record(kT0 + 6000, 50), Record(0, 60)));
    EXPECT_STREQ(h.Bar(0).timeText, "2025/01/02 10:50");
    EXPECT_EQ(h.Bar(0).close, 50);
    EXPECT_EQ(h.Bar(1).close, 60);
}

TEST_F(KChartMinUpdate, BadUpdatesAreDropped)
{
    Load(5);
    // This record is for a later minute, so accepting it would both shift and write: bar 0 would
    // open at 11 and bar 3 at 49. The opens of 10 and 13 checked below rule out either half of an
    // update.
    const std::string good = UpdatePayload("2330", Record(kT0 + 600 * 4, 50), Record(0, 60));
    struct Case {
        std::string payload;
        const char* filter;
        const char* why;
    } cases[] = {
        {good.substr(0, good.size() - 1), "2330", "one byte short"},
        {good, "1101", "another stock"},
        {good, nullptr, "a window without a stock"},
        {UpdatePayload("2330", Record(-5, 50), Record(0, 60)), "2330", "a time before 1970"},
        {"2330", "2330", "no code end"},
    };
    for (const Case& c : cases) {
        h.Update(c.payload, c.filter);
        EXPECT_EQ(h.Bar(3).open, 13) << c.why;
        EXPECT_EQ(h.Bar(0).open, 10) << c.why;
    }
    h.chart->OnUpdateData(good.data(), 0, "2330");
    EXPECT_EQ(h.Bar(0).open, 10);
    // One bar (after a Clear) takes no update.
    h.chart->Clear();
    // The update has the code the chart held before the Clear. It is refused because its two
    // records need two bars.
    h.Update(good);
    EXPECT_EQ(h.chart->BarCount(), 1);
    EXPECT_EQ(h.Bar(0).close, 0);
}

TEST_F(KChartMinUpdate, FullFixedTextsAreCutAndValueDecimalsFollowTheCode)
{
    Load(3);
    // 09:30 is later than the 09:20 of bar 1, so the bars shift and the record lands in bar 1, the
    // place before the prediction.
    MinUpdate r = Record(kT0 + 1200, 50);
    // Both texts fill their fields to the last byte and have no NUL. The copy must give up the
    // last byte for one, which leaves 7 and 47 characters.
    std::memset(r.signal, 'S', 8);
    std::memset(r.comment, 'c', 48);
    h.Update(UpdatePayload("2330", r, Record(0, 60)));
    EXPECT_STREQ(h.Bar(1).serverSignal, "SSSSSSS");
    EXPECT_EQ(std::strlen(h.Bar(1).comment), 47u);

    RecordingCanvas c2;
    MinHarness china(c2, 10, true);
    MinPayload p("2600001", 3);
    p.Bar(kT0, 1, 2, 1, 2).Bar(kT0 + 600, 1, 2, 1, 2).Bar(-1, 1, 2, 1, 2);
    china.Feed(p, "2600001");
    ASSERT_TRUE(HasThreeDecimals("2600001", china.flags));
    // The time equals that of bar 1, so the record overwrites it without a shift. The same
    // 1234.5678 now keeps three decimals, as the code has three in this market.
    china.Update(UpdatePayload("2600001", Record(kT0 + 600, 5), Record(0, 6)), "2600001");
    EXPECT_STREQ(china.Bar(1).valueText, "1234.568");
}

// The text is a run of groups, one per bar from bar 0: a comment, storage energy, storage average
// and energy average. Because a double comma counts as one separator, "flat" starts the second
// group and is not pushed out of place by an empty field.
TEST_F(KChartMinUpdate, FlowFillsCommentsAndStorageByGroups)
{
    Load(5);
    h.Flow(MinFlowPayload("2330", 3, "up,1.5,2.5,3.5,,flat,4,5,6,last,7;tail,8,8,8"));
    EXPECT_STREQ(h.Bar(0).comment, "up");
    EXPECT_EQ(h.Bar(0).storageEnergy, 1.5);
    EXPECT_EQ(h.Bar(0).storageAverage, 2.5);
    EXPECT_EQ(h.Bar(0).energyAverage, 3.5);
    EXPECT_STREQ(h.Bar(1).comment, "flat"); // ",," is one separator
    EXPECT_EQ(h.Bar(1).energyAverage, 6);
    EXPECT_STREQ(h.Bar(2).comment, "last"); // fewer than three numbers: comment only
    EXPECT_EQ(h.Bar(2).storageEnergy, 0);
    EXPECT_STREQ(h.Bar(3).comment, ""); // the text ended at ';'
    EXPECT_GT(h.readouts, 0);
}

// The first message names another code, the second announces 4 bars where 3 are held, and the
// third has no count. None may leave a trace in bar 0.
TEST_F(KChartMinUpdate, FlowIsDroppedForAnotherCodeOrMoreBarsThanHeld)
{
    Load(3);
    h.Flow(MinFlowPayload("1101", 1, "x,1,2,3"));
    h.Flow(MinFlowPayload("2330", 4, "x,1,2,3"));
    h.Flow("2330;");
    EXPECT_STREQ(h.Bar(0).comment, "");
    // Letter case does not matter; groups beyond the bars are read and dropped.
    h.known.insert("AB12");
    MinPayload p("AB12", 2);
    p.Bar(kT0, 1, 2, 1, 2).Bar(-1, 1, 2, 1, 2);
    h.Feed(p, "AB12");
    h.Flow(MinFlowPayload("ab12", 2, "a,1,1,1,b,2,2,2,c,3,3,3"));
    EXPECT_STREQ(h.Bar(0).comment, "a");
    EXPECT_STREQ(h.Bar(1).comment, "b");
    EXPECT_EQ(h.Bar(1).storageEnergy, 2);
    // A comment longer than its field is cut to 47 bytes.
    h.Flow(MinFlowPayload("AB12", 1, std::string(60, 'z') + ",1,1,1"));
    EXPECT_EQ(std::strlen(h.Bar(0).comment), 47u);
}

// The size must be exactly 8 + 240 * n and the version must equal 1.02 with no tolerance, as the
// case of 1.0199999 shows. A refused file leaves the output empty, while a header alone is
// accepted with no bars.
TEST(MinCache, ParseAcceptsOnlyExactVersionAndWholeRecords)
{
    struct Case {
        QByteArray bytes;
        bool ok;
        std::size_t bars;
        const char* why;
    } cases[] = {
        {CacheBytes(1.02, 5), true, 5, "five bars"},
        {CacheBytes(1.02, 0), true, 0, "header only"},
        {CacheBytes(1.02, 5, 1), false, 0, "one byte over"},
        {CacheBytes(1.02, 5).left(8 + 240 * 5 - 1), false, 0, "one byte short"},
        {CacheBytes(1.0199999, 5), false, 0, "another version"},
        {CacheBytes(1.02, 0).left(7), false, 0, "shorter than the version"},
        {QByteArray(), false, 0, "empty"},
    };
    for (const Case& c : cases) {
        std::vector<K_MIN_BAR> out;
        const bool ok = ParseMinCache(reinterpret_cast<const unsigned char*>(c.bytes.constData()),
                                      static_cast<std::size_t>(c.bytes.size()), out);
        EXPECT_EQ(ok, c.ok) << c.why;
        EXPECT_EQ(out.size(), c.bars) << c.why;
    }
    // Text fields without a NUL are terminated after the copy.
    QByteArray b = CacheBytes(1.02, 1);
    // Past the 8-byte version, offset 88 is timeText and offset 188 is comment. Filling all 24 and
    // 48 bytes leaves no NUL in either, so strlen would run on if the parser did not set one.
    std::memset(b.data() + 8 + 88, 'x', 24);
    std::memset(b.data() + 8 + 188, 'y', 48);
    std::vector<K_MIN_BAR> out;
    ASSERT_TRUE(ParseMinCache(reinterpret_cast<const unsigned char*>(b.constData()), b.size(), out));
    EXPECT_EQ(std::strlen(out[0].timeText), 23u);
    EXPECT_EQ(std::strlen(out[0].comment), 47u);
}

// A refusal gives an empty path. The code must have 1 to 15 characters; a slash, a space or a byte
// outside ASCII is refused too, and so is a period other than 10 or 20.
TEST(MinCache, PathsNeedAPeriodAndASafeCode)
{
    EXPECT_EQ(MinCachePath("/d", 10, "2330"), "/d/MIN10/2330");
    EXPECT_EQ(MinCachePath("/d", 20, "P600000"), "/d/MIN20/P600000");
    for (const char* bad : {"", "../x", "a/b", "23 30", "1234567890123456", "2330\xa4"})
        EXPECT_EQ(MinCachePath("/d", 10, bad), "") << bad;
    EXPECT_EQ(MinCachePath("/d", 30, "2330"), "");
    EXPECT_EQ(MinCachePath("/d", 10, nullptr), "");
}

TEST(KChartMinCache, SaveAndLoadRoundTrip)
{
    RecordingCanvas canvas;
    MinHarness h(canvas, 20);
    MinPayload p("2330", 3);
    p.Bar(kT0, 1, 2, 1, 2, "9;1.5;1;B;").Bar(kT0 + 1200, 2, 3, 2, 3).Bar(-1, 3, 3, 3, 3);
    h.Feed(p);
    ASSERT_TRUE(h.chart->SaveCache());
    QFile f(h.Path("MIN20", "2330"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    ASSERT_EQ(bytes.size(), 8 + 3 * 240);
    double v;
    std::memcpy(&v, bytes.constData(), 8);
    EXPECT_EQ(v, 1.02);
    // Compares two bytes, so the NUL after the B is checked as well.
    EXPECT_EQ(std::memcmp(bytes.constData() + 8 + 128, "B", 2), 0); // serverSignal of bar 0
    EXPECT_FALSE(QFileInfo::exists(h.Path("MIN10", "2330")));

    RecordingCanvas c2;
    // The second harness has a folder of its own, so what it loads can only come from the bytes
    // written there. The Clear leaves one bar, and the count of 3 must then come from the file.
    MinHarness other(c2, 20);
    WriteFile(other.Path("MIN20", "2330"), bytes);
    other.chart->Clear();
    other.chart->LoadCache("2330");
    ASSERT_EQ(other.chart->BarCount(), 3);
    EXPECT_STREQ(other.Bar(0).valueText, "9");
    EXPECT_EQ(other.Bar(1).close, 3);
    // The file holds only the version and the bars, so the name has to be looked up again during
    // the load.
    EXPECT_STREQ(other.chart->Name(), "TSMC");
}

// A refused file leaves the single bar of the Clear. Whether the chart redraws is a separate
// matter: a file that exists but does not fit still leads to a redraw, while a missing file or an
// unknown code does not. The chart takes the new code in all six cases.
TEST(KChartMinCache, LoadAcceptsOnlyFittingFilesAndRedrawsUnlessMissing)
{
    struct Case {
        QByteArray bytes;
        bool write;
        const char* code;
        int bars;
        bool redrawn;
        const char* why;
    } cases[] = {
        {CacheBytes(1.02, 5), true, "2330", 5, true, "five bars"},
        {CacheBytes(1.02, 5, 1), true, "2330", 1, true, "one byte over: not loaded, still redrawn"},
        {CacheBytes(1.01, 5), true, "2330", 1, true, "wrong version"},
        {QByteArray("\x01\x02\x03", 3), true, "2330", 1, true, "shorter than the version"},
        {QByteArray(), false, "2330", 1, false, "missing file"},
        {CacheBytes(1.02, 5), true, "9999", 1, false, "not in the all-stock table"},
    };
    for (const Case& c : cases) {
        RecordingCanvas canvas;
        MinHarness h(canvas);
        if (c.write)
            WriteFile(h.Path("MIN10", c.code), c.bytes);
        h.chart->Clear();
        // Drops the drawing calls made so far, so that those found afterwards come from LoadCache
        // alone.
        canvas.ClearCalls();
        h.chart->LoadCache(c.code);
        EXPECT_EQ(h.chart->BarCount(), c.bars) << c.why;
        EXPECT_EQ(!canvas.Calls().empty(), c.redrawn) << c.why;
        EXPECT_STREQ(h.chart->Code(), c.code) << c.why;
    }
    // The code that names the file must be safe, even when the table knows it.
    RecordingCanvas canvas;
    MinHarness h(canvas);
    h.known.insert("../x");
    // The file lies where MIN10/../x would lead and its content is good. Only the check of the
    // code keeps it out, and the chart keeps its first 40 bars.
    WriteFile(h.dir.path() + "/x", CacheBytes(1.02, 5));
    h.chart->LoadCache("../x");
    EXPECT_EQ(h.chart->BarCount(), 40);
}

TEST(KChartMinCache, NothingIsWrittenWithoutBarsOfTheCode)
{
    RecordingCanvas canvas;
    {
        MinHarness h(canvas);
        h.flags.SaveCaches = 1;
        EXPECT_FALSE(h.chart->SaveCache()); // no code
        MinPayload p("2330", 2);
        p.Bar(kT0, 1, 2, 1, 2).Bar(-1, 1, 2, 1, 2);
        h.Feed(p);
        ASSERT_TRUE(h.chart->SaveCache());
        const qint64 size = QFileInfo(h.Path("MIN10", "2330")).size();
        ASSERT_EQ(size, 8 + 2 * 240);
        // After a page change the chart holds one zeroed bar under the old
        // code: neither the destructor nor a flow message may write it.
        h.chart->Clear();
        EXPECT_FALSE(h.chart->SaveCache());
        // The count of 1 does not exceed the one bar held, so the count check does not stop this
        // message. The unchanged file size shows that the zeroed bar was not saved over the two
        // good ones.
        h.Flow(MinFlowPayload("2330", 1, "x,1,2,3"));
        EXPECT_EQ(QFileInfo(h.Path("MIN10", "2330")).size(), size);
        const QString path = h.Path("MIN10", "2330");
        // Runs the destructor here, while the temporary folder still exists and the file can be
        // looked at.
        h.chart.reset();
        EXPECT_EQ(QFileInfo(path).size(), size);
    }
    {
        // Chart of another period writes no file at all.
        MinHarness h(canvas, 15);
        MinPayload p("2330", 2);
        p.Bar(kT0, 1, 2, 1, 2).Bar(-1, 1, 2, 1, 2);
        h.Feed(p);
        EXPECT_FALSE(h.chart->SaveCache());
        EXPECT_TRUE(QDir(h.dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    }
}

TEST(KChartMinCache, FlowMessageAndDestructorWriteWhenCachingIsOn)
{
    RecordingCanvas canvas;
    MinHarness h(canvas);
    MinPayload p("2330", 2);
    p.Bar(kT0, 1, 2, 1, 2).Bar(-1, 1, 2, 1, 2);
    h.Feed(p);
    h.Flow(MinFlowPayload("2330", 1, "x,1,2,3"));
    EXPECT_FALSE(QFileInfo::exists(h.Path("MIN10", "2330"))); // caching off
    h.flags.SaveCaches = 1;
    h.Flow(MinFlowPayload("2330", 1, "y,1,2,3"));
    ASSERT_TRUE(QFileInfo::exists(h.Path("MIN10", "2330")));
    // Removes the file the flow message wrote, so the one read below can only come from the
    // destructor.
    QFile::remove(h.Path("MIN10", "2330"));
    const QString path = h.Path("MIN10", "2330");
    h.chart.reset();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(std::memcmp(f.readAll().constData() + 8 + 188, "y", 2), 0); // the comment of bar 0
}

// Indexes outside the bars are ignored, and a signal without a NUL is cut to 7 characters. A code
// of 16 characters is refused while the name beside it is still taken, and a bar count above
// MIN_CACHE_MAX_BARS is lowered to it.
TEST(KChartMinData, SetBarAndSetStockStayInsideTheirFields)
{
    RecordingCanvas canvas;
    MinHarness h(canvas);
    h.chart->SetBarCount(2);
    K_MIN_BAR b{};
    std::memset(b.serverSignal, 'S', sizeof b.serverSignal);
    b.open = 5;
    h.chart->SetBar(b, 2);  // outside
    h.chart->SetBar(b, -1); // outside
    EXPECT_EQ(h.Bar(0).open, 0);
    EXPECT_EQ(h.Bar(1).open, 0);
    h.chart->SetBar(b, 1);
    EXPECT_EQ(h.Bar(1).open, 5);
    EXPECT_EQ(std::strlen(h.Bar(1).serverSignal), 7u);
    h.chart->SetStock("1234567890123456", "name");
    EXPECT_STREQ(h.chart->Code(), "");
    EXPECT_STREQ(h.chart->Name(), "name");
    h.chart->SetBarCount(100000);
    EXPECT_EQ(h.chart->BarCount(), MIN_CACHE_MAX_BARS);
}

// A MIN file with a decision of -1e9, an open of 1e12 and NaN and infinite
// figures: read as 0 where not finite, drawn to the end with every screen
// position within the pixel limit.
TEST(KChartMinCache, FarAndNonFinitePricesFromTheFileDrawToTheEnd)
{
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    QByteArray bytes = CacheBytes(1.02, 30);
    // Overwrites one double in the file image: 8 bytes of version, 240 per earlier bar, then the
    // field's offset. For bar 3 that is 728 plus the offset. The copy by memcpy does not depend on
    // how the bytes are aligned.
    auto set = [&](int bar, std::size_t offset, double v) {
        std::memcpy(bytes.data() + 8 + 240 * bar + offset, &v, 8);
    };
    set(3, offsetof(K_MIN_BAR, decision), -1e9);
    set(7, offsetof(K_MIN_BAR, open), 1e12);
    set(8, offsetof(K_MIN_BAR, high), 1e12);
    set(9, offsetof(K_MIN_BAR, low), -1e12);
    set(10, offsetof(K_MIN_BAR, navigation), -1e15);
    set(11, offsetof(K_MIN_BAR, storageEnergy), 1e300);
    set(12, offsetof(K_MIN_BAR, close), nan);
    set(13, offsetof(K_MIN_BAR, high), inf);
    set(14, offsetof(K_MIN_BAR, decision), -inf);
    set(15, offsetof(K_MIN_BAR, energyAverage), nan);
    // Runs once with the layers off and once with them on, since the layers draw from further
    // fields, and the extreme figures must not stop either drawing.
    for (bool layers : {false, true}) {
        ImageCanvas canvas(640, 400);
        MinHarness h(canvas);
        K_CHAR_FRAME_INFO& f = h.chart->Frame();
        // Set before LoadCache, because the load itself draws the chart.
        f.Decision = f.BuySellMark = f.Trend = f.EnergyMark = f.StorageMark = f.BarTrend = layers ? 1 : 0;
        WriteFile(h.Path("MIN10", "2330"), bytes);
        h.chart->Clear();
        h.chart->LoadCache("2330");
        ASSERT_EQ(h.chart->BarCount(), 30);
        EXPECT_TRUE(h.chart->Rendered());
        EXPECT_EQ(h.Bar(12).close, 0.0);
        EXPECT_EQ(h.Bar(13).high, 0.0);
        // A finite price is kept however far off it is; only NaN and infinity become 0. It is the
        // screen positions that are limited, not the stored figures.
        EXPECT_EQ(h.Bar(3).decision, -1e9);
        for (int i = 0; i < 30; ++i)
            for (std::int32_t v : {h.Bar(i).xLeft, h.Bar(i).xRight, h.Bar(i).yHigh, h.Bar(i).yLowNext}) {
                EXPECT_LE(v, PIXEL_LIMIT + 1) << i;
                EXPECT_GE(v, -PIXEL_LIMIT - 1) << i;
            }
    }
}

} // namespace
