#pragma once
// ListLoaders: the main window's parsers of the ranking and pick lists. Each
// loader fills its list dialog through the dialog's row operations; offline
// (ModeFlags.Offline) it ignores its arguments and reads the list's cache
// file from the StockList's CacheFolder. ShowOffline loads everything from
// the caches after an offline login.
#include <functional>
#include <string>

#include "link/ListTargets.h"
#include "link/StockList.h"

// EnergyDialogs
inline constexpr int ENERGY_DAY = 0;
inline constexpr int ENERGY_REAL = 1;
inline constexpr int PICK_AFTER_CLOSE = 2;
inline constexpr int PICK_REALTIME = 3;
// ListDialogs
inline constexpr int LIST_BUY = 0;
inline constexpr int LIST_SELL = 1;
inline constexpr int LIST_GAIN_MONEY = 2;
inline constexpr int LIST_GAIN_PERCENT = 3;
// The "which" of LoadPickStockList.
inline constexpr int PICK_WHICH_REALTIME = 5;
inline constexpr int PICK_WHICH_AFTER_CLOSE = 6;
// The realtime pick list carries this word.
inline constexpr const char* PICK_REALTIME_MARK = "REAL";

inline constexpr BiText kBuyListTitle{"參考買進各股", "参考买进各股"};   // rule G
inline constexpr BiText kSellListTitle{"參考賣出各股", "参考卖出各股"};  // rule G
inline constexpr const char* kRealEnergyCaption = "即時-力道能量前(後)30名排行"; // Big5 only
inline constexpr const char* kDayEnergyCaption = "近日-力道能量前(後)30名排行";  // Big5 only
inline constexpr BiText kOfflineStatus{"離線模式.", "离线模式."};        // rule B

class ListLoaders {
public:
    explicit ListLoaders(StockList& stocks) : Stocks(stocks) {}

    StockList& Stocks;
    EnergyListTarget* EnergyDialogs[4] = {};
    PriceListTarget* ListDialogs[4] = {};

    // Status panel 0 (UTF-8 text).
    std::function<void(int panel, const char* utf8)> ShowStatusText;
    // The trend chart's own cache (WeightChart->LoadCache), when the chart exists.
    std::function<void()> LoadTrendCache;

    // which 0: day ranking, 1: realtime ranking.
    void LoadEnergyList(const char* payload, int length, int which);
    // which 6: after close, 5: realtime (offline only); online the payload decides.
    void LoadPickStockList(const char* payload, int length, int which);
    void LoadBuySellList(const char* payload, int length);
    // which 2: by amount, 3: by rate; anything else does nothing.
    void LoadGainList(int which, const char* payload, int length);
    void ShowOffline();

private:
    bool ReadCache(ListCache which, std::vector<char>& file, const char*& payload, int& length) const;
};
