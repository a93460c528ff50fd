#pragma once
// What the day and the minute decision K charts draw and hit-test alike: the
// bar slots and their hit ranges, the price scale, the trend and decision
// layers, the candle bodies, the storage band, the cursor line with its
// read-out, the keys and the selection of the newest bar. Each chart keeps
// only what its own page makes different (markers, header, read-out, the
// price line and the animation frame). Main thread only.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>


#include "charts/ChartServices.h"
#include "charts/KCharFrameInfo.h"
#include "charts/PageEngine.h"
#include "charts/WatchedView.h"
#include "platform/Canvas.h"

class PageView;

// Bars a chart holds at most: payloads count them in 16 bits, and the cache
// files hold no more.
constexpr std::int32_t K_CHART_MAX_BARS = 32767;

// Band units of the storage band, the first band of both charts.
constexpr int K_CHART_STORAGE_UNITS = 2;

// Bytes of an update record's figures after its time and class block: four
// prices, the value, decision, navigation, three storage figures (doubles)
// and the eight-byte signal.
constexpr std::size_t K_CHART_UPDATE_FIGURES = 10 * 8 + 8;

// Where one bar's body is drawn (x0 up to x1, right edge exclusive).
struct BarBody {
    int x0 = 0;
    int x1 = 0;
};

// The price scale of the last full drawing: y(p) = trunc(base - (p - min) x k).
struct PriceScale {
    double base = 0;
    double min = 0;
    double k = 0;
};

// The bar-trend figure of a bar, shown in its band and in the read-out:
// storageEnergy - storageAverage + energyAverage + closeMinusDecision / close
// x 100, and 0 for a bar whose close is not above 0.
template <class Bar>
double BarTrendValue(const Bar& b)
{
    if (!(b.close > 0))
        return 0;
    const double v = b.storageEnergy - b.storageAverage + b.energyAverage + b.closeMinusDecision / b.close * 100;
    return std::isfinite(v) ? v : 0.0;
}

// Bar is K_DAY_BAR or K_MIN_BAR: both hold the prices, the storage figures
// and the screen cache under the same names.
template <class Bar>
class KChartCore : public PageEngine {
public:
    ~KChartCore() override = default;
    KChartCore(const KChartCore&) = delete;
    KChartCore& operator=(const KChartCore&) = delete;

    void SetFontSize(std::int32_t size) override { fontSize = size; }
    // Render, then the cursor onto the newest real bar when a request asked for it.
    void Refresh() override;
    void PrepareForRequest() override;
    void ToggleTracking() override { tracking = !tracking; }
    // Moves the cursor line to the bar under x and draws its read-out; true
    // when a bar is under x.
    bool OnMouseMove(int x, int y, bool fromMouse) override;
    // Moves the system pointer to the next bar, the first or the last one,
    // or a pixel up or down.
    void OnKey(std::uint16_t key) override;

    virtual void Render() = 0;
    virtual void DrawReadout(std::int32_t i) = 0;
    // The cursor onto bar barCount - 2, the newest real bar.
    void SelectLastBar();
    // n zeroed bars (one when n <= 0, at most K_CHART_MAX_BARS), received for
    // no code yet and not drawn.
    void SetBarCount(std::int32_t n);
    // Both texts zero-filled; each stored only when shorter than 16 characters.
    void SetStock(const char* code, const char* name);

    // State, for the stock window and the tests.
    const K_CHAR_FRAME_INFO& Frame() const { return frame; }
    K_CHAR_FRAME_INFO& Frame() { return frame; }
    std::int32_t BarCount() const { return barCount; }
    const Bar* Bars() const { return bars.data(); }
    Bar* Bars() { return bars.data(); }
    const char* Code() const { return code; }
    const char* Name() const { return name; }
    bool Rendered() const { return rendered; }
    bool Tracking() const { return tracking; }
    std::int32_t FontSize() const { return fontSize; }
    const Rect& HeaderRect() const { return headerRect; }
    Canvas& TargetCanvas() { return *targetCanvas; }

protected:
    friend class ChartTestAccess;
    // view (may be null) shows target; the chart then sizes its image to it.
    KChartCore(Canvas& target, PageView* view, ChartServices s, std::int32_t bandUnits, std::int32_t initialBars);

    // Offline: code (shorter than 16) becomes the chart's, with its name from
    // the all-stock table; false when it is too long or not in the table.
    bool TakeCacheCode(const char* c);
    // The page image's size (the view's when there is one, whose image
    // then takes that size); false when nothing can be drawn on it.
    bool SizeTarget(int& width, int& height);
    // labelSize and readoutWidth in the target canvas's current font.
    void MeasureFrame();

    // The first bar whose hit range holds x, or -1. Bars never laid out have
    // no range, except bar 0, whose range may be 0..0.
    int HitBar(int x) const;
    // Bar i's slot from plotLeft: its body, and a hit range that meets the
    // next bar's, so that every pixel of the plot belongs to one bar. Slots
    // wider than 2 px leave a one-pixel gap left of the body.
    BarBody LayOutSlot(Bar& bar, std::int32_t i) const;
    int XAt(std::int32_t i) const;
    int XCentre(std::int32_t i) const;

    int Y(double price) const;
    // Sets the scale from the price range and the margin above and below it
    // (pricePerPixel and topPrice too); false when the price area is too low.
    bool SetScale(double hi, double lo, int margin);

    // The colour of bar i's candle: the prediction's own, or the centre
    // colour, replaced by the up or down colour when open and close differ.
    TColor CandleColour(const Bar& bar, std::int32_t i) const;
    // A rising candle (colour K_UpColor) is hollow; the others are filled.
    void DrawCandleBody(const Bar& bar, BarBody body, TColor colour);
    // Thick columns below the navigation price while the close holds above
    // it, above it while the close is under it.
    void DrawTrendLayer();
    void DrawDecisionLine();
    // Two units from the top of the band area over the real bars: the energy
    // average as columns of at least 1 px about a zero line, cut at the
    // band's edges, and the storage energy and average as lines on one scale.
    void DrawStorageBand();
    // One unit at band index r: the bar-trend figures as columns.
    void DrawBarTrendBand(int r);
    // The start of both charts' bands: the pen and brush they draw with, then
    // the storage band when it is shown. Returns the band index after it.
    int BeginBands();
    // The end of both charts' bands: the bar-trend band at r when it is
    // shown, then the pen black again.
    void EndBands(int r);

    // The start of both charts' read-outs: false when bar i has none;
    // otherwise the services hear that it is drawn, and threeDecimals tells
    // whether its prices show three decimals (a China code priced so).
    bool BeginReadout(std::int32_t i, bool& threeDecimals);

    // One record of an update payload at p into b: after the int32 time,
    // classCount int32 figures into classes, then K_CHART_UPDATE_FIGURES
    // bytes of figures, the value shown with decimals places;
    // closeMinusDecision follows from them. p holds all of these bytes.
    static void DecodeUpdateRecord(Bar& b, const char* p, std::int32_t* classes, int classCount, int decimals);

    // The vertical extent of the cursor line.
    virtual void CursorSpan(int& top, int& bottom) const = 0;
    // Between the old cursor line's removal and the new one's drawing: what
    // else follows the pointer on the chart (the XOR pen is set).
    virtual void FollowPointer(int /*x*/, int /*y*/) {}

    bool rendered = false;
    bool tracking = true;
    bool selectNewest = false;
    bool keyMoved = false;
    char code[16] = {};
    char name[16] = {};
    std::int32_t barCount = 0;
    std::int32_t bandUnits = 0;
    std::int32_t fontSize = 9;
    Rect headerRect;
    Canvas* targetImage = nullptr;
    Canvas* targetCanvas = nullptr;
    std::vector<Bar> bars;
    K_CHAR_FRAME_INFO frame{};
    // The code the bars were received or loaded for (empty after a reset):
    // a cache file is never replaced by bars that did not come for its code.
    char barsCode[16] = {};
    PriceScale scale;
    Watched<PageView> view;
    ChartServices services;
};
