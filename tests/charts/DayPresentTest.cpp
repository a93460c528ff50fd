// Animation frames of the day page redraw only what changed since the last
// frame; every frame must still show exactly the pixels of a frame composed
// in full.
#include "DayChartSupport.h"

#include "tools/quote-sim/PagePayloads.h"
#include "tools/quote-sim/SimMarket.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 900;
constexpr int kHeight = 560;
constexpr int kBars = 90;

// Marks of every animated kind on many bars, and phases that differ from
// bar to bar, so that markers change in most frames.
void AnimateEveryKind(C_K_CHART& chart)
{
    static const char kMarks[] = {'s', 'U', 'b', 'D', ' ', 'S', 'B'};
    for (int i = 0; i < chart.BarCount(); ++i) {
        K_DAY_BAR& b = chart.Bars()[i];
        b.mark = kMarks[i % 7];
        b.blinkPhase = static_cast<std::uint8_t>((b.blinkPhase & 0xF0) | ((i * 5) % 16));
    }
}

struct SimDayPage {
    SimDayPage() : canvas(kWidth, kHeight), h(canvas)
    {
        const SimMarket market(SimMarketKind::Taiwan, 3);
        const std::string code = market.Stocks().front().code;
        h.known.insert(code);
        h.AllLayers(true);
        h.chart->Frame().PriceLine = 1;
        const std::string day = SimDayDataPayload(market, code, kBars);
        h.chart->OnPageData(day.data(), day.size(), nullptr);
        const std::string flow = SimFlowPayload(market, code, kBars);
        h.chart->OnFlowMessage(flow.data(), flow.size());
        const std::string profit = SimProfitPayload(market, code);
        h.chart->OnProfitMessage(profit.data(), profit.size());
    }
    ImageCanvas canvas;
    DayChartHarness h;
};

} // namespace

TEST(DayPresent, EveryFrameEqualsAFrameComposedInFull)
{
    SimDayPage page;
    C_K_CHART& chart = *page.h.chart;
    ASSERT_TRUE(chart.Rendered());
    AnimateEveryKind(chart);
    // Pointer positions: still for a while, along the plot, to the right
    // edge (the label flips left), to the bottom (the label flips up), into
    // the band area and the read-out column.
    const Point moves[] = {{120, 100}, {120, 100}, {121, 140}, {400, 200}, {400, 200}, {640, 300},
                           {650, 60},  {30, 490},  {300, 530}, {880, 200}, {500, 250}, {500, 250}};
    std::vector<Point> done;
    for (int frame = 0; frame < 48; ++frame) {
        SCOPED_TRACE(frame);
        if (frame % 4 == 0) {
            done.push_back(moves[(frame / 4) % std::size(moves)]);
            chart.OnMouseMove(done.back().x, done.back().y, true);
        }

        // The same page drawn afresh, brought to this frame's state: its
        // first frame is composed in full.
        SimDayPage full;
        C_K_CHART& reference = *full.h.chart;
        ASSERT_TRUE(reference.Rendered());
        for (int i = 0; i < chart.BarCount(); ++i) {
            reference.Bars()[i].mark = chart.Bars()[i].mark;
            reference.Bars()[i].blinkPhase = chart.Bars()[i].blinkPhase;
        }
        for (const Point& p : done) // the pointer keeps what moves outside the plot leave
            reference.OnMouseMove(p.x, p.y, true);

        chart.Present();
        reference.Present();
        ASSERT_EQ(chart.Frame().bounceStep, reference.Frame().bounceStep);
        if (page.canvas.Pixels() != full.canvas.Pixels()) {
            Rect diff{kWidth, kHeight, 0, 0};
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x)
                    if (page.canvas.Pixel(x, y) != full.canvas.Pixel(x, y))
                        diff = {std::min(diff.left, x), std::min(diff.top, y), std::max(diff.right, x + 1),
                                std::max(diff.bottom, y + 1)};
            SaveFailureImage(full.canvas.Pixels(), "DayPresentFull");
            FAIL() << "frame differs from the full composition in " << diff.left << "," << diff.top << " to "
                   << diff.right << "," << diff.bottom << ": "
                   << SaveFailureImage(page.canvas.Pixels(), "DayPresentPartial");
        }
    }
}
