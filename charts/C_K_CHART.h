#pragma once
// The day page's engine: the day decision bars of one stock, their payloads
// and DAY cache file, the drawing of the day decision K chart with its bands,
// header and read-out column, the cursor, the keys and the blinking markers.
// Main thread only.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QString>

#include "charts/ChartColors.h"
#include "charts/ChartServices.h"
#include "charts/KCharFrameInfo.h"
#include "charts/KChartCore.h"
#include "charts/KDayBar.h"
#include "charts/PageEngine.h"
#include "charts/PageServices.h"
#include "platform/Canvas.h"
#include "store/Common.h"

class PageView;

class C_K_CHART : public KChartCore<K_DAY_BAR> {
public:
    // The page image shown by a view: the chart sizes the image to the view
    // at every layout.
    explicit C_K_CHART(PageView& view, ChartServices services = {});
    // Any canvas as the page image, at the canvas's own size (tests, the render tool).
    explicit C_K_CHART(Canvas& target, ChartServices services = {});
    ~C_K_CHART() override;

    // Page engine operations.
    void OnPageData(const char* payload, std::size_t length, const char* filterCode) override;
    bool Clear() override;
    void LoadCache(const char* code) override;
    void Present() override;

    // Data (day page payloads and the bars).
    void OnUpdateData(const char* payload, std::size_t length, const char* filterCode);
    void OnProfitMessage(const char* payload, std::size_t length);
    void OnFlowMessage(const char* payload, std::size_t length);
    void ParseFlowRecord(const char* record, std::int32_t i);
    void SetBar(const K_DAY_BAR& bar, std::int32_t i);
    void SetProfit(std::int32_t profit, std::int32_t rate);
    // Writes the DAY file of code, only from bars received or loaded for code.
    bool SaveCache();

    // Drawing. A render clears only the price rows left of the read-out: the
    // header, the read-out and the bands paint all of theirs. Every other
    // layout clears the whole target.
    bool Layout(bool othersPaintTheirRows = false);
    // Clears what the header, the read-out and the bands paint, when they do not.
    void ClearHeaderReadoutAndBands();
    void FillBackground(const Rect& r); // in the page colour
    void ClearReadout();
    void Render() override;
    void DrawMarker(int x, int y, Canvas& canvas, int type, int size);
    void DrawHeader();
    void DrawBands();
    void DrawReadout(std::int32_t i) override;
    std::int32_t RandomBelow(std::int32_t n);

    // State, for the stock window and the tests.
    std::int32_t Profit() const { return profit; }
    std::int32_t ProfitRate() const { return profitRate; }
    bool PlotStale() const { return plotStale; }
    const Rect& PlotRect() const { return plotRect; }
    const ImageCanvas& CleanImage() const { return *cleanImage; }
    const ImageCanvas& CompositeImage() const { return *compositeImage; }

protected:
    // The cursor line runs through the band area; the price area's part is
    // drawn on every animation frame.
    void CursorSpan(int& top, int& bottom) const override;

private:
    // The animated parts of one frame: what it draws and where, so that the
    // next frame redraws only the boxes where something changed.
    struct BlinkingMarker {
        std::int32_t bar;
        int type;
        int x, y;   // on compositeImage
        int bounce; // bounceStep as DrawMarker draws it (0..2)
        Rect box;   // every pixel the marker can touch
    };
    struct CursorOverlay {
        bool cursor = false;    // the cursor column is drawn
        int x = 0;
        bool priceLine = false; // the price line and its label are drawn
        int py = 0;             // on compositeImage
        Point label;            // top-left of the label's box
        QString text;
        Rect labelBox;          // the label's box, which its drawing never leaves
        bool operator==(const CursorOverlay&) const = default;
    };
    void Construct();
    void SetTargetFont(int size, bool bold);
    // The markers of the next frame; advances each bar's blink phase.
    std::vector<BlinkingMarker> NextBlinkingMarkers();
    void DrawBlinkingMarker(const BlinkingMarker& m, const Rect& within);
    CursorOverlay CursorOverlayNow() const;
    // The parts of the overlay that meet within (a box of compositeImage).
    void DrawCursorOverlay(const CursorOverlay& overlay, const Rect& within);
    // Recomposes box of compositeImage from cleanImage and shows it.
    void RecomposeBox(const Rect& box, const std::vector<BlinkingMarker>& markers, const CursorOverlay& overlay);

    bool plotStale = true;
    std::int32_t profit = 0;
    std::int32_t profitRate = 0;
    std::unique_ptr<ImageCanvas> compositeImage;
    std::unique_ptr<ImageCanvas> cleanImage;
    Rect plotRect;
    // What the last animation frame drew; frameShown is false until a frame
    // after the last Layout has been shown in full.
    bool frameShown = false;
    std::vector<BlinkingMarker> shownMarkers;
    CursorOverlay shownOverlay;
    std::function<std::uint32_t()> random;
};
