#include "link/StockList.h"

#include <algorithm>
#include <cstring>

#include "link/ListText.h"
#include "platform/Numbers.h"
#include "store/CacheStore.h"
#include "store/CodeTables.h"

bool IsEmptySlot(const STOCK_ENTRY& slot)
{
    return slot.code[0] == '\0' || std::strncmp(slot.code, EMPTY_SLOT_TEXT, sizeof slot.code) == 0;
}

bool IsUserStockCode(const char* code, std::size_t size)
{
    if (code == nullptr)
        return false;
    const std::size_t n = strnlen(code, size);
    if (n == size || n <= 3 || code[0] == '-')
        return false;
    return IsSafeStockCode(std::string_view(code, n));
}

std::string StockList::CachePath(ListCache which) const
{
    const std::string name = ListCacheFileName(which);
    if (CacheFolder.empty())
        return name;
    return CacheFolder + "/" + name;
}

void StockList::LoadStockNames(const char* payload, int length)
{
    std::vector<char> file;
    if (ModeFlags.Offline) {
        if (!LoadScrambledFile(CachePath(ListCache::StockName).c_str(), file))
            return;
        payload = file.data();
        length = static_cast<int>(file.size()) - 1;
    } else if (payload == nullptr && length == -1) {
        RefreshChooser();
        return;
    }
    if (payload == nullptr || length < 0)
        return;

    StockListLoaded = 0;
    ModeFlags.StockCount = 0;
    AllStocks.clear();
    const int entries = CountRecords(payload, length);
    if (entries == 0)
        return;
    AllStocks.reserve(static_cast<std::size_t>(entries));
    ForEachRecord(payload, length, [this](std::string_view entry) {
        // "code name": the code up to the first blank, the name after all blanks.
        const std::size_t blank = entry.find(' ');
        if (blank == std::string_view::npos)
            return true; // no name: not an entry of this list
        const std::string code = AcceptServerCode(entry.substr(0, blank));
        if (code.empty())
            return true;
        std::string_view name = entry.substr(blank);
        name.remove_prefix(std::min(name.find_first_not_of(' '), name.size()));
        STOCK_ENTRY e{};
        CopyField(e.code, code);
        CopyField(e.name, name);
        AllStocks.push_back(e);
        return true;
    });
    ModeFlags.StockCount = static_cast<std::int32_t>(AllStocks.size());
    if (ModeFlags.ChinaMarket)
        SortStockNames();
    StockListLoaded = 1;
    if (hooks.PostToClients)
        hooks.PostToClients(UM_REPEAT_REQUEST);
    RefreshChooser();
    if (StockListLoaded && hooks.StockListReady)
        hooks.StockListReady();
}

void StockList::SortStockNames()
{
    auto first = AllStocks.begin();
    while (first != AllStocks.end()) {
        const char cls = first->code[0];
        auto last = std::find_if(first, AllStocks.end(), [cls](const STOCK_ENTRY& e) { return e.code[0] != cls; });
        // Runs are sorted on their own and never merged or moved.
        std::stable_sort(first, last, StockEntryLess);
        first = last;
    }
}

bool StockList::FindStockName(const char* code, char* name) const
{
    if (code == nullptr)
        return false;
    for (const STOCK_ENTRY& e : AllStocks)
        if (std::strncmp(e.code, code, sizeof e.code) == 0) {
            if (name != nullptr)
                std::memcpy(name, e.name, sizeof e.name);
            return true;
        }
    return false;
}

void StockList::RefreshChooser()
{
    for (int i = 0; i < USER_STOCK_SLOTS; ++i) {
        STOCK_ENTRY& slot = UserStockSlots[static_cast<std::size_t>(i)];
        char name[sizeof slot.name] = {};
        const bool known = slot.code[0] != '\0' && FindStockName(slot.code, name);
        if (known)
            std::memcpy(slot.name, name, sizeof slot.name);
        if (!hooks.SetSlot)
            continue;
        if (known)
            hooks.SetSlot(slot.code, slot.name, i);
        else
            hooks.SetSlot(EMPTY_SLOT_TEXT, EMPTY_SLOT_TEXT, i);
    }
}

void StockList::EmptyUserSlots() { UserStockSlots.fill(STOCK_ENTRY{}); }

void StockList::LoadUserStocks(const char* tail, int length)
{
    std::vector<char> file;
    if (ModeFlags.Offline) {
        // Slots still held from an online session would otherwise take the
        // first places and push the cached codes after them.
        EmptyUserSlots();
        if (!LoadScrambledFile(CachePath(ListCache::UserStock).c_str(), file))
            return;
        tail = file.data();
        length = static_cast<int>(file.size()) - 1;
    }
    if (tail == nullptr || length <= 0)
        return;

    bool first = true;
    ForEachRecord(tail, length, [&](std::string_view token) {
        if (first) {
            first = false;
            const std::string version(token.substr(0, std::min(token.size(), std::size_t(64))));
            if (token.size() < NEWEST_VERSION_SIZE && AtoF(OwnVersion.c_str()) < AtoF(version.c_str())) {
                CopyField(NewestVersion, version);
                if (hooks.PostToMainWindow)
                    hooks.PostToMainWindow(UM_UPDATE_NOTICE);
            }
            return true;
        }
        const std::string code = AcceptServerCode(token);
        if (code.empty())
            return true;
        auto slot = std::find_if(UserStockSlots.begin(), UserStockSlots.end(), IsEmptySlot);
        if (slot == UserStockSlots.end())
            return false; // all 20 taken: the rest is dropped
        *slot = STOCK_ENTRY{};
        CopyField(slot->code, code);
        return true;
    });
}

void StockList::SetUserStocks(const STOCK_ENTRY* entries, int count)
{
    if (count > USER_STOCK_SLOTS || count < 0 || (entries == nullptr && count > 0))
        return;
    // Copied first: the caller may hand in these very slots.
    const std::vector<STOCK_ENTRY> given(entries, entries + count);
    for (STOCK_ENTRY& slot : UserStockSlots) {
        slot = STOCK_ENTRY{};
        CopyField(slot.code, EMPTY_SLOT_TEXT);
        CopyField(slot.name, EMPTY_SLOT_TEXT);
    }
    std::size_t next = 0;
    for (const STOCK_ENTRY& e : given) {
        if (!IsUserStockCode(e.code, sizeof e.code))
            continue;
        STOCK_ENTRY& slot = UserStockSlots[next++];
        std::memcpy(slot.code, e.code, sizeof slot.code);
        char name[sizeof slot.name] = {};
        if (FindStockName(slot.code, name))
            std::memcpy(slot.name, name, sizeof slot.name);
    }
    // The upload carries only codes the all-stock table knows; before the table
    // is there it would be an empty list that wipes the one kept on the server.
    // A table held from an earlier login serves, so that an edit made while a
    // relogin waits for the new list still reaches the server.
    if (hooks.SendUserStocks && !AllStocks.empty())
        hooks.SendUserStocks();
    if (ModeFlags.StockCount > 0)
        RefreshChooser();
    if (hooks.PostToClients)
        hooks.PostToClients(UM_USER_STOCKS_CHANGED);
}
