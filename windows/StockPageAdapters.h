#pragma once
// The adapters that put the chart engines of the charts folder behind the
// stock window's page interface, one per chart page.
#include "charts/C_K_CHART.h"
#include "charts/C_K_CHART_MIN.h"
#include "charts/C_STOCK_MSG.h"
#include "charts/C_TICK_CHART.h"
#include "windows/ImageWidgetView.h"
#include "windows/StockPageEngine.h"

#include <cstddef>
#include <cstdint>
#include <utility>

// Hands the page engine operations to an engine of the charts folder that
// draws on the page's image; the other operations of the page interface keep
// their empty defaults unless a page's adapter below passes them on too. The
// image widget outlives the adapter.
template <class Engine> class PageAdapter : public StockPageEngine {
public:
    template <class... Args>
    explicit PageAdapter(ImageWidget& image, Args&&... args) : view(image), engine(view, std::forward<Args>(args)...)
    {
    }

    void SetFontSize(std::int32_t size) override { engine.SetFontSize(size); }
    void OnPageData(const char* p, std::size_t n, const char* code) override { engine.OnPageData(p, n, code); }
    void Refresh() override { engine.Refresh(); }
    bool Clear() override { return engine.Clear(); }
    void LoadCache(const char* code) override { engine.LoadCache(code); }
    void PrepareForRequest() override { engine.PrepareForRequest(); }
    bool OnMouseMove(int x, int y, bool fromMouse) override { return engine.OnMouseMove(x, y, fromMouse); }
    void Present() override { engine.Present(); }
    void OnKey(std::uint16_t key) override { engine.OnKey(key); }
    void ToggleTracking() override { engine.ToggleTracking(); }

protected:
    friend class StockPageTestAccess;
    ImageWidgetView view;
    Engine engine;
};

class DayChartPage final : public PageAdapter<C_K_CHART> {
public:
    using PageAdapter::PageAdapter;

    void OnUpdateData(const char* p, std::size_t n, const char* code) override { engine.OnUpdateData(p, n, code); }
    void OnProfitMessage(const char* p, std::size_t n) override { engine.OnProfitMessage(p, n); }
    void OnFlowMessage(const char* p, std::size_t n) override { engine.OnFlowMessage(p, n); }
    K_CHAR_FRAME_INFO* Frame() override { return &engine.Frame(); }
};

class MinuteChartPage final : public PageAdapter<C_K_CHART_MIN> {
public:
    using PageAdapter::PageAdapter;

    void OnUpdateData(const char* p, std::size_t n, const char* code) override { engine.OnUpdateData(p, n, code); }
    void OnFlowMessage(const char* p, std::size_t n) override { engine.OnFlowMessage(p, n); }
    K_CHAR_FRAME_INFO* Frame() override { return &engine.Frame(); }
};

using MessagePage = PageAdapter<C_STOCK_MSG>;
using TickChartPage = PageAdapter<C_TICK_CHART>;
