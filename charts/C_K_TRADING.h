#pragma once
// The decision-record page's engine: the day bars of one stock listed newest
// first with their marks, decision and navigation prices, bull-bear status and
// value, and the gain back-test of the chosen trading method in the same
// table. Shares the DAY cache file with the day chart. Main thread only.
// The page's other controls (the method choice, its label and the stock's
// name) belong to the window that shows the page: the engine says what they
// show and is told the user's choice of method.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QString>

#include "charts/GainBacktest.h"
#include "charts/KDayBar.h"
#include "charts/PageEngine.h"
#include "charts/TableView.h"
#include "charts/WatchedView.h"
#include "platform/Canvas.h"
#include "store/Common.h"

// What the page takes from the rest of the client; every member has a default.
struct TradingServices {
    // The all-stock table lookup: true and the name (legacy bytes, at most 15,
    // into 16 bytes) when the code is in the table. Without one, no payload
    // and no cache file is accepted.
    std::function<bool(const char* code, char name[16])> findStockName;
    // The data folder holding the "DAY" folder (the current folder when empty).
    std::string dataDir;
    // The mode record (the process's when null).
    const MODE_FLAGS* flags = nullptr;
    // The stored method, GainCalcMode of the Setup key (the settings store when empty).
    std::function<std::optional<std::string>()> readGainCalcMode;
    std::function<void(const std::string&)> writeGainCalcMode;
};

class C_K_TRADING : public PageEngine {
public:
    explicit C_K_TRADING(TableView& grid, TradingServices services = {});
    ~C_K_TRADING() override;
    C_K_TRADING(const C_K_TRADING&) = delete;
    C_K_TRADING& operator=(const C_K_TRADING&) = delete;

    // Page engine operations.
    void SetFontSize(std::int32_t size) override;
    void OnPageData(const char* payload, std::size_t length, const char* filterCode) override;
    void Refresh() override { Compute(); }
    bool Clear() override;
    void LoadCache(const char* code) override;
    void PrepareForRequest() override {}

    // The table's font and the item height of the method choice for the font
    // size, then OnLayout.
    void Layout();
    void SetBarCount(std::int32_t n);
    void SetBar(const K_DAY_BAR& bar, std::int32_t i);
    void SetStock(const char* code, const char* name);
    void SetProfit(std::int32_t profit, std::int32_t rate);
    void OnFlowMessage(const char* payload, std::size_t length);
    void ParseFlowRecord(const char* record, std::int32_t i);
    void OnProfitMessage(const char* payload, std::size_t length);
    void Compute();
    // Writes the DAY file of code, only from bars received or loaded for code.
    bool SaveCache();
    void DrawCell(int col, int row, const Rect& rect, const GridDrawState& state);
    // Stores the chosen method and back-tests it; the last step of Compute,
    // which ends with OnTableFilled when the back-test filled the table.
    void CalcGain();
    // The user's choice of method (-1: none), then CalcGain.
    void ChooseMethod(int index);

    // What the page's controls show.
    // The chosen method: the stored one at construction (-1 when the stored
    // value is outside the methods, the first without one), then the user's.
    int Method() const { return method; }
    // The method texts in order, and the label of the choice.
    std::vector<QString> MethodTexts() const;
    QString MethodLabelText() const;
    // The face the page's texts are written in.
    const QString& FontFace() const { return fontFace; }

    // Told to the window that shows the page: after Layout (the controls take
    // their fonts, texts and places), after a new stock (the stock label's
    // text), and when the back-test filled the table (it may take the keys).
    std::function<void()> OnLayout;
    std::function<void()> OnStockChanged;
    std::function<void()> OnTableFilled;

    // State, for the stock window and the tests.
    bool Computed() const { return computed; }
    bool Futures() const { return futures; }
    const char* Code() const { return code; }
    const char* Name() const { return name; }
    std::int32_t BarCount() const { return barCount; }
    const K_DAY_BAR* Bars() const { return bars.data(); }
    std::int32_t RowHeight() const { return rowHeight; }
    std::int32_t FontSize() const { return fontSize; }
    std::int32_t Profit() const { return profit; }
    std::int32_t ProfitRate() const { return profitRate; }
    int ComboItemHeight() const { return comboItemHeight; }
    // The stock label's text for the current code and name (empty unless 4..15 characters).
    QString StockLabelText() const;

private:
    const MODE_FLAGS& Flags() const;
    bool China() const;
    bool FindStock(const char* c, char out[16]) const;
    std::string DataDir() const;
    TradeContext Context() const;
    void ClearDataRows(std::int32_t from, std::int32_t to);

    bool computed = false;
    bool futures = false;
    char code[16] = {};
    char name[16] = {};
    std::int32_t barCount = 0;
    std::int32_t rowHeight = 0;
    std::int32_t fontSize = 9;
    std::int32_t profit = 0;
    std::int32_t profitRate = 0;
    std::vector<K_DAY_BAR> bars;
    Watched<TableView> grid;
    int method = 0;
    QString fontFace;

    // The code the bars were received or loaded for (empty after SetBarCount):
    // the DAY file is never replaced by bars that did not come for its code.
    char barsCode[16] = {};
    int comboItemHeight = 0;
    TradingServices services;
};
