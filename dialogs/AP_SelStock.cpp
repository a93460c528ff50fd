/*
 * Lets the user pick one stock by typing: a change of the edit's text rebuilds the list from a
 * private copy of the stock entries. MatchList_ runs parallel to the list rows, so on Enter or a
 * double click the current row number finds the entry, and PostStockPicked queues a copy of it to
 * the owner. SetStockList has to come first, as it stores the owner and sizes MatchList_. An event
 * filter passes keys between edit and list, so the two act as one control whichever has the focus.
 */
#include "dialogs/AP_SelStock.h"

#include "forms/FormFont.h"
#include "platform/LegacyText.h"
#include "store/CodeTables.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMetaObject>
#include <cstring>

namespace {

// Left and Right do not count: they move the caret in the edit, and ListBoxAllStockClick relies on
// that.
bool IsNavigationKey(int key)
{
    switch (key) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Up:
    case Qt::Key_Down:
        return true;
    default:
        return false;
    }
}

bool IsEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// Works on single bytes, yet cannot split a double-byte character: the second byte in Big5 or
// GB2312 is 0x40 or higher, never a blank (0x20).
QByteArray WithoutBlanks(const char* bytes, std::size_t length)
{
    QByteArray out;
    out.reserve(static_cast<int>(length));
    for (std::size_t i = 0; i < length; ++i)
        if (bytes[i] != ' ')
            out.append(bytes[i]);
    return out;
}

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

} // namespace

// True means queued, not handled. The lambda owns its copy of the entry, so the picker may refill
// its lists before the owner's handler runs; the QPointer is tested again then, because the owner
// may be gone by that time.
bool PostStockPicked(QObject* owner, const STOCK_ENTRY& entry)
{
    if (owner == nullptr || dynamic_cast<MessageHandler*>(owner) == nullptr)
        return false;
    QPointer<QObject> guard(owner);
    return QMetaObject::invokeMethod(
        owner,
        [guard, entry] {
            if (auto* h = dynamic_cast<MessageHandler*>(guard.data()))
                h->HandleMessage(UM_STOCK_PICKED, reinterpret_cast<WPARAM>(&entry), 0);
        },
        Qt::QueuedConnection);
}

bool StockMatches(const STOCK_ENTRY& entry, const QByteArray& typed, bool china)
{
    const std::size_t n = static_cast<std::size_t>(typed.size());
    if (n == 0)
        return true;
    // Blanks are dropped on both sides, so a stored "A BC" is found by "AB". Case counts here,
    // unlike in the comparison of the code below.
    const QByteArray name = WithoutBlanks(entry.name, FieldLength(entry.name, sizeof entry.name));
    if (name.startsWith(typed))
        return true;
    const std::size_t codeLength = FieldLength(entry.code, sizeof entry.code);
    // In China the leading market character is skipped: typed "600" is compared with "H600000"
    // from index 1 and matches. from is 1 only for a non-empty code, so the unsigned subtraction
    // below cannot wrap.
    const std::size_t from = china && codeLength > 0 ? 1 : 0;
    if (codeLength - from < n)
        return false;
    for (std::size_t i = 0; i < n; ++i)
        if (LowerAscii(entry.code[from + i]) != LowerAscii(typed[static_cast<int>(i)]))
            return false;
    return true;
}

QString StockItemText(const STOCK_ENTRY& entry, bool china)
{
    const QString name = DecodeLegacyField(entry.name, sizeof entry.name, LegacyEncodingFor(china));
    const std::size_t codeLength = FieldLength(entry.code, sizeof entry.code);
    if (china) {
        // The first character of the code becomes the label and is cut from the code, so seven
        // stored characters show as six. An empty code leaves two blanks between label and name.
        const QString label = QString::fromUtf8(MarketLabel(entry.code[0], false));
        const QString code =
            codeLength > 0 ? QString::fromLatin1(entry.code + 1, static_cast<int>(codeLength - 1)) : QString();
        return label + QLatin1Char(' ') + code + QLatin1Char(' ') + name;
    }
    return QString::fromLatin1(entry.code, static_cast<int>(codeLength)) + QLatin1Char(' ') + name;
}

TDlgUserSelectStock::TDlgUserSelectStock(QWidget* owner) : QDialog(owner)
{
    ui.setupUi(this);
    ApplyFormFont(this, ModeFlags, 11);
    // The Chinese captions where the mode asks for them.
    if (ModeFlags.GbTexts)
        setWindowTitle(QString::fromUtf8(SelStockForm::Caption.cn));
    if (ModeFlags.ChinaMarket)
        ui.Label1->setText(QString::fromUtf8(SelStockForm::Label1Text.cn));
    ui.Label1->adjustSize();
    // The list's rows are one text line high.
    const QFontMetrics metrics(font());
    const int itemHeight = metrics.height() + 2;
    ui.ListBoxAllStock->setStyleSheet(QStringLiteral("QListWidget::item { height: %1px; }").arg(itemHeight));
    // Taiwan codes are shorter: the picker is narrower by five digits.
    if (!ModeFlags.ChinaMarket) {
        // With a digit 8 pixels wide, w is 40, taken alike from edit, list, bevel and dialog so
        // that the right margins stay as they were.
        const int w = 5 * metrics.horizontalAdvance(QLatin1Char('1'));
        for (QWidget* c : {static_cast<QWidget*>(ui.EditUserStock), static_cast<QWidget*>(ui.ListBoxAllStock),
                           static_cast<QWidget*>(ui.Bevel1)})
            c->resize(c->width() - w, c->height());
        setFixedSize(width() - w, height());
    }
    // The edit's navigation keys go to the list.
    ui.EditUserStock->installEventFilter(this);
    ui.ListBoxAllStock->installEventFilter(this);
    connect(ui.EditUserStock, &QLineEdit::textChanged, this, [this] { EditUserStockChange(); });
    connect(ui.ListBoxAllStock, &QListWidget::itemDoubleClicked, this, [this] { ListBoxAllStockDblClick(); });
    connect(ui.ListBoxAllStock, &QListWidget::clicked, this, [this] { ListBoxAllStockClick(); });
}

TDlgUserSelectStock::~TDlgUserSelectStock() = default;

// Copies the entries, so the caller's array may go afterwards. A null array or a negative count
// gives an empty list. The visible rows are not touched here; they follow at the next
// EditUserStockChange, which FormShow runs when FillOnShow is 1.
void TDlgUserSelectStock::SetStockList(QObject* ownerWindow, const STOCK_ENTRY* entries, std::int32_t count)
{
    if (entries == nullptr || count < 0)
        count = 0;
    SourceCount = count;
    OwnerWindow_ = ownerWindow;
    SourceList_.assign(entries, entries + count);
    MatchList_.assign(static_cast<std::size_t>(count), STOCK_ENTRY{});
}

void TDlgUserSelectStock::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TDlgUserSelectStock::FormShow()
{
    // The picker stands in the bottom-right corner of the window in front.
    QWidget* front = QApplication::activeWindow();
    if (front != nullptr && front != this) {
        // QRect::right() is left + width - 1, hence the + 1: a front window at x 100 and 800 wide
        // gives 900, so a picker 200 wide goes to x 700.
        const QRect r = front->frameGeometry();
        move(r.right() + 1 - frameGeometry().width(), r.bottom() + 1 - frameGeometry().height());
        ui.ListBoxAllStock->setFocus();
    }
    if (FillOnShow == 1)
        EditUserStockChange();
}

void TDlgUserSelectStock::EditUserStockChange()
{
    QListWidget* list = ui.ListBoxAllStock;
    list->clear();
    // More typed characters than a code or name holds match nothing.
    const QString text = ui.EditUserStock->text();
    if (text.size() > kMaxTypedChars)
        return;
    // Compared in the market's bytes, as the names are stored.
    const bool china = ModeFlags.ChinaMarket != 0;
    const QByteArray bytes = EncodeLegacy(text, LegacyEncodingFor(china));
    // A text of blanks only becomes empty here and so lists every stock, although the length check
    // above counts its blanks.
    const QByteArray typed = WithoutBlanks(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    // The matches in list order; MatchList_ keeps their entries for the pick.
    QStringList items;
    std::size_t k = 0;
    for (const STOCK_ENTRY& entry : SourceList_) {
        if (!StockMatches(entry, typed, china))
            continue;
        // MatchList_ has as many slots as SourceList_, so there is room for each match. Slot k and
        // list row k must stay the same stock.
        if (k < MatchList_.size())
            MatchList_[k] = entry;
        ++k;
        items.append(StockItemText(entry, china));
    }
    list->addItems(items);
    // The first match is selected, so Enter takes it.
    if (list->count() > 0)
        list->setCurrentRow(0);
}

void TDlgUserSelectStock::EditUserStockKeyDown(int key, bool fromList)
{
    (void)fromList;
    if (key == Qt::Key_Escape) {
        hide();
        return;
    }
    if (IsEnter(key)) {
        hide();
        QListWidget* list = ui.ListBoxAllStock;
        const int row = list->currentRow();
        // currentRow() is -1 in an empty list, for instance after an over-long text, when
        // MatchList_ still holds the entries of the search before. Nothing is posted then, though
        // the picker is already hidden.
        if (row >= 0 && list->count() > 0 && list->item(row)->isSelected() &&
            static_cast<std::size_t>(row) < MatchList_.size())
            PostStockPicked(OwnerWindow_.data(), MatchList_[static_cast<std::size_t>(row)]);
        return;
    }
    ui.EditUserStock->setFocus();
}

void TDlgUserSelectStock::ListBoxAllStockDblClick() { EditUserStockKeyDown(Qt::Key_Return, true); }

void TDlgUserSelectStock::ListBoxAllStockClick()
{
    ui.EditUserStock->setFocus();
    // The caret goes to the end of the text, its selection collapsed.
    QCoreApplication::postEvent(ui.EditUserStock, new QKeyEvent(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier));
}

void TDlgUserSelectStock::keyPressEvent(QKeyEvent* event)
{
    // Esc hides the picker (nothing is picked); Enter reaches the edit's handler.
    if (event->key() == Qt::Key_Escape || IsEnter(event->key())) {
        EditUserStockKeyDown(event->key(), false);
        return;
    }
    QDialog::keyPressEvent(event);
}

// Returning true ends the handling of a key; false lets the watched widget have it. Posted keys
// pass this filter again at their target, and the two branches are matched so that none bounces
// back: a navigation key is let through at the list, a typed one at the edit.
bool TDlgUserSelectStock::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const int k = key->key();
    if (watched == ui.EditUserStock) {
        if (IsNavigationKey(k)) {
            // Moved in the list; the edit keeps the focus and its text.
            QCoreApplication::postEvent(ui.ListBoxAllStock, new QKeyEvent(QEvent::KeyPress, k, key->modifiers()));
            return true;
        }
        if (k == Qt::Key_Escape || IsEnter(k)) {
            EditUserStockKeyDown(k, false);
            return true;
        }
        return false;
    }
    if (watched == ui.ListBoxAllStock) {
        if (k == Qt::Key_Escape || IsEnter(k)) {
            EditUserStockKeyDown(k, true);
            return true;
        }
        if (IsNavigationKey(k))
            return false; // the list moves its selection itself
        // Typing goes on in the edit while the list has the focus.
        ui.EditUserStock->setFocus();
        QCoreApplication::postEvent(ui.EditUserStock,
                                    new QKeyEvent(QEvent::KeyPress, k, key->modifiers(), key->text()));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
