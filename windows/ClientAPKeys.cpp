// The stock window's keys, overlay buttons, per-window settings, hints,
// quote-grid events and layout.
#include "charts/CircleShow.h"
#include "dialogs/AP_SelStock.h"
#include "platform/FormShowing.h"
#include "platform/LegacyText.h"
#include "platform/MessageService.h"
#include "store/Register.h"
#include "windows/ClientAP.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <cstdio>
#include <cstring>

const BiText ClientTexts::SelectorHints[ClientForm::kSelectorCount] = {
    {"自選股", "自选股"},
    {"參考買進股", "参考买进股"},
    {"參考賣出股", "参考卖出股"},
    {"參考獲利金額前100排名股", "参考获利金额前100排名股"},
    {"參考獲利比率前100排名股", "参考获利比率前100排名股"},
    {"能量力道正向30名股", nullptr},
    {"能量力道負向30名股", nullptr},
    {"即時能量力道正向30名股", nullptr},
    {"即時能量力道負向30名股", nullptr},
    {"盤後參考買進選股", nullptr},
    {"盤後參考賣出選股", nullptr},
    {"即時參考買進選股", nullptr},
    {"即時參考賣出選股", nullptr},
    {"顯示所有股名", "显示所有股名"},
};

const BiText ClientTexts::OverlayDownHints[ClientForm::kOverlayCount] = {
    {"關閉-價位線", "关闭-价位线"},         {"關閉-買賣標記", "关闭-买卖标记"},     {"關閉-決策價線", "关闭-决策价线"},
    {"關閉-導航線", "关闭-导航线"},         {"關閉-能量平均線", "关闭-能量平均线"}, {"關閉-澄峰能量線", "关闭-澄峰能量线"},
    {"關閉-多空趨勢線", "关闭-多空趋势线"},
};
const BiText ClientTexts::OverlayUpHints[ClientForm::kOverlayCount] = {
    {"打開-價位線", "打开-价位线"},         {"打開-買賣標記", "打开-买卖标记"},     {"打開-決策價線", "打开-决策价线"},
    {"打開-導航線", "打开-导航线"},         {"打開-能量平均線", "打开-能量平均线"}, {"打開-澄峰能量線", "打开-澄峰能量线"},
    {"打開-多空趨勢線", "打开-多空趋势线"},
};
const char* const ClientTexts::OverlayValues[ClientForm::kOverlayCount] = {
    "ShowCursorPrice", "ShowBSInfo", "ShowDecision", "ShowTrend", "ShowStorageMark", "ShowEnergy", "ShowBarTrend"};

std::uint16_t VirtualKeyOf(int key, Qt::KeyboardModifiers modifiers)
{
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return static_cast<std::uint16_t>(((modifiers & Qt::KeypadModifier) ? VK_NUMPAD0 : VK_0) + (key - Qt::Key_0));
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return static_cast<std::uint16_t>(VK_A + (key - Qt::Key_A));
    // With Ctrl an F-key is the main window's (Ctrl+F4 closes the window,
    // Ctrl+F6 goes to the next one), never a page key.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12 && (modifiers & Qt::ControlModifier))
        return 0;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return static_cast<std::uint16_t>(VK_F1 + (key - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    default: return 0;
    }
}

namespace {

bool PageOfKey(std::uint16_t key, ClientPage& page)
{
    switch (key) {
    case VK_ESCAPE:
    case VK_F2: page = ClientPage::Quote; return true;
    case VK_F3: page = ClientPage::Min10K; return true;
    case VK_F4: page = ClientPage::Min20K; return true;
    case VK_F5: page = ClientPage::DayK; return true;
    case VK_F6: page = ClientPage::Msg; return true;
    case VK_F7: page = ClientPage::Tick; return true;
    case VK_F8: page = ClientPage::Trading; return true;
    default: return false;
    }
}

bool IsCursorKey(std::uint16_t key) { return key >= VK_END && key <= VK_DOWN; }

// The key event that types key's character into an edit.
QKeyEvent* TypedKeyEvent(std::uint16_t key)
{
    if (key >= VK_0 && key <= VK_9)
        return new QKeyEvent(QEvent::KeyPress, Qt::Key_0 + (key - VK_0), Qt::NoModifier, QString(QChar(key)));
    // A letter key without Shift types the small letter.
    return new QKeyEvent(QEvent::KeyPress, Qt::Key_A + (key - VK_A), Qt::NoModifier, QString(QChar(key - VK_A + 'a')));
}

} // namespace

// ---- keys ----

bool TFormClient::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Qt asks the shortcuts about every new key press before any control
        // gets it, whether it comes from the window system or is sent.
        keyAnnounced_ = true;
        break;
    case QEvent::KeyPress:
        if (watched->isWindowType()) {
            // The window system hands a key to its window, which passes it to
            // the control with the focus.
            keyAnnounced_ = true;
        } else if (auto* widget = qobject_cast<QWidget*>(watched)) {
            // A key travels up from the control it arrived at through the
            // control's parents; it is the window's child key once, where it arrived.
            const bool arrivesHere = keyAnnounced_;
            keyAnnounced_ = false;
            if (arrivesHere && !destroyed_ && (widget == this || isAncestorOf(widget))) {
                auto* key = static_cast<QKeyEvent*>(event);
                if (const std::uint16_t vk = VirtualKeyOf(key->key(), key->modifiers()))
                    HandleChildKey(vk);
            }
        }
        break;
    default:
        break;
    }
    // The key is not consumed: the control still handles it as usual.
    return QWidget::eventFilter(watched, event);
}

void TFormClient::HandleChildKey(std::uint16_t key)
{
    // Keys do nothing until the all-stock list is in.
    if (!host_.IsStockListLoaded())
        return;
    // A page key opens its page; leaving the quote page takes its selected row
    // as the current stock.
    ClientPage target;
    if (PageOfKey(key, target)) {
        if (target == ClientPage::Quote && OnQuotePage())
            return;
        if (OnQuotePage())
            if (StockPageEngine* quote = Engine(ClientPage::Quote)) {
                STOCK_ENTRY selected;
                if (quote->GetSelected(&selected))
                    CurrentStock = selected;
            }
        ShowPage(target);
        return;
    }
    // Cursor keys go to the shown page while the pages have the focus; the
    // information and record pages take none.
    if (IsCursorKey(key)) {
        if (!ui.PageControlFunc->hasFocus())
            return;
        const ClientPage page = ActivePage();
        if (page == ClientPage::Msg || page == ClientPage::Trading)
            return;
        if (StockPageEngine* engine = Engine(page))
            engine->OnKey(key);
        return;
    }
    // A digit (keypad included) or "A" outside the China market opens the stock
    // picker with that character typed; the space bar opens it with the list.
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9)
        key = static_cast<std::uint16_t>(key - VK_NUMPAD0 + VK_0);
    const bool digit = key >= VK_0 && key <= VK_9;
    const bool letterA = key == VK_A && !ModeFlags.ChinaMarket;
    if (!digit && !letterA && key != VK_SPACE)
        return;
    TDlgUserSelectStock* picker = host_.StockPicker();
    if (picker == nullptr)
        return;
    if (picker->isVisible()) {
        picker->hide();
        if (picker->isVisible())
            return;
    }
    picker->SetStockList(this, host_.StockTable(), host_.StockCount());
    picker->ui.EditUserStock->clear();
    if (key == VK_SPACE) {
        picker->FillOnShow = 1;
    } else {
        picker->FillOnShow = 0;
        QCoreApplication::postEvent(picker->ui.EditUserStock, TypedKeyEvent(key));
    }
    ShowForm(picker);
}

// ---- hints and overlays ----

void TFormClient::UpdateButtonHints()
{
    const bool gb = ModeFlags.GbTexts != 0;
    for (int i = 0; i < ClientForm::kSelectorCount; ++i) {
        const BiText& hint = ClientTexts::SelectorHints[i];
        ui.Selector(i)->SetHint(gb ? (hint.cn != nullptr ? QString::fromUtf8(hint.cn) : QString())
                                   : QString::fromUtf8(hint.tw));
    }
    ui.ToolButtonAddUserStock->SetHint(QString::fromUtf8(Pick(TextRule::G, ClientTexts::AddUserStock)));
    ui.ToolButtonNameList->SetHint(QString::fromUtf8(
        Pick(TextRule::G, ui.ToolButtonNameList->Down() ? ClientTexts::NameListDown : ClientTexts::NameListUp)));
    for (int i = 0; i < ClientForm::kOverlayCount; ++i) {
        FormToolButton* b = ui.OverlayButton(i);
        b->SetHint(QString::fromUtf8(
            Pick(TextRule::G, b->Down() ? ClientTexts::OverlayDownHints[i] : ClientTexts::OverlayUpHints[i])));
    }
}

bool TFormClient::ChartsPresent() const
{
    return Engine(ClientPage::DayK) != nullptr && Engine(ClientPage::Min10K) != nullptr &&
           Engine(ClientPage::Min20K) != nullptr;
}

void TFormClient::ApplyOverlay(int overlay, bool down)
{
    const std::uint8_t on = down ? 1 : 0;
    for (ClientPage page : {ClientPage::DayK, ClientPage::Min10K, ClientPage::Min20K}) {
        StockPageEngine* engine = Engine(page);
        K_CHAR_FRAME_INFO* frame = engine != nullptr ? engine->Frame() : nullptr;
        if (frame == nullptr)
            continue;
        switch (overlay) {
        case ClientForm::PriceLine: frame->PriceLine = on; break;
        case ClientForm::BuySellMark: frame->BuySellMark = on; break;
        case ClientForm::Decision: frame->Decision = on; break;
        case ClientForm::Trend: frame->Trend = on; break;
        case ClientForm::StorageMark: frame->StorageMark = on; break;
        case ClientForm::EnergyMark: frame->EnergyMark = on; break;
        case ClientForm::BarTrend: frame->BarTrend = on; break;
        default: break;
        }
    }
}

void TFormClient::ToolButtonPriceLineClick(FormToolButton* sender)
{
    // Only a window with the three decision charts has overlays.
    if (!ChartsPresent())
        return;
    // The pressed button switches its overlay on every chart and marks itself.
    int overlay = -1;
    for (int i = 0; i < ClientForm::kOverlayCount; ++i)
        if (ui.OverlayButton(i) == sender)
            overlay = i;
    if (overlay >= 0) {
        Beep(0);
        ApplyOverlay(overlay, sender->Down());
        sender->SetMarked(sender->Down());
    }
    // Every chart redraws, and the hints follow the buttons' new state.
    Engine(ClientPage::DayK)->Refresh();
    Engine(ClientPage::Min10K)->Refresh();
    Engine(ClientPage::Min20K)->Refresh();
    PostSelf(UM_UPDATE_HINTS);
}

void TFormClient::LoadWindowSettings()
{
    if (ChartsPresent()) {
        char key[64];
        std::snprintf(key, sizeof key, REG_KEY_WINDOW_FORMAT, Tag);
        C_REGISTER settings(key);
        for (int i = 0; i < ClientForm::kOverlayCount; ++i) {
            const auto value = settings.ReadText(ClientTexts::OverlayValues[i]);
            // A window without stored settings shows every layer.
            if (!value || *value == "1") {
                ui.OverlayButton(i)->SetDown(true);
                ToolButtonPriceLineClick(ui.OverlayButton(i));
            }
        }
        UpdateButtonHints();
    }
    // Also without the charts: no two windows share one quote cache file.
    if (StockPageEngine* quote = Engine(ClientPage::Quote))
        quote->SetWindowNumber(Tag);
}

void TFormClient::SaveWindowSettings()
{
    if (!ChartsPresent())
        return;
    char key[64];
    std::snprintf(key, sizeof key, REG_KEY_WINDOW_FORMAT, Tag);
    C_REGISTER settings(key);
    for (const char* value : ClientTexts::OverlayValues)
        settings.WriteString(value, "0");
    for (int i = 0; i < ClientForm::kOverlayCount; ++i)
        if (ui.OverlayButton(i)->Down())
            settings.WriteString(ClientTexts::OverlayValues[i], "1");
}

void TFormClient::ToolButtonAddUserStockClick()
{
    Beep(0);
    if (FieldLength(CurrentStock.code, sizeof CurrentStock.code) < 4) {
        ShowMessageBox(this, QString::fromUtf8(Pick(TextRule::G, ClientTexts::NoStockChosen)),
                       QString::fromUtf8(ApplicationTitleText()));
        return;
    }
    char code[sizeof CurrentStock.code];
    std::memcpy(code, CurrentStock.code, sizeof code);
    code[sizeof code - 1] = '\0';
    host_.AddToUserStocks(code);
}

// ---- layout ----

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
        circleShow_->SetActiveSheet(ui.PageControlFunc->ActivePage());
        circleShow_->Resume();
    }
}

void TFormClient::FocusStep()
{
    if (FocusOnPages == 1) {
        FocusControl(ui.PageControlFunc);
        FocusPageGrid();
    } else if (ui.StringGridStockName->isVisible()) {
        FocusControl(ui.StringGridStockName);
    }
}

namespace {

QMdiSubWindow* EnclosingSubWindow(const QWidget* widget)
{
    for (QWidget* w = widget->parentWidget(); w != nullptr; w = w->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w))
            return sub;
    return nullptr;
}

} // namespace

bool TFormClient::IsActiveStockWindow() const
{
    // A window of its own keeps its focus control while another one is
    // active; MDI children share one, and the focus would activate this one.
    const QMdiSubWindow* sub = EnclosingSubWindow(this);
    if (sub == nullptr || sub->mdiArea() == nullptr)
        return true;
    return sub->mdiArea()->currentSubWindow() == sub;
}

void TFormClient::FocusControl(QWidget* control)
{
    if (control == nullptr)
        return;
    if (IsActiveStockWindow()) {
        pendingFocus_ = nullptr;
        control->setFocus();
        return;
    }
    // Arranging or laying out every window must not make another one active.
    pendingFocus_ = control;
    if (QMdiSubWindow* sub = EnclosingSubWindow(this))
        connect(sub, &QMdiSubWindow::windowStateChanged, this, &TFormClient::TakePendingFocus, Qt::UniqueConnection);
}

void TFormClient::TakePendingFocus()
{
    if (!pendingFocus_ || destroyed_ || !IsActiveStockWindow())
        return;
    QWidget* control = pendingFocus_;
    pendingFocus_ = nullptr;
    if (control->isVisible())
        control->setFocus();
}

// ---- images and the quote grid ----

void TFormClient::ImageDayKMouseMove(QObject* sender, int x, int y)
{
    ClientPage page;
    if (sender == ui.ImageDayK)
        page = ClientPage::DayK;
    else if (sender == ui.Image10MinK)
        page = ClientPage::Min10K;
    else if (sender == ui.Image20MinK)
        page = ClientPage::Min20K;
    else if (sender == ui.ImageTick)
        page = ClientPage::Tick;
    else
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
    ClientPage page = ClientPage::Msg;
    if (sender == ui.ImageDayK)
        page = ClientPage::DayK;
    else if (sender == ui.Image10MinK)
        page = ClientPage::Min10K;
    else if (sender == ui.Image20MinK)
        page = ClientPage::Min20K;
    else if (sender == ui.ImageTick)
        page = ClientPage::Tick;
    if (page != ClientPage::Msg)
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
