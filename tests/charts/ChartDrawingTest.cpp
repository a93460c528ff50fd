// Shared chart pieces: band series, change texts, tick truncation, band split.
#include "DayChartSupport.h"

#include "charts/ChartDrawing.h"
#include "charts/RoundToTick.h"
#include "support/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// A frame whose band 0 starts at y = 20 on a 100 x 80 canvas.
K_CHAR_FRAME_INFO BandFrame(Canvas& canvas, double barWidth)
{
    // The braces zero every field not set below. Band 0 begins at plotTop + priceHeight = 0 + 20,
    // which the row numbers in the tests build on.
    K_CHAR_FRAME_INFO f{};
    f.targetCanvas = &canvas;
    f.areaLeft = 0;
    f.areaTop = 0;
    f.areaWidth = 100;
    f.areaHeight = 80;
    f.plotTop = 0;
    f.priceHeight = 20;
    f.barWidth = barWidth;
    return f;
}

// Pixel tests of the band series. GoogleTest makes a new fixture for each test, so every one
// starts on its own 100 x 80 canvas; after a failure the drawn picture is saved and named after
// the test.
class BandSeries : public ::testing::Test {
protected:
    void TearDown() override
    {
        if (HasFailure())
            ADD_FAILURE() << SaveFailureImage(canvas.Pixels(),
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    ImageCanvas canvas{100, 80};
};

TEST_F(BandSeries, StripColourByParityAndZeroLine)
{
    const double zeros[4] = {};
    K_CHAR_FRAME_INFO f = BandFrame(canvas, 20);
    // The third argument is the width kept free on the right: 100 - 20 leaves 80 pixels, x 0..79,
    // for four bars of 20. The fifth is the band number and the sixth its height, so band 1 starts
    // at 20 + 1 * 10 = 30 and row 31 shows its darker strip.
    DrawBandSeries(f, 4, 20, zeros, 0, 10, 1, 0x0000FF, 0x00FF00);
    DrawBandSeries(f, 4, 20, zeros, 1, 10, 1, 0x0000FF, 0x00FF00);
    EXPECT_EQ(PixelAt(canvas, 3, 21), 0xC0C0C0u);
    EXPECT_EQ(PixelAt(canvas, 3, 25), 0x000000u); // zero line at top + unit / 2
    EXPECT_EQ(PixelAt(canvas, 3, 31), 0x808080u);
    EXPECT_EQ(PixelAt(canvas, 79, 31), 0x808080u);
    EXPECT_EQ(PixelAt(canvas, 80, 31), 0xFFFFFFu); // the reserve on the right stays
    // All zero: nothing but the strip and the line.
    for (int y = 20; y < 30; ++y)
        EXPECT_EQ(PixelAt(canvas, 30, y), y == 25 ? 0x000000u : 0xC0C0C0u) << y;
}

TEST_F(BandSeries, SingleNegativeValueColumnRunsFourRowsDown)
{
    // The scale follows the largest absolute value: 8 of the band's 10 rows stand for 2 * 3 = 6,
    // so -3 reaches 3 * 8 / 6 = 4 rows from the zero line. Negative values take the second colour.
    const double v[1] = {-3};
    K_CHAR_FRAME_INFO f = BandFrame(canvas, 20);
    DrawBandSeries(f, 1, 20, v, 0, 10, 1, 0x0000FF, 0x00FF00);
    // scale 8 / 6: y = 25 + 4; the column spans x 1..20 and rows 25..28.
    for (int y = 25; y < 29; ++y)
        EXPECT_EQ(PixelAt(canvas, 5, y), 0x00FF00u) << y;
    // The four probes from here sit just outside and just inside the column: below its last row,
    // above the zero line, in the free pixel at its left, and on its first pixel.
    EXPECT_EQ(PixelAt(canvas, 5, 29), 0xC0C0C0u);
    EXPECT_EQ(PixelAt(canvas, 5, 24), 0xC0C0C0u);
    EXPECT_EQ(PixelAt(canvas, 0, 26), 0xC0C0C0u);
    EXPECT_EQ(PixelAt(canvas, 1, 26), 0x00FF00u);
}

TEST_F(BandSeries, NarrowBarsGetOnePixelColumns)
{
    // With bars one pixel wide, bar i still gets a column, at x = i + 1, so three bars fill x 1..3
    // and leave 4 to the strip. The value 4 scales by 8 / 8 to row 21, which puts the probed row
    // 22 inside the column.
    const double v[3] = {4, 4, 4};
    K_CHAR_FRAME_INFO f = BandFrame(canvas, 1.0);
    DrawBandSeries(f, 3, 20, v, 0, 10, 1, 0x0000FF, 0x00FF00);
    EXPECT_EQ(PixelAt(canvas, 1, 22), 0x0000FFu);
    EXPECT_EQ(PixelAt(canvas, 2, 22), 0x0000FFu);
    EXPECT_EQ(PixelAt(canvas, 3, 22), 0x0000FFu);
    EXPECT_EQ(PixelAt(canvas, 4, 22), 0xC0C0C0u);
}

TEST_F(BandSeries, BandBelowTheAreaOrTooFewPixelsDrawsNothing)
{
    // A deep copy keeps the picture from before the calls. Comparing whole images also proves that
    // neither the strip nor the zero line is drawn when a call is refused.
    const QImage before = canvas.Pixels().copy();
    const double v[3] = {1, -1, 2};
    K_CHAR_FRAME_INFO f = BandFrame(canvas, 20);
    DrawBandSeries(f, 3, 20, v, 7, 10, 1, 0x0000FF, 0x00FF00); // top 90 > 80
    DrawBandSeries(f, 3, 98, v, 0, 10, 1, 0x0000FF, 0x00FF00); // 2 px for 3 bars
    DrawBandSeries(f, 0, 20, v, 0, 10, 1, 0x0000FF, 0x00FF00);
    DrawBandSeries(f, 3, 20, nullptr, 0, 10, 1, 0x0000FF, 0x00FF00);
    EXPECT_EQ(canvas.Pixels(), before);
}

TEST(BandSeriesPolyline, StartsOnTheLeftEdgeAndGoesThroughTheCentres)
{
    RecordingCanvas canvas(100, 80);
    // The largest absolute value must come out as 4 despite the NaN: the scale is then 8 / 8 = 1
    // and the rows are 25 - 4 = 21, 25 + 4 = 29 and 25.
    const double v[3] = {4, -4, std::numeric_limits<double>::quiet_NaN()};
    K_CHAR_FRAME_INFO f = BandFrame(canvas, 20);
    DrawBandSeries(f, 3, 20, v, 0, 10, 0, 0x0000FF, 0x00FF00);
    const auto lines = canvas.CallsOf(CanvasOp::LineTo);
    ASSERT_EQ(lines.size(), 3u); // the zero line, then two segments
    // The first value is placed at x = 0 instead of its bar's centre at 10; the later points are
    // at 20 * 1.5 = 30 and 20 * 2.5 = 50. Three bars therefore give two segments.
    EXPECT_EQ(lines[1].points[0], (Point{0, 21}));
    EXPECT_EQ(lines[1].points[1], (Point{30, 29}));
    EXPECT_EQ(lines[1].pen.Color, 0x00FF00u);
    EXPECT_EQ(lines[2].points[1], (Point{50, 25})); // NaN counts as 0
}

// The colour depends on value against reference: equal is white in both palettes, and the dark
// flag halves the intensity of the rise and fall colours, 0xFF becoming 0x80.
TEST(DrawChangeText, PalettesByComparison)
{
    struct Case {
        double reference, value;
        bool dark;
        TColor colour;
    } cases[] = {
        {10, 10, true, 0xFFFFFF}, {10, 10, false, 0xFFFFFF}, {10, 11, true, 0x000080},
        {10, 9, true, 0x008000},  {10, 11, false, 0x0000FF}, {10, 9, false, 0x00FF00},
    };
    for (const auto& c : cases) {
        RecordingCanvas canvas;
        DrawChangeText(canvas, 3, 4, c.reference, c.value, QStringLiteral("x"), c.dark ? 1 : 0);
        const auto texts = canvas.CallsOf(CanvasOp::TextOut);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].font.Color, c.colour) << c.reference << " " << c.value << " " << c.dark;
        EXPECT_EQ(texts[0].points[0], (Point{3, 4}));
    }
}

TEST(RoundToTick, TaiwanTickTable)
{
    // The rows cover both sides of the tick limits: 149.99 has tick 0.5 and 150 has tick 1. 0.29
    // and 1.15 lose a whole tick because doubles fall just short: 0.29 * 100 is slightly under 29
    // and truncates to 28. -1.234 shows that truncation goes toward zero.
    struct Case {
        double price, expect;
    } cases[] = {
        {149.99, 149.5}, {150, 150}, {49.99, 49.9}, {12.34, 12.3}, {4.99, 4.99},
        {0.29, 0.28},    {1.15, 1.14}, {-1.234, -1.23}, {102.0075, 102}, {97.02, 97},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(RoundToTick(c.price), c.expect) << c.price;
}

TEST(SplitBands, HalfToWholeUnitsAndUnitsGivenBack)
{
    // Seven units share at most half the height: 386 / 2 / 7 truncates to 27, the bands take 7 *
    // 27 = 189, and the price area gets the other 197, including the pixels lost in truncation.
    // Bands switched off return their units, so with all off the price area has the full 386.
    const std::int32_t units[3] = {2, 4, 1};
    const bool allOn[3] = {true, true, true};
    const bool allOff[3] = {false, false, false};
    BandSplit s = SplitBands(386, 7, units, allOn);
    EXPECT_EQ(s.bandUnit, 27);
    EXPECT_EQ(s.bandArea, 189);
    EXPECT_EQ(s.priceHeight, 197);
    s = SplitBands(386, 7, units, allOff);
    EXPECT_EQ(s.priceHeight, 386);
    // The minute chart's 11 units (2, 8, 1).
    const std::int32_t minute[3] = {2, 8, 1};
    // Here 300 / 2 / 11 truncates to 13, and 11 * 13 = 143 rows go to the bands.
    s = SplitBands(300, 11, minute, allOn);
    EXPECT_EQ(s.bandUnit, 13);
    EXPECT_EQ(s.priceHeight, 300 - 143);
}

} // namespace

// The trend columns drawn as two pen ends and a filled middle show exactly
// the pixels of the one wide stroke, for every pen width, length, direction
// and place on the canvas, also where the column leaves the canvas.
TEST(ChartDrawing, ThickColumnEqualsTheWideStroke)
{
    // Neighbouring pixels differ, and every value is a grey with three equal bytes, so none can
    // match the pen colour 0x2040F0. A pixel missed or painted too much therefore always shows in
    // the comparison.
    auto background = [](ImageCanvas& c) {
        for (int y = 0; y < c.Height(); ++y)
            for (int x = 0; x < c.Width(); ++x)
                c.SetPixel(x, y, static_cast<TColor>((x * 37 + y * 11) % 251) * 0x010101u);
    };
    ImageCanvas fresh(60, 260);
    background(fresh);
    // Far from the origin too, where the stroke's geometry has other bits.
    ImageCanvas far(1300, 820);
    background(far);
    for (int width = 2; width <= 24; ++width) {
        for (int length : {2 * width + 7, 57, 300}) {
            // The second point starts at row 790 of 820 and the third at row 12, so longer columns
            // run off the bottom or the top. Sideways all three stay inside even at width 24.
            for (Point at : {Point{1279, 500}, Point{713, 790}, Point{1001, 12}}) {
                for (int dir : {1, -1}) {
                    ImageCanvas split = far;
                    ImageCanvas whole = far;
                    split.Pen.Width = whole.Pen.Width = width;
                    split.Pen.Color = whole.Pen.Color = 0x2040F0;
                    DrawThickColumn(split, at.x, at.y, at.y + dir * length);
                    whole.MoveTo(at.x, at.y);
                    whole.LineTo(at.x, at.y + dir * length);
                    ASSERT_EQ(split.Pixels(), whole.Pixels()) << "width " << width << " at " << at.x << "," << at.y;
                }
            }
        }
    }
    for (int width = 2; width <= 24; ++width) {
        // Length 0 is a stroke without extent and 5 is shorter than the wider pens; two others
        // grow with the width, from 8 and 11 at width 2 to 52 and 55 at width 24.
        for (int length : {0, 5, 2 * width + 4, 2 * width + 7, 31, 120, 400}) {
            // At x = -3 the centre is off the canvas, yet a wide pen still reaches in. From y0 =
            // -40 a column of 5 stays wholly outside, while 400 downward crosses all 260 rows.
            for (int x : {30, 0, 59, -3}) {
                for (int y0 : {20, -40, 200}) {
                    for (int dir : {1, -1}) {
                        const int y1 = y0 + dir * length;
                        ImageCanvas split = fresh;
                        ImageCanvas whole = fresh;
                        for (ImageCanvas* c : {&split, &whole}) {
                            c->Pen.Width = width;
                            c->Pen.Color = 0x2040F0;
                            // The brush gets a colour unlike the pen's, so a middle filled with
                            // the wrong one would show, and the check below can tell whether the
                            // caller's brush was put back.
                            c->Brush.Color = 0x00FF00;
                        }
                        DrawThickColumn(split, x, y0, y1);
                        whole.MoveTo(x, y0);
                        whole.LineTo(x, y1);
                        ASSERT_EQ(split.Pixels(), whole.Pixels())
                            << "width " << width << " x " << x << " from " << y0 << " to " << y1;
                        // Equal pixels are not enough: a caller may go on with LineTo, so the pen
                        // has to end where the plain stroke leaves it.
                        EXPECT_EQ(split.PenPos(), whole.PenPos());
                        EXPECT_EQ(split.Brush, whole.Brush);
                    }
                }
            }
        }
    }
}
