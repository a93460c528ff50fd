#pragma once
// What a stock window takes from the main window: the requests it sends, the
// market's stock tables, the list dialogs' entries, the slot chooser, the
// auto-created stock picker and the notice of its closing. The main window
// implements it; the window tests use a recording fake.
#include <cstdint>

#include "store/Common.h"

class QObject;
class QWidget;
class TDlgUserSelectStock;

// The lists a selector button shows, besides the user stocks and all stocks.
enum class StockListSource {
    BuyReference,   // buy reference list dialog
    SellReference,  // sell reference list dialog
    GainMoney,      // gain-amount ranking dialog
    GainPercent,    // gain-rate ranking dialog
    DayEnergyPlus,  // day energy ranking, positive side
    DayEnergyMinus, // and negative side
    RealEnergyPlus, // realtime energy ranking
    RealEnergyMinus,
    DayPickPlus,    // after-close pick list
    DayPickMinus,
    RealPickPlus,   // realtime pick list
    RealPickMinus,
};

class StockWindowHost {
public:
    virtual ~StockWindowHost() = default;

    // Frames and sends a request of a page (text: a code, or the quote table's
    // request list for kind 5); whether anything is sent is the main window's affair.
    virtual void RequestStockData(const char* text, int kind, int windowNumber, int minutes) = 0;
    // The window is closing: the server stops sending its quotes.
    virtual void SendClearContent(int windowNumber) = 0;
    // UM_CLIENT_CLOSED, sent synchronously with the closing window.
    virtual void ClientClosed(QWidget* window) = 0;

    virtual bool IsStockListLoaded() const = 0;
    // The all-stock table: StockCount() entries (both 0/null until loaded).
    virtual const STOCK_ENTRY* StockTable() const = 0;
    virtual std::int32_t StockCount() const = 0;
    // The 20 user stock slots.
    virtual const STOCK_ENTRY* UserStocks() const = 0;
    // True and the name (16 bytes) when code is in the all-stock table.
    virtual bool FindStockName(const char* code, char name[16]) const = 0;

    // A list dialog's entries (count 0 and null while it holds none).
    virtual std::int32_t ListCount(StockListSource source) const = 0;
    virtual const STOCK_ENTRY* ListEntries(StockListSource source) const = 0;

    // The slot chooser: prepares the add of code and, when that succeeds,
    // shows the chooser modally.
    virtual void AddToUserStocks(const char* code) = 0;
    // The auto-created stock picker (null when there is none).
    virtual TDlgUserSelectStock* StockPicker() = 0;
};
