// Minute chart layout, drawing, markers, cursor and keys, on the recording
// canvas (text height 12, 6 px per half-width and 12 px per full-width
// character) and, where the pixels are the behaviour, on an image.
#include "DayChartSupport.h"

#include "charts/C_K_CHART_MIN.h"
#include "platform/VirtualKeys.h"
#include "platform/Numbers.h"
#include "support/ChartTestAccess.h"
#include "support/ChartTestServices.h"
#include "support/RecordingCanvas.h"
#include "support/TestPageView.h"

#include <gtest/gtest.h>

#include <cstring>
#include <algorithm>
#include <vector>

namespace {

// Time of bar 0. Load puts each later real bar 600 s after the one before, which matches the 10
// minutes MinChart passes to the chart.
constexpr std::int32_t kT0 = 1735809000; // 2025-01-02 09:10 UTC

// One bar as a test writes it: prices first, then what goes into the signal text of the payload. A
// decision or navigation of 0 means "not sent": Load leaves its field empty instead of writing
// 0.00.
struct Bar {
    double o, h, l, c;
    const char* signal = "";
    double decision = 0;
    double navigation = 0;
};

// Holds a chart together with the services it draws with and records every bar index the chart
// reports for the read-out. Keep an instance where it was built: the read-out callback captures
// this, and flags and colors refer into the services member.
class MinChart {
public:
    // With a view, the chart is built on the view and the canvas argument is not used. A test that
    // wants to see the calls must therefore wrap its own recording canvas in that view, as
    // KChartMinCursor does.
    explicit MinChart(Canvas& canvas, bool china = false, PageView* view = nullptr) : services(china)
    {
        // Set before Services() is called and before the chart exists, so that the chart has the
        // callback from its first read-out on.
        services.onReadout = [this](std::int32_t i) { readouts.push_back(i); };
        const ChartServices s = services.Services();
        chart = view ? std::make_unique<C_K_CHART_MIN>(*view, 10, s) : std::make_unique<C_K_CHART_MIN>(canvas, 10, s);
        chart->SetFontSize(11); // canvas font 9
    }
    // Loads the bars through the full payload; the last one is the prediction.
    void Load(const std::vector<Bar>& bars, const std::string& code = "2330")
    {
        MinPayload p(code, static_cast<int>(bars.size()));
        for (std::size_t i = 0; i < bars.size(); ++i) {
            const Bar& b = bars[i];
            // The last bar gets time -1, which marks it as the prediction. A single bar is thus a
            // prediction without any real bar, and Rising(10) gives real bars 0 to 8 and
            // prediction 9.
            const std::int32_t t = i + 1 == bars.size() ? -1 : kT0 + 600 * static_cast<std::int32_t>(i);
            // The text is "1;decision;navigation;signal;". Decision 100.2 without navigation and
            // signal gives "1;100.20;;;". The semicolons stay when a field is empty, so the later
            // fields keep their places.
            p.Bar(t, b.o, b.h, b.l, b.c,
                  "1;" + (b.decision != 0 ? FormatFixed(b.decision, 2) : "") + ";"
                      + (b.navigation != 0 ? FormatFixed(b.navigation, 2) : "") + ";" + b.signal + ";",
                  std::array<std::int32_t, 8>{});
        }
        chart->OnPageData(p.bytes_.data(), p.bytes_.size(), code.c_str());
    }
    // Writes the switches straight into the frame and draws nothing. They also decide how the
    // height is shared out, so set them before the Layout or Refresh whose result is checked.
    void Layers(bool decision, bool marks, bool trend, bool energy, bool storage, bool barTrend, bool priceLine)
    {
        K_CHAR_FRAME_INFO& f = chart->Frame();
        f.Decision = decision;
        f.BuySellMark = marks;
        f.Trend = trend;
        f.EnergyMark = energy;
        f.StorageMark = storage;
        f.BarTrend = barTrend;
        f.PriceLine = priceLine;
    }
    // Gives the chart's own bar, not a copy: a test can change a value after Load and the next
    // Refresh draws with it.
    K_MIN_BAR& At(int i) { return chart->Bars()[i]; }
    // Middle of a slot, counted from the already truncated left edge. With barWidth 50.8, bar 1
    // starts at 50 and 50 + 25.4 gives 75. Meaningful only after a Refresh has placed the bars.
    int Centre(int i) { return ToPixel(At(i).xLeft + chart->Frame().barWidth * 0.5); }

    // Declared before the chart and the two references: it must exist when they are set up, and it
    // is destroyed after the chart that uses it.
    ChartTestServices services;
    MODE_FLAGS& flags = services.flags;
    CHART_COLORS& colors = services.colors;
    std::vector<std::int32_t> readouts;
    std::unique_ptr<C_K_CHART_MIN> chart;
};

// Bars that climb by 1 and all close above their open. Bar i has low 9 + i and high 11 + i, so n
// bars span 9 to 10 + n, for example 9 to 20 for ten bars.
std::vector<Bar> Rising(int n)
{
    std::vector<Bar> bars;
    for (int i = 0; i < n; ++i)
        bars.push_back({10.0 + i, 11.0 + i, 9.0 + i, 10.5 + i});
    return bars;
}

// Picks the cursor and price lines out of everything drawn. They are the lines drawn with an XOR
// pen, where drawing the same line a second time takes it away again; erasing and drawing
// therefore look alike here and only their order tells them apart.
std::vector<CanvasCall> XorLines(const RecordingCanvas& c)
{
    std::vector<CanvasCall> out;
    for (const CanvasCall& k : c.CallsOf(CanvasOp::LineTo))
        if (k.pen.Mode == PenMode::Xor)
            out.push_back(k);
    return out;
}

TEST(KChartMinLayout, GeometryBySizeAndLayers)
{
    // PW, U and PH are the expected plot width, band unit and price height. Storage takes 2 units,
    // energy 8 and the bar trend 1. At 640x400 with all three, PH = 388 - 11 x 17 = 201; without
    // energy it grows by 8 x 17 = 136 to 337.
    struct Case {
        int W, H;
        bool storage, energy, barTrend;
        int PW, U, PH;
    } cases[] = {
        // Header 12 high; read-out eleven full-width characters = 132; H' = H - 12.
        {640, 400, true, true, true, 508, 17, 201},
        {640, 400, false, true, true, 508, 17, 235},
        {640, 400, true, false, true, 508, 17, 337},
        {640, 400, true, true, false, 508, 17, 218},
        {640, 400, false, false, false, 508, 17, 388},
        {300, 100, true, true, true, 168, 4, 44},
    };
    for (const Case& c : cases) {
        RecordingCanvas canvas(c.W, c.H);
        MinChart m(canvas);
        // The layers go in before Layout, since Layout reads them to find the price height.
        m.Layers(false, false, false, c.energy, c.storage, c.barTrend, false);
        ASSERT_TRUE(m.chart->Layout());
        const K_CHAR_FRAME_INFO& f = m.chart->Frame();
        const std::string label = std::to_string(c.W) + "x" + std::to_string(c.H) + " s" + std::to_string(c.storage)
            + " e" + std::to_string(c.energy) + " t" + std::to_string(c.barTrend);
        EXPECT_EQ(f.areaTop, 0) << label;
        EXPECT_EQ(f.areaHeight, c.H) << label;
        EXPECT_EQ(f.plotTop, 12) << label;
        EXPECT_EQ(f.readoutWidth, 132) << label;
        EXPECT_EQ(f.plotWidth, c.PW) << label;
        EXPECT_EQ(f.plotRight, c.PW) << label;
        EXPECT_EQ(f.bandUnit, c.U) << label;
        // Stays at 11 units even when bands are switched off. Only priceHeight takes up the space
        // that is freed.
        EXPECT_EQ(f.bandArea, 11 * c.U) << label;
        EXPECT_EQ(f.priceHeight, c.PH) << label;
        EXPECT_EQ(f.labelSize, (Size{48, 12})) << label;
        EXPECT_EQ(m.chart->HeaderRect(), (Rect{0, 0, c.PW, 12})) << label;
        EXPECT_EQ(f.lastMouseY, 12) << label; // raised to the plot's top
        EXPECT_EQ(canvas.Font.Size, 9) << label;
        // The first fill must cover the whole canvas, so that nothing of an earlier picture shows
        // through beside the plot.
        ASSERT_FALSE(canvas.CallsOf(CanvasOp::FillRect).empty());
        EXPECT_EQ(canvas.CallsOf(CanvasOp::FillRect)[0].rect, (Rect{0, 0, c.W, c.H})) << label;
    }
}

TEST(KChartMinDraw, ZeroBarsShowOnlyTheBackground)
{
    RecordingCanvas canvas;
    MinChart m(canvas);
    m.Layers(true, true, true, true, true, true, true);
    ASSERT_TRUE(m.chart->Clear());
    // Drops what Clear recorded, so that the single call counted below belongs to Refresh.
    canvas.ClearCalls();
    m.chart->Refresh();
    EXPECT_FALSE(m.chart->Rendered());
    ASSERT_EQ(canvas.Calls().size(), 1u);
    EXPECT_EQ(canvas.Calls()[0].op, CanvasOp::FillRect);
    EXPECT_EQ(canvas.Calls()[0].brush.Color, m.colors.K_BackColor);
    // With no bars there is nothing to hit: the move is refused, and the call count after it shows
    // that no cursor line was drawn.
    EXPECT_FALSE(m.chart->OnMouseMove(10, 100, true));
    EXPECT_EQ(canvas.Calls().size(), 1u);
}

TEST(KChartMinDraw, APriceAreaOfSixtyPixelsOrLessIsNotDrawn)
{
    RecordingCanvas canvas(300, 100);
    MinChart m(canvas);
    // The three bands are needed here. They take 11 x 4 = 44 of the 88 px below the header and
    // leave 44 for prices; without them the area would be 88 px and high enough to draw. The scale
    // keeps 30 px free at top and bottom, so 60 px or less leaves it no room.
    m.Layers(true, true, true, true, true, true, false);
    m.Load(Rising(5));
    m.chart->Refresh();
    EXPECT_EQ(m.chart->Frame().priceHeight, 44);
    EXPECT_FALSE(m.chart->Rendered());
    EXPECT_EQ(canvas.Calls().size(), 1u);
    // Fewer pixels than bars: not drawn either.
    RecordingCanvas narrow(140, 400);
    MinChart n(narrow);
    // The read-out takes 132 of the 140 px, which leaves 8 px for 20 bars.
    n.Load(Rising(20));
    n.chart->Refresh();
    EXPECT_FALSE(n.chart->Rendered());
}

TEST(KChartMinDraw, MarkersFollowThePositionStateAndSkipTheEnds)
{
    RecordingCanvas canvas;
    MinChart m(canvas);
    m.Layers(false, true, false, false, false, false, false);
    std::vector<Bar> bars = Rising(9);
    // Each signal is compared with the state left by the ones before it. B at 1, S at 3 and S at 6
    // change the state and give arrows; LS at 4 and PB at 7 give circles; B at 2 and LS at 5
    // repeat the state and give nothing.
    const char* sig[9] = {"S", "B", "B", "S", "LS", "LS", "S", "PB", "B"};
    for (int i = 0; i < 9; ++i)
        bars[i].signal = sig[i];
    m.Load(bars);
    m.chart->Refresh();
    ASSERT_TRUE(m.chart->Rendered());
    std::vector<std::pair<int, TColor>> arrows; // centre x, colour
    // Width 3 tells arrows from other polylines, such as the decision line. Point 1 of an arrow is
    // its tip, which lies on the bar's centre.
    for (const CanvasCall& c : canvas.CallsOf(CanvasOp::Polyline))
        if (c.pen.Width == 3)
            arrows.push_back({c.points[1].x, c.pen.Color});
    // Bar 0 (first) sets the state but has no marker; bar 2 repeats "B"; bar 8 is the prediction.
    const std::vector<std::pair<int, TColor>> expected = {
        {m.Centre(1), m.colors.BuyArrowColor}, {m.Centre(3), m.colors.SellArrowColor},
        {m.Centre(6), m.colors.SellArrowColor}};
    EXPECT_EQ(arrows, expected);
    // "LS" draws its hollow circle once after the "S"; "PB" after the next "S" its filled one.
    const auto ellipses = canvas.CallsOf(CanvasOp::Ellipse);
    ASSERT_EQ(ellipses.size(), 2u);
    // The circle is as wide as the slot allows: it starts h - 1 left of the centre, with h half of
    // the truncated bar width. Nine bars on 508 px give a width of 56.4, so h = 28.
    const int h = ToPixel(m.chart->Frame().barWidth) / 2;
    EXPECT_EQ(ellipses[0].rect.left, m.Centre(4) - (h - 1));
    EXPECT_EQ(ellipses[0].brush.Color, m.colors.K_BackColor);
    EXPECT_EQ(ellipses[0].pen.Color, m.colors.SellArrowColor);
    EXPECT_EQ(ellipses[0].rect.top, m.At(4).yHigh - 5);
    EXPECT_EQ(ellipses[1].rect.left, m.Centre(7) - (h - 1));
    EXPECT_EQ(ellipses[1].brush.Color, m.colors.BuyArrowColor);
}

TEST(KChartMinDraw, MarkerShapesByType)
{
    RecordingCanvas canvas;
    MinChart m(canvas);
    ASSERT_TRUE(m.chart->Layout());
    // Markers are anchored at (100, 100). Even types lie above the anchor and odd ones below, with
    // the near end always 5 px away. Size sets the width: size 10 gives h = 5 and reaches h - 1 =
    // 4 px to each side, while an arrow keeps its 10 px shaft at any size.
    struct Case {
        int type, size;
        CanvasOp op;
        std::vector<Point> points;
        Rect rect;
        TColor brush;
    } cases[] = {
        {0, 10, CanvasOp::Polyline, {{96, 90}, {100, 95}, {100, 85}, {100, 95}, {104, 90}}, {}, 0},
        {1, 10, CanvasOp::Polyline, {{96, 110}, {100, 105}, {100, 115}, {100, 105}, {104, 110}}, {}, 0},
        {2, 10, CanvasOp::Ellipse, {}, {96, 95, 105, 86}, 0x000000},
        {3, 10, CanvasOp::Ellipse, {}, {96, 105, 105, 114}, 0xFF00FF},
        {5, 10, CanvasOp::Ellipse, {}, {96, 105, 105, 114}, 0xFFFFFF},
        {7, 10, CanvasOp::Polygon, {{100, 105}, {96, 110}, {104, 110}}, {}, 0xFF00FF},
        {6, 10, CanvasOp::Polygon, {{100, 95}, {96, 90}, {104, 90}}, {}, 0x000000},
        // Below 3 a marker is drawn as size 3: h = 1.
        {1, 1, CanvasOp::Polyline, {{100, 110}, {100, 105}, {100, 115}, {100, 105}, {100, 110}}, {}, 0},
    };
    for (const Case& c : cases) {
        canvas.ClearCalls();
        // A colour no marker uses, so the check at the end of the loop shows that DrawMarker puts
        // the caller's pen back.
        canvas.Pen.Color = 0x123456;
        m.chart->DrawMarker(100, 100, c.size, c.type);
        const auto calls = canvas.CallsOf(c.op);
        ASSERT_FALSE(calls.empty()) << c.type;
        if (c.op == CanvasOp::Ellipse) {
            EXPECT_EQ(calls[0].rect, c.rect) << c.type;
            EXPECT_EQ(calls[0].brush.Color, c.brush) << c.type;
        } else {
            EXPECT_EQ(calls[0].points, c.points) << c.type;
        }
        if (c.op == CanvasOp::Polygon) {
            ASSERT_EQ(calls.size(), 2u);
            // Type 7 stacks its second triangle downwards and type 6 upwards, in both cases away
            // from the price.
            EXPECT_EQ(calls[1].points[0].y, calls[0].points[0].y + (c.type == 7 ? 5 : -5)) << "second triangle moved by o";
        }
        EXPECT_EQ(canvas.Pen.Color, 0x123456u) << "pen colour restored";
        EXPECT_EQ(canvas.Pen.Width, 1);
    }
}

// The breakout triangles are drawn clipped to their own box, so that a
// fill costs the box and not the page; the clip cuts off no pixel of the
// triangles as the canvas draws them unclipped.
TEST(KChartMinDraw, TriangleClipCutsNothing)
{
    for (int type : {6, 7}) {
        for (int size = 1; size <= 30; ++size) {
            // This canvas only supplies the polygons with their pens and brushes. They are
            // replayed below without a clip to get the picture to compare with.
            RecordingCanvas recording;
            MinChart r(recording);
            ASSERT_TRUE(r.chart->Layout());
            r.chart->DrawMarker(100, 100, size, type);
            const auto polygons = recording.CallsOf(CanvasOp::Polygon);
            ASSERT_EQ(polygons.size(), 2u);

            ImageCanvas image(300, 200);
            MinChart m(image);
            ASSERT_TRUE(m.chart->Layout());
            // Copied after Layout and before the marker is drawn, so both images start from the
            // same background and can differ only by the triangles.
            ImageCanvas unclipped = image;
            m.chart->DrawMarker(100, 100, size, type);
            for (const CanvasCall& c : polygons) {
                unclipped.Pen = c.pen;
                unclipped.Brush = c.brush;
                unclipped.Polygon(c.points);
            }
            ASSERT_EQ(image.Pixels(), unclipped.Pixels()) << "type " << type << " size " << size;
        }
    }
}

TEST(KChartMinDraw, BarSlotsLeaveAGapOnlyWhenWide)
{
    RecordingCanvas canvas;
    MinChart wide(canvas);
    wide.Load(Rising(10));
    wide.chart->Refresh();
    ASSERT_TRUE(wide.chart->Rendered());
    // 640 px less the 132 px read-out leaves 508 px, shared by 10 bars. Edges are truncated from
    // multiples of 50.8: bar 1 starts at 50, and bar 2 starts at 101, so bar 1 ends at 100.
    EXPECT_DOUBLE_EQ(wide.chart->Frame().barWidth, 50.8);
    EXPECT_EQ(wide.At(1).xLeft, 50);
    EXPECT_EQ(wide.At(1).xRight, 100);
    EXPECT_EQ(wide.At(0).xLeft, 0);
    EXPECT_EQ(wide.At(0).xRight, 49);

    RecordingCanvas c2;
    MinChart narrow(c2);
    narrow.Load(Rising(300));
    narrow.chart->Refresh();
    ASSERT_TRUE(narrow.chart->Rendered());
    // 508 / 300 is about 1.69 px, so slots are one or two pixels wide. Bar 1 covers 1 to 2, and
    // bar 2 covers 3 to 4. Each edge is computed from i x w rather than by adding rounded widths,
    // so rounding does not pile up over 300 bars.
    const double w = narrow.chart->Frame().barWidth;
    ASSERT_LE(w, 2);
    // Narrow slots have no gap: each hit range ends where the next begins.
    for (int i : {1, 2, 150, 299}) {
        EXPECT_EQ(narrow.At(i).xLeft, ToPixel(i * w)) << i;
        EXPECT_EQ(narrow.At(i).xRight, ToPixel((i + 1) * w) - 1) << i;
    }
}

TEST(KChartMinDraw, PredictionBarColours)
{
    struct Case {
        double o, c;
        std::set<TColor> body; // colours seen down the body off the wick
    } cases[] = {
        {12, 12, {0x00E6E6}},
        {10, 14, {0x0000FF, 0xFFFFFF}}, // hollow: K_UpColor outline, background inside
        {14, 10, {0x008000}},           // K_DownColor
    };
    for (const Case& c : cases) {
        ImageCanvas image(640, 400);
        MinChart m(image);
        m.Layers(false, false, false, false, false, false, false);
        std::vector<Bar> bars = Rising(4);
        // Only the fourth bar varies, and as the last one it is the prediction. High 15 and low 9
        // stay beyond open and close in all cases, so there is always a wick above and below the
        // body.
        bars[3] = {c.o, 15, 9, c.c};
        m.Load(bars);
        m.chart->Refresh();
        ASSERT_TRUE(m.chart->Rendered());
        const K_MIN_BAR& b = m.At(3);
        std::set<TColor> seen;
        // Walks down the column 6 px inside the left edge, far from the wick in the middle of a
        // slot about 127 px wide. Background pixels are left out for equal and falling prices,
        // where only the body colour may remain, and kept for a rising bar, whose hollow body
        // shows the background.
        for (int y = b.yHigh; y < b.yLowNext; ++y)
            if (PixelAt(image, b.xLeft + 6, y) != m.colors.K_BackColor || c.o < c.c)
                seen.insert(PixelAt(image, b.xLeft + 6, y));
        if (c.o < c.c) // the rows above and below the body show the background too
            EXPECT_TRUE(seen.count(0x0000FF) && seen.count(0xFFFFFF)) << SaveFailureImage(image.Pixels(), "KChartMinHollow");
        else
            EXPECT_EQ(seen, c.body) << SaveFailureImage(image.Pixels(), "KChartMinPrediction");
    }
}

// The price-area layers Render draws besides the candles: the thick trend
// columns at the navigation price, the decision polyline through every bar,
// and the breakout triangles, which show whatever the layers say.
TEST(KChartMinDraw, TrendDecisionLayersAndBreakoutTrianglesInRender)
{
    RecordingCanvas canvas;
    MinChart m(canvas);
    m.Layers(true, false, true, false, false, false, false);
    std::vector<Bar> bars = {
        {100, 101, 99, 100.5, "", 100, 99},      // close above navigation: column below it
        {100, 101, 99, 100.5, "", 100.2, 0},
        {100.5, 102, 100, 101.5, "", 100.8, 103}, // close under navigation: column above it
        {102, 104, 101, 103, "", 101.5, 0},       // high 104 reaches 1.0 x 1 + 102: 'U'
        {103, 103.5, 102, 102.5, "", 102, 0},
        {102.5, 102.5, 102.5, 102.5, "", 102.5, 0},
    };
    m.Load(bars);
    m.chart->Refresh();
    ASSERT_TRUE(m.chart->Rendered());
    ASSERT_EQ(m.At(3).mark, 'U');
    const K_CHAR_FRAME_INFO& f = m.chart->Frame();
    const double w = f.barWidth;
    // Truncates twice, like the chart: first the slot's left edge, then the centre. With w =
    // 84.67, bar 1 gives 84 + 42.33, so 126; a single truncation of 1.5 x w would give 127.
    auto cx = [&](int i) { return ToPixel(ToPixel(i * w) + w * 0.5); };
    // Prices 99 (the lowest low and a navigation) to 104 (the highest high),
    // 30 px inside the price area: Y(p) = trunc(base - (p - min) x s).
    const double s = (f.priceHeight - 60) / (104.0 - 99.0);
    auto y = [&](double p) { return ToPixel((f.plotTop + f.priceHeight - 30) - (p - 99) * s); };

    std::vector<CanvasCall> trend;
    // Trend columns are single lines with a pen as wide as a slot, rounded up: 84.67 + 0.999 gives
    // 85. That width sets them apart from the other lines.
    for (const CanvasCall& c : canvas.CallsOf(CanvasOp::LineTo))
        if (c.pen.Width == ToPixel(w + 0.999))
            trend.push_back(c);
    ASSERT_EQ(trend.size(), 2u);
    EXPECT_EQ(trend[0].pen.Color, m.colors.TrendUpColor);
    EXPECT_EQ(trend[0].points[0].x, cx(0));
    // The line begins half a bar width past the navigation price, not on it. The column above the
    // price ends in the same way, half a width short of it.
    EXPECT_EQ(trend[0].points[0].y, ToPixel(y(99) + w * 0.5));
    EXPECT_EQ(trend[0].points[1], (Point{cx(0), f.plotTop + f.priceHeight}));
    EXPECT_EQ(trend[1].pen.Color, m.colors.TrendDownColor);
    EXPECT_EQ(trend[1].points[0], (Point{cx(2), f.plotTop}));
    EXPECT_EQ(trend[1].points[1].y, ToPixel(y(103) - w * 0.5 + 1));

    std::vector<CanvasCall> decision;
    for (const CanvasCall& c : canvas.CallsOf(CanvasOp::Polyline))
        if (c.pen.Color == m.colors.DecisionColor)
            decision.push_back(c);
    ASSERT_EQ(decision.size(), 1u);
    // One single polyline with a point for every bar, the prediction included.
    ASSERT_EQ(decision[0].points.size(), bars.size());
    for (std::size_t i = 0; i < bars.size(); ++i) {
        EXPECT_EQ(decision[0].points[i].x, cx(static_cast<int>(i))) << i;
        EXPECT_EQ(decision[0].points[i].y, y(bars[i].decision)) << i;
    }

    // Two stacked triangles 12 px above the high, pointing down at it.
    std::vector<CanvasCall> triangles;
    for (const CanvasCall& c : canvas.CallsOf(CanvasOp::Polygon))
        if (c.brush.Color == m.colors.SellArrowColor)
            triangles.push_back(c);
    ASSERT_EQ(triangles.size(), 2u);
    // The triangles are anchored 12 px above the high. The first tip is 5 px above that and the
    // second 10 px, where the first one has its base; the base of the second is at 15 px.
    const int top = m.At(3).yHigh - 12;
    EXPECT_EQ(triangles[0].points[0], (Point{cx(3), top - 5}));
    EXPECT_EQ(triangles[1].points[0], (Point{cx(3), top - 10}));
    EXPECT_EQ(triangles[1].points[1].y, top - 15);
}

// The price range takes every decision, a zero one too (a bar the server sent
// without one): the scale then reaches down to 0, where the decision line
// goes, and the candles sit high. The next bar's low once started the minimum
// afresh, so the lows before it fell below the price area.
TEST(KChartMinDraw, AZeroDecisionPullsTheScaleDownToZero_FaultNextLowRestartsTheMinimum)
{
    struct Case {
        const char* what;
        int bar;
        double min;
    } cases[] = {
        {"every bar with a decision", -1, 9},
        {"bar 2 without one", 2, 0},
        {"the prediction without one", 5, 0},
    };
    for (const Case& c : cases) {
        RecordingCanvas canvas;
        MinChart m(canvas);
        m.Layers(true, false, false, false, false, false, false);
        std::vector<Bar> bars = Rising(6); // lows 9..14, highs 11..16
        // Decisions equal to the closes, 10.5 to 15.5, lie inside the range of lows and highs, 9
        // to 16, and do not widen it. Only the one set to 0 below can move the minimum.
        for (std::size_t i = 0; i < bars.size(); ++i)
            bars[i].decision = bars[i].c;
        if (c.bar >= 0)
            bars[static_cast<std::size_t>(c.bar)].decision = 0;
        m.Load(bars);
        m.chart->Refresh();
        ASSERT_TRUE(m.chart->Rendered()) << c.what;
        const K_CHAR_FRAME_INFO& f = m.chart->Frame();
        // The minimum changes the scale of every bar, so all six highs are checked. With a
        // priceHeight of 388, bar 0's high of 11 lies at y 276 for a minimum of 9 and at 144 for a
        // minimum of 0.
        const double s = (f.priceHeight - 60) / (16 - c.min);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(m.At(i).yHigh, ToPixel((f.plotTop + f.priceHeight - 30) - (11 + i - c.min) * s))
                << c.what << ", bar " << i;
    }
}

TEST(KChartMinDraw, BandsStackStorageEnergyInventoryAndBarTrend)
{
    RecordingCanvas canvas;
    MinChart m(canvas);
    m.Layers(false, false, false, true, true, true, false);
    m.Load(Rising(10));
    m.chart->Refresh();
    ASSERT_TRUE(m.chart->Rendered());
    const K_CHAR_FRAME_INFO& f = m.chart->Frame();
    const int top = f.plotTop + f.priceHeight;
    const int u = f.bandUnit;
    std::vector<std::pair<int, TColor>> strips; // top, colour of the band-wide fills
    // Only fills across the full plot width count as strips; bars and columns inside a band are
    // narrower and are passed over.
    for (const CanvasCall& c : canvas.CallsOf(CanvasOp::FillRect))
        if (c.rect.left == 0 && c.rect.right == f.plotWidth && c.rect.top >= top)
            strips.push_back({c.rect.top, c.brush.Color});
    // The first strip is two units high, so the next begins at unit 2. From there to unit 10 the
    // strips are one unit each and alternate, even ones light and odd ones dark, which makes up
    // the 11 units of the band area.
    std::vector<std::pair<int, TColor>> expected = {{top, 0x808080}};
    for (int band = 2; band <= 10; ++band)
        expected.push_back({top + band * u, band % 2 ? 0x808080u : 0xC0C0C0u});
    // Sorted by top, so the test does not depend on the order in which the bands are painted.
    std::sort(strips.begin(), strips.end());
    EXPECT_EQ(strips, expected);
}

TEST(KChartMinDraw, EnergyAverageColumnsStayInsideTheStorageBandWhenZeroIsOutOfRange)
{
    RecordingCanvas canvas;
    MinChart m(canvas);
    m.Layers(false, false, false, false, true, false, false);
    m.Load(Rising(6));
    // Set on the bars after Load, because the payload's own values would not give an all-negative
    // range. The prediction, bar 5, is left alone, hence five columns and not six.
    for (int i = 0; i < 5; ++i)
        m.At(i).energyAverage = -10.0 - i; // all negative: zero lies above the band
    m.chart->Refresh();
    ASSERT_TRUE(m.chart->Rendered());
    const K_CHAR_FRAME_INFO& f = m.chart->Frame();
    const int top = f.plotTop + f.priceHeight;
    int columns = 0;
    for (const CanvasCall& c : canvas.CallsOf(CanvasOp::FillRect)) {
        if (c.brush.Color != 0x000000 || c.rect.top < f.plotTop)
            continue;
        ++columns;
        EXPECT_GE(c.rect.top, top);
        EXPECT_LE(c.rect.bottom, top + 2 * f.bandUnit);
    }
    EXPECT_EQ(columns, 5);
}

// A drawn ten-bar chart on a view, with all layers off. After SetUp the cursor stands on bar 0, so
// the first move of a test has a line to erase.
class KChartMinCursor : public ::testing::Test {
protected:
    void SetUp() override
    {
        m.Layers(false, false, false, false, false, false, false);
        m.Load(Rising(10));
        m.chart->Refresh();
        ASSERT_TRUE(m.chart->Rendered());
    }
    int Selected() const { return m.chart->Frame().selectedBar; }
    int Mid() const { return m.chart->Frame().plotTop + 50; }

    // The order of these members matters: the view wraps the canvas, the chart is built on the
    // view, and moves refers into the view.
    RecordingCanvas canvas{640, 400};
    TestPageView view{canvas};
    MinChart m{canvas, false, &view};
    // The pointer moves the keys asked the view for.
    std::vector<QPoint>& moves = view.moves;
};

TEST_F(KChartMinCursor, WithoutThePriceLineAMoveDrawsOnlyTheCursorLine)
{
    canvas.ClearCalls();
    ASSERT_TRUE(m.chart->OnMouseMove(m.Centre(4), Mid(), true));
    EXPECT_EQ(Selected(), 4);
    const auto lines = XorLines(canvas);
    // The old line is drawn again to remove it before the new one is drawn. Both run over the full
    // height of 400 px, header included, so they match exactly and cancel out.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].points, (std::vector<Point>{{m.Centre(0), 0}, {m.Centre(0), 400}})); // erased
    EXPECT_EQ(lines[1].points, (std::vector<Point>{{m.Centre(4), 0}, {m.Centre(4), 400}}));
    EXPECT_EQ(lines[1].pen.Color, 0xC0C0C0u);
    EXPECT_TRUE(canvas.CallsOf(CanvasOp::CopyRect).empty());
    EXPECT_EQ(m.readouts.back(), 4);
    // The same bar again: no new read-out.
    const std::size_t n = m.readouts.size();
    m.chart->OnMouseMove(m.Centre(4) + 1, Mid(), true);
    EXPECT_EQ(m.readouts.size(), n);
}

TEST_F(KChartMinCursor, PriceLabelFollowsThePointerAndFlipsAtTheEdges)
{
    m.chart->Frame().PriceLine = 1;
    const K_CHAR_FRAME_INFO& f = m.chart->Frame();
    // The label normally stands 16 px right of the pointer. On bar 9 it would end at 482 + 16 + 48
    // = 546, past the plot's 508, so it goes directly to the left, at 434. 5 px above the bottom
    // its 12 px do not fit below the pointer, so it moves up by its height.
    struct Case {
        int x, y, lx, ly;
    } cases[] = {
        {m.Centre(2), Mid(), m.Centre(2) + 16, Mid()},
        {m.Centre(9), Mid(), m.Centre(9) - 48, Mid()},
        {m.Centre(3), f.plotTop + f.priceHeight - 5, m.Centre(3) + 16, f.plotTop + f.priceHeight - 17},
    };
    Rect previous{};
    for (const Case& c : cases) {
        canvas.ClearCalls();
        ASSERT_TRUE(m.chart->OnMouseMove(c.x, c.y, true));
        const Rect label{c.lx, c.ly, c.lx + 48, c.ly + 12};
        EXPECT_EQ(f.labelRect, label) << c.x;
        // The old label's background comes back from the saved copy.
        const auto copies = canvas.CallsOf(CanvasOp::CopyRect);
        // The first move finds no label on screen and so has nothing to put back. Each later one
        // copies the saved 48 x 12 background to where the previous label stood.
        if (previous == Rect{}) {
            EXPECT_TRUE(copies.empty());
        } else {
            ASSERT_EQ(copies.size(), 1u);
            EXPECT_EQ(copies[0].rect, previous);
            EXPECT_EQ(copies[0].sourceRect, (Rect{0, 0, 48, 12}));
        }
        previous = label;
        int labels = 0;
        for (const CanvasCall& t : canvas.CallsOf(CanvasOp::TextOut))
            labels += t.points[0] == Point{c.lx + 1, c.ly} && t.brush.Color == 0x00FFFF;
        EXPECT_EQ(labels, 1) << c.x;
        EXPECT_EQ(f.priceLineY, c.y);
        EXPECT_EQ(f.priceLineAbsent, 0);
    }
    // The price line is an XOR line across the plot at the pointer.
    const auto lines = XorLines(canvas);
    ASSERT_GE(lines.size(), 2u);
    // The calls were cleared before the last case, so these lines belong to that move alone. The
    // new price line is the last but one.
    EXPECT_EQ(lines[lines.size() - 2].points,
              (std::vector<Point>{{0, cases[2].y}, {f.plotWidth, cases[2].y}}));
}

TEST_F(KChartMinCursor, KeysMoveThePointerOverTheBars)
{
    const double w = m.chart->Frame().barWidth;
    m.chart->OnKey(VK_END);
    EXPECT_EQ(Selected(), 9); // the prediction bar
    ASSERT_EQ(moves.size(), 1u);
    // The pointer is sent to the middle of the slot: 9.5 x 50.8 = 482.6, truncated to 482.
    EXPECT_EQ(moves.back().x(), ToPixel(9 * w + w * 0.5));
    m.chart->OnKey(VK_HOME);
    EXPECT_EQ(Selected(), 0);
    m.chart->OnKey(VK_RIGHT);
    m.chart->OnKey(VK_RIGHT);
    EXPECT_EQ(Selected(), 2);
    m.chart->OnKey(VK_LEFT);
    EXPECT_EQ(Selected(), 1);
    const int y = m.chart->Frame().lastMouseY;
    m.chart->OnKey(VK_DOWN);
    EXPECT_EQ(moves.back().y(), y + 1);
    // Back to bar 0, so that the next key really starts from the first bar. One slot to the left
    // of its centre is 25.4 - 50.8, which is below zero.
    m.chart->OnKey(VK_HOME);
    // Left on the first bar points outside the image: nothing is hit, the cursor stays.
    m.chart->OnKey(VK_LEFT);
    EXPECT_LT(moves.back().x(), 0);
    EXPECT_EQ(Selected(), 0);
    const std::size_t n = moves.size();
    // A key without a meaning for the cursor must not ask for a pointer move at all.
    m.chart->OnKey(VK_A);
    EXPECT_EQ(moves.size(), n);
}

TEST_F(KChartMinCursor, WithoutTrackingThePointerKeepsTheCursorAndKeysStillMoveIt)
{
    m.chart->OnMouseMove(m.Centre(3), Mid(), true);
    m.chart->ToggleTracking();
    EXPECT_FALSE(m.chart->Tracking());
    m.chart->OnMouseMove(m.Centre(7), Mid(), true);
    EXPECT_EQ(Selected(), 3);
    m.chart->OnKey(VK_RIGHT);
    EXPECT_EQ(Selected(), 4);
    // The key moved the cursor but did not switch tracking back on, so the pointer is still
    // ignored.
    m.chart->OnMouseMove(m.Centre(8), Mid(), true);
    EXPECT_EQ(Selected(), 4);
}

TEST_F(KChartMinCursor, RequestThenRefreshSelectsTheNewestRealBar)
{
    m.chart->PrepareForRequest();
    EXPECT_TRUE(ChartTestAccess::WaitsToSelectNewest(*m.chart));
    EXPECT_FALSE(m.chart->Tracking());
    // Bar 9 is the prediction, so the newest real bar is 8. The wish is used up by this one
    // Refresh; without that, each later one would drag the cursor away from the bar the user
    // chose.
    m.chart->Refresh();
    EXPECT_EQ(Selected(), 8);
    EXPECT_FALSE(ChartTestAccess::WaitsToSelectNewest(*m.chart));
    // A Render keeps the selection.
    m.chart->Render();
    EXPECT_EQ(Selected(), 8);
    EXPECT_EQ(m.readouts.back(), 8);
}

TEST(KChartMinCursorPixels, XorLinesAndTheLabelLeaveNoTrace)
{
    ImageCanvas image(640, 400);
    MinChart m(image);
    m.Layers(true, false, false, true, false, false, true);
    m.Load(Rising(10));
    m.chart->Refresh();
    ASSERT_TRUE(m.chart->Rendered());
    // A copy of its own, so that it keeps the old pixels while the chart goes on drawing. It
    // already holds the cursor that Refresh left on bar 0.
    const QImage before = image.Pixels().copy();
    const K_CHAR_FRAME_INFO& f = m.chart->Frame();
    // 60 px apart, so the two labels, each 12 px high, cannot cover each other.
    const int y1 = f.plotTop + 60, y2 = f.plotTop + 120;
    ASSERT_TRUE(m.chart->OnMouseMove(m.Centre(3), y1, true));
    const QImage during = image.Pixels().copy();
    ASSERT_TRUE(m.chart->OnMouseMove(m.Centre(6), y2, true));
    // Column of the first cursor, row of the first price line and the first
    // label's box are as before, where neither the new lines nor the new
    // label pass.
    int changed = 0, restored = 0;
    for (int y = f.plotTop; y < f.plotTop + f.priceHeight; ++y) {
        // The new price line crosses the old cursor's column in this row, so a difference there is
        // expected.
        if (y == y2)
            continue;
        changed += during.pixel(m.Centre(3), y) != before.pixel(m.Centre(3), y);
        if (image.Pixels().pixel(m.Centre(3), y) != before.pixel(m.Centre(3), y)) {
            ++restored;
            ADD_FAILURE() << "column y " << y;
        }
    }
    for (int x = 0; x < f.plotWidth; ++x) {
        // Render left its cursor on bar 0; the first move took it away.
        if (x == m.Centre(6) || x == m.Centre(0) || (x >= f.labelRect.left && x < f.labelRect.right))
            continue;
        if (image.Pixels().pixel(x, y1) != before.pixel(x, y1)) {
            ++restored;
            ADD_FAILURE() << "row " << y1 << " x " << x;
        }
    }
    EXPECT_GT(changed, 0);
    EXPECT_EQ(restored, 0) << SaveFailureImage(image.Pixels(), "KChartMinXorTrace");
    // The box of the first label: 16 px right of bar 3's centre, 48 px wide and 12 px high.
    const Rect old{m.Centre(3) + 16, y1, m.Centre(3) + 64, y1 + 12};
    int labelLeft = 0;
    for (int y = old.top; y < old.bottom; ++y)
        for (int x = old.left; x < old.right; ++x)
            if (x != m.Centre(6) && y != y2)
                labelLeft += image.Pixels().pixel(x, y) != before.pixel(x, y);
    EXPECT_EQ(labelLeft, 0) << SaveFailureImage(image.Pixels(), "KChartMinLabelTrace");
}

} // namespace

namespace {

TEST(KChartMinLayout, APageImageViewGetsACanvasOfItsSize)
{
    ImageCanvas image;
    TestPageView widget(image);
    // Resized before the chart is built, while the image still has its default size. The checks
    // below therefore show that Clear brought the canvas to the view's size.
    widget.Resize(700, 420);
    ChartTestServices services;
    const CHART_COLORS& colors = services.colors;
    C_K_CHART_MIN chart(widget, 20, services.Services());
    chart.SetFontSize(11);
    ASSERT_TRUE(chart.Clear());
    EXPECT_EQ(image.Width(), 700);
    EXPECT_EQ(image.Height(), 420);
    EXPECT_EQ(chart.Frame().areaWidth, 700);
    EXPECT_EQ(PixelAt(image, 350, 210), colors.K_BackColor);
    EXPECT_EQ(chart.Minutes(), 20);
}

} // namespace
