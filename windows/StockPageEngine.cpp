/*
 * Describes the client's seven pages in one table and builds the engine behind any of them. The
 * factory picks the adapter for the page, fills its services with callbacks and hands it the
 * form's control to work on. The quote and record adapters are defined here and forward each call
 * to their engine, while the chart adapters come from their own header. The name lookup given to
 * the chart and record pages reaches back into the host, so the host must outlive the engines made
 * for it.
 */
#include "windows/StockPageEngine.h"

#include "windows/StockPageAdapters.h"
#include "charts/C_K_TRADING.h"
#include "charts/C_QUOTE.h"
#include "dialogs/QuoteColumns.h"
#include "forms/ClientForm.h"
#include "platform/VirtualKeys.h"
#include "windows/ImageWidgetView.h"
#include "windows/StringGridTable.h"
#include "windows/TradingPageWidgets.h"
#include "windows/StockWindowHost.h"

#include <new>
#include <utility>

// Rows must stand in the order of the ClientPage values, because PageInfo uses the value as an
// index. The record page asks for the same PAGE_DAY data as the day chart, so a data kind alone
// does not identify one page; it differs from the day chart in having no update kind (-1) and in
// not preparing after a request.
const ClientPageInfo CLIENT_PAGES[CLIENT_PAGE_COUNT] = {
    {ClientPage::Quote, "TabSheetQuote", ClientForm::PageCaptions[0], VK_F2, PAGE_QUOTE, 0, PAGE_QUOTE, -1, false,
     false},
    {ClientPage::Tick, "TabSheetTick", ClientForm::PageCaptions[1], VK_F7, PAGE_TICK, 0, PAGE_TICK, -1, false,
     true},
    {ClientPage::DayK, "TabSheetDayK", ClientForm::PageCaptions[2], VK_F5, PAGE_DAY, 0, PAGE_DAY,
     PAGE_DAY_UPDATE, true, true},
    {ClientPage::Min20K, "TabSheet20MinK", ClientForm::PageCaptions[3], VK_F4, PAGE_MIN20, 20, PAGE_MIN20,
     PAGE_MIN20_UPDATE, false, true},
    {ClientPage::Min10K, "TabSheet10MinK", ClientForm::PageCaptions[4], VK_F3, PAGE_MIN10, 10, PAGE_MIN10,
     PAGE_MIN10_UPDATE, false, true},
    {ClientPage::Msg, "TabSheetMsg", ClientForm::PageCaptions[5], VK_F6, PAGE_STOCK_MSG, 0, PAGE_STOCK_MSG, -1,
     false, false},
    {ClientPage::Trading, "TabSheetTrading", ClientForm::PageCaptions[6], VK_F8, PAGE_DAY, 0, PAGE_DAY, -1, true,
     false},
};

// No range check: page must be one of the values that have a row in the table.
const ClientPageInfo& PageInfo(ClientPage page) { return CLIENT_PAGES[static_cast<int>(page)]; }

namespace {

// The view is declared before the table because the table is built on it; members are destroyed in
// reverse order, so the view also outlasts the table.
class QuotePage final : public StockPageEngine {
public:
    QuotePage(StringGrid& grid, QuoteServices services) : view(grid), table(view, std::move(services)) {}

    // The stock code is dropped, since the quote table takes its data without one.
    void OnPageData(const char* p, std::size_t n, const char*) override { table.OnPageData(p, n); }
    void Refresh() override { table.Layout(); }
    bool Clear() override { return table.Clear(); }
    // The window's own quote file, named by its number.
    void LoadCache(const char*) override { table.LoadCache(); }
    void SetWindowNumber(int n) override { table.SetWindowNumber(n); }
    void SetStockList(const STOCK_ENTRY* e, std::int32_t n) override { table.SetStockList(e, n); }
    std::string GetRequestList() const override { return table.GetRequestList(); }
    bool IsRequestNeeded() const override { return table.IsRequestNeeded(); }
    void SetRequestNeeded() override { table.SetRequestNeeded(); }
    void ClearRequestNeeded() override { table.ClearRequestNeeded(); }
    // Copies the entry out, so the caller keeps no pointer into the table. When no row is
    // selected, *e is left as it was. The cast is there because this method is const and the
    // table's GetSelected is called as non-const.
    bool GetSelected(STOCK_ENTRY* e) const override
    {
        const STOCK_ENTRY* selected = const_cast<C_QUOTE&>(table).GetSelected();
        if (selected == nullptr)
            return false;
        *e = *selected;
        return true;
    }
    bool OnTopLeftChanged(int topRow) override { return table.OnTopLeftChanged(topRow); }
    void ShowSelection(int row) override { table.ShowSelection(row); }
    void DrawCell(int col, int row, const Rect& rect, const GridDrawState& state) override
    {
        table.DrawCell(col, row, rect, state);
    }

private:
    StringGridTable view;
    C_QUOTE table;
};

// The quote columns the settings chose, as the quote table reads them.
QuoteColumnsView ChosenQuoteColumns()
{
    // Built afresh on each call from the global column map. The table is given this function, not
    // a copy of its result, so a later call sees the settings as they are then.
    QuoteColumnsView view;
    view.ColumnCount = QuoteColumnMap.ColumnCount;
    // Bounded by the sizes of both arrays, so neither is overrun if their lengths differ; slots
    // beyond the shorter one keep the view's defaults.
    for (int k = 0; k < QUOTE_COLUMN_ITEM_SLOTS && k < QUOTE_ITEM_COUNT; ++k)
        view.ColumnItem[k] = QuoteColumnMap.ColumnItem[k];
    return view;
}

// The widgets object owns the engine, and most calls go straight to that engine. Changes to
// labels, layout and focus come back through the callbacks the widgets object has set on it.
class TradingPage final : public StockPageEngine {
public:
    TradingPage(ClientForm& f, TradingServices services)
        : widgets(*f.StringGridTrading, *f.ComboBoxTradingMethod, *f.LabelTradingStockName, *f.LabelTradingMsg,
                  *f.Pages[static_cast<int>(ClientPage::Trading)], std::move(services)),
          page(widgets.Engine())
    {
    }

    void SetFontSize(std::int32_t size) override { page.SetFontSize(size); }
    void OnPageData(const char* p, std::size_t n, const char* code) override { page.OnPageData(p, n, code); }
    void Refresh() override { page.Compute(); }
    bool Clear() override { return page.Clear(); }
    void LoadCache(const char* code) override { page.LoadCache(code); }
    // This and the flow message belong to the pages marked takesProfitFlow in the table; a page
    // that does not override them ignores both.
    void OnProfitMessage(const char* p, std::size_t n) override { page.OnProfitMessage(p, n); }
    void OnFlowMessage(const char* p, std::size_t n) override { page.OnFlowMessage(p, n); }
    // Goes to the widgets and not to the engine, because it is the widgets object that offers the
    // grid for focus.
    void SetFocusHelper(std::function<void(QWidget*)> helper) override { widgets.SetFocusHelper(std::move(helper)); }

private:
    TradingPageWidgets widgets;
    // Refers to the engine inside widgets, so widgets must be declared first and this object must
    // not outlive it.
    C_K_TRADING& page;
};

} // namespace

// Gives null when the adapter's memory cannot be had, or for a value outside the cases. An
// exception thrown by an adapter's constructor still reaches the caller.
std::unique_ptr<StockPageEngine> CreateDefaultPageEngine(ClientPage page, ClientForm& form, StockWindowHost& host)
{
    // Holds the host by reference; each services object that takes a copy of this lambda refers to
    // the same host. The name buffer must have room for 16 bytes.
    auto find = [&host](const char* code, char name[16]) { return host.FindStockName(code, name); };
    switch (page) {
    case ClientPage::DayK: {
        ChartServices services;
        services.findStockName = find;
        return std::unique_ptr<StockPageEngine>(
            new (std::nothrow) DayChartPage(*form.ImageDayK, std::move(services)));
    }
    case ClientPage::Trading: {
        TradingServices services;
        services.findStockName = find;
        return std::unique_ptr<StockPageEngine>(new (std::nothrow) TradingPage(form, std::move(services)));
    }
    // Both minute charts share one adapter and differ only in image and bar length: Min10K gets
    // Image10MinK and 10 minutes, Min20K gets Image20MinK and 20.
    case ClientPage::Min10K:
    case ClientPage::Min20K: {
        ChartServices services;
        services.findStockName = find;
        const bool ten = page == ClientPage::Min10K;
        return std::unique_ptr<StockPageEngine>(new (std::nothrow) MinuteChartPage(
            ten ? *form.Image10MinK : *form.Image20MinK, PageInfo(page).minutes, std::move(services)));
    }
    case ClientPage::Msg: {
        ChartServices services;
        services.findStockName = find;
        return std::unique_ptr<StockPageEngine>(new (std::nothrow) MessagePage(*form.ImageMsg, std::move(services)));
    }
    case ClientPage::Tick: {
        ChartServices services;
        services.findStockName = find;
        return std::unique_ptr<StockPageEngine>(
            new (std::nothrow) TickChartPage(*form.ImageTick, std::move(services)));
    }
    case ClientPage::Quote: {
        QuoteServices services;
        services.columns = ChosenQuoteColumns;
        return std::unique_ptr<StockPageEngine>(new (std::nothrow) QuotePage(*form.StringGridQuote, std::move(services)));
    }
    }
    return nullptr;
}
