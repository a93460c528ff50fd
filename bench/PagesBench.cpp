// Drawing cost of every page at 1280 x 800 with the simulator's data.
//
// The K charts are measured against two references drawn on the same bars at
// the same size in the same loop: a minimal QPainter loop (one wick line and
// one body fill per bar on a cleared image) and, when the build found it, the
// candlestick series of Qt Charts. The loops alternate inside one iteration,
// so a busy machine slows all of them alike and the ratios stay comparable.
//
// Counters are CPU time of the whole process (Qt's helper threads included),
// not wall time: the machine may be shared, and a preempted loop would show
// the other programs' time. Milliseconds unless named otherwise:
//   page_ms      one Layout + Render (Refresh) of the page; in the cold cases the
//                kept shapes and texts its canvases share are let go before each render
//                (outside the measure), as at the first render after a start
//   minimal_ms   the minimal loop on the same bars
//   ratio        page_ms / minimal_ms
//   qtcharts_ms, qtcharts_ratio   Qt Charts' candles, and their cost / minimal_ms
//   frame_ms     one animation frame (Present); with a moving pointer, the
//                pointer move and the frame after it
//   cpu_25fps_pct  share of one core that blinking at 25 frames a second takes:
//                  frame cost x 25 / 1 s
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QWidget>

#ifdef OST_BENCH_QTCHARTS
#include <QtCharts/QCandlestickSeries>
#include <QtCharts/QCandlestickSet>
#include <QtCharts/QChart>
#include <QGraphicsScene>
#endif

#include <chrono>
#include <ctime>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SimBars.h"
#include "charts/C_K_CHART.h"
#include "charts/C_K_CHART_MIN.h"
#include "charts/C_K_TRADING.h"
#include "charts/C_QUOTE.h"
#include "charts/C_STOCK_MSG.h"
#include "charts/C_TICK_CHART.h"
#include "charts/C_WEIGHT_INDEX.h"
#include "charts/ChartColors.h"
#include "charts/KMinBar.h"
#include "platform/Canvas.h"
#include "platform/CanvasCaches.h"
#include "platform/Numbers.h"
#include "platform/StringGrid.h"
#include "tools/quote-sim/MinutePayloads.h"
#include "tools/quote-sim/PagePayloads2.h"
#include "windows/StringGridTable.h"
#include "windows/TradingPageWidgets.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 800;
// The stock window's font size at this size: (W + H) / 200 + 6.
constexpr int kFontSize = (kWidth + kHeight) / 200 + 6;
constexpr std::int32_t kSessionDay = 1797552000; // 2026-12-18 00:00 UTC

// The process's CPU time.
struct Clock {
    using duration = std::chrono::nanoseconds;
    static duration now()
    {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
    }
};

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Runs f and returns the CPU time it took.
template <typename F> Clock::duration Timed(F&& f)
{
    const Clock::duration t0 = Clock::now();
    f();
    return Clock::now() - t0;
}

bool KnownStock(const char*, char name[16])
{
    std::strcpy(name, "SIM");
    return true;
}

ChartServices Services(const MODE_FLAGS* flags, const CHART_COLORS* colors)
{
    ChartServices s;
    s.flags = flags;
    s.colors = colors;
    s.findStockName = KnownStock;
    s.dataDir = "/nonexistent";
    return s;
}

void AllLayers(K_CHAR_FRAME_INFO& f)
{
    f.Decision = f.BuySellMark = f.Trend = f.EnergyMark = f.StorageMark = f.BarTrend = 1;
    f.PriceLine = 1;
}

// One candle as both references draw it.
struct Candle {
    double open, high, low, close;
};

// The minimal loop: a cleared image, one wick line and one body fill per bar,
// on the price scale of the bars.
class MinimalCandles {
public:
    explicit MinimalCandles(std::vector<Candle> candles)
        : candles_(std::move(candles)), image_(kWidth, kHeight, QImage::Format_RGB32)
    {
        hi_ = lo_ = candles_.empty() ? 0 : candles_[0].high;
        for (const Candle& c : candles_) {
            hi_ = std::max(hi_, c.high);
            lo_ = std::min(lo_, c.low);
        }
    }
    void Draw()
    {
        QPainter p(&image_);
        p.fillRect(image_.rect(), Qt::black);
        const int n = static_cast<int>(candles_.size());
        const double w = static_cast<double>(kWidth) / n;
        const double k = (kHeight - 40) / (hi_ - lo_ > 0 ? hi_ - lo_ : 1);
        auto y = [&](double v) { return static_cast<int>(kHeight - 20 - (v - lo_) * k); };
        for (int i = 0; i < n; ++i) {
            const Candle& c = candles_[static_cast<std::size_t>(i)];
            const QColor colour = c.close >= c.open ? QColor(255, 0, 0) : QColor(0, 255, 0);
            const int x0 = static_cast<int>(i * w);
            const int x1 = static_cast<int>((i + 1) * w);
            const int xc = static_cast<int>(x0 + w * 0.5);
            p.setPen(colour);
            p.drawLine(xc, y(c.high), xc, y(c.low));
            const int top = std::min(y(c.open), y(c.close));
            const int bot = std::max(y(c.open), y(c.close));
            p.fillRect(x0 + 1, top, std::max(1, x1 - x0 - 1), bot - top + 1, colour);
        }
    }
    const QImage& Image() const { return image_; }

private:
    std::vector<Candle> candles_;
    QImage image_;
    double hi_ = 0, lo_ = 0;
};

#ifdef OST_BENCH_QTCHARTS
// Qt Charts' candlestick series on the same candles, rendered into an image
// of the same size.
class QtChartsCandles {
public:
    explicit QtChartsCandles(const std::vector<Candle>& candles) : image_(kWidth, kHeight, QImage::Format_RGB32)
    {
        auto* series = new QCandlestickSeries;
        series->setIncreasingColor(QColor(255, 0, 0));
        series->setDecreasingColor(QColor(0, 255, 0));
        qreal t = 0;
        for (const Candle& c : candles)
            series->append(new QCandlestickSet(c.open, c.high, c.low, c.close, t++));
        chart_ = new QChart;
        chart_->addSeries(series);
        chart_->legend()->hide();
        chart_->createDefaultAxes();
        chart_->setAnimationOptions(QChart::NoAnimation);
        scene_.addItem(chart_);
        chart_->setGeometry(0, 0, kWidth, kHeight);
        scene_.setSceneRect(0, 0, kWidth, kHeight);
    }
    void Draw()
    {
        image_.fill(Qt::black);
        QPainter p(&image_);
        scene_.render(&p, QRectF(0, 0, kWidth, kHeight), QRectF(0, 0, kWidth, kHeight));
    }

private:
    QGraphicsScene scene_;
    QChart* chart_ = nullptr; // owned by the scene
    QImage image_;
};
#endif

// Page against the references, all in one loop; before (not measured) runs
// ahead of every page drawing.
void MeasureAgainstReferences(benchmark::State& state, const std::function<void()>& page,
                              const std::vector<Candle>& candles, const std::function<void()>& before = {})
{
    MinimalCandles minimal(candles);
#ifdef OST_BENCH_QTCHARTS
    QtChartsCandles qtCharts(candles);
    qtCharts.Draw(); // lays the series out once, outside the measure
#endif
    Clock::duration pageTime{}, minimalTime{}, qtTime{};
    for (auto _ : state) {
        if (before)
            before();
        pageTime += Timed(page);
        minimalTime += Timed([&] { minimal.Draw(); });
#ifdef OST_BENCH_QTCHARTS
        qtTime += Timed([&] { qtCharts.Draw(); });
#endif
        benchmark::DoNotOptimize(minimal.Image().constBits());
    }
    const double n = static_cast<double>(state.iterations());
    const double pageMs = Ms(pageTime) / n;
    const double minimalMs = Ms(minimalTime) / n;
    state.counters["page_ms"] = pageMs;
    state.counters["minimal_ms"] = minimalMs;
    state.counters["ratio"] = pageMs / minimalMs;
#ifdef OST_BENCH_QTCHARTS
    state.counters["qtcharts_ms"] = Ms(qtTime) / n;
    state.counters["qtcharts_ratio"] = Ms(qtTime) / n / minimalMs;
#else
    (void)qtTime;
#endif
}

// ---- Day page ---------------------------------------------------------------

struct DayPage {
    explicit DayPage(int bars) : canvas(kWidth, kHeight)
    {
        flags = MODE_FLAGS{};
        colors = DefaultChartColors();
        chart = std::make_unique<C_K_CHART>(canvas, Services(&flags, &colors));
        chart->SetFontSize(kFontSize);
        AllLayers(chart->Frame());
        chart->SetStock("2330", "SIM");
        const std::vector<K_DAY_BAR> data = BenchDayBars(bars);
        chart->SetBarCount(static_cast<std::int32_t>(data.size()));
        for (std::size_t i = 0; i < data.size(); ++i)
            chart->SetBar(data[i], static_cast<std::int32_t>(i));
        chart->Refresh();
        for (const K_DAY_BAR& b : data)
            candles.push_back({b.open, b.high, b.low, b.close});
    }
    MODE_FLAGS flags;
    CHART_COLORS colors;
    ImageCanvas canvas;
    std::unique_ptr<C_K_CHART> chart;
    std::vector<Candle> candles;
};

// The day page with as many bars as it draws at this size: one per plot
// pixel column. More bars than plot pixels draw nothing but the background,
// by the page's own rule.
int LargestDrawnDayBars()
{
    DayPage probe(300);
    const int most = probe.chart->Frame().plotWidth;
    if (!DayPage(most).chart->Rendered() || DayPage(most + 1).chart->Rendered())
        return 0;
    return most;
}

void DayPageRefresh(benchmark::State& state, int bars, bool cold)
{
    DayPage page(bars);
    if (!page.chart->Rendered()) {
        state.SkipWithError("the day page drew nothing");
        return;
    }
    std::function<void()> flush;
    if (cold)
        flush = [] { CanvasCaches::Shared().Flush(); }; // the page's own canvases draw with these too
    MeasureAgainstReferences(state, [&] { page.chart->Refresh(); }, page.candles, flush);
    state.counters["bars"] = bars;
}

// Registered from main: the largest count drawn is known once Qt has its fonts.
void RegisterDayPageRefresh()
{
    std::vector<int> counts = {30, 300};
    if (const int most = LargestDrawnDayBars(); most > 300)
        counts.push_back(most);
    for (const bool cold : {false, true})
        for (const int bars : counts)
            benchmark::RegisterBenchmark(
                (std::string(cold ? "BM_DayPageRefreshCold/" : "BM_DayPageRefresh/") + std::to_string(bars)).c_str(),
                [bars, cold](benchmark::State& state) { DayPageRefresh(state, bars, cold); })
                ->Unit(benchmark::kMillisecond);
}

// A frame's cost and the share of one core that 25 such frames a second take.
void FrameCounters(benchmark::State& state, Clock::duration total)
{
    const double frameMs = Ms(total) / static_cast<double>(state.iterations());
    state.counters["frame_ms"] = frameMs;
    state.counters["cpu_25fps_pct"] = frameMs / 1000.0 * 25 * 100;
}

// One animation frame with the cursor on a bar and the price line on.
void BM_DayPagePresent(benchmark::State& state)
{
    DayPage page(static_cast<int>(state.range(0)));
    page.chart->OnMouseMove(kWidth / 3, kHeight / 3, true);
    Clock::duration total{};
    for (auto _ : state)
        total += Timed([&] { page.chart->Present(); });
    FrameCounters(state, total);
}
BENCHMARK(BM_DayPagePresent)->Arg(300)->Unit(benchmark::kMicrosecond);

// Pointer moves across the plot, each with the frame after it: the move
// draws the cursor and the read-out, and the frame the cursor's column, the
// price line and its label.
void BM_DayPagePresentPointerMoving(benchmark::State& state)
{
    DayPage page(static_cast<int>(state.range(0)));
    int step = 0;
    Clock::duration total{};
    for (auto _ : state) {
        total += Timed([&] {
            page.chart->OnMouseMove(100 + (step * 7) % 800, 80 + (step * 3) % 200, true);
            page.chart->Present();
        });
        ++step;
    }
    FrameCounters(state, total);
}
BENCHMARK(BM_DayPagePresentPointerMoving)->Arg(300)->Unit(benchmark::kMicrosecond);

// ---- Minute pages -------------------------------------------------------------

void BM_MinutePageRefresh(benchmark::State& state)
{
    const int minutes = static_cast<int>(state.range(0));
    MODE_FLAGS flags{};
    CHART_COLORS colors = DefaultChartColors();
    ImageCanvas canvas(kWidth, kHeight);
    C_K_CHART_MIN chart(canvas, minutes, Services(&flags, &colors));
    chart.SetFontSize(kFontSize);
    AllLayers(chart.Frame());
    const std::vector<SimMinuteBar> bars = SimMinuteBars("2330", 580, 1, minutes, false);
    const std::string data = SimMinuteDataPayload("2330", bars);
    chart.OnPageData(data.data(), data.size(), "2330");
    const std::string flow = SimMinuteFlowPayload("2330", bars);
    chart.OnFlowMessage(flow.data(), flow.size());
    chart.Refresh();
    if (!chart.Rendered()) {
        state.SkipWithError("the minute page drew nothing");
        return;
    }
    std::vector<Candle> candles;
    for (const SimMinuteBar& b : bars)
        candles.push_back({b.open, b.high, b.low, b.close});
    MeasureAgainstReferences(state, [&] { chart.Refresh(); }, candles);
}
BENCHMARK(BM_MinutePageRefresh)->Arg(20)->Arg(10)->Unit(benchmark::kMillisecond);

// ---- Tick chart with its quote panel -------------------------------------------

void BM_TickPageRender(benchmark::State& state)
{
    MODE_FLAGS flags{};
    CHART_COLORS colors = DefaultChartColors();
    ImageCanvas canvas(kWidth, kHeight);
    C_TICK_CHART chart(canvas, Services(&flags, &colors));
    chart.SetFontSize(kFontSize);
    const std::string msg = SimTickText("2330", 580, 1, kSessionDay, 200);
    chart.OnPageData(msg.data(), msg.size(), "2330");
    if (!chart.Rendered()) {
        state.SkipWithError("the tick page drew nothing");
        return;
    }
    Clock::duration total{};
    for (auto _ : state)
        total += Timed([&] { chart.Refresh(); });
    state.counters["page_ms"] = Ms(total) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TickPageRender)->Unit(benchmark::kMillisecond);

// ---- Decision information page ---------------------------------------------------

void BM_InformationPageRender(benchmark::State& state)
{
    MODE_FLAGS flags{};
    CHART_COLORS colors = DefaultChartColors();
    ImageCanvas canvas(kWidth, kHeight);
    C_STOCK_MSG page(canvas, Services(&flags, &colors));
    page.SetFontSize(kFontSize);
    const std::string msg = SimStockMsgText("2330", "SIM", 580, 1, false);
    page.OnPageData(msg.data(), msg.size(), "2330");
    Clock::duration total{};
    for (auto _ : state)
        total += Timed([&] { page.Refresh(); });
    state.counters["page_ms"] = Ms(total) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_InformationPageRender)->Unit(benchmark::kMillisecond);

// ---- Quote table -----------------------------------------------------------------

struct QuotePage {
    QuotePage()
    {
        grid.resize(kWidth, kHeight * 3); // room for all 31 rows at the benchmark's font
        grid.show();
        services.flags = &flags;
        services.dataDir = "/nonexistent";
        quote = std::make_unique<C_QUOTE>(table, services);
        SimMarket market(SimMarketKind::Taiwan, 1, 200);
        std::vector<STOCK_ENTRY> list(market.Stocks().size());
        std::string reply;
        for (std::size_t i = 0; i < list.size(); ++i) {
            std::strncpy(list[i].code, market.Stocks()[i].code.c_str(), 15);
            std::strncpy(list[i].name, market.Stocks()[i].name.c_str(), 15);
        }
        quote->SetStockList(list.data(), static_cast<std::int32_t>(list.size()));
        quote->Layout();
        for (std::size_t i = 0; i < list.size(); ++i)
            reply += SimQuoteRecordText(market.Stocks()[i].code, market.Stocks()[i].basePrice, 1);
        quote->OnPageData(reply.data(), reply.size());
    }
    MODE_FLAGS flags{};
    QuoteServices services;
    StringGrid grid;
    StringGridTable table{grid};
    std::unique_ptr<C_QUOTE> quote;
};

void BM_QuoteTableFillVisibleRows(benchmark::State& state)
{
    QuotePage page;
    if (page.quote->Visible() != QUOTE_MAX_VISIBLE) {
        state.SkipWithError("the quote table does not show 31 rows");
        return;
    }
    Clock::duration total{};
    for (auto _ : state)
        total += Timed([&] { page.quote->FillVisibleRows(); });
    state.counters["rows"] = page.quote->Visible();
    state.counters["fill_ms"] = Ms(total) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_QuoteTableFillVisibleRows)->Unit(benchmark::kMicrosecond);

// One scroll step, down and back up.
void BM_QuoteTableScroll(benchmark::State& state)
{
    QuotePage page;
    int topRow = 1;
    Clock::duration total{};
    for (auto _ : state) {
        topRow = topRow == 1 ? 2 : 1;
        total += Timed([&] { page.quote->OnTopLeftChanged(topRow); });
    }
    state.counters["scroll_ms"] = Ms(total) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_QuoteTableScroll)->Unit(benchmark::kMicrosecond);

// ---- Decision record page ----------------------------------------------------------

void BM_RecordPageCompute(benchmark::State& state)
{
    const int bars = static_cast<int>(state.range(0));
    MODE_FLAGS flags{};
    QWidget page;
    page.resize(kWidth, kHeight);
    StringGrid grid(&page);
    QComboBox combo(&page);
    QLabel stockLabel(&page);
    QLabel methodLabel(&page);
    TradingServices services;
    services.flags = &flags;
    services.findStockName = KnownStock;
    services.dataDir = "/nonexistent";
    services.readGainCalcMode = [] { return std::optional<std::string>("0"); };
    services.writeGainCalcMode = [](const std::string&) {};
    TradingPageWidgets widgets(grid, combo, stockLabel, methodLabel, page, services);
    C_K_TRADING& trading = widgets.Engine();
    trading.SetFontSize(kFontSize);
    trading.SetStock("2330", "SIM");
    const std::vector<K_DAY_BAR> data = BenchDayBars(bars);
    trading.SetBarCount(static_cast<std::int32_t>(data.size()));
    for (std::size_t i = 0; i < data.size(); ++i)
        trading.SetBar(data[i], static_cast<std::int32_t>(i));
    Clock::duration total{};
    for (auto _ : state)
        total += Timed([&] { trading.Compute(); });
    const double ms = Ms(total) / static_cast<double>(state.iterations());
    state.counters["page_ms"] = ms;
    state.counters["per_bar_us"] = ms * 1000 / bars;
}
BENCHMARK(BM_RecordPageCompute)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond);

// ---- Market trend chart ------------------------------------------------------------

void BM_TrendChartRender(benchmark::State& state)
{
    MODE_FLAGS flags{};
    WeightServices services;
    services.flags = &flags;
    services.dataDir = "/nonexistent";
    ImageCanvas canvas(kWidth, kHeight);
    C_WEIGHT_INDEX trend(canvas, services);
    const std::string p = SimWeightPacketBytes(1, 270, kSessionDay);
    trend.ReceivePacket(reinterpret_cast<const unsigned char*>(p.data()), p.size());
    Clock::duration total{};
    for (auto _ : state)
        total += Timed([&] { trend.Render(); });
    state.counters["page_ms"] = Ms(total) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TrendChartRender)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InitNumericLocale();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RegisterDayPageRefresh();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
