// Prices far off any scale and doubles that are NaN or infinite, from cache
// files and binary payload fields: they read as the rules read a missing 0,
// and every drawing of them finishes within the canvas.
#include "DayChartSupport.h"

#include "charts/DayCache.h"
#include "charts/GainBacktest.h"
#include "charts/MinCache.h"
#include "charts/PayloadFields.h"
#include "charts/QuoteCache.h"
#include "charts/TickCache.h"
#include "platform/Numbers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Feeds bad and far-off doubles to the cache parsers, the back-test and the day chart, and checks
// what comes out. The parser tests build a file in memory as a header plus the raw bytes of one
// record, overwrite its doubles and parse it back. The back-test tests share one set of marked
// bars and compare whole replays, cell by cell or by their totals. The chart test goes through a
// real file on disk, so that loading, layout and drawing run in their normal order. The helpers
// pass their results by value, so the tests share no state beyond the constants here.
const double kNan = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();
// Both signs of infinity and two kinds of NaN, since NaN has many bit patterns and a check written
// for one of them could miss another.
const double kBadValues[] = {kNan, kInf, -kInf, -std::numeric_limits<double>::signaling_NaN()};

// The bytes of `count` records with every double from `offset` on set to bad.
template <typename Record> std::vector<unsigned char> WithBadDoubles(Record r, std::size_t offset, std::size_t count,
                                                                  double bad)
{
    // Works on a byte copy, so the record must be trivially copyable. The caller has to keep
    // offset + 8 * count within sizeof r, and the doubles must lie next to each other: 11 doubles
    // fill the 88 bytes from offset on.
    std::vector<unsigned char> bytes(sizeof r);
    std::memcpy(bytes.data(), &r, sizeof r);
    for (std::size_t i = 0; i < count; ++i)
        std::memcpy(bytes.data() + offset + 8 * i, &bad, 8);
    return bytes;
}

// The version fills the first 8 bytes and the rest stays zero, so size must be at least 8.
std::vector<unsigned char> Header(double version, std::size_t size)
{
    std::vector<unsigned char> h(size, 0);
    std::memcpy(h.data(), &version, 8);
    return h;
}

void Append(std::vector<unsigned char>& to, const std::vector<unsigned char>& bytes)
{
    to.insert(to.end(), bytes.begin(), bytes.end());
}

TEST(CacheFigures, NanAndInfiniteDoublesOfEveryCacheFileReadAsZero)
{
    for (double bad : kBadValues) {
        // Names the bad value in each failure below, as the messages give just the kind of file.
        SCOPED_TRACE(bad);
        {
            K_DAY_BAR bar{};
            // A field that is not a double, checked after parsing to show that clearing the
            // figures leaves their neighbours alone. The flow count, code and volume below serve
            // the same purpose.
            std::strcpy(bar.dateText, "2025/01/02");
            std::vector<unsigned char> file = Header(DAY_CACHE_VERSION, DAY_CACHE_HEADER_SIZE);
            Append(file, WithBadDoubles(bar, offsetof(K_DAY_BAR, open), 11, bad));
            DayCacheContents day;
            // A fatal check, because bars[0] must not be read when parsing failed.
            ASSERT_TRUE(ParseDayCache(file.data(), file.size(), day));
            const K_DAY_BAR& b = day.bars[0];
            for (double v : {b.open, b.high, b.low, b.close, b.decision, b.navigation, b.storageEnergy,
                             b.storageAverage, b.energyAverage, b.closeMinusDecision, b.breakoutPrice})
                EXPECT_EQ(v, 0.0) << "DAY";
            EXPECT_STREQ(b.dateText, "2025/01/02");
        }
        {
            K_MIN_BAR bar{};
            bar.classFlow[0] = 7;
            std::vector<unsigned char> file = Header(MIN_CACHE_VERSION, MIN_CACHE_HEADER_SIZE);
            Append(file, WithBadDoubles(bar, offsetof(K_MIN_BAR, open), 11, bad));
            std::vector<K_MIN_BAR> bars;
            ASSERT_TRUE(ParseMinCache(file.data(), file.size(), bars));
            const K_MIN_BAR& b = bars[0];
            for (double v : {b.open, b.high, b.low, b.close, b.decision, b.navigation, b.storageEnergy,
                             b.storageAverage, b.energyAverage, b.closeMinusDecision, b.breakoutPrice})
                EXPECT_EQ(v, 0.0) << "MIN";
            EXPECT_EQ(b.classFlow[0], 7);
        }
        {
            QUOTE_RECORD quote{};
            std::strcpy(quote.code, "2330");
            std::vector<unsigned char> file = Header(QUOTE_CACHE_VERSION, QUOTE_CACHE_HEADER_SIZE);
            // This header also carries a 32-bit record count, right after the version at byte 8.
            // It must match the one record appended below.
            const std::int32_t one = 1;
            std::memcpy(file.data() + 8, &one, 4);
            Append(file, WithBadDoubles(quote, offsetof(QUOTE_RECORD, v), QUOTE_ITEM_COUNT, bad));
            std::vector<QUOTE_RECORD> records;
            ASSERT_TRUE(ParseQuoteCache(file.data(), file.size(), records));
            for (double v : records[0].v)
                EXPECT_EQ(v, 0.0) << "QUOTE";
            EXPECT_STREQ(records[0].code, "2330");
        }
        {
            std::vector<unsigned char> file = Header(TICK_CACHE_VERSION, 8);
            Append(file, WithBadDoubles(QUOTE_RECORD{}, offsetof(QUOTE_RECORD, v), QUOTE_ITEM_COUNT, bad));
            TICK_SLOT slot{};
            slot.time = 1;
            slot.price = bad;
            slot.volume = 9;
            // The slot follows the quote record as raw bytes, so the file is laid out as version,
            // quote, slot.
            const auto* s = reinterpret_cast<const unsigned char*>(&slot);
            file.insert(file.end(), s, s + sizeof slot);
            TickCacheContents tick;
            ASSERT_TRUE(ParseTickCache(file.data(), file.size(), tick));
            for (double v : tick.quote.v)
                EXPECT_EQ(v, 0.0) << "TICK quote";
            // The braces hand the check a temporary double instead of a reference to the field
            // itself.
            EXPECT_EQ(double{tick.tickSlots[0].price}, 0.0) << "TICK slot";
            EXPECT_EQ(tick.tickSlots[0].volume, 9);
        }
        char field[8];
        std::memcpy(field, &bad, 8);
        EXPECT_EQ(ReadPayloadDouble(field), 0.0) << "payload double";
    }
    // Finite values, however far, stay as they are.
    K_DAY_BAR bar{};
    // Large magnitude alone must not be taken for a bad value. The round trip copies bits, so
    // exact comparison is right even for the largest double.
    bar.decision = -1e9;
    bar.open = 1e12;
    bar.high = std::numeric_limits<double>::max();
    std::vector<unsigned char> file = SerializeDayCache(0, 0, &bar, 1);
    DayCacheContents day;
    ASSERT_TRUE(ParseDayCache(file.data(), file.size(), day));
    EXPECT_EQ(day.bars[0].decision, -1e9);
    EXPECT_EQ(day.bars[0].open, 1e12);
    EXPECT_EQ(day.bars[0].high, std::numeric_limits<double>::max());
}

// count bars rising by one a day from base: open base, high base + 2, low
// base - 1, close base + 1, decision base + 0.5.
std::vector<K_DAY_BAR> RisingBars(int count, double base)
{
    // Value-initialized, so the fields not set below start at zero. With base 50, bar 1 gets open
    // 51, high 53, low 50, close 52 and decision 51.5.
    std::vector<K_DAY_BAR> bars(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        K_DAY_BAR& b = bars[static_cast<std::size_t>(i)];
        b.open = base + i;
        b.high = base + i + 2;
        b.low = base + i - 1;
        b.close = base + i + 1;
        b.decision = base + i + 0.5;
    }
    return bars;
}

// Eleven bars with buy and sell marks; the one at `at` gets `value` in `field`.
std::vector<K_DAY_BAR> MarkedBars(double K_DAY_BAR::*field, double value, int at)
{
    // The marks by index: B at 1, 5 and 9, b at 2, 3 and 8, S at 4 and 7, s at 6, blank at 0 and
    // 10. The string must keep one character for each of the 11 bars.
    std::vector<K_DAY_BAR> bars = RisingBars(11, 50);
    for (int i = 0; i < 11; ++i)
        bars[static_cast<std::size_t>(i)].mark = " BbbSBsSbB "[i];
    bars[static_cast<std::size_t>(at)].*field = value;
    return bars;
}

// Replays the same bars twice, once with a plain 0 and once with the bad value in the same field,
// and expects equal text. Comparing against a real zero run avoids writing out expected figures
// for each market and method. Bar 1 opens a long, bar 4 closes it and bar 9 opens again, so the
// value meets both sides of a trade.
TEST(CacheFigures, BacktestTradesNanAndInfinitePricesAsZeroPrices)
{
    MODE_FLAGS taiwan{};
    MODE_FLAGS china{};
    china.ChinaMarket = 1;
    const TradeContext contexts[] = {MakeTradeContext("2330", false, taiwan), MakeTradeContext("A003", true, taiwan),
                                     MakeTradeContext("P600000", false, china)};
    double K_DAY_BAR::*const fields[] = {&K_DAY_BAR::open, &K_DAY_BAR::high, &K_DAY_BAR::low, &K_DAY_BAR::close,
                                         &K_DAY_BAR::decision};
    for (const TradeContext& ctx : contexts)
        for (double K_DAY_BAR::*field : fields)
            for (int at : {1, 4, 9})
                for (double bad : kBadValues) {
                    const std::vector<K_DAY_BAR> zero = MarkedBars(field, 0.0, at);
                    const std::vector<K_DAY_BAR> odd = MarkedBars(field, bad, at);
                    for (int method = 0; method < GAIN_METHOD_COUNT; ++method) {
                        const BacktestResult want = RunBacktest(zero.data(), 11, method, ctx);
                        const BacktestResult got = RunBacktest(odd.data(), 11, method, ctx);
                        // Must hold before the loop below indexes both row lists with the same r.
                        ASSERT_EQ(got.rows.size(), want.rows.size());
                        EXPECT_EQ(got.totalText, want.totalText) << "bar " << at << " method " << method;
                        for (std::size_t r = 0; r < want.rows.size(); ++r)
                            for (int col = 1; col <= 5; ++col)
                                EXPECT_EQ(got.rows[r].Cell(col), want.rows[r].Cell(col))
                                    << "bar " << at << " method " << method << " row " << r << " col " << col;
                    }
                }
}

TEST(CacheFigures, BacktestOfFarPricesSaturatesInsteadOfOverflowing)
{
    const TradeContext ctx = MakeTradeContext("2330", false, MODE_FLAGS{});
    for (double far : {1e12, -1e9, 1e300, -1e300, std::numeric_limits<double>::max()}) {
        for (double K_DAY_BAR::*field : {&K_DAY_BAR::open, &K_DAY_BAR::close, &K_DAY_BAR::decision}) {
            std::vector<K_DAY_BAR> bars = MarkedBars(field, far, 1);
            // Widens the bar's range to the whole span of finite doubles, so the far price lies
            // between its low and high.
            bars[1].high = std::numeric_limits<double>::max();
            bars[1].low = -std::numeric_limits<double>::max();
            for (int method = 0; method < GAIN_METHOD_COUNT; ++method) {
                const BacktestResult r = RunBacktest(bars.data(), 11, method, ctx);
                EXPECT_TRUE(r.ran);
                // The total is a 64-bit sum; its cell shows it saturated to 32 bits.
                const std::int64_t shown = std::clamp<std::int64_t>(r.total, std::numeric_limits<std::int32_t>::min(),
                                                                    std::numeric_limits<std::int32_t>::max());
                EXPECT_EQ(r.totalText, PadLeft(std::to_string(shown), 8));
            }
        }
    }
}

// A DAY file with one bar's decision at -1e9, another's open at
// 1e12, and NaN and infinities in the figures of others.
std::vector<K_DAY_BAR> HostileDayBars()
{
    std::vector<K_DAY_BAR> bars = RisingBars(30, 100);
    for (int i = 0; i < 30; ++i) {
        K_DAY_BAR& b = bars[static_cast<std::size_t>(i)];
        b.navigation = 100 + i;
        b.storageEnergy = i;
        b.storageAverage = i / 2.0;
        b.energyAverage = i - 10;
        // Equal and opposite values, so that these figures spread to both sides of zero, up to
        // 2900 and -2900 at bar 29.
        b.classEnergy[0] = 100 * i;
        b.classEnergy[1] = -100 * i;
        std::snprintf(b.dateText, sizeof b.dateText, "2025/01/%02d", i + 1);
        // Cycles through four signals and two blanks: bar 5 gets a blank, bar 12 a B.
        b.serverSignal[0] = "BSbs  "[i % 6];
    }
    // Each odd figure sits in a bar of its own, so none hides another. Finite extremes come first,
    // then from bar 18 on the NaN and infinite ones.
    bars[5].decision = -1e9;
    bars[9].open = 1e12;
    bars[12].high = 1e12;
    bars[13].low = -1e12;
    bars[14].navigation = -1e15;
    bars[15].storageEnergy = 1e300;
    bars[16].energyAverage = -1e300;
    bars[18].close = kNan;
    bars[19].high = kInf;
    bars[20].low = -kInf;
    bars[21].decision = kNan;
    bars[22].navigation = kInf;
    bars[23].energyAverage = kNan;
    bars[24].storageAverage = -kInf;
    return bars;
}

void WriteDayFile(const QString& dataDir, const std::vector<K_DAY_BAR>& bars)
{
    QDir().mkpath(dataDir + "/DAY");
    const std::vector<unsigned char> bytes = SerializeDayCache(10, 2, bars.data(), static_cast<std::int32_t>(bars.size()));
    QFile f(dataDir + "/DAY/2330");
    // A failed ASSERT leaves just this helper, not the calling test. The file is flushed and
    // closed when f goes out of scope, so it is complete once the helper returns.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

TEST(FarPrices, DayChartOfAHostileCacheFileFinishesWithEveryPixelBounded)
{
    // Runs with the extra layers off and on, each time with a new canvas and harness. The canvas
    // is declared first and so outlives the harness built on it.
    for (int layers : {0, 1}) {
        ImageCanvas canvas(640, 400);
        DayChartHarness h(canvas);
        h.AllLayers(layers == 1);
        WriteDayFile(h.dir.path(), HostileDayBars());
        h.chart->Clear();
        h.chart->LoadCache("2330");
        // Shows that the file was read in full, and guards the indexing of Bars() up to 29 below.
        ASSERT_EQ(h.chart->BarCount(), 30);
        EXPECT_TRUE(h.chart->Rendered()) << SaveFailureImage(canvas.Pixels(), "hostile-day");
        for (int i = 0; i < 30; ++i) {
            const K_DAY_BAR& b = h.chart->Bars()[i];
            // Checks the stored positions and not just the picture, as a far price could leave a
            // coordinate out of range without a visible trace. One pixel of slack is allowed
            // beyond the limit on either side.
            for (std::int32_t v : {b.xLeft, b.xRight, b.xStart, b.yHigh, b.yLowNext}) {
                EXPECT_LE(v, PIXEL_LIMIT + 1) << i;
                EXPECT_GE(v, -PIXEL_LIMIT - 1) << i;
            }
        }
        // The far high and low of bars 12 and 13 set the scale: the ordinary
        // bars lie flat across its middle, and above them is background.
        EXPECT_EQ(PixelAt(canvas, 5, canvas.Height() / 4), h.colors.K_BackColor);
        // A redraw of the same bars finishes too.
        h.chart->Refresh();
        EXPECT_TRUE(h.chart->Rendered());
    }
}

} // namespace
