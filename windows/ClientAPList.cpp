// The stock window's name list, its list selector and the button that adds
// the current stock to the user list.
#include "platform/LegacyText.h"
#include "platform/MessageService.h"
#include "windows/ClientAP.h"

#include <QApplication>
#include <cstring>
#include <new>

namespace {

// The user stock slots the list shows: the leading ones up to the first whose
// code is empty or begins with "-".
constexpr int kUserSlots = 20;

// Only the first character is tested, so a code such as "-12" ends the list just as a lone "-"
// does.
bool SlotEnds(const STOCK_ENTRY& slot) { return slot.code[0] == '\0' || slot.code[0] == '-'; }

// The list dialog behind a reference, ranking, energy or pick button.
bool SourceOf(int selector, StockListSource& source)
{
    // The source is written only when the answer is true; user stocks and all stocks reach the
    // default and leave it unset. The click handler therefore tests those two selectors first and
    // reads the source only after a true result.
    switch (selector) {
    case ClientForm::BuyStock: source = StockListSource::BuyReference; return true;
    case ClientForm::SellStock: source = StockListSource::SellReference; return true;
    case ClientForm::GainMoney: source = StockListSource::GainMoney; return true;
    case ClientForm::GainPercent: source = StockListSource::GainPercent; return true;
    case ClientForm::EnergyPlue: source = StockListSource::DayEnergyPlus; return true;
    case ClientForm::EnergyMinus: source = StockListSource::DayEnergyMinus; return true;
    case ClientForm::EnergyRealPlue: source = StockListSource::RealEnergyPlus; return true;
    case ClientForm::EnergyRealMinus: source = StockListSource::RealEnergyMinus; return true;
    case ClientForm::SelEndPlus: source = StockListSource::DayPickPlus; return true;
    case ClientForm::SelEndMinus: source = StockListSource::DayPickMinus; return true;
    case ClientForm::SelRealPlus: source = StockListSource::RealPickPlus; return true;
    case ClientForm::SelRealMinus: source = StockListSource::RealPickMinus; return true;
    default: return false;
    }
}

// Null means the selector has no text of its own, which the click handler takes as a refusal
// without a message box.
const BiText* EmptyMessageOf(int selector)
{
    switch (selector) {
    case ClientForm::BuyStock: return &ClientTexts::BuyEmpty;
    case ClientForm::SellStock: return &ClientTexts::SellEmpty;
    case ClientForm::GainMoney: return &ClientTexts::GainMoneyEmpty;
    case ClientForm::GainPercent: return &ClientTexts::GainPercentEmpty;
    default: return nullptr;
    }
}

// At least one entry is allocated even for an empty list, so a null result can only mean that
// memory ran out. The caller relies on this to tell an empty list (pointer set, count 0) from a
// failure.
std::unique_ptr<STOCK_ENTRY[]> CopyEntries(const STOCK_ENTRY* entries, std::int32_t count)
{
    std::unique_ptr<STOCK_ENTRY[]> copy(new (std::nothrow) STOCK_ENTRY[count > 0 ? count : 1]);
    if (copy && entries != nullptr && count > 0)
        std::memcpy(copy.get(), entries, sizeof(STOCK_ENTRY) * static_cast<std::size_t>(count));
    return copy;
}

void ShowSelectorMessage(QWidget* owner, const BiText& text)
{
    ShowMessageBox(owner, QString::fromUtf8(Pick(TextRule::G, text)), QString::fromUtf8(ApplicationTitleText()));
}

} // namespace

// Finds the button by pointer identity, so the result is its position in the selector numbering
// that ClientForm uses, or -1 for an object that is not a selector.
int TFormClient::SelectorIndex(const QObject* button) const
{
    for (int i = 0; i < ClientForm::kSelectorCount; ++i)
        if (ui.Selector(i) == button)
            return i;
    return -1;
}

// Builds the new list completely in a local copy and replaces the shown list only once that copy
// exists. A click made before the stock list is loaded, or on an empty source, keeps the old list
// and the old CurrentListButton. The grid is not filled here: UM_NAME_LIST is posted for that.
void TFormClient::ToolButtonUserStockClick(FormToolButton* sender)
{
    const int selector = SelectorIndex(sender);
    if (selector < 0)
        return;
    // 1.
    Beep(0);
    // Stays false for an unloaded stock list and for a refused source; both skip steps 6 and 7 but
    // still reach step 8.
    bool built = false;
    // 2.
    if (!host_.IsStockListLoaded()) {
        sender->SetDown(false);
        ShowSelectorMessage(this, ClientTexts::NotLoaded);
    } else {
        // The all-stock button comes up; UM_SELECT_LIST_BUTTON below puts the shown list's button down.
        ui.Selector(ClientForm::AllStock)->SetDown(false);
        // The window keeps its own copy of the chosen list.
        std::unique_ptr<STOCK_ENTRY[]> list;
        // Every branch below counts first and copies after, so count and the copied entries always
        // agree.
        std::int32_t count = 0;
        StockListSource source;
        bool refused = false;
        if (selector == ClientForm::UserStock) {
            const STOCK_ENTRY* userSlots = host_.UserStocks();
            // The bound is tested before the slot is read, so a full table stops at 20 without
            // touching slot 20. With codes "A", "B" and "" in the first slots, count ends as 2.
            while (userSlots != nullptr && count < kUserSlots && !SlotEnds(userSlots[count]))
                ++count;
            list = CopyEntries(userSlots, count);
        } else if (selector == ClientForm::AllStock) {
            // A missing table or a negative count becomes an empty list, which is still a valid
            // result for the all-stock button.
            count = host_.StockTable() != nullptr ? host_.StockCount() : 0;
            if (count < 0)
                count = 0;
            list = CopyEntries(host_.StockTable(), count);
        } else if (SourceOf(selector, source)) {
            count = host_.ListCount(source);
            // An empty reference, ranking, energy or pick list is a refusal and never becomes an
            // empty NameList_. That leaves user stocks and all stocks as the only lists that can
            // reach step 6 with a count of 0.
            if (count < 1 || host_.ListEntries(source) == nullptr) {
                // The reference and ranking lists say why; an empty energy or
                // pick list changes nothing without a word.
                if (const BiText* message = EmptyMessageOf(selector))
                    ShowSelectorMessage(this, *message);
                refused = true;
            } else {
                list = CopyEntries(host_.ListEntries(source), count);
            }
        }
        if (!refused) {
            if (!list)
                return; // no memory for the list: nothing more happens
            // Set only after the copy succeeded, because step 8 uses it to put the right button
            // down again.
            CurrentListButton = selector;
            // 5.
            NameList_ = std::move(list);
            // NameCount must change together with NameList_, since the grid fill and the double
            // click index the array up to this count.
            NameCount = count;
            built = true;
        }
    }
    if (built) {
        // 6.
        if (NameCount > 0 || selector == ClientForm::AllStock) {
            // An empty all-stock table shows one empty row.
            PostSelf(UM_NAME_LIST);
            // In the other branch the nested call sets CurrentListButton to the all-stock button,
            // so step 8 of the outer call posts that one and not the user-stock button.
            PostWindowSize();
        } else {
            // An empty user list: all stocks instead. Only from the user-stock
            // button, so an empty all-stock table cannot call itself again.
            ToolButtonUserStockClick(ui.Selector(ClientForm::AllStock));
        }
        // Off the quote page the name list opens to show the new list.
        if (!OnQuotePage()) {
            // The button has to be down before the call, because ToolButtonNameListClick takes the
            // mark from its Down state.
            ui.ToolButtonNameList->SetDown(true);
            ToolButtonNameListClick();
        }
    }
    // After a refused click the button of the list still shown is down again.
    if (CurrentListButton >= 0)
        PostSelf(UM_SELECT_LIST_BUTTON, static_cast<WPARAM>(CurrentListButton));
    PostSelf(UM_UPDATE_HINTS);
}

// Raises and unmarks every selector before setting one, so at most one is down afterwards. A
// number outside the range leaves them all up.
void TFormClient::SelectListButton(int selector)
{
    for (int i = 0; i < ClientForm::kSelectorCount; ++i) {
        ui.Selector(i)->SetDown(false);
        ui.Selector(i)->SetMarked(false);
    }
    if (selector >= 0 && selector < ClientForm::kSelectorCount) {
        ui.Selector(selector)->SetDown(true);
        ui.Selector(selector)->SetMarked(true);
    }
}

void TFormClient::FillNameList()
{
    StringGrid* grid = ui.StringGridStockName;
    // An empty list shows one empty row.
    if (NameCount <= 0 || !NameList_) {
        // The grid keeps one row even for an empty list, and that row is cleared so no old name
        // stays visible.
        grid->SetRowCount(1);
        grid->ClearRow(0);
        return;
    }
    // 2.
    grid->SetRowCount(NameCount);
    for (std::int32_t i = 0; i < NameCount; ++i)
        grid->SetCell(0, i, RowText(NameList_[static_cast<std::size_t>(i)]));
    // On the quote page the quotes of the new list are asked for at once.
    if (StockPageEngine* quote = Engine(ClientPage::Quote)) {
        // The quote engine gets the new list even while another page is showing; only the data
        // request below waits for the quote page.
        quote->SetStockList(NameList_.get(), NameCount);
        if (OnQuotePage()) {
            const std::string list = quote->GetRequestList();
            if (list.size() > 4) {
                RequestPageData(list.c_str());
                // Cleared only once a request has gone out. With a list of four characters or
                // fewer, or on another page, the mark stays as it was.
                quote->ClearRequestNeeded();
            }
        }
    }
    // 4.
    FocusPageGrid();
}

// Pages other than quote and trading leave the focus where it is.
void TFormClient::FocusPageGrid()
{
    if (OnQuotePage())
        FocusControl(ui.StringGridQuote);
    else if (ActivePage() == ClientPage::Trading)
        FocusControl(ui.StringGridTrading);
}

// Filters the full stock table by the first character of the code. For class 'A' and codes "A1",
// "B1", "A2" the list becomes "A1", "A2", in table order. When nothing matches, or memory runs
// out, the shown list stays.
void TFormClient::MenuStockIndex_SHClick(QAction* sender)
{
    // The class of the chosen menu item; an unknown item changes nothing.
    char classChar = '\0';
    for (std::size_t i = 0; i < ui.ClassActions.size(); ++i)
        if (ui.ClassActions[i] == sender)
            classChar = ClientForm::ClassItems[i].classChar;
    // Zero doubles as "not found": a sender that is not one of the class actions ends here.
    if (classChar == '\0')
        return;
    // 2.
    const STOCK_ENTRY* table = host_.IsStockListLoaded() ? host_.StockTable() : nullptr;
    // An unloaded or missing table gives a total of 0, so the loops below never touch the null
    // pointer.
    const std::int32_t total = table != nullptr ? host_.StockCount() : 0;
    std::int32_t count = 0;
    // The first pass only counts, so that the array can be allocated at its exact size before the
    // second pass fills it.
    for (std::int32_t i = 0; i < total; ++i)
        if (table[i].code[0] == classChar)
            ++count;
    // 3.
    if (count > 0) {
        std::unique_ptr<STOCK_ENTRY[]> list(new (std::nothrow) STOCK_ENTRY[static_cast<std::size_t>(count)]);
        if (list) {
            std::int32_t k = 0;
            // The test on k keeps the writes inside the array, whose size came from the first
            // pass.
            for (std::int32_t i = 0; i < total && k < count; ++i)
                if (table[i].code[0] == classChar)
                    list[static_cast<std::size_t>(k++)] = table[i];
            NameList_ = std::move(list);
            NameCount = count;
            PostSelf(UM_NAME_LIST);
            PostWindowSize();
            PostSelf(UM_SELECT_LIST_BUTTON, static_cast<WPARAM>(ClientForm::AllStock));
        }
    }
    // Off the quote page the name list opens to show the new list.
    if (!OnQuotePage()) {
        // This step also runs when no stock matched. As in the selector click, the button goes
        // down before its handler reads it.
        ui.ToolButtonNameList->SetDown(true);
        ToolButtonNameListClick();
    }
}

// Does not toggle anything itself: it copies the button's present Down state to the mark, so code
// calling it directly must set that state first.
void TFormClient::ToolButtonNameListClick()
{
    Beep(64);
    ui.ToolButtonNameList->SetMarked(ui.ToolButtonNameList->Down());
    PostWindowSize();
    PostSelf(UM_UPDATE_HINTS);
}

void TFormClient::StringGridStockNameDblClick()
{
    // 1.
    if (!NameList_ || NameCount <= 0)
        return;
    // 2.
    const int row = ui.StringGridStockName->Row();
    // The grid's row number is checked against the list before it is used as an index.
    if (row < 0 || row >= NameCount)
        return;
    // CurrentStock is set before any page is shown or redrawn, so what follows works with the new
    // stock.
    CurrentStock = NameList_[static_cast<std::size_t>(row)];
    // Offline the picked stock's page comes from its cache.
    if (ModeFlags.Offline)
        RedrawActivePage();
    // On the quote page the pick shows its ticks; elsewhere the stock is asked for.
    if (OnQuotePage() && Engine(ClientPage::Quote) != nullptr) {
        ShowPage(ClientPage::Tick);
    } else {
        // The code field may fill its array with no closing zero, so a local copy with its last
        // byte forced to zero is passed on.
        char code[sizeof CurrentStock.code];
        std::memcpy(code, CurrentStock.code, sizeof code);
        code[sizeof code - 1] = '\0';
        OpenStock(code);
    }
}

void TFormClient::StringGridStockNameKeyDown(int key)
{
    if (key == VK_RETURN)
        StringGridStockNameDblClick();
}

void TFormClient::StringGridStockNameClick() { FocusOnPages = 0; }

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
