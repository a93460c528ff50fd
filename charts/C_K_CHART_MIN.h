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

#include <QString>

#include "charts/ChartServices.h"
#include "charts/ChartColors.h"
#include "charts/KCharFrameInfo.h"
#include "charts/KChartCore.h"
#include "charts/KMinBar.h"
#include "charts/PageEngine.h"
#include "platform/Canvas.h"
#include "store/Common.h"

class PageView;

class C_K_CHART_MIN : public KChartCore<K_MIN_BAR> {
public:
    // The page image shown by a view: the chart sizes the image to the view
    // at every layout. minutes is 10 or 20.
    C_K_CHART_MIN(PageView& view, std::int32_t minutes, ChartServices services = {});
    // Any canvas as the page image, at the canvas's own size (tests, tools).
    C_K_CHART_MIN(Canvas& target, std::int32_t minutes, ChartServices services = {});
    ~C_K_CHART_MIN() override;

    // Page engine operations.
    // Full bars (page kinds 1 and 2); nothing is drawn.
    void OnPageData(const char* payload, std::size_t length, const char* filterCode) override;
    bool Clear() override;
    void LoadCache(const char* code) override;
    void Present() override;

    // Data.
    // The newest real bar and the prediction bar (page kinds 7 and 8); redraws.
    void OnUpdateData(const char* payload, std::size_t length, const char* filterCode);
    // Comments and storage figures (UM_MIN10_FLOW / UM_MIN20_FLOW); redraws,
    // then writes the cache file when caching is on.
    void OnFlowMessage(const char* payload, std::size_t length);
    void SetBar(const K_MIN_BAR& bar, std::int32_t i);
    // Writes the MIN10/MIN20 file of code, only from bars received or loaded
    // for code; false when nothing was written.
    bool SaveCache();

    // Drawing.
    bool Layout();
    void Render() override;
    void DrawMarker(int x, int y, int size, int type);
    void DrawBands();
    void DrawReadout(std::int32_t i) override;

    // State, for the stock window and the tests.
    std::int32_t Minutes() const { return minutes; }

protected:
    // The cursor line runs over the whole height; the price line and its
    // label follow the pointer across the price area.
    void CursorSpan(int& top, int& bottom) const override;
    void FollowPointer(int x, int y) override;

private:
    // The status text of bar i with its colour (empty when no rule fires).
    QString StatusText(std::int32_t i, TColor& colour) const;
    // Writes legacy text in rows of at most rowBytes bytes from y on; returns the rows written.
    int WriteRows(int x, int& y, int lineHeight, const QByteArray& bytes, int rowBytes);

    std::int32_t minutes = 0;
    // Keeps the background under the price label while the label covers it.
    std::unique_ptr<ImageCanvas> saveImage;
};
