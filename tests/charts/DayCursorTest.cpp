// Keys through a fake pointer, the price line and label, and the animation pacer.
#include "DayChartSupport.h"

#include "charts/CircleShow.h"
#include "platform/Numbers.h"
#include "support/ChartTestAccess.h"
#include "support/ManualTickClock.h"
#include "support/RecordingCanvas.h"
#include "support/PacedThreadTestAccess.h"
#include "support/TestPageView.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>

#include <vector>

namespace {

class DayKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        DayPayload p("2330", 5);
        for (int i = 0; i < 4; ++i)
            p.Bar(kJan2 + i * kDay, 10 + i, 11 + i, 9 + i, 10.5 + i);
        p.Bar(100, 14, 14, 14, 14);
        h.Feed(p);
        h.chart->Render();
        ASSERT_TRUE(h.chart->Rendered());
    }
    int Selected() const { return h.chart->Frame().selectedBar; }

    RecordingCanvas canvas{640, 400};
    TestPageView view{canvas};
    DayChartHarness h{canvas, false, 0, &view};
    // The pointer moves the keys asked the view for.
    std::vector<QPoint>& moves = view.moves;
};

TEST_F(DayKeys, HomeEndLeftRightMoveThePointerAndTheCursor)
{
    const double w = h.chart->Frame().barWidth;
    h.chart->OnKey(VK_END);
    EXPECT_EQ(Selected(), 4);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves.back().x(), ToPixel(4 * w + w * 0.5));
    h.chart->OnKey(VK_LEFT);
    EXPECT_EQ(Selected(), 3);
    // Right on the prediction bar: into the read-out column; the cursor stays.
    h.chart->OnKey(VK_END);
    h.chart->OnKey(VK_RIGHT);
    EXPECT_EQ(moves.back().x(), ToPixel(5 * w + w * 0.5));
    EXPECT_EQ(Selected(), 4);
    h.chart->OnKey(VK_HOME);
    EXPECT_EQ(Selected(), 0);
    EXPECT_EQ(moves.back().x(), ToPixel(w * 0.5));
    // Left on bar 0: left of the plot, nothing is hit.
    h.chart->OnKey(VK_LEFT);
    EXPECT_LT(moves.back().x(), 0);
    EXPECT_EQ(Selected(), 0);
    // Other keys do nothing.
    const std::size_t n = moves.size();
    h.chart->OnKey(VK_RETURN);
    EXPECT_EQ(moves.size(), n);
}

TEST_F(DayKeys, KeysMoveTheCursorWithTrackingOffAndUpDownMoveY)
{
    h.chart->PrepareForRequest();
    EXPECT_FALSE(h.chart->Tracking());
    EXPECT_TRUE(ChartTestAccess::WaitsToSelectNewest(*h.chart));
    h.chart->OnMouseMove(h.chart->Bars()[1].xLeft + 1, 60, true);
    EXPECT_EQ(Selected(), 0);
    h.chart->OnKey(VK_RIGHT);
    EXPECT_EQ(Selected(), 1);
    const int y = h.chart->Frame().lastMouseY;
    h.chart->OnKey(VK_DOWN);
    EXPECT_EQ(moves.back().y(), y + 1);
    EXPECT_EQ(h.chart->Frame().lastMouseY, y + 1);
    h.chart->OnKey(VK_UP);
    EXPECT_EQ(h.chart->Frame().lastMouseY, y);
    // The next refresh puts the cursor on the newest real bar.
    h.chart->Refresh();
    EXPECT_EQ(Selected(), 3);
    EXPECT_FALSE(ChartTestAccess::WaitsToSelectNewest(*h.chart));
    h.chart->ToggleTracking();
    EXPECT_TRUE(h.chart->Tracking());
}

TEST(DayCursor, BarZeroSelectableWhenBarsAreNarrow)
{
    // 300 bars on a 508-pixel plot: slots under 2 px; bar 0 lies at x 0..0.
    RecordingCanvas canvas(640, 400);
    DayChartHarness h(canvas);
    DayPayload p("2330", 300);
    for (int i = 0; i < 300; ++i)
        p.Bar(kJan2 + i * kDay, 10, 11 + i % 3, 9, 10.5);
    h.Feed(p);
    h.chart->Frame().selectedBar = 5;
    h.chart->Render();
    ASSERT_LT(h.chart->Frame().barWidth, 2);
    EXPECT_EQ(h.chart->Bars()[0].xLeft, 0);
    EXPECT_EQ(h.chart->Bars()[0].xRight, 0);
    EXPECT_TRUE(h.chart->OnMouseMove(0, 50, true));
    EXPECT_EQ(h.chart->Frame().selectedBar, 0);
}

TEST(DayPriceLine, LabelFollowsThePointerAndFlipsNearTheEdges)
{
    ImageCanvas canvas(640, 400);
    DayChartHarness h(canvas);
    DayPayload p("2330", 5);
    for (int i = 0; i < 4; ++i)
        p.Bar(kJan2 + i * kDay, 100 + i, 101 + i, 99 + i, 100.5 + i);
    p.Bar(100, 104, 104, 104, 104);
    h.Feed(p);
    h.chart->Frame().PriceLine = 1;
    h.chart->Render();
    ASSERT_TRUE(h.chart->Rendered());
    const K_CHAR_FRAME_INFO& f = h.chart->Frame();
    const Size label = f.labelSize;
    struct Case {
        int px, py;
        bool left, above;
    } cases[] = {
        {60, f.plotTop + 50, false, false},
        {f.plotWidth - 10, f.plotTop + 50, true, false},
        {60, f.plotTop + f.priceHeight - 2, false, true},
    };
    for (const auto& c : cases) {
        h.chart->OnMouseMove(c.px, c.py, true);
        h.chart->Present();
        const ImageCanvas& comp = h.chart->CompositeImage();
        const int lx = c.left ? c.px - label.width : c.px + 16;
        const int ly = (c.above ? c.py - label.height : c.py) - f.plotTop;
        // The label's box is yellow near its top-left corner (its top row may
        // carry the XOR price line).
        EXPECT_EQ(PixelAt(comp, lx + 1, ly + 1), 0x00FFFFu) << c.px << "," << c.py;
        EXPECT_NE(PixelAt(comp, c.left ? lx + label.width + 3 : lx - 3, ly + 1), 0x00FFFFu);
        // The price line crosses the plot at the pointer's height, XORed.
        const int xProbe = c.left ? 5 : f.plotWidth - 5;
        EXPECT_EQ(PixelAt(comp, xProbe, c.py - f.plotTop),
                  PixelAt(h.chart->CleanImage(), xProbe, c.py - f.plotTop) ^ 0xC0C0C0u);
    }
    if (::testing::Test::HasFailure())
        ADD_FAILURE() << SaveFailureImage(h.chart->CompositeImage().Pixels(), "DayPriceLine");
}

// Counts the frames it is asked for.
class FakeChart : public PageEngine {
public:
    void SetFontSize(std::int32_t) override {}
    void OnPageData(const char*, std::size_t, const char*) override {}
    void Refresh() override {}
    bool Clear() override { return true; }
    void LoadCache(const char*) override {}
    void PrepareForRequest() override {}
    void Present() override { ++frames; }
    int frames = 0;
};

TEST(CircleShow, PauseIsTheStepDurationClamped)
{
    struct Case {
        DWORD start, end, pause;
    } cases[] = {
        {0, 0, 40},        {100, 110, 40},   {0, 40, 40},     {0, 300, 300},
        {5, 1005, 1000},   {0, 1001, 1000},  {0, 2000, 1000}, {0xFFFFFFF0u, 0x10, 40}, // 32 ms across the wrap
        {0xFFFFFF00u, 0x100, 512},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CircleShowPause(c.start, c.end), c.pause) << c.start << " " << c.end;
}

TEST(CircleShow, PresentsOnlyOnTheDayPageWithAllCharts)
{
    ManualTickClock clock(1000);
    const ClientPage day = ClientPage::DayK;
    const ClientPage other = ClientPage::Min10K;
    FakeChart dayChart, m10, m20;
    C_CIRCLE_SHOW show(true, &dayChart, &m10, &m20);
    EXPECT_FALSE(PacedThreadTestAccess::RunPendingStep(show)); // suspended: nothing due
    show.SetActiveSheet(day);
    show.Resume();
    ASSERT_TRUE(PacedThreadTestAccess::RunPendingStep(show));
    EXPECT_EQ(dayChart.frames, 1);
    EXPECT_EQ(show.SleepMs(), 40u);
    show.Suspend();
    show.SetActiveSheet(other);
    show.Resume();
    ASSERT_TRUE(PacedThreadTestAccess::RunPendingStep(show));
    EXPECT_EQ(dayChart.frames, 1); // the loop runs, nothing is drawn
    show.Suspend();
    show.SetActiveSheet(day);
    show.Resume();
    ASSERT_TRUE(PacedThreadTestAccess::RunPendingStep(show));
    EXPECT_EQ(dayChart.frames, 2);
    // A missing chart: nothing.
    C_CIRCLE_SHOW partial(false, &dayChart, nullptr, &m20);
    partial.SetActiveSheet(day);
    partial.Tick();
    EXPECT_EQ(dayChart.frames, 2);
    C_CIRCLE_SHOW noPage(false, &dayChart, &m10, &m20);
    noPage.Tick();
    EXPECT_EQ(dayChart.frames, 2);
}

// A frame measures itself: a slow frame is followed by a pause as long as itself.
class SlowChart : public FakeChart {
public:
    explicit SlowChart(ManualTickClock& c) : clock(c) {}
    void Present() override
    {
        FakeChart::Present();
        clock.Advance(300);
    }
    ManualTickClock& clock;
};

TEST(CircleShow, SlowFramePacesItself)
{
    ManualTickClock clock(5);
    SlowChart chart(clock);
    FakeChart m10, m20;
    C_CIRCLE_SHOW show(false, &chart, &m10, &m20);
    show.SetActiveSheet(ClientPage::DayK);
    ASSERT_TRUE(PacedThreadTestAccess::RunPendingStep(show));
    EXPECT_EQ(show.SleepMs(), 300u);
    EXPECT_EQ(show.LastTick, 300u);
}

TEST(CircleShow, NoPresentAfterTheWindowIsGone)
{
    auto* chart = new FakeChart;
    int framesAtClose = -1;
    FakeChart m10, m20;
    auto* show = new C_CIRCLE_SHOW(true, chart, &m10, &m20);
    show->SetFreeOnTerminate(true);
    QPointer<C_CIRCLE_SHOW> watch(show);
    show->SetActiveSheet(ClientPage::DayK);
    show->Resume();
    ASSERT_TRUE(PacedThreadTestAccess::StepPending(*show));
    // The window closes while a frame is due: it ends the pacer, then frees its page and chart.
    show->Terminate();
    framesAtClose = chart->frames;
    delete chart;
    chart = nullptr;
    EXPECT_FALSE(PacedThreadTestAccess::RunPendingStep(*show) && watch);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull());
    EXPECT_EQ(framesAtClose, 0);
}

TEST(CircleShow, ClearedPageStopsTheFramesEvenWhileRunning)
{
    FakeChart chart, m10, m20;
    C_CIRCLE_SHOW show(false, &chart, &m10, &m20);
    show.SetActiveSheet(ClientPage::DayK);
    show.ClearActiveSheet();
    PacedThreadTestAccess::RunPendingStep(show);
    show.Tick();
    EXPECT_EQ(chart.frames, 0);
}

} // namespace

namespace {

TEST(DayMarkers, ShapesByTypeBounceAndMinimumSize)
{
    RecordingCanvas canvas(640, 400);
    DayChartHarness h(canvas);
    h.colors.SellArrowColor = 0x0000AA;
    h.colors.BuyArrowColor = 0xAA0000;
    C_K_CHART& c = *h.chart;
    // U (type 6) above the high: a hollow circle shrinking by 2 per bounce step.
    for (int step : {0, 1, 2, 5}) {
        canvas.ClearCalls();
        c.Frame().bounceStep = step;
        c.DrawMarker(100, 50, canvas, 6, 10);
        const auto e = canvas.CallsOf(CanvasOp::Ellipse);
        ASSERT_EQ(e.size(), 1u);
        const int b = std::min(step, 2);
        const int s = 10 - 2 * b;
        EXPECT_EQ(e[0].rect, (Rect{100 - s / 2, 50 - 5 - b, 100 + s / 2, 50 - 5 - b - s})) << step;
        EXPECT_EQ(e[0].brush.Style, BrushStyle::Clear);
        EXPECT_EQ(e[0].pen.Color, 0x0000AAu);
        EXPECT_EQ(c.Frame().bounceStep, b);
    }
    // D (type 7) below the low, in the buy colour.
    canvas.ClearCalls();
    c.Frame().bounceStep = 1;
    c.DrawMarker(100, 50, canvas, 7, 10);
    EXPECT_EQ(canvas.CallsOf(CanvasOp::Ellipse)[0].rect, (Rect{96, 56, 104, 64}));
    EXPECT_EQ(canvas.CallsOf(CanvasOp::Ellipse)[0].pen.Color, 0xAA0000u);
    // b (type 5): a triangle pointing up at the low, moved 5 px per step away.
    canvas.ClearCalls();
    c.Frame().bounceStep = 2;
    c.DrawMarker(100, 50, canvas, 5, 10);
    const auto t = canvas.CallsOf(CanvasOp::Polygon);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].points, (std::vector<Point>{{100, 65}, {96, 70}, {104, 70}, {100, 65}}));
    // S arrow with a size below 3 is drawn as size 3; the pen width is 1 after.
    canvas.ClearCalls();
    canvas.Pen.Color = 0x123456;
    c.DrawMarker(100, 50, canvas, 0, 1);
    const auto a = canvas.CallsOf(CanvasOp::Polyline);
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0].points, (std::vector<Point>{{100, 40}, {100, 45}, {100, 30}, {100, 45}, {100, 40}}));
    EXPECT_EQ(a[0].pen.Width, 3);
    EXPECT_EQ(canvas.Pen.Color, 0x123456u);
    EXPECT_EQ(canvas.Pen.Width, 1);
}

} // namespace

