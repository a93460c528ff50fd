// The stock window's layout: the window font follows the window's size, the
// tool bar, the name list and the pages share the window, and a page change
// lays the overlay buttons out again.
#include "charts/CircleShow.h"
#include "windows/ClientAP.h"

#include <QFontMetrics>

void TFormClient::SetChartFontSize(int size)
{
    for (ClientPage page : {ClientPage::DayK, ClientPage::Min10K, ClientPage::Min20K, ClientPage::Msg,
                            ClientPage::Tick, ClientPage::Trading})
        if (StockPageEngine* engine = Engine(page))
            engine->SetFontSize(size);
}

void TFormClient::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FormResize();
}

void TFormClient::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TFormClient::FormResize()
{
    if (destroyed_)
        return;
    const int W = width();
    const int H = height();
    // The window font grows with the window.
    fontSize_ = ClientFontSize(W, H);
    QFont f = font();
    if (f.pointSize() != fontSize_) {
        f.setPointSize(fontSize_);
        setFont(f);
    }
    SetChartFontSize(fontSize_);
    StringGrid* names = ui.StringGridStockName;
    PageControl* pages = ui.PageControlFunc;
    // The pages and the name list start below the tool bar, whose height
    // depends on this width.
    const int barHeight = ui.ToolBarFunc->Arrange(W);
    // Rows and width of the name list from the window font.
    const QFontMetrics metrics(f);
    names->SetDefaultRowHeight(metrics.height() + 3);
    names->Font().Size = fontSize_;
    const int clientWidth = ModeFlags.ChinaMarket
                                ? metrics.horizontalAdvance(QStringLiteral("１２３４５６７８９")) + 4
                                : metrics.horizontalAdvance(QStringLiteral("１２３４５6")) + 3;
    const int listWidth = clientWidth + (names->width() - names->ClientWidth());
    names->SetDefaultColWidth(clientWidth);
    // The rest of the height is for the pages and the name list.
    const int bodyHeight = H - barHeight > 0 ? H - barHeight : 0;
    // The name list, when shown, sits on the left or on the right of the pages
    // and takes the focus; hidden, the pages fill the width.
    if (ui.ToolButtonNameList->Down()) {
        names->show();
        const int pagesWidth = W - listWidth > 0 ? W - listWidth : 0;
        if (ModeFlags.NamesRight) {
            pages->setGeometry(0, barHeight, pagesWidth, bodyHeight);
            names->setGeometry(pagesWidth, barHeight, listWidth, bodyHeight);
        } else {
            names->setGeometry(0, barHeight, listWidth, bodyHeight);
            pages->setGeometry(listWidth, barHeight, pagesWidth, bodyHeight);
        }
        if (!OnQuotePage())
            FocusControl(names);
    } else {
        names->hide();
        pages->setGeometry(0, barHeight, W, bodyHeight);
        FocusControl(pages);
        FocusPageGrid();
    }
}

void TFormClient::FormShow()
{
    FormResize();
    ToolButtonUserStockClick(ui.Selector(ClientForm::UserStock));
}

void TFormClient::PageControlFuncResize()
{
    if (destroyed_)
        return;
    // The overlays belong to the three decision charts.
    const ClientPage page = ActivePage();
    const bool chart = page == ClientPage::DayK || page == ClientPage::Min20K || page == ClientPage::Min10K;
    const bool wasVisible = !ui.OverlayButton(ClientForm::PriceLine)->isHidden();
    for (int i = 0; i < ClientForm::kOverlayCount; ++i)
        ui.OverlayButton(i)->setVisible(chart);
    // Showing or hiding the overlay buttons changes the layout, so the page is
    // redrawn after the new size; otherwise at once.
    if (wasVisible != chart) {
        redrawAfterLayout_ = true;
        PostWindowSize();
    } else {
        redrawAfterLayout_ = false;
        PostSelf(UM_REDRAW_PAGE);
    }
    // The focus moves into the new page.
    PostSelf(UM_FOCUS_PAGE);
    // The pacer is given the page only while it is suspended.
    if (circleShow_) {
        if (!circleShow_->Suspended())
            circleShow_->Suspend();
        // The page shown is known by its name, as the tabs name their pages.
        const QWidget* sheet = ui.PageControlFunc->ActivePage();
        circleShow_->ClearActiveSheet();
        for (const ClientPageInfo& info : CLIENT_PAGES)
            if (sheet != nullptr && sheet->objectName() == QLatin1String(info.name))
                circleShow_->SetActiveSheet(info.page);
        circleShow_->Resume();
    }
}
