/*
 * Splits list payloads into records and fields and hands them as rows to the list dialogs.
 * Offline, ReadCache redirects the payload pointer and length to a cache file, and the parsing
 * after that is the same as online. Server codes pass through AcceptServerCode, and a record whose
 * code comes back empty is skipped without using up a row number. ShowOffline runs the loaders one
 * after another with null payloads, which relies on ModeFlags.Offline being set already.
 */
#include "link/ListLoaders.h"

#include <vector>

#include "link/ListText.h"
#include "platform/Numbers.h"
#include "store/CacheStore.h"

// On success payload points into file, so the caller must keep that vector alive and unchanged
// while it parses. The last byte of the file is left out of the length. On failure payload and
// length stay as they were.
bool ListLoaders::ReadCache(ListCache which, std::vector<char>& file, const char*& payload, int& length) const
{
    if (!LoadScrambledFile(Stocks.CachePath(which).c_str(), file))
        return false;
    payload = file.data();
    length = static_cast<int>(file.size()) - 1;
    return true;
}

void ListLoaders::LoadEnergyList(const char* payload, int length, int which)
{
    const bool realtime = which == 1;
    std::vector<char> file;
    // The buffer is declared outside this test because payload may point into it until the end of
    // the method.
    if (ModeFlags.Offline && !ReadCache(realtime ? ListCache::EnergyReal : ListCache::EnergyDay, file, payload, length))
        return;
    EnergyListTarget* dialog = EnergyDialogs[realtime ? ENERGY_REAL : ENERGY_DAY];
    if (dialog == nullptr)
        return;
    // Old rows are cleared before the record count is checked, so an empty list leaves the dialog
    // empty.
    dialog->ResetLists();
    if (CountRecords(payload, length) == 0)
        return;
    dialog->SetListCaption(realtime ? kRealEnergyCaption : kDayEnergyCaption);
    int index = 0;
    ForEachRecord(payload, length, [&](std::string_view record) {
        const std::vector<std::string> fields = SplitFields(record, ENERGY_FIELDS);
        EnergyTexts texts;
        for (std::size_t k = 0; k < fields.size(); ++k)
            texts[k] = fields[k];
        // The day list's first record is its sub-header, not a stock.
        const bool subHeader = !realtime && index == 0;
        // Being no stock, the sub-header skips the code check, which could otherwise drop it. The
        // realtime list has no such record, so there even the first one is checked.
        if (!subHeader) {
            texts[0] = AcceptServerCode(texts[0]);
            if (texts[0].empty())
                return true;
        }
        dialog->AddEnergyRow(texts, index, realtime);
        // Advances only for rows that were added, so a refused code leaves no gap in the list.
        ++index;
        return true;
    });
    if (!realtime)
        dialog->KeepSubHeaderRows();
}

void ListLoaders::LoadPickStockList(const char* payload, int length, int which)
{
    std::vector<char> file;
    // Here which only picks the cache file; the target dialog is decided by the content below.
    if (ModeFlags.Offline &&
        !ReadCache(which == PICK_WHICH_REALTIME ? ListCache::SelectStockReal : ListCache::SelectStockEnd, file,
                   payload, length))
        return;
    if (payload == nullptr || length < 0)
        return;
    // The mark in the payload decides between the two lists, for the dialog as well as for the
    // cache file to write.
    const bool realtime = ContainsText(payload, length, PICK_REALTIME_MARK);
    // Written before the dialog is looked up, so the list is cached even when no dialog exists to
    // show it. Offline the data came from the cache, and writing it back is skipped.
    if (!ModeFlags.Offline && ModeFlags.SaveCaches)
        WriteScrambledFile(Stocks.CachePath(realtime ? ListCache::SelectStockReal : ListCache::SelectStockEnd).c_str(),
                           payload, length);
    EnergyListTarget* dialog = EnergyDialogs[realtime ? PICK_REALTIME : PICK_AFTER_CLOSE];
    // An empty payload returns before the reset, so the rows already shown stay; LoadEnergyList
    // clears them in that case.
    if (dialog == nullptr || CountRecords(payload, length) == 0)
        return;
    dialog->ResetLists();
    bool header = true;
    ForEachRecord(payload, length, [&](std::string_view record) {
        // The first record is a heading and makes no row.
        if (header) {
            header = false;
            return true;
        }
        const std::vector<std::string> fields = SplitFields(record, 2);
        if (fields.size() < 2)
            return true; // no class: nothing to show
        const std::string code = AcceptServerCode(fields[0]);
        if (code.empty())
            return true;
        // An unknown code shows no name rather than the previous record's.
        char name[sizeof(STOCK_ENTRY::name)] = {};
        if (!Stocks.FindStockName(code.c_str(), name))
            name[0] = '\0';
        dialog->AddStrengthRow(code, name, fields[1]);
        return true;
    });
}

void ListLoaders::LoadBuySellList(const char* payload, int length)
{
    PriceListTarget* buy = ListDialogs[LIST_BUY];
    PriceListTarget* sell = ListDialogs[LIST_SELL];
    if (buy == nullptr || sell == nullptr)
        return;
    std::vector<char> file;
    // Read before the resets: without a cache file both lists keep their rows and titles.
    if (ModeFlags.Offline && !ReadCache(ListCache::BuySellStock, file, payload, length))
        return;
    buy->ResetList();
    sell->ResetList();
    int buyRows = 0;
    int sellRows = 0;
    ForEachRecord(payload, length, [&](std::string_view record) {
        const std::vector<std::string> fields = SplitFields(record, 1 + PRICE_FIELDS);
        // The first field sorts the record: 1 or more goes to the buy list, anything lower to the
        // sell list.
        const bool isBuy = AtoI(fields[0].c_str()) >= 1;
        PriceTexts texts;
        // Shifts the fields by one, since the side marker is not shown: field 1, the code, becomes
        // text 0.
        for (std::size_t k = 1; k < fields.size(); ++k)
            texts[k - 1] = fields[k];
        texts[0] = AcceptServerCode(texts[0]);
        if (texts[0].empty())
            return true;
        // Each list numbers its own rows; the reference lets one increment serve whichever list
        // was chosen.
        int& row = isBuy ? buyRows : sellRows;
        (isBuy ? buy : sell)->AddPriceRow(texts, row);
        ++row;
        return true;
    });
    // Set after the loop, when the counts of accepted rows are known.
    buy->SetTitleCount(Pick(TextRule::G, kBuyListTitle), buyRows);
    sell->SetTitleCount(Pick(TextRule::G, kSellListTitle), sellRows);
}

void ListLoaders::LoadGainList(int which, const char* payload, int length)
{
    if (which != LIST_GAIN_MONEY && which != LIST_GAIN_PERCENT)
        return;
    // Both gain dialogs must exist, even though only one is filled.
    if (ListDialogs[LIST_GAIN_MONEY] == nullptr || ListDialogs[LIST_GAIN_PERCENT] == nullptr)
        return;
    PriceListTarget* dialog = ListDialogs[which];
    // Cleared before the cache is read, so a missing cache file leaves an empty list rather than
    // old rows.
    dialog->ResetList();
    std::vector<char> file;
    if (ModeFlags.Offline &&
        !ReadCache(which == LIST_GAIN_MONEY ? ListCache::GainMoney : ListCache::GainPercent, file, payload, length))
        return;
    int row = 0;
    ForEachRecord(payload, length, [&](std::string_view record) {
        // A record's cells in column order; a payload holds no more than fit its 60000 bytes.
        std::vector<std::string> fields = SplitFields(record, std::string_view::npos);
        fields[0] = AcceptServerCode(fields[0]);
        if (fields[0].empty())
            return true;
        // Cells are written one by one, and the column is simply the field's position in the
        // record.
        for (std::size_t column = 0; column < fields.size(); ++column)
            dialog->SetTextCell(fields[column], static_cast<int>(column), row);
        ++row;
        return true;
    });
}

void ListLoaders::ShowOffline()
{
    if (ShowStatusText)
        ShowStatusText(0, Pick(TextRule::B, kOfflineStatus));
    // A null payload with length 0 is a placeholder; in the loaders below, the cache supplies the
    // real data.
    Stocks.LoadUserStocks(nullptr, 0);
    Stocks.LoadStockNames(nullptr, 0);
    LoadBuySellList(nullptr, 0);
    LoadGainList(LIST_GAIN_MONEY, nullptr, 0);
    LoadGainList(LIST_GAIN_PERCENT, nullptr, 0);
    LoadEnergyList(nullptr, 0, ENERGY_DAY);
    LoadEnergyList(nullptr, 0, ENERGY_REAL);
    LoadPickStockList(nullptr, 0, PICK_WHICH_AFTER_CLOSE);
    LoadPickStockList(nullptr, 0, PICK_WHICH_REALTIME);
    // The callback is optional and is skipped when none has been set.
    if (LoadTrendCache)
        LoadTrendCache();
}
