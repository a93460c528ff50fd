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

#include <QPointer>
#include <QString>

#include "charts/ChartColors.h"
#include "charts/KCharFrameInfo.h"
#include "charts/KDayBar.h"
#include "charts/PageEngine.h"
#include "charts/PageServices.h"
#include "platform/Canvas.h"
#include "store/Common.h"

class ImageWidget;
class QWidget;

// What the day chart takes from the rest of the client. Every member has a
// default, so a chart built with no services works on the process's records.
struct ChartServices {
    // The all-stock table lookup: true and the name (NUL-terminated, at most
    // 15 bytes, into a 16-byte buffer) when the code is in the table. Without
    // one, no payload and no cache file is accepted.
    std::function<bool(const char* code, char name[16])> findStockName;
    // The data folder that holds the page cache folders (the current folder when empty).
    std::string dataDir;
    // The mode record (the process's when null).
    const MODE_FLAGS* flags = nullptr;
    // The colours the chart draws with (the process's when null).
    const CHART_COLORS* colors = nullptr;
    // The pseudo-random source of the blink phases (a fixed-seed generator when empty).
    std::function<std::uint32_t()> random;

    // What every page engine built on these services reads through them.
    // The mode record: flags, or the process's when null.
    const MODE_FLAGS& Flags() const;
    // The chart colours: colors, or the process's when null.
    const CHART_COLORS& Colors() const;
    // Whether the client runs on the China market (ChinaMarket == 1).
    bool China() const;
    // The all-stock lookup (LookUpStockName on findStockName).
    bool FindStock(const char* code, char out[16]) const;
    // A fixed-size legacy text field (up to its first NUL) decoded in the
    // market's encoding.
    QString DecodeText(const char* field, std::size_t size) const;
    // The data folder, "." when dataDir is empty.
    std::string DataDir() const;
};

// Virtual key codes of the chart keys.
constexpr std::uint16_t VK_END = 35;
constexpr std::uint16_t VK_HOME = 36;
constexpr std::uint16_t VK_LEFT = 37;
constexpr std::uint16_t VK_UP = 38;
constexpr std::uint16_t VK_RIGHT = 39;
constexpr std::uint16_t VK_DOWN = 40;

// The bar-trend figure of a bar, shown in its band and in the read-out:
// storageEnergy - storageAverage + energyAverage + closeMinusDecision / close
// x 100, and 0 for a bar whose close is not above 0.
double BarTrendValue(const K_DAY_BAR& bar);

class C_K_CHART : public PageEngine {
public:
    // The page image shown by a widget: the chart sizes the widget's canvas
    // to the widget at every layout. pageHandle is the day page (stored only).
    C_K_CHART(ImageWidget& image, QWidget* pageHandle, ChartServices services = {});
    // Any canvas as the page image, at the canvas's own size (tests, the render tool).
    explicit C_K_CHART(Canvas& target, QWidget* pageHandle = nullptr, ChartServices services = {});
    ~C_K_CHART() override;
    C_K_CHART(const C_K_CHART&) = delete;
    C_K_CHART& operator=(const C_K_CHART&) = delete;

    // Page engine operations.
    void SetFontSize(std::int32_t size) override;
    void OnPageData(const char* payload, std::size_t length, const char* filterCode) override;
    void Refresh() override;
    bool Clear() override;
    void LoadCache(const char* code) override;
    void PrepareForRequest() override;
    bool OnMouseMove(int x, int y, bool fromMouse) override;
    void Present() override;
    void OnKey(std::uint16_t key) override;
    void ToggleTracking() override;

    // Data (day page payloads and the bars).
    void OnUpdateData(const char* payload, std::size_t length, const char* filterCode);
    void OnProfitMessage(const char* payload, std::size_t length);
    void OnFlowMessage(const char* payload, std::size_t length);
    void ParseFlowRecord(const char* record, std::int32_t i);
    void SetBarCount(std::int32_t n);
    void SetBar(const K_DAY_BAR& bar, std::int32_t i);
    void SetStock(const char* code, const char* name);
    void SetProfit(std::int32_t profit, std::int32_t rate);
    // Writes the DAY file of code, only from bars received or loaded for code.
    bool SaveCache();
    void SelectLastBar();

    // Drawing.
    bool Layout();
    void Render();
    void DrawMarker(int x, int y, Canvas& canvas, int type, int size);
    void DrawHeader();
    void DrawBands();
    void DrawBlinkingMarkers();
    void DrawReadout(std::int32_t i);
    void DrawCursorOverlay();
    std::int32_t RandomBelow(std::int32_t n);

    // State, for the stock window and the tests.
    const K_CHAR_FRAME_INFO& Frame() const { return frame; }
    K_CHAR_FRAME_INFO& Frame() { return frame; }
    std::int32_t BarCount() const { return barCount; }
    const K_DAY_BAR* Bars() const { return bars.data(); }
    K_DAY_BAR* Bars() { return bars.data(); }
    const char* Code() const { return code; }
    const char* Name() const { return name; }
    std::int32_t Profit() const { return profit; }
    std::int32_t ProfitRate() const { return profitRate; }
    bool Rendered() const { return rendered; }
    bool Tracking() const { return tracking; }
    bool SelectNewest() const { return selectNewest; }
    bool PlotStale() const { return plotStale; }
    std::int32_t FontSize() const { return fontSize; }
    const Rect& HeaderRect() const { return headerRect; }
    const Rect& PlotRect() const { return plotRect; }
    const ImageCanvas& CleanImage() const { return *cleanImage; }
    const ImageCanvas& CompositeImage() const { return *compositeImage; }
    Canvas& TargetCanvas() { return *targetCanvas; }
    // Called with the bar index each time the read-out is drawn (tests count them).
    std::function<void(std::int32_t)> OnReadoutDrawn;

private:
    void Construct();
    int Y(double price) const;
    void SetTargetFont(int size, bool bold);

    QWidget* pageHandle = nullptr;
    bool rendered = false;
    bool tracking = true;
    bool selectNewest = false;
    bool keyMoved = false;
    bool plotStale = true;
    char code[16] = {};
    char name[16] = {};
    std::int32_t barCount = 30;
    std::int32_t bandUnits = 7;
    std::int32_t fontSize = 9;
    std::int32_t profit = 0;
    std::int32_t profitRate = 0;
    Rect headerRect;
    double version;
    std::unique_ptr<ImageCanvas> compositeImage;
    Canvas* targetImage = nullptr;
    std::unique_ptr<ImageCanvas> cleanImage;
    Canvas* targetCanvas = nullptr;
    Rect plotRect;
    std::vector<K_DAY_BAR> bars;
    K_CHAR_FRAME_INFO frame{};

    // The code the bars were received or loaded for (empty after SetBarCount):
    // the DAY file is never replaced by bars that did not come for its code.
    char barsCode[16] = {};
    // Scale of the last Render: y(p) = trunc(scaleBottom - (p - scaleMin) * scaleK).
    double scaleBottom = 0;
    double scaleMin = 0;
    double scaleK = 0;
    QPointer<ImageWidget> imageWidget;
    ChartServices services;
    std::function<std::uint32_t()> random;
};
