// Day chart geometry and the refusals to draw, on the recording canvas
// (text height 12, 6 px per half-width and 12 px per full-width character).
#include "DayChartSupport.h"

#include "support/ChartTestServices.h"
#include "support/RecordingCanvas.h"
#include "support/TestPageView.h"

#include <gtest/gtest.h>

namespace {

// Pins the geometry that Layout computes and the conditions under which the chart declines to
// draw. The tests feed bars to a chart, lay it out or render it, then read its frame fields and
// the calls or pixels left on the canvas. Rendered and PlotStale link the steps: after a refused
// Render or a Clear the plot counts as stale, and Present must then paste no animation frame.
TEST(DayLayout, GeometryBySizeSwitchesAndMarket)
{
    struct Case {
        int W, H;
        bool storage, energy, barTrend, china;
        // Expected values. AH is H - T, PW is W - RW, and U equals AH / 14 rounded down in these
        // rows. PH is AH less 2U for storage, 4U for energy and U for the bar trend: 386 - 7 x 27
        // = 197 with all three on, 386 - 2 x 27 = 332 with storage alone.
        int T, RW, PW, AH, U, PH;
    } cases[] = {
        // Header = 12 + 2; read-out = eleven full-width characters = 132.
        {640, 400, false, false, false, false, 14, 132, 508, 386, 27, 386},
        {640, 400, true, true, true, false, 14, 132, 508, 386, 27, 197},
        {640, 400, true, false, false, false, 14, 132, 508, 386, 27, 332},
        {640, 400, false, true, false, false, 14, 132, 508, 386, 27, 278},
        {640, 400, false, false, true, false, 14, 132, 508, 386, 27, 359},
        // China: storage and energy are forced off.
        {640, 400, true, true, true, true, 14, 132, 508, 386, 27, 359},
        {200, 100, true, true, true, false, 14, 132, 68, 86, 6, 44},
        {1280, 800, true, true, true, false, 14, 132, 1148, 786, 56, 394},
    };
    for (const auto& c : cases) {
        RecordingCanvas canvas(c.W, c.H);
        DayChartHarness h(canvas, c.china);
        K_CHAR_FRAME_INFO& f = h.chart->Frame();
        f.StorageMark = c.storage;
        f.EnergyMark = c.energy;
        f.BarTrend = c.barTrend;
        const std::string label = std::to_string(c.W) + "x" + std::to_string(c.H) + " s" + std::to_string(c.storage)
            + " e" + std::to_string(c.energy) + " t" + std::to_string(c.barTrend) + " china" + std::to_string(c.china);
        ASSERT_TRUE(h.chart->Layout()) << label;
        EXPECT_EQ(f.areaTop, c.T) << label;
        EXPECT_EQ(f.plotTop, c.T) << label;
        EXPECT_EQ(h.chart->HeaderRect(), (Rect{0, 0, c.W, c.T})) << label;
        EXPECT_EQ(f.readoutWidth, c.RW) << label;
        EXPECT_EQ(f.plotWidth, c.PW) << label;
        EXPECT_EQ(f.areaHeight, c.AH) << label;
        EXPECT_EQ(f.bandUnit, c.U) << label;
        // Seven units whichever bands are on; the switches change only the price height.
        EXPECT_EQ(f.bandArea, 7 * c.U) << label;
        EXPECT_EQ(f.priceHeight, c.PH) << label;
        // Seven units of at most AH / 14 cannot take more than half the area. The smallest canvas
        // comes closest: 86 - 7 x 6 = 44 against 43.
        EXPECT_GE(f.priceHeight, c.AH / 2) << label;
        EXPECT_EQ(f.labelSize, (Size{48, 12})) << label;
        // Layout writes the forced switches back into the frame, so the caller's settings are
        // changed.
        if (c.china) {
            EXPECT_EQ(f.StorageMark, 0);
            EXPECT_EQ(f.EnergyMark, 0);
        }
        EXPECT_EQ(h.chart->CleanImage().Width(), c.PW) << label;
        EXPECT_EQ(h.chart->CompositeImage().Height(), c.PH) << label;
    }
}

TEST(DayLayout, LayoutFillsTheImageAndRaisesTheMouseY)
{
    RecordingCanvas canvas(300, 200);
    DayChartHarness h(canvas);
    h.colors.K_BackColor = 0x123456;
    // A height inside the header, which Layout must lift to the plot top, 12 + 2 = 14.
    h.chart->Frame().lastMouseY = 3;
    ASSERT_TRUE(h.chart->Layout());
    const auto fills = canvas.CallsOf(CanvasOp::FillRect);
    ASSERT_FALSE(fills.empty());
    EXPECT_EQ(fills[0].rect, (Rect{0, 0, 300, 200}));
    EXPECT_EQ(fills[0].brush.Color, 0x123456u);
    EXPECT_EQ(h.chart->Frame().lastMouseY, 14);
    EXPECT_EQ(canvas.Font.Size, 9); // font size 10 - 1, bold
    EXPECT_TRUE(canvas.Font.Bold);
}

TEST(DayLayout, RefusalsLeaveTheBackgroundAndKeepFramesGated)
{
    // Open, high, low and close are equal on every bar, so these payloads have no price span.
    auto bars = [](DayChartHarness& h, int n, double price) {
        DayPayload p("2330", n);
        for (int i = 0; i < n; ++i)
            p.Bar(kJan2 + i * kDay, price, price, price, price);
        h.Feed(p);
    };
    struct Case {
        const char* what;
        int W, H, bars;
        double price;
    } cases[] = {
        {"one bar", 640, 400, 1, 10},
        {"all prices zero", 640, 400, 5, 0},
        {"narrower than the read-out", 132, 400, 5, 10},
        {"fewer pixels than bars", 140, 400, 20, 10},
        {"no room for the margins", 640, 30, 5, 10},
        {"flat prices", 640, 400, 5, 10},
    };
    for (const auto& c : cases) {
        RecordingCanvas canvas(c.W, c.H);
        DayChartHarness h(canvas);
        h.AllLayers(true);
        bars(h, c.bars, c.price);
        // Drops what the setup recorded, so the text check below sees Render's calls alone.
        canvas.ClearCalls();
        h.chart->Render();
        EXPECT_FALSE(h.chart->Rendered()) << c.what;
        EXPECT_TRUE(h.chart->PlotStale()) << c.what;
        EXPECT_TRUE(canvas.Texts().empty()) << c.what;
        canvas.ClearCalls();
        // A stale plot makes Present return without a single canvas call, so no old frame covers
        // the background.
        h.chart->Present();
        EXPECT_TRUE(canvas.Calls().empty()) << c.what;
    }
}

TEST(DayLayout, ClearGatesTheAnimationAndLayoutSucceeds)
{
    RecordingCanvas canvas(640, 400);
    DayChartHarness h(canvas);
    DayPayload p("2330", 3);
    p.Bar(kJan2, 10, 12, 9, 11).Bar(kJan2 + kDay, 11, 13, 10, 12).Bar(100, 12, 12, 12, 12);
    h.Feed(p);
    h.chart->Render();
    ASSERT_TRUE(h.chart->Rendered());
    ASSERT_FALSE(h.chart->PlotStale());
    EXPECT_TRUE(h.chart->Clear());
    EXPECT_TRUE(h.chart->PlotStale());
    EXPECT_FALSE(h.chart->Rendered());
    // Clear draws too; only a paste made by Present may count below.
    canvas.ClearCalls();
    h.chart->Present();
    EXPECT_TRUE(canvas.CallsOf(CanvasOp::CopyRect).empty());
}

TEST(DayLayout, PageImageTakesTheViewsSizeAndNewPixelsAreFilled)
{
    ImageCanvas image;
    TestPageView widget(image);
    widget.Resize(320, 240);
    ChartTestServices services;
    services.colors.K_BackColor = 0x00AA00;
    C_K_CHART chart(widget, services.Services());
    ASSERT_TRUE(chart.Layout());
    EXPECT_EQ(image.Width(), 320);
    EXPECT_EQ(image.Height(), 240);
    // The far corner shows that the fill covers the resized image, and the mask drops the byte
    // above the colour.
    EXPECT_EQ(image.Pixel(319, 239) & 0xFFFFFF, 0x00AA00u);
    // The work images are made with the background, never left undefined.
    const ImageCanvas& clean = chart.CleanImage();
    // Guards the Width() - 1 below against an empty image.
    ASSERT_GT(clean.Width(), 0);
    EXPECT_EQ(clean.Pixel(clean.Width() - 1, clean.Height() - 1) & 0xFFFFFF, 0x00AA00u);
    widget.Resize(0, 240);
    EXPECT_FALSE(chart.Layout());
}

} // namespace
