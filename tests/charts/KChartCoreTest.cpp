// What the day and the minute K charts share: bar slots and hit ranges, the
// storage band, the price label, the selection of the newest bar and the
// filter of updates. Each case runs on both charts.
#include "DayChartSupport.h"
#include "tools/quote-sim/MinutePayloads.h"

#include "charts/C_K_CHART.h"
#include "charts/C_K_CHART_MIN.h"
#include "platform/VirtualKeys.h"
#include "platform/Numbers.h"
#include "support/ChartTestServices.h"
#include "support/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// A chart of either kind with its own flags, colours and data folder, fed
// bars directly.
template <class Chart>
struct Fixture {
    explicit Fixture(Canvas& canvas)
    {
        const ChartServices s = services.Services();
        if constexpr (std::is_same_v<Chart, C_K_CHART>)
            chart = std::make_unique<Chart>(canvas, s);
        else
            chart = std::make_unique<Chart>(canvas, 10, s);
        chart->SetFontSize(10);
        K_CHAR_FRAME_INFO& f = chart->Frame();
        f.Decision = f.BuySellMark = f.Trend = f.EnergyMark = f.StorageMark = f.BarTrend = f.PriceLine = 0;
    }
    // n rising bars of the stock 2330; the last is the prediction.
    void Load(int n, double base = 100)
    {
        chart->SetStock("2330", stockName.c_str());
        chart->SetBarCount(n);
        for (int i = 0; i < n; ++i) {
            auto b = chart->Bars()[i];
            const double p = base + (i % 7);
            b.open = p;
            b.close = p + 1;
            b.high = p + 2;
            b.low = p - 1;
            b.decision = p;
            chart->SetBar(b, i);
        }
    }

    // n bars of the stock 2330 from base up as page data, which replaces the bars.
    void Feed(int n, double base)
    {
        std::string payload;
        if constexpr (std::is_same_v<Chart, C_K_CHART>) {
            DayPayload p("2330", n);
            for (int i = 0; i < n; ++i)
                p.Bar(kJan2 + i * kDay, base + i, base + 1 + i, base - 1 + i, base + 0.5 + i);
            payload = p.Bytes();
        } else {
            std::vector<SimMinuteBar> bars(static_cast<std::size_t>(n));
            for (int i = 0; i < n; ++i) {
                SimMinuteBar& b = bars[static_cast<std::size_t>(i)];
                b.time = i + 1 < n ? 1735808400 + 600 * i : -1;
                b.open = base + i;
                b.high = base + 1 + i;
                b.low = base - 1 + i;
                b.close = base + 0.5 + i;
                b.value = "1";
                b.comment = "c";
            }
            payload = SimMinuteDataPayload("2330", bars);
        }
        chart->OnPageData(payload.data(), payload.size(), "2330");
    }

    ChartTestServices services;
    QTemporaryDir& dir = services.dir;
    MODE_FLAGS& flags = services.flags;
    CHART_COLORS& colors = services.colors;
    std::string& stockName = services.stockName;
    std::unique_ptr<Chart> chart;
};

template <class Chart>
class SharedChartCore : public ::testing::Test {
protected:
    // An image whose plot is exactly plotWidth pixels wide.
    void SizeForPlot(ImageCanvas& image, Fixture<Chart>& f, int plotWidth, int height)
    {
        f.chart->Layout();
        image.Resize(plotWidth + f.chart->Frame().readoutWidth, height);
    }
};

using Charts = ::testing::Types<C_K_CHART, C_K_CHART_MIN>;
TYPED_TEST_SUITE(SharedChartCore, Charts);

// 300 bars in a 508-px plot: slots of 1.69 px. Truncating x + w after x was
// truncated left 209 plot pixels to no bar, stalled Right on most bars, made
// bar 0 unselectable and a request selected bar 0 instead of the newest.
TYPED_TEST(SharedChartCore, NarrowSlotFaultEveryPlotPixelHitsABarAndKeysReachEveryBar)
{
    ImageCanvas image(800, 500);
    Fixture<TypeParam> f(image);
    this->SizeForPlot(image, f, 508, 500);
    f.Load(300);
    f.chart->Refresh();
    ASSERT_TRUE(f.chart->Rendered());
    const K_CHAR_FRAME_INFO& fr = f.chart->Frame();
    ASSERT_EQ(fr.plotWidth, 508);
    const int y = fr.plotTop + 10;

    int previous = -1;
    for (int x = 0; x < fr.plotWidth; ++x) {
        ASSERT_TRUE(f.chart->OnMouseMove(x, y, false)) << "x " << x;
        const int s = fr.selectedBar;
        ASSERT_TRUE(s == previous || s == previous + 1) << "x " << x << " bar " << s;
        previous = s;
    }
    EXPECT_EQ(previous, 299);

    f.chart->OnKey(VK_HOME);
    EXPECT_EQ(fr.selectedBar, 0);
    for (int i = 1; i < 300; ++i) {
        f.chart->OnKey(VK_RIGHT);
        ASSERT_EQ(fr.selectedBar, i);
    }
    for (int i = 298; i >= 0; --i) {
        f.chart->OnKey(VK_LEFT);
        ASSERT_EQ(fr.selectedBar, i);
    }
    f.chart->OnKey(VK_LEFT); // off the plot: the cursor stays on bar 0
    EXPECT_EQ(fr.selectedBar, 0);

    f.chart->PrepareForRequest();
    f.chart->Refresh();
    EXPECT_EQ(fr.selectedBar, 298);
}

// Below 2 px per bar the energy-average columns were 0 px wide in the minute chart.
TYPED_TEST(SharedChartCore, EnergyAverageFaultNarrowColumnsAreStillDrawn)
{
    ImageCanvas image(800, 500);
    Fixture<TypeParam> f(image);
    this->SizeForPlot(image, f, 400, 500);
    f.Load(300);
    for (int i = 0; i < 299; ++i) {
        auto b = f.chart->Bars()[i];
        b.energyAverage = (i % 2 == 0) ? 40 : -40;
        f.chart->SetBar(b, i);
    }
    f.chart->Frame().StorageMark = 1;
    f.chart->Refresh();
    ASSERT_TRUE(f.chart->Rendered());
    const K_CHAR_FRAME_INFO& fr = f.chart->Frame();
    ASSERT_LT(fr.barWidth, 2);
    const int top = fr.plotTop + fr.priceHeight;
    // Zero lies in the middle of the band: a positive column rises above it, a negative one falls below.
    const int up = top + fr.bandUnit / 2, down = top + 2 * fr.bandUnit - fr.bandUnit / 2;
    int missing = 0;
    for (int i = 0; i < 299; ++i) {
        const int x = ToPixel(i * fr.barWidth + 1);
        const TColor want = i % 2 == 0 ? 0x000080 : 0x000000;
        missing += PixelAt(image, x, i % 2 == 0 ? up : down) != want;
    }
    EXPECT_EQ(missing, 0) << SaveFailureImage(image.Pixels(), "NarrowEnergyAverageColumns");
}

// The storage band with figures as the server sends them: grey strip, the
// energy-average columns about the black zero line, the storage energy and
// average lines on one scale.
TYPED_TEST(SharedChartCore, StorageBandPixelsWithRealFigures)
{
    ImageCanvas image(640, 400);
    Fixture<TypeParam> f(image);
    f.Load(6);
    const double average[5] = {1250.5, -830.25, 410, -1200, 990};
    const double storage[5] = {15200, 15890.5, 14900, 16100, 15500};
    const double storageAverage[5] = {15000, 15300, 15450, 15600, 15700};
    for (int i = 0; i < 5; ++i) {
        auto b = f.chart->Bars()[i];
        b.energyAverage = average[i];
        b.storageEnergy = storage[i];
        b.storageAverage = storageAverage[i];
        f.chart->SetBar(b, i);
    }
    f.chart->Frame().StorageMark = 1;
    f.chart->Refresh();
    ASSERT_TRUE(f.chart->Rendered());
    const K_CHAR_FRAME_INFO& fr = f.chart->Frame();
    const int top = fr.plotTop + fr.priceHeight;
    const int u = fr.bandUnit;
    const double w = fr.barWidth;
    // Energy average: max 1250.5, min -1200.
    const double s = (2 * u - 2) / (1250.5 + 1200);
    const int zero = ToPixel(top + 1250.5 * s);
    EXPECT_EQ(PixelAt(image, ToPixel(5 * w + w / 2), zero), 0x000000u) << "zero line beside the columns";
    for (int i = 0; i < 5; ++i) {
        // Half-way along the column, across its width (the lines and the
        // cursor cross it, a shallow line over many pixels).
        const int y = ToPixel(top + (1250.5 - average[i] * 0.5) * s);
        const int xl = ToPixel(i * w + 1), xr = ToPixel(xl + w - 1);
        int filled = 0;
        for (int x = xl; x < xr; ++x)
            filled += PixelAt(image, x, y) == (average[i] >= 0 ? 0x000080u : 0x000000u);
        EXPECT_GE(filled, (xr - xl) / 2) << "bar " << i;
        EXPECT_NE(PixelAt(image, xr, y), average[i] >= 0 ? 0x000080u : 0x000000u) << "gap after bar " << i;
    }
    // The grey strip shows at the band's first row, which no column reaches.
    EXPECT_EQ(PixelAt(image, ToPixel(2 * w + w / 2), top), 0x808080u);
    // Lines on the common scale of 14900 to 16100, at the bar centres.
    const double sl = (2 * u - 2) / (16100.0 - 14900.0);
    const int x3 = ToPixel(3 * w + w * 0.5);
    EXPECT_EQ(PixelAt(image, x3, ToPixel(top + (16100 - 16100) * sl)), 0xFF00FFu) << "storage energy at bar 3";
    EXPECT_EQ(PixelAt(image, x3, ToPixel(top + (16100 - 15600) * sl)), 0x00FF00u) << "storage average at bar 3";
    // Nothing of the band reaches the next unit.
    EXPECT_NE(PixelAt(image, x3, top + 2 * u), 0x808080u);
    if (::testing::Test::HasFailure())
        ADD_FAILURE() << SaveFailureImage(image.Pixels(), "StorageBandRealFigures");
}

// An update for the stock the window has just opened (its filter) but the
// chart does not hold was written into the old stock's bars.
TYPED_TEST(SharedChartCore, UpdateForAnotherStockFaultIsDropped)
{
    RecordingCanvas canvas(640, 400);
    Fixture<TypeParam> f(canvas);
    f.Load(10);
    f.chart->Refresh();
    const double closeBefore = f.chart->Bars()[8].close;
    const std::int32_t time = 1735809000;
    std::string payload;
    if constexpr (std::is_same_v<TypeParam, C_K_CHART>) {
        UpdateRecord r;
        r.time = static_cast<std::uint32_t>(time);
        payload = UpdatePayload("1101", r, UpdateRecord{});
    } else {
        MinUpdate r;
        r.time = time;
        payload = UpdatePayload("1101", r, MinUpdate{});
    }
    canvas.ClearCalls();
    f.chart->OnUpdateData(payload.data(), payload.size(), "1101");
    EXPECT_EQ(f.chart->Bars()[8].close, closeBefore);
    EXPECT_TRUE(canvas.Calls().empty()) << "nothing is drawn";
    EXPECT_STREQ(f.chart->Code(), "2330");
}

// New bars carry no screen positions yet: until they are drawn, a pointer at
// x = 0 hits nothing, so the read-out never shows them beside the old chart.
TYPED_TEST(SharedChartCore, NewBarsAreNotHitBeforeTheyAreDrawn_FaultPointerHitsUndrawnBar)
{
    RecordingCanvas canvas(640, 400);
    Fixture<TypeParam> f(canvas);
    f.Feed(5, 10);
    ASSERT_EQ(f.chart->BarCount(), 5);
    f.chart->Render();
    ASSERT_TRUE(f.chart->OnMouseMove(f.chart->Bars()[2].xLeft, 50, true));
    ASSERT_EQ(f.chart->Frame().selectedBar, 2);
    f.Feed(8, 20);
    ASSERT_EQ(f.chart->BarCount(), 8);
    EXPECT_FALSE(f.chart->Rendered());
    EXPECT_FALSE(f.chart->OnMouseMove(0, 50, true));
    EXPECT_EQ(f.chart->Frame().selectedBar, 2) << "the cursor stays where the drawn chart has it";
    f.chart->Render();
    EXPECT_TRUE(f.chart->OnMouseMove(f.chart->Bars()[0].xLeft, 50, true));
    EXPECT_EQ(f.chart->Frame().selectedBar, 0);
}

// Offline, a page whose cache file cannot be opened stays as it is: the day
// chart redrew its old bars under the new code.
TYPED_TEST(SharedChartCore, LoadCacheFaultMissingFileDrawsNothing)
{
    RecordingCanvas canvas(640, 400);
    Fixture<TypeParam> f(canvas);
    f.Load(10);
    f.chart->Refresh();
    ASSERT_TRUE(f.chart->Rendered());
    canvas.ClearCalls();
    f.chart->LoadCache("1101");
    EXPECT_TRUE(canvas.Calls().empty());
}

// The opaque label text starts 1 px inside its box, so a text as wide as
// "00000.00" (a five-digit price) left a 1-px column of label yellow at every
// move: after several moves the image must equal one clean move.
TEST(MinuteChartPriceLabel, LabelTrailFaultFiveDigitPriceLeavesNoColumnBehind)
{
    // The frame after the moves to the given rows over bar 3.
    auto draw = [](ImageCanvas& image, const std::vector<int>& rows) {
        Fixture<C_K_CHART_MIN> f(image);
        f.Load(10, 17000);
        f.chart->Frame().PriceLine = 1;
        f.chart->Refresh();
        EXPECT_TRUE(f.chart->Rendered());
        const K_CHAR_FRAME_INFO& fr = f.chart->Frame();
        const int x = ToPixel(3 * fr.barWidth + fr.barWidth / 2);
        for (int row : rows)
            EXPECT_TRUE(f.chart->OnMouseMove(x + (row % 3), fr.plotTop + row, true));
        return fr;
    };
    ImageCanvas moved(640, 400), clean(640, 400);
    const K_CHAR_FRAME_INFO after = draw(moved, {40, 47, 61, 90, 130, 52, 100});
    draw(clean, {100});
    ASSERT_EQ(after.labelSize.width, clean.TextWidth(QStringLiteral("17000.00")));
    const int plotWidth = after.plotWidth;
    // The plot left of the read-out's separator column.
    int differing = 0;
    for (int y = 0; y < moved.Height(); ++y)
        for (int x = 0; x < plotWidth - 1; ++x)
            differing += PixelAt(moved, x, y) != PixelAt(clean, x, y);
    EXPECT_EQ(differing, 0) << SaveFailureImage(moved.Pixels(), "LabelTrail");
}

} // namespace
