/*
 * Puts one stock code into one of twenty slots picked by radio button. SetSlot fills the slots and
 * their radio texts. PrepareAdd then checks a new code against all slots and keeps it as
 * PendingCode, and has to succeed before ShowChooser runs. OKBtnClick writes the pending code into
 * the chosen slot and passes the whole array to SetUserStocks.
 */
#include "dialogs/ChoiceStock.h"

#include "dialogs/ListCells.h"
#include "forms/FormFont.h"
#include "link/ListText.h"
#include "platform/MessageService.h"
#include "platform/Monitors.h"
#include "store/CodeTables.h"

#include <cstdio>
#include <cstring>

TOKBottomDlgChoiceStock* OKBottomDlgChoiceStock = nullptr;

namespace {
// The radio items' code field: "%-8s".
constexpr std::size_t kCodeColumns = 8;

// Code from its second character (the China market's class character is shown as its word).
std::string AfterClass(const char* code) { return code[0] != '\0' ? std::string(code + 1) : std::string(); }
} // namespace

TOKBottomDlgChoiceStock::TOKBottomDlgChoiceStock(QWidget* owner) : QDialog(owner)
{
    ui.setupUi(this);
    ApplyFormFont(this, ModeFlags);
    // Kept as the bare caption: PrepareAdd starts from it each time, so the codes of earlier calls
    // don't pile up in the title.
    std::snprintf(CaptionText, sizeof CaptionText, "%s", Pick(TextRule::G, ChoiceStockForm::Caption));
    ui.OKBtn->setText(QString::fromUtf8(Pick(TextRule::C, ChoiceStockForm::OkText)));
    ui.CancelBtn->setText(QString::fromUtf8(Pick(TextRule::C, ChoiceStockForm::CancelText)));
    ui.RadioGroupStock->setTitle(QString::fromUtf8(Pick(TextRule::M, ChoiceStockForm::GroupText)));
    setWindowTitle(QString::fromUtf8(CaptionText));
    CentreOnScreen(this);
    ui.Bind(this, this);
    // The latest instance becomes the chooser that a double click in the BSinfo list falls back
    // on.
    OKBottomDlgChoiceStock = this;
}

TOKBottomDlgChoiceStock::~TOKBottomDlgChoiceStock()
{
    // The pointer is cleared only if it still names this object, so destroying an older chooser
    // leaves a newer one in place.
    if (OKBottomDlgChoiceStock == this)
        OKBottomDlgChoiceStock = nullptr;
}

// Qt calls reject() for Esc and for the window's close box, so both end with mrCancel.
void TOKBottomDlgChoiceStock::reject() { done(mrCancel); }

// A null text counts as empty. strnlen stops at the field size, so a text without a terminator is
// not read beyond it.
void TOKBottomDlgChoiceStock::SetSlot(const char* code, const char* name, int n)
{
    if (n < 0 || n >= CHOICE_SLOTS)
        return;
    code = code != nullptr ? code : "";
    name = name != nullptr ? name : "";
    STOCK_ENTRY& slot = Slots[n];
    CopyField(slot.code, std::string_view(code, strnlen(code, sizeof slot.code)));
    CopyField(slot.name, std::string_view(name, strnlen(name, sizeof slot.name)));
    QString text;
    // For a class character followed by 600000 the text is the market word, a space, 600000 with
    // two spaces of padding, then the name.
    if (ModeFlags.ChinaMarket) {
        // "%s %-8s%s": market word, code from its second character, name.
        text = QString::fromUtf8(MarketLabel(slot.code[0], false)) + QLatin1Char(' ') +
               ShowMarketText(PadRight(AfterClass(slot.code), kCodeColumns) + slot.name);
    } else {
        text = ShowMarketText(PadRight(slot.code, kCodeColumns) + slot.name);
    }
    ui.RadioItems[static_cast<std::size_t>(n)]->setText(text);
}

// The code is first brought into a local buffer, so a refused one leaves PendingCode and the title
// unchanged. An empty code equals an empty slot, so it is refused while any slot is still empty.
bool TOKBottomDlgChoiceStock::PrepareAdd(const char* code)
{
    code = code != nullptr ? code : "";
    char pending[sizeof PendingCode] = {};
    CopyField(pending, std::string_view(code, strnlen(code, sizeof pending)));
    for (const STOCK_ENTRY& slot : Slots) {
        if (std::strncmp(slot.code, pending, sizeof slot.code) != 0)
            continue;
        MessageBoxRequest box;
        box.text = QString::fromUtf8(Pick(TextRule::G, kCodeInListText));
        box.caption = QString::fromUtf8(Pick(TextRule::G, kChooserMessageTitle));
        box.icon = MsgIcon::Information;
        box.topmost = true;
        ShowMessageBox(this, box);
        return false;
    }
    std::memcpy(PendingCode, pending, sizeof PendingCode);
    std::string caption = CaptionText;
    if (UsesGb(TextRule::G) && ModeFlags.ChinaMarket) {
        caption += " { 加入股票代号为 (";
        caption += MarketLabel(PendingCode[0], false);
        caption += ")" + AfterClass(PendingCode) + " }";
    } else {
        // Outside the China market the codes carry no class character: the
        // simplified caption takes the traditional one's shape, code whole.
        caption += UsesGb(TextRule::G) ? "(加入股票代号为   " : "(加入股票代號為   ";
        // The class character is left off in the China market only; elsewhere a code such as 2330
        // appears whole.
        caption += ModeFlags.ChinaMarket ? AfterClass(PendingCode) : std::string(PendingCode);
        caption += ")";
    }
    setWindowTitle(QString::fromUtf8(caption.c_str()));
    return true;
}

int TOKBottomDlgChoiceStock::ShowChooser() { return RunModal(this); }

void TOKBottomDlgChoiceStock::OKBtnClick()
{
    // Starts from mrOk and falls back to mrCancel when no slot is chosen; in that case neither
    // Slots nor SetUserStocks is touched.
    ModalResultValue = mrOk;
    const int chosen = ItemIndex();
    if (chosen < 0 || chosen >= CHOICE_SLOTS) {
        MessageBoxRequest box;
        box.text = QString::fromUtf8(Pick(TextRule::G, kNoSlotText));
        box.caption = QString::fromUtf8(Pick(TextRule::G, kChooserMessageTitle));
        box.icon = MsgIcon::Information;
        box.topmost = true;
        ShowMessageBox(this, box);
        ModalResultValue = mrCancel;
        return;
    }
    // Only the code is replaced; the slot's name and radio text stay as they were until SetSlot is
    // called for it. The code field must not be longer than PendingCode.
    std::memcpy(Slots[chosen].code, PendingCode, sizeof Slots[chosen].code);
    if (SetUserStocks)
        SetUserStocks(Slots, ChoiceStockForm::Items);
}

// Qt gives -1 when nothing is checked. The button ids have to equal the slot numbers, because
// OKBtnClick uses the result as an index into Slots.
int TOKBottomDlgChoiceStock::ItemIndex() const { return ui.RadioGroupButtons->checkedId(); }

void TOKBottomDlgChoiceStock::SetItemIndex(int index)
{
    if (index < 0 || index >= CHOICE_SLOTS) {
        if (QAbstractButton* checked = ui.RadioGroupButtons->checkedButton()) {
            // An exclusive group doesn't let its checked button be unchecked, so exclusivity is
            // lifted for the moment of clearing.
            ui.RadioGroupButtons->setExclusive(false);
            checked->setChecked(false);
            ui.RadioGroupButtons->setExclusive(true);
        }
        return;
    }
    ui.RadioItems[static_cast<std::size_t>(index)]->setChecked(true);
}

QString TOKBottomDlgChoiceStock::ItemText(int index) const
{
    if (index < 0 || index >= CHOICE_SLOTS)
        return {};
    return ui.RadioItems[static_cast<std::size_t>(index)]->text();
}
