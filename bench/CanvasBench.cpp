// Lines on a 640 x 400 canvas whose far end lies well off it cost what their
// visible part costs: BM_LineOffCanvas (x = 10 to 1e8) and BM_LineToIntMax
// against BM_LineVisible (x = 10 to 630), and the same for a wide pen, a
// rectangle, a polygon and an ellipse reaching over the whole int range
// against the same shapes fitted to the canvas.
//
// A wide line off the canvas is never kept, so it is compared with a visible
// wide line made afresh at every drawing (BM_WideLineVisible: the kept shapes
// are let go before each, outside the measure); BM_WideLineVisibleKept is the
// visible line drawn from its kept pixels, as a page's repeated shapes are.
// BM_WideLinePair draws the fresh visible line and the off-canvas one in the
// same loop and gives their ratio (CPU time per drawing, in microseconds).
#include <benchmark/benchmark.h>

#include <climits>
#include <ctime>

#include "platform/Canvas.h"
#include "platform/CanvasCaches.h"

namespace {

constexpr int kW = 640;
constexpr int kH = 400;

void Line(benchmark::State& state, int toX, int toY, int width, bool afresh = false)
{
    ImageCanvas canvas(kW, kH);
    canvas.Pen.Width = width;
    canvas.Pen.Mode = PenMode::Xor;
    canvas.Pen.Color = 0xC0C0C0;
    for (auto _ : state) {
        if (afresh) {
            state.PauseTiming();
            canvas.Caches().Flush();
            state.ResumeTiming();
        }
        canvas.MoveTo(10, 200);
        canvas.LineTo(toX, toY);
    }
}

void BM_LineVisible(benchmark::State& state) { Line(state, 630, 210, 1); }
void BM_LineOffCanvas(benchmark::State& state) { Line(state, 100000000, 210, 1); }
void BM_LineToIntMax(benchmark::State& state) { Line(state, INT_MAX, INT_MIN, 1); }
void BM_WideLineVisible(benchmark::State& state) { Line(state, 630, 210, 5, true); }
void BM_WideLineVisibleKept(benchmark::State& state) { Line(state, 630, 210, 5); }
void BM_WideLineOffCanvas(benchmark::State& state) { Line(state, 100000000, 210, 5); }

double CpuMicroseconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

void BM_WideLinePair(benchmark::State& state)
{
    ImageCanvas canvas(kW, kH);
    canvas.Pen.Width = 5;
    canvas.Pen.Mode = PenMode::Xor;
    canvas.Pen.Color = 0xC0C0C0;
    double visible = 0, off = 0;
    for (auto _ : state) {
        canvas.Caches().Flush();
        double t0 = CpuMicroseconds();
        canvas.MoveTo(10, 200);
        canvas.LineTo(630, 210);
        double t1 = CpuMicroseconds();
        visible += t1 - t0;
        canvas.MoveTo(10, 200);
        canvas.LineTo(100000000, 210);
        off += CpuMicroseconds() - t1;
    }
    const double n = double(state.iterations());
    state.counters["visible_us"] = visible / n;
    state.counters["offcanvas_us"] = off / n;
    state.counters["ratio"] = visible > 0 ? off / visible : 0;
}

// One shape drawn over and over on a fresh canvas.
template <typename Draw> void Shape(benchmark::State& state, Draw draw)
{
    ImageCanvas canvas(kW, kH);
    for (auto _ : state)
        draw(canvas);
}

void BM_RectangleVisible(benchmark::State& state)
{
    Shape(state, [](Canvas& c) { c.Rectangle(0, 0, kW, kH); });
}
void BM_RectangleOverIntRange(benchmark::State& state)
{
    Shape(state, [](Canvas& c) { c.Rectangle(INT_MIN, INT_MIN, INT_MAX, 200); });
}
void BM_PolygonVisible(benchmark::State& state)
{
    Shape(state, [](Canvas& c) { c.Polygon({{0, 10}, {kW, 10}, {kW / 2, kH}}); });
}
void BM_PolygonOverIntRange(benchmark::State& state)
{
    Shape(state, [](Canvas& c) { c.Polygon({{INT_MIN, 10}, {INT_MAX, 10}, {0, INT_MAX}}); });
}
void BM_EllipseVisible(benchmark::State& state)
{
    Shape(state, [](Canvas& c) { c.Ellipse(0, 0, kW, kH); });
}
void BM_EllipseOverIntRange(benchmark::State& state)
{
    Shape(state, [](Canvas& c) { c.Ellipse(INT_MIN, INT_MIN, INT_MAX, INT_MAX); });
}

} // namespace

BENCHMARK(BM_LineVisible);
BENCHMARK(BM_LineOffCanvas);
BENCHMARK(BM_LineToIntMax);
BENCHMARK(BM_WideLineVisible);
BENCHMARK(BM_WideLineVisibleKept);
BENCHMARK(BM_WideLineOffCanvas);
BENCHMARK(BM_WideLinePair);
BENCHMARK(BM_RectangleVisible);
BENCHMARK(BM_RectangleOverIntRange);
BENCHMARK(BM_PolygonVisible);
BENCHMARK(BM_PolygonOverIntRange);
BENCHMARK(BM_EllipseVisible);
BENCHMARK(BM_EllipseOverIntRange);
