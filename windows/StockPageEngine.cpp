#include "windows/StockPageEngine.h"

#include "charts/C_K_CHART.h"
#include "charts/C_K_TRADING.h"
#include "forms/ClientForm.h"
#include "windows/StockWindowHost.h"

#include <new>

const ClientPageInfo CLIENT_PAGES[CLIENT_PAGE_COUNT] = {
    {ClientPage::Quote, "TabSheetQuote", ClientForm::PageCaptions[0], 113, PAGE_KIND_QUOTE, 0, PAGE_KIND_QUOTE, -1, false,
     false},
    {ClientPage::Tick, "TabSheetTick", ClientForm::PageCaptions[1], 118, PAGE_KIND_TICK, 0, PAGE_KIND_TICK, -1, false,
     true},
    {ClientPage::DayK, "TabSheetDayK", ClientForm::PageCaptions[2], 116, PAGE_KIND_DAY, 0, PAGE_KIND_DAY,
     PAGE_KIND_DAY_UPDATE, true, true},
    {ClientPage::Min20K, "TabSheet20MinK", ClientForm::PageCaptions[3], 115, PAGE_KIND_MIN20, 20, PAGE_KIND_MIN20,
     PAGE_KIND_MIN20_UPDATE, false, true},
    {ClientPage::Min10K, "TabSheet10MinK", ClientForm::PageCaptions[4], 114, PAGE_KIND_MIN10, 10, PAGE_KIND_MIN10,
     PAGE_KIND_MIN10_UPDATE, false, true},
    {ClientPage::Msg, "TabSheetMsg", ClientForm::PageCaptions[5], 117, PAGE_KIND_MESSAGE, 0, PAGE_KIND_MESSAGE, -1,
     false, false},
    {ClientPage::Trading, "TabSheetTrading", ClientForm::PageCaptions[6], 119, PAGE_KIND_DAY, 0, PAGE_KIND_DAY, -1, true,
     false},
};

const ClientPageInfo& PageInfo(ClientPage page) { return CLIENT_PAGES[static_cast<int>(page)]; }

namespace {

class DayChartPage final : public StockPageEngine {
public:
    DayChartPage(ImageWidget& image, QWidget* page, ChartServices services) : chart(image, page, std::move(services)) {}

    void SetFontSize(std::int32_t size) override { chart.SetFontSize(size); }
    void OnPageData(const char* p, std::size_t n, const char* code) override { chart.OnPageData(p, n, code); }
    void Refresh() override { chart.Refresh(); }
    bool Clear() override { return chart.Clear(); }
    void LoadCache(const char* code) override { chart.LoadCache(code); }
    void PrepareForRequest() override { chart.PrepareForRequest(); }
    bool OnMouseMove(int x, int y, bool fromMouse) override { return chart.OnMouseMove(x, y, fromMouse); }
    void Present() override { chart.Present(); }
    void OnKey(std::uint16_t key) override { chart.OnKey(key); }
    void ToggleTracking() override { chart.ToggleTracking(); }
    void OnUpdateData(const char* p, std::size_t n, const char* code) override { chart.OnUpdateData(p, n, code); }
    void OnProfitMessage(const char* p, std::size_t n) override { chart.OnProfitMessage(p, n); }
    void OnFlowMessage(const char* p, std::size_t n) override { chart.OnFlowMessage(p, n); }
    K_CHAR_FRAME_INFO* Frame() override { return &chart.Frame(); }

private:
    C_K_CHART chart;
};

class TradingPage final : public StockPageEngine {
public:
    TradingPage(ClientForm& f, TradingServices services)
        : page(*f.StringGridTrading, *f.ComboBoxTradingMethod, *f.LabelTradingStockName, *f.LabelTradingMsg,
               *f.Pages[static_cast<int>(ClientPage::Trading)], std::move(services))
    {
    }

    void SetFontSize(std::int32_t size) override { page.SetFontSize(size); }
    void OnPageData(const char* p, std::size_t n, const char* code) override { page.OnPageData(p, n, code); }
    void Refresh() override { page.Compute(); }
    bool Clear() override { return page.Clear(); }
    void LoadCache(const char* code) override { page.LoadCache(code); }
    void OnProfitMessage(const char* p, std::size_t n) override { page.OnProfitMessage(p, n); }
    void OnFlowMessage(const char* p, std::size_t n) override { page.OnFlowMessage(p, n); }

private:
    C_K_TRADING page;
};

} // namespace

std::unique_ptr<StockPageEngine> CreateDefaultPageEngine(ClientPage page, ClientForm& form, StockWindowHost& host)
{
    auto find = [&host](const char* code, char name[16]) { return host.FindStockName(code, name); };
    switch (page) {
    case ClientPage::DayK: {
        ChartServices services;
        services.findStockName = find;
        return std::unique_ptr<StockPageEngine>(
            new (std::nothrow) DayChartPage(*form.ImageDayK, form.Pages[static_cast<int>(page)], std::move(services)));
    }
    case ClientPage::Trading: {
        TradingServices services;
        services.findStockName = find;
        return std::unique_ptr<StockPageEngine>(new (std::nothrow) TradingPage(form, std::move(services)));
    }
    default:
        // Pages whose engines are still to come stay empty.
        return std::unique_ptr<StockPageEngine>(new (std::nothrow) StockPageEngine);
    }
}
