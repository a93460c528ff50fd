// The stock window's events of the chart images and of the quote grid.
#include "windows/ClientAP.h"

namespace {

// The chart page whose image sender is; false for the information page's image.
bool PageOfImage(const ClientForm& ui, const QObject* sender, ClientPage& page)
{
    if (sender == ui.ImageDayK)
        page = ClientPage::DayK;
    else if (sender == ui.Image10MinK)
        page = ClientPage::Min10K;
    else if (sender == ui.Image20MinK)
        page = ClientPage::Min20K;
    else if (sender == ui.ImageTick)
        page = ClientPage::Tick;
    else
        return false;
    return true;
}

} // namespace

void TFormClient::ImageDayKMouseMove(QObject* sender, int x, int y)
{
    ClientPage page;
    if (!PageOfImage(ui, sender, page))
        return;
    StockPageEngine* engine = Engine(page);
    if (engine == nullptr)
        return;
    const bool hit = engine->OnMouseMove(x, y, true);
    if (hit && page != ClientPage::DayK)
        engine->Present();
}

void TFormClient::ImageDayKClick(QObject* sender)
{
    ClientPage page;
    if (PageOfImage(ui, sender, page))
        if (StockPageEngine* engine = Engine(page))
            engine->ToggleTracking();
    FocusControl(ui.PageControlFunc);
    FocusOnPages = 1;
}

void TFormClient::StringGridQuoteDrawCell(int col, int row, const Rect& rect, const GridDrawState& state)
{
    if (OnQuotePage())
        if (StockPageEngine* quote = Engine(ClientPage::Quote))
            quote->DrawCell(col, row, rect, state);
}

void TFormClient::StringGridQuoteTopLeftChanged()
{
    StockPageEngine* quote = Engine(ClientPage::Quote);
    if (quote == nullptr)
        return;
    if (quote->OnTopLeftChanged(ui.StringGridQuote->TopRow()) && OnQuotePage()) {
        const std::string list = quote->GetRequestList();
        if (list.size() > 4)
            RequestPageData(list.c_str());
    }
}

void TFormClient::StringGridQuoteSelectCell(int, int row, bool& canSelect)
{
    if (StockPageEngine* quote = Engine(ClientPage::Quote))
        quote->ShowSelection(row);
    canSelect = true;
}

void TFormClient::StringGridQuoteDblClick()
{
    if (StockPageEngine* quote = Engine(ClientPage::Quote)) {
        STOCK_ENTRY selected;
        if (quote->GetSelected(&selected))
            CurrentStock = selected;
    }
    ShowPage(ClientPage::Tick);
}

void TFormClient::StringGridQuoteKeyDown(int key)
{
    if (key == VK_RETURN)
        StringGridQuoteDblClick();
}
