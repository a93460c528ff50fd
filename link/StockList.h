#pragma once
// StockList: the market's all-stock table and the user's 20-slot stock list,
// as the main window keeps them. It parses the all-stock list (reply 3 or the
// cache "StockName.dat") and the login-reply tail (or "UserStock.dat"),
// answers name look-ups for the page engines and the stock windows, and
// rebuilds the user list after an edit. What it shows, posts or sends goes
// through the hooks, so it runs without a window.
//
// Offline (ModeFlags.Offline) both loaders ignore their arguments and read
// their cache file from CacheFolder.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "link/WireProtocol.h"
#include "platform/Messages.h"
#include "store/Common.h"

inline constexpr int USER_STOCK_SLOTS = 20;
// Written into both fields of a slot that an edit left empty.
inline constexpr const char* EMPTY_SLOT_TEXT = "------";
// The announced version must be shorter than NewestVersion's 10 bytes.
inline constexpr std::size_t NEWEST_VERSION_SIZE = 10;

// A slot without a stock: all zero, or "------" after an edit.
bool IsEmptySlot(const STOCK_ENTRY& slot);
// A code an edited list keeps: longer than 3 characters, not starting with
// "-", and of the form every code must have.
bool IsUserStockCode(const char* code, std::size_t size);

class StockList {
public:
    struct Hooks {
        // The slot chooser's SetSlot (code, name, slot index); code and name
        // are NUL-terminated texts of at most 15 bytes.
        std::function<void(const char* code, const char* name, int n)> SetSlot;
        // Posted to every stock window (UM_REPEAT_REQUEST, UM_USER_STOCKS_CHANGED).
        std::function<void(UINT msg)> PostToClients;
        // Posted to the main window (UM_UPDATE_NOTICE).
        std::function<void(UINT msg)> PostToMainWindow;
        // Request 25 with the current slots (the link sends only while logged in).
        std::function<void()> SendUserStocks;
        // A list has been loaded: the main window hides PanelStartMsg and opens
        // the first stock window when it has none.
        std::function<void()> StockListReady;
    };

    Hooks hooks;
    // Folder of the cache files; empty: the current folder (the data folder).
    std::string CacheFolder;
    // The client's own version, compared with the announced one.
    std::string OwnVersion = OWN_VERSION;

    // ---- state, by the names the main window knows ----
    std::vector<STOCK_ENTRY> AllStocks; // ModeFlags.StockCount entries
    BYTE StockListLoaded = 0;
    std::array<STOCK_ENTRY, USER_STOCK_SLOTS> UserStockSlots{};
    char NewestVersion[NEWEST_VERSION_SIZE] = {};

    // Fills the table from an all-stock payload (offline: from its cache).
    // Online, no payload with length -1 only refreshes the slot chooser.
    void LoadStockNames(const char* payload, int length);
    // Sorts each run of one market class by code (China market).
    void SortStockNames();
    // True and the 16-byte name copied (name may be null) for the first entry
    // whose code equals code; false for an unknown code or no table.
    bool FindStockName(const char* code, char* name) const;
    // Reads a login-reply tail (offline: its cache, after emptying the slots).
    void LoadUserStocks(const char* tail, int length);
    // Replaces the user list by up to 20 entries; more than 20 change nothing.
    void SetUserStocks(const STOCK_ENTRY* entries, int count);
    // Every slot all zero (a new connection).
    void EmptyUserSlots();
    // Names the slots from the table and hands all 20 to the chooser.
    void RefreshChooser();

    bool IsStockListLoaded() const { return StockListLoaded != 0; }
    const std::vector<STOCK_ENTRY>& StockTable() const { return AllStocks; }
    const STOCK_ENTRY* UserStocks() const { return UserStockSlots.data(); }

    // The path of a list cache in CacheFolder.
    std::string CachePath(ListCache which) const;
};
