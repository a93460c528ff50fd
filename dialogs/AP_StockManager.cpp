/*
 * Edits a working copy of the user's stock slots and keeps three things in step: slot i of
 * UserList_, row i of the list box, and the up-down's Max as the last filled index. LoadLists
 * comes first, since it sets the capacity that bounds every later change. Stored slots and stocks
 * sent by the picker both enter through AddStock, so the same checks apply to both. The selected
 * row sets the up-down's position, and a change of that position swaps two slots. The edited slots
 * are read through UserList(); nothing here writes them elsewhere.
 */
#include "dialogs/AP_StockManager.h"

#include "dialogs/AP_SelStock.h"
#include "forms/FormFont.h"
#include "platform/FormShowing.h"
#include "platform/LegacyText.h"
#include "platform/MessageService.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <algorithm>
#include <cstring>

namespace {

// A code counts as empty below four characters or with a leading '-': "233" and "----" are empty,
// "2330" is filled.
bool SlotIsEmpty(const STOCK_ENTRY& e)
{
    return FieldLength(e.code, sizeof e.code) < 4 || e.code[0] == '-';
}

} // namespace

TUserStockManager::TUserStockManager(QWidget* owner) : QDialog(owner)
{
    ui.setupUi(this);
    ApplyFormFont(this, ModeFlags, 9);
    ui.ApplyTexts(ModeFlags);
    // Both buttons end in done(), so a borrowed picker is given back whichever is pressed.
    connect(ui.OKBtn, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(ui.CancelBtn, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(ui.SpeedButtonAdd, &QToolButton::clicked, this, [this] { SpeedButtonAddClick(); });
    connect(ui.SpeedButtonDelete, &QToolButton::clicked, this, [this] { SpeedButtonDeleteClick(); });
    // A click on the row that is already current changes no row, so clicked is connected as well.
    connect(ui.ListBoxStock, &QListWidget::clicked, this, [this] { ListBoxStockClick(); });
    // The position follows the selection however it moved: mouse, arrow keys or code.
    connect(ui.ListBoxStock, &QListWidget::currentRowChanged, this, [this] { ListBoxStockClick(); });
    ui.UpDownStockList->OnChangingEx = [this](bool& allow, int value, UpDownControl::Direction d) {
        UpDownStockListChangingEx(allow, value, d);
    };
}

TUserStockManager::~TUserStockManager() = default;

// all must hold allCount entries and userSlots capacity entries. Gaps close on loading: with only
// slots 0 and 2 filled, the stocks land in rows 0 and 1.
void TUserStockManager::LoadLists(const STOCK_ENTRY* all, std::int32_t allCount, std::int32_t capacity,
                                  const STOCK_ENTRY* userSlots)
{
    // A negative capacity or count, or no list, holds nothing.
    Capacity_ = capacity > 0 ? capacity : 0;
    AllCount_ = all != nullptr && allCount > 0 ? allCount : 0;
    // The vector keeps one entry per slot however few stocks there are, so UserList() can be read
    // for Capacity() entries.
    UserList_.assign(static_cast<std::size_t>(Capacity_), STOCK_ENTRY{});
    AllList_.assign(all, all + AllCount_);
    ui.ListBoxStock->clear();
    // -1 stands for an empty list; the first AddStock raises it to 0 and fills slot 0.
    ui.UpDownStockList->Max = -1;
    // The stored slots go through AddStock, which skips the empty ones.
    if (userSlots != nullptr)
        for (std::int32_t i = 0; i < Capacity_; ++i)
            AddStock(userSlots[i]);
    Select(0);
    ui.UpDownStockList->Position = std::max(SelectedIndex(), 0);
}

// Takes the entry by value, so the terminators below go into a copy. Duplicates are tested before
// room, so a stock already in a full list gets the duplicate message.
void TUserStockManager::AddStock(STOCK_ENTRY entry)
{
    entry.code[sizeof entry.code - 1] = '\0';
    entry.name[sizeof entry.name - 1] = '\0';
    if (SlotIsEmpty(entry))
        return;
    // Unused slots hold an empty code and can't match, because the entry has at least four
    // characters by now.
    for (const STOCK_ENTRY& slot : UserList_)
        if (std::strncmp(slot.code, entry.code, sizeof slot.code) == 0) {
            ShowMessageBox(this, QString::fromUtf8(Pick(TextRule::G, DuplicateText)), QString::fromUtf8(ApplicationTitleText()));
            return;
        }
    // This keeps Max + 1 below Capacity_, so the index written below stays inside UserList_. With
    // capacity 0 even the first stock stops here.
    if (ui.ListBoxStock->count() >= Capacity_) {
        ShowMessageBox(this, QString::fromUtf8(Pick(TextRule::G, FullText)), QString::fromUtf8(ApplicationTitleText()));
        return;
    }
    // The up-down's Max is the index of the last filled slot.
    ui.UpDownStockList->Max += 1;
    UserList_[static_cast<std::size_t>(ui.UpDownStockList->Max)] = entry;
    ui.ListBoxStock->addItem(StockItemText(entry, ModeFlags.ChinaMarket != 0));
}

// wParam carries the address of a STOCK_ENTRY, which must stay readable during the call; the entry
// is copied out before use.
LRESULT TUserStockManager::HandleMessage(UINT msg, WPARAM wParam, LPARAM)
{
    if (msg == UM_STOCK_PICKED && wParam != 0) {
        STOCK_ENTRY entry;
        std::memcpy(&entry, reinterpret_cast<const void*>(wParam), sizeof entry);
        AddStock(entry);
    }
    return 0;
}

int TUserStockManager::SelectedIndex() const
{
    const int row = ui.ListBoxStock->currentRow();
    // In Qt a row can be current without being selected; such a row counts as none.
    if (row < 0 || row >= ui.ListBoxStock->count() || !ui.ListBoxStock->item(row)->isSelected())
        return -1;
    return row;
}

void TUserStockManager::Select(int index)
{
    QListWidget* list = ui.ListBoxStock;
    if (index >= 0 && index < list->count()) {
        list->setCurrentRow(index);
    } else {
        list->setCurrentRow(-1);
        list->clearSelection();
    }
}

void TUserStockManager::SpeedButtonAddClick()
{
    TDlgUserSelectStock* picker = picker_.data();
    if (picker == nullptr)
        return;
    if (picker->isVisible())
        picker->hide();
    // A window of this modal dialog stays usable while the dialog runs.
    if (picker->parentWidget() != this) {
        // The owner is noted only while the picker belongs to someone else, so pressing Add again
        // can't replace it with this dialog.
        pickerOwner_ = picker->parentWidget();
        // The flags are passed along because setParent() without them would turn the picker into
        // an embedded child instead of a window.
        picker->setParent(this, picker->windowFlags() | Qt::Dialog);
        pickerBorrowed_ = true;
    }
    picker->SetStockList(this, AllList_.data(), AllCount_);
    picker->ui.EditUserStock->clear();
    picker->FillOnShow = 1;
    ShowForm(picker);
}

void TUserStockManager::SpeedButtonDeleteClick()
{
    const int count = ui.ListBoxStock->count();
    const int index = SelectedIndex();
    if (count == 0 || index < 0)
        return;
    for (int i = index; i + 1 < Capacity_; ++i)
        UserList_[static_cast<std::size_t>(i)] = UserList_[static_cast<std::size_t>(i + 1)];
    if (Capacity_ > 0)
        UserList_[static_cast<std::size_t>(Capacity_ - 1)] = STOCK_ENTRY{};
    {
        // The list would make a neighbour current; the position decides which.
        const QSignalBlocker quiet(ui.ListBoxStock);
        delete ui.ListBoxStock->takeItem(index);
    }
    ui.UpDownStockList->Max -= 1;
    // The next entry, or none after the last one.
    Select(ui.UpDownStockList->Position);
}

void TUserStockManager::ListBoxStockClick()
{
    const int index = SelectedIndex();
    if (index >= 0)
        ui.UpDownStockList->Position = index;
}

// Position still holds the old value here. Entry and row text are swapped together, so moving from
// 2 to 1 exchanges slots 2 and 1 and the texts of both rows.
void TUserStockManager::UpDownStockListChangingEx(bool& allowChange, int newValue, UpDownControl::Direction)
{
    const int oldValue = ui.UpDownStockList->Position;
    const int max = ui.UpDownStockList->Max;
    // Only a selected item moves, and only within the list: after the last
    // item was deleted the position names no row and nothing moves.
    if (SelectedIndex() != oldValue || oldValue < 0 || oldValue > max || newValue < 0 || newValue > max) {
        allowChange = false;
        return;
    }
    std::swap(UserList_[static_cast<std::size_t>(oldValue)], UserList_[static_cast<std::size_t>(newValue)]);
    QListWidget* list = ui.ListBoxStock;
    const QString a = list->item(oldValue)->text();
    list->item(oldValue)->setText(list->item(newValue)->text());
    list->item(newValue)->setText(a);
    allowChange = true;
    // The selection follows the moved stock, so the next press moves the same one again.
    Select(newValue);
}

void TUserStockManager::keyPressEvent(QKeyEvent* event)
{
    // Esc clicks Cancel.
    if (event->key() == Qt::Key_Escape) {
        ui.CancelBtn->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Qt's accept() and reject() also end here, so closing by the title bar returns the picker too.
// Left as a child, it would be deleted with this dialog. If its former owner is gone, pickerOwner_
// is null and the picker becomes a window without a parent.
void TUserStockManager::done(int result)
{
    // The picker goes back to its own owner.
    if (TDlgUserSelectStock* picker = picker_.data(); picker != nullptr && pickerBorrowed_) {
        picker->hide();
        picker->setParent(pickerOwner_.data(), picker->windowFlags());
        pickerBorrowed_ = false;
    }
    QDialog::done(result);
}
