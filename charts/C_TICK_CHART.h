#pragma once
// The tick page's engine: the intraday chart of one stock's price and volume
// by time slot, with the quote panel on the right, the cursor that follows
// the mouse or the keys, and the TICK cache (one file per stock). It draws
// directly on the page's image. Main thread only.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <QString>

#include "platform/VirtualKeys.h"
#include "charts/ChartServices.h"
#include "charts/PageEngine.h"
#include "charts/QuoteItems.h"
#include "charts/TickSlot.h"
#include "charts/WatchedView.h"
#include "platform/Canvas.h"
#include "store/Common.h"

class PageView;

class C_TICK_CHART : public PageEngine {
public:
    // The page image shown by a view: the image is sized to the view at every drawing.
    explicit C_TICK_CHART(PageView& view, ChartServices services = {});
    // Any canvas as the page image, at the canvas's own size (tests, tools).
    explicit C_TICK_CHART(Canvas& target, ChartServices services = {});
    ~C_TICK_CHART() override;
    C_TICK_CHART(const C_TICK_CHART&) = delete;
    C_TICK_CHART& operator=(const C_TICK_CHART&) = delete;

    // Page engine operations.
    void SetFontSize(std::int32_t size) override { fontSize = size; }
    void OnPageData(const char* payload, std::size_t length, const char* filterCode) override;
    void Refresh() override;
    bool Clear() override;
    void LoadCache(const char* code) override;
    void PrepareForRequest() override;
    bool OnMouseMove(int x, int y, bool fromMouse) override;
    void Present() override {}
    void OnKey(std::uint16_t key) override;
    void ToggleTracking() override { tracking = !tracking; }

    void SelectLastSlot();
    void SetSlotCount(std::int32_t count);
    bool SaveCache();

    // Drawing.
    void PrepareCanvas();
    void Render();
    void SetCompareColor(double reference, double value);
    std::int32_t DrawItemLabel(int x, int y, std::int32_t item);
    void DrawPriceVolumeRow(int x, int y, std::int32_t priceItem, std::int32_t volumeItem);
    void DrawTwoValues(int x, int y, std::int32_t a, std::int32_t b);
    void DrawTwoCounts(int x, int y, std::int32_t a, std::int32_t b);
    void DrawPanel(std::int32_t slot, bool full);
    void DrawAxisLabel(int x, int y, bool percent, double price, int columnWidth);

    // State, for the stock window and the tests.
    bool Rendered() const { return rendered; }
    bool Tracking() const { return tracking; }
    std::int32_t SlotCount() const { return slotCount; }
    std::int32_t FontSize() const { return fontSize; }
    double MeanPrice() const { return meanPrice; }
    const char* Code() const { return code; }
    const char* Name() const { return name; }
    const TICK_CHART_LAYOUT& Layout() const { return layout; }
    TICK_CHART_LAYOUT& Layout() { return layout; }
    const TICK_SLOT* Slots() const { return tickSlots.data(); }
    TICK_SLOT* Slots() { return tickSlots.data(); }
    const QUOTE_RECORD& Quote() const { return quote; }
    QUOTE_RECORD& Quote() { return quote; }
    Canvas& TargetCanvas() { return *canvas; }

private:
    friend class ChartTestAccess;
    void Construct();
    bool ThreeDecimals() const;
    std::int32_t NewestPricedSlot() const;
    double Y(double price) const;
    QString PriceText(double value) const;
    QString SignedPriceText(double value) const;
    void DrawRight(int x, int y, const QString& text);

    bool rendered = false;
    bool tracking = true;
    bool selectNewest = false;
    bool keyMoved = false;
    std::int32_t slotCount = 0;
    std::int32_t fontSize = 9;
    double meanPrice = 0;
    char code[16] = {};
    char name[16] = {};
    TICK_CHART_LAYOUT layout{};
    Canvas* canvas = nullptr;
    Watched<PageView> view;
    std::vector<TICK_SLOT> tickSlots; // the time slots, oldest first ("slots" is taken by Qt)
    QUOTE_RECORD quote{};
    ChartServices services;
    // The price scale of the last Render: Y(p) = priceBottom - (p - bottomPrice) * pixelsPerPrice.
    double priceBottom = 0;
    double bottomPrice = 0;
    double pixelsPerPrice = 0;
};
