#pragma once
// The 10- and 20-minute pages' engine: the minute decision bars of one stock,
// their payloads and MIN10/MIN20 cache files, the drawing of the minute
// decision K chart with its markers and bands, the XOR cursor with its price
// line and label, the keys and the read-out panel. Main thread only.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QPointer>
#include <QString>

#include "charts/C_K_CHART.h" // ChartServices, the chart key codes
#include "charts/ChartColors.h"
#include "charts/KCharFrameInfo.h"
#include "charts/KMinBar.h"
#include "charts/PageEngine.h"
#include "platform/Canvas.h"
#include "store/Common.h"

class ImageWidget;
class QWidget;

// The bar-trend figure of a minute bar, shown in its band and in the
// read-out: storageEnergy - storageAverage + energyAverage +
// closeMinusDecision / close x 100, and 0 for a bar whose close is not above 0.
double MinuteBarTrendValue(const K_MIN_BAR& bar);

class C_K_CHART_MIN : public PageEngine {
public:
    // The page image shown by a widget: the chart sizes the widget's canvas to
    // the widget at every layout. minutes is 10 or 20; pageHandle is the tab
    // sheet of the page (stored only).
    C_K_CHART_MIN(ImageWidget& image, std::int32_t minutes, QWidget* pageHandle, ChartServices services = {});
    // Any canvas as the page image, at the canvas's own size (tests, tools).
    C_K_CHART_MIN(Canvas& target, std::int32_t minutes, QWidget* pageHandle = nullptr, ChartServices services = {});
    ~C_K_CHART_MIN() override;
    C_K_CHART_MIN(const C_K_CHART_MIN&) = delete;
    C_K_CHART_MIN& operator=(const C_K_CHART_MIN&) = delete;

    // Page engine operations.
    void SetFontSize(std::int32_t size) override;
    // Full bars (page kinds 1 and 2); nothing is drawn.
    void OnPageData(const char* payload, std::size_t length, const char* filterCode) override;
    void Refresh() override;
    bool Clear() override;
    void LoadCache(const char* code) override;
    void PrepareForRequest() override;
    bool OnMouseMove(int x, int y, bool fromPointer) override;
    void Present() override;
    void OnKey(std::uint16_t key) override;
    void ToggleTracking() override;

    // Data.
    // The newest real bar and the prediction bar (page kinds 7 and 8); redraws.
    void OnUpdateData(const char* payload, std::size_t length, const char* filterCode);
    // Comments and storage figures (UM_MIN10_FLOW / UM_MIN20_FLOW); redraws,
    // then writes the cache file when caching is on.
    void OnFlowMessage(const char* payload, std::size_t length);
    void SetBarCount(std::int32_t n);
    void SetBar(const K_MIN_BAR& bar, std::int32_t i);
    void SetStock(const char* code, const char* name);
    // Writes the MIN10/MIN20 file of code, only from bars received or loaded
    // for code; false when nothing was written.
    bool SaveCache();
    void SelectLastBar();

    // Drawing.
    bool Layout();
    void Render();
    void DrawMarker(int x, int y, int size, int type);
    void DrawBands();
    void DrawReadout(std::int32_t i);

    // State, for the stock window and the tests.
    const K_CHAR_FRAME_INFO& Frame() const { return frame; }
    K_CHAR_FRAME_INFO& Frame() { return frame; }
    std::int32_t BarCount() const { return barCount; }
    std::int32_t Minutes() const { return minutes; }
    const K_MIN_BAR* Bars() const { return bars.data(); }
    K_MIN_BAR* Bars() { return bars.data(); }
    const char* Code() const { return code; }
    const char* Name() const { return name; }
    bool Rendered() const { return rendered; }
    bool Tracking() const { return tracking; }
    bool SelectNewest() const { return selectNewest; }
    std::int32_t FontSize() const { return fontSize; }
    const Rect& HeaderRect() const { return headerRect; }
    Canvas& TargetCanvas() { return *targetCanvas; }
    // Called with the bar index each time the read-out is drawn (tests count them).
    std::function<void(std::int32_t)> OnReadoutDrawn;

private:
    void Construct();
    int Y(double price) const;
    // The status text of bar i with its colour (empty when no rule fires).
    QString StatusText(std::int32_t i, TColor& colour) const;
    // Writes legacy text in rows of at most rowBytes bytes from y on; returns the rows written.
    int WriteRows(int x, int& y, int lineHeight, const QByteArray& bytes, int rowBytes);

    QWidget* pageHandle = nullptr;
    bool rendered = false;
    bool tracking = true;
    bool selectNewest = false;
    bool keyMoved = false;
    char code[16] = {};
    char name[16] = {};
    std::int32_t minutes = 0;
    std::int32_t barCount = 40;
    std::int32_t bandUnits = 11;
    std::int32_t fontSize = 9;
    Rect headerRect;
    double version;
    std::unique_ptr<ImageCanvas> layoutImage;
    Canvas* targetImage = nullptr;
    std::unique_ptr<ImageCanvas> saveImage;
    Canvas* targetCanvas = nullptr;
    std::vector<K_MIN_BAR> bars;
    K_CHAR_FRAME_INFO frame{};

    // The code the bars were received or loaded for (empty after SetBarCount):
    // a MIN10/MIN20 file is never replaced by bars that did not come for its code.
    char barsCode[16] = {};
    // Scale of the last Render: y(p) = trunc(scaleBase - (p - scaleMin) * scaleK).
    double scaleBase = 0;
    double scaleMin = 0;
    double scaleK = 0;
    QPointer<ImageWidget> imageWidget;
    ChartServices services;
};
