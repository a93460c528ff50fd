// The stock window's keys: Qt's keys as virtual key codes, the window's key
// filter, and what a key does in the window (page keys, cursor keys, the
// stock picker's keys).
#include "dialogs/AP_SelStock.h"
#include "platform/FormShowing.h"
#include "windows/ClientAP.h"

#include <QCoreApplication>
#include <QKeyEvent>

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
