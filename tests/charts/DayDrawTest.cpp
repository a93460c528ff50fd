// Day chart pixels: candles, wicks, markers, bands, the clean copy, the XOR
// cursor and the animation frames.
#include "DayChartSupport.h"

#include "platform/Numbers.h"

#include <gtest/gtest.h>

#include <QImage>

#include <limits>

namespace {

constexpr TColor kSell = 0x0000AA;
constexpr TColor kBuy = 0xAA0000;

// Six bars that carry the marks ' ', 'B', 'S', 'F', 's' and the prediction.
DayPayload MarkedBars()
{
    DayPayload p("2330", 6);
    p.Bar(kJan2 + 0 * kDay, 100, 101, 99.5, 100.5, "1", "100", "100", "S");
    p.Bar(kJan2 + 1 * kDay, 100, 101.5, 99.8, 101, "1", "100", "100", "B");
    p.Bar(kJan2 + 2 * kDay, 101, 101.2, 99.6, 100, "1", "100", "100", "S");
    p.Bar(kJan2 + 3 * kDay, 100, 100.2, 98.8, 99, "1", "100", "98", "F");
    p.Bar(kJan2 + 4 * kDay, 99, 99.2, 97.9, 98, "1", "100", "99", "F");
    p.Bar(3600, 98.5, 99, 98, 98.5, "1", "100", "", "");
    return p;
}

class DayDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        h.colors.SellArrowColor = kSell;
        h.colors.BuyArrowColor = kBuy;
        K_CHAR_FRAME_INFO& f = h.chart->Frame();
        f.Decision = 1;
        f.BuySellMark = 1;
        h.Feed(MarkedBars());
        h.chart->Render();
        ASSERT_TRUE(h.chart->Rendered());
    }
    void TearDown() override
    {
        if (HasFailure())
            ADD_FAILURE() << "image: " << SaveFailureImage(canvas.Pixels(), ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    const K_DAY_BAR& bar(int i) const { return h.chart->Bars()[i]; }
    const K_CHAR_FRAME_INFO& f() const { return h.chart->Frame(); }
    int xc(int i) const
    {
        const double w = f().barWidth;
        return static_cast<int>(static_cast<int>(i * w) + w * 0.5);
    }
    // y of a price by the scale of this data: max 101.5, min 97.9.
    int y(double p) const
    {
        const double k = (f().priceHeight - 40) / (101.5 - 97.9);
        return static_cast<int>(f().plotTop + f().priceHeight - 20 - (p - 97.9) * k);
    }

    ImageCanvas canvas{640, 400};
    DayChartHarness h{canvas};
};

TEST_F(DayDraw, MarksComeFromTheLetters)
{
    std::string marks;
    for (int i = 0; i < 6; ++i)
        marks += bar(i).mark;
    EXPECT_EQ(marks, " BSFs ");
}

TEST_F(DayDraw, ScaleKeepsTwentyPixelMargins)
{
    EXPECT_EQ(bar(1).yHigh, f().plotTop + 20);
    EXPECT_EQ(bar(4).yLowNext - 1, f().plotTop + f().priceHeight - 20);
    EXPECT_NEAR(f().topPrice, 101.5 + 20 * f().pricePerPixel, 1e-9);
}

TEST_F(DayDraw, CandlesHollowRisingFilledFallingAndThePredictionColour)
{
    const CHART_COLORS& c = h.colors;
    // Bar 0 rises: outline in K_UpColor, background inside.
    const int x0 = bar(0).xLeft + 1;
    const int mid0 = (y(100) + y(100.5)) / 2;
    EXPECT_EQ(PixelAt(canvas, x0, mid0), c.K_UpColor);
    EXPECT_EQ(PixelAt(canvas, x0 + 3, mid0), c.K_BackColor);
    // Bar 2 falls: filled.
    EXPECT_EQ(PixelAt(canvas, bar(2).xLeft + 3, (y(101) + y(100)) / 2), c.K_DownColor);
    // The prediction keeps its own colour when open equals close.
    EXPECT_EQ(PixelAt(canvas, bar(5).xLeft + 3, y(98.5)), 0x00E6E6u);
    // The wick runs from y(high) to y(low), not past it.
    EXPECT_EQ(PixelAt(canvas, xc(3), bar(3).yHigh), c.K_DownColor);
    EXPECT_EQ(PixelAt(canvas, xc(3), bar(3).yLowNext - 1), c.K_DownColor);
    EXPECT_EQ(bar(3).yLowNext - 1, y(98.8));
    EXPECT_NE(PixelAt(canvas, xc(3), bar(3).yLowNext), c.K_DownColor) << "the pixel after the low";
    EXPECT_EQ(PixelAt(canvas, xc(3), bar(3).yHigh - 1), c.K_BackColor);
}

TEST_F(DayDraw, StaticMarkersAndNoBlinkingOnesOnTheTarget)
{
    // B: an arrow below the low; S: an arrow above the high; F: a filled circle below the low.
    EXPECT_EQ(PixelAt(canvas, ToPixel(bar(1).xStart + f().barWidth * 0.5), bar(1).yLowNext + 10), kBuy);
    EXPECT_EQ(PixelAt(canvas, ToPixel(bar(2).xStart + f().barWidth * 0.5), bar(2).yHigh - 10), kSell);
    EXPECT_EQ(PixelAt(canvas, ToPixel(bar(3).xStart + f().barWidth * 0.5), bar(3).yLowNext + 8), kBuy);
    // The 's' of bar 4 is left to the animation frames.
    const int x4 = ToPixel(bar(4).xStart + f().barWidth * 0.5);
    for (int yy = bar(4).yHigh - 40; yy < bar(4).yHigh; ++yy)
        EXPECT_NE(PixelAt(canvas, x4, yy), kSell) << yy;
}

TEST_F(DayDraw, DecisionLineIsDrawnOverTheCandles)
{
    EXPECT_EQ(PixelAt(canvas, xc(0), y(100)), h.colors.DecisionColor);
    EXPECT_EQ(PixelAt(canvas, (xc(3) + xc(4)) / 2, y(100)), h.colors.DecisionColor);
}

TEST_F(DayDraw, CleanImageEqualsThePriceAreaAfterRender)
{
    const Rect r = h.chart->PlotRect();
    EXPECT_EQ(r, (Rect{0, f().plotTop, f().plotWidth, f().plotTop + f().priceHeight}));
    const QImage area = canvas.Pixels().copy(r.left, r.top, r.Width(), r.Height());
    EXPECT_EQ(area, h.chart->CleanImage().Pixels());
}

TEST_F(DayDraw, BlinkingTriangleStepsItsPhaseAndPosition)
{
    // The generator gave 0: phase 0 after Render.
    ASSERT_EQ(bar(4).blinkPhase & 0x0F, 0);
    const int x = bar(4).xStart + ToPixel(f().barWidth) / 2;
    const int yHigh = bar(4).yHigh - f().plotTop; // composite coordinates
    h.chart->Present();
    EXPECT_EQ(bar(4).blinkPhase & 0x0F, 15);
    // Phase 0: nearest the bar, tip 5 px above the high.
    EXPECT_EQ(PixelAt(h.chart->CompositeImage(), x, yHigh - 7), kSell);
    // The frame is pasted onto the target's price area.
    EXPECT_EQ(PixelAt(canvas, x, bar(4).yHigh - 7), kSell);
    h.chart->Present();
    EXPECT_EQ(bar(4).blinkPhase & 0x0F, 14);
    // Phases 15..2: 10 px further away.
    EXPECT_NE(PixelAt(h.chart->CompositeImage(), x, yHigh - 7), kSell);
    EXPECT_EQ(PixelAt(h.chart->CompositeImage(), x, yHigh - 17), kSell);
    for (int k = 0; k < 13; ++k)
        h.chart->Present();
    EXPECT_EQ(bar(4).blinkPhase & 0x0F, 1);
    h.chart->Present(); // phase 1: 5 px nearer
    EXPECT_EQ(PixelAt(h.chart->CompositeImage(), x, yHigh - 12), kSell);
    EXPECT_NE(PixelAt(h.chart->CompositeImage(), x, yHigh - 17), kSell);
    EXPECT_EQ(bar(4).blinkPhase & 0x0F, 0);
}

TEST_F(DayDraw, CompositeIsTheCleanCopyPlusTheXorCursorLine)
{
    h.chart->Frame().BuySellMark = 0; // no blinking markers in this frame
    h.chart->Present();
    const QImage& clean = h.chart->CleanImage().Pixels();
    const QImage& comp = h.chart->CompositeImage().Pixels();
    const int xLine = ToPixel(bar(f().selectedBar).xLeft + f().barWidth * 0.5);
    for (int yy = 0; yy < comp.height(); yy += 7)
        for (int xx = 0; xx < comp.width(); xx += 3) {
            const TColor expect = (clean.pixel(xx, yy) & 0xFFFFFF) ^ (xx == xLine ? 0xC0C0C0 : 0);
            ASSERT_EQ(comp.pixel(xx, yy) & 0xFFFFFF, expect) << xx << "," << yy;
        }
}

TEST_F(DayDraw, XorCursorInTheBandAreaRestoresExactly)
{
    h.chart->Frame().BarTrend = 1;
    h.chart->Render();
    const QImage before = canvas.Pixels().copy();
    const int xOld = ToPixel(bar(f().selectedBar).xLeft + f().barWidth * 0.5);
    ASSERT_TRUE(h.chart->OnMouseMove(xc(3), f().plotTop + 5, true));
    const int xNew = ToPixel(bar(3).xLeft + f().barWidth * 0.5);
    const int top = f().plotTop + f().priceHeight;
    const QImage& now = canvas.Pixels();
    for (int yy = top; yy < top + f().bandArea && yy < now.height(); ++yy)
        for (int xx = 0; xx < f().plotWidth; ++xx) {
            const QRgb expect = (xx == xOld || xx == xNew) ? (before.pixel(xx, yy) ^ 0xC0C0C0) : before.pixel(xx, yy);
            ASSERT_EQ(now.pixel(xx, yy) & 0xFFFFFF, expect & 0xFFFFFF) << xx << "," << yy;
        }
    h.chart->OnMouseMove(bar(0).xLeft + 1, f().plotTop + 5, true);
    EXPECT_EQ(canvas.Pixels(), before);
}

TEST_F(DayDraw, PresentDoesNothingBetweenADataChangeAndTheNextRender)
{
    h.chart->Present();
    const QImage before = canvas.Pixels().copy();
    h.Feed(MarkedBars());
    EXPECT_TRUE(h.chart->PlotStale());
    h.chart->Present();
    h.chart->Present();
    EXPECT_EQ(canvas.Pixels(), before);
    h.chart->Clear();
    const QImage cleared = canvas.Pixels().copy();
    h.chart->Present();
    EXPECT_EQ(canvas.Pixels(), cleared);
}

TEST(DayTrend, ColumnsBelowOrAboveTheNavigationPrice)
{
    ImageCanvas canvas(640, 400);
    DayChartHarness h(canvas);
    h.chart->Frame().Trend = 1;
    h.Feed(MarkedBars());
    h.chart->Bars()[5].navigation = std::numeric_limits<double>::quiet_NaN(); // treated as none
    h.chart->Render();
    ASSERT_TRUE(h.chart->Rendered());
    const K_CHAR_FRAME_INFO& f = h.chart->Frame();
    const double w = f.barWidth;
    auto xc = [&](int i) { return static_cast<int>(static_cast<int>(i * w) + w * 0.5); };
    const int bottom = f.plotTop + f.priceHeight;
    // Bar 0 closes above its navigation price: a column from below it to the bottom.
    EXPECT_EQ(PixelAt(canvas, xc(0), bottom - 2), h.colors.TrendUpColor);
    EXPECT_EQ(PixelAt(canvas, xc(0), f.plotTop + 2), h.colors.K_BackColor);
    // Bar 4 closes under it: a column from the top down to it.
    EXPECT_EQ(PixelAt(canvas, xc(4), f.plotTop + 2), h.colors.TrendDownColor);
    EXPECT_EQ(PixelAt(canvas, xc(4), bottom - 2), h.colors.K_BackColor);
    EXPECT_EQ(PixelAt(canvas, xc(5), f.plotTop + 2), h.colors.K_BackColor);
    EXPECT_EQ(PixelAt(canvas, xc(5), bottom - 2), h.colors.K_BackColor);
    if (::testing::Test::HasFailure())
        ADD_FAILURE() << SaveFailureImage(canvas.Pixels(), "DayTrend");
}

TEST(DayBands, StripsColumnsAndStorage)
{
    ImageCanvas canvas(640, 400);
    DayChartHarness h(canvas);
    h.AllLayers(true);
    h.chart->Frame().Decision = 0;
    h.chart->Frame().BuySellMark = 0;
    h.chart->Frame().Trend = 0;
    DayPayload p = MarkedBars();
    h.Feed(p);
    h.chart->Bars()[0].classEnergy[0] = 5;
    h.chart->Bars()[1].classEnergy[0] = -5;
    h.chart->Render();
    ASSERT_TRUE(h.chart->Rendered());
    const K_CHAR_FRAME_INFO& f = h.chart->Frame();
    const int y0 = f.plotTop + f.priceHeight;
    const int U = f.bandUnit;
    // Storage band: plain 0x808080 when its figures are all zero.
    EXPECT_EQ(PixelAt(canvas, 3, y0 + 3), 0x808080u);
    // Energy bands at indexes 2..5: even light, odd dark; zero line black.
    EXPECT_EQ(PixelAt(canvas, f.plotWidth - 3, y0 + 2 * U + 2), 0xC0C0C0u);
    EXPECT_EQ(PixelAt(canvas, f.plotWidth - 3, y0 + 3 * U + 2), 0x808080u);
    EXPECT_EQ(PixelAt(canvas, f.plotWidth - 3, y0 + 3 * U + U / 2), 0x000000u);
    // Class 0: bar 0 above the zero line in 0x0000FF, bar 1 below in 0x00FF00.
    const int mid = y0 + 2 * U + U / 2;
    // Off the bar centres, where the cursor line is.
    const int xb0 = ToPixel(f.barWidth / 4), xb1 = ToPixel(f.barWidth * 1.25);
    EXPECT_EQ(PixelAt(canvas, xb0, mid - 3), 0x0000FFu);
    EXPECT_EQ(PixelAt(canvas, xb1, mid + 3), 0x00FF00u);
    if (HasFailure())
        ADD_FAILURE() << SaveFailureImage(canvas.Pixels(), "DayBands");
}

// A render leaves the rows under the plot to the bands, which paint them: the
// picture must not depend on what the target held before, with any band off,
// in either market, and when the bars cannot be drawn at all.
TEST(DayBands, NothingOfThePreviousPictureStaysInTheBandRows)
{
    struct Case {
        const char* name;
        bool china;
        const char* off; // s storage, e energy, r bar trend
        int bars;        // of the six marked bars
        bool flat;       // every price the same: no scale
    };
    const Case cases[] = {
        {"every layer", false, "", 6, false},  {"no storage band", false, "s", 6, false},
        {"no energy bands", false, "e", 6, false}, {"no bar-trend band", false, "r", 6, false},
        {"no band", false, "ser", 6, false},  {"China", true, "", 6, false},
        {"one bar", false, "", 1, false},     {"flat prices", false, "", 6, true},
    };
    ImageCanvas source(640, 400);
    DayChartHarness fed(source);
    fed.Feed(MarkedBars());
    const std::vector<K_DAY_BAR> marked(fed.chart->Bars(), fed.chart->Bars() + 6);
    for (const Case& c : cases) {
        auto render = [&](ImageCanvas& canvas) {
            DayChartHarness h(canvas, c.china);
            h.AllLayers(true);
            for (const char* k = c.off; *k != '\0'; ++k) {
                K_CHAR_FRAME_INFO& f = h.chart->Frame();
                (*k == 's' ? f.StorageMark : *k == 'e' ? f.EnergyMark : f.BarTrend) = 0;
            }
            h.chart->SetStock(c.china ? "P600000" : "2330", "X");
            h.chart->SetBarCount(c.bars);
            for (int i = 0; i < c.bars; ++i) {
                K_DAY_BAR b = marked[static_cast<std::size_t>(i)];
                b.classEnergy[0] = i % 2 == 0 ? 5 : -5;
                b.storageEnergy = i;
                if (c.flat)
                    b.open = b.high = b.low = b.close = b.decision = b.navigation = 100;
                h.chart->SetBar(b, i);
            }
            h.chart->Render();
            return c.bars > 1 && !c.flat ? h.chart->Rendered() : !h.chart->Rendered();
        };
        ImageCanvas noisy(640, 400), plain(640, 400);
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 640; ++x)
                noisy.SetPixel(x, y, (TColor(x) * 2654435761u ^ TColor(y) * 40503u) & 0xFFFFFF);
        plain.Brush.Color = 0x3366CC;
        plain.FillRect(0, 0, 640, 400);
        ASSERT_TRUE(render(noisy)) << c.name;
        ASSERT_TRUE(render(plain)) << c.name;
        EXPECT_TRUE(noisy.Pixels() == plain.Pixels())
            << c.name << ": " << SaveFailureImage(noisy.Pixels(), std::string("DayBandRows-") + c.name);
    }
}

} // namespace
