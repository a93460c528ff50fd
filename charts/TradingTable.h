#pragma once
// The decision-record table without a window: its texts, the form in which
// it keeps the bars of a day payload, the row texts of a bar and the colour
// rules of its cells.
//
// Texts here are UTF-8 source literals shown through QString; the bars keep
// the server's bytes (Big5 or GB2312), and the one text this page writes into
// a bar (the prediction bar's date words) is stored in those bytes too.
#include <cstddef>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "charts/DayPayload.h"
#include "charts/GainBacktest.h"
#include "charts/KDayBar.h"
#include "platform/Palette.h"
#include "store/Common.h"

// Columns of the table.
constexpr int TRADING_COL_DATE = 0;
constexpr int TRADING_COL_PROFIT = 1;
constexpr int TRADING_COL_BUY_PRICE = 2;
constexpr int TRADING_COL_BUY_QTY = 3;
constexpr int TRADING_COL_SELL_PRICE = 4;
constexpr int TRADING_COL_SELL_QTY = 5;
constexpr int TRADING_COL_DECISION = 6;
constexpr int TRADING_COL_NAVIGATION = 7;
constexpr int TRADING_COL_STATUS = 8;
constexpr int TRADING_COL_VALUE = 9;
constexpr int TRADING_COLUMNS = 10;

// Caption of column col (0..9), chosen by the China market flag.
const BiText& TradingCaption(int col);
// Item index of the method combo (0..5).
const BiText& TradingMethodText(int index);
// The combo's label; "&C" makes Alt+C focus the combo.
extern const BiText TRADING_METHOD_LABEL;
// Words of the prediction bar's date: today / tomorrow, then one blank.
extern const BiText TRADING_TODAY_TOMORROW;
// Date suffixes of the marks (the same characters in both scripts).
constexpr const char* TRADING_BUY_SUFFIX = "↑";
constexpr const char* TRADING_SELL_SUFFIX = "↓";
constexpr const char* TRADING_ADD_BUY_SUFFIX = " b";
constexpr const char* TRADING_ADD_SELL_SUFFIX = " s";

// Bar times up to this value are a time of day (the prediction bar), not a date.
constexpr std::int32_t TRADING_LAST_TIME_OF_DAY = 86399;

// The page's date of a bar: "%02d/%02d/%02d" of year - 2000, month and day in
// UTC for times above 86399, otherwise the today/tomorrow words in the
// market's bytes. Always NUL-terminated within the 16 bytes.
void TradingDateText(std::int32_t time, bool chinaMarket, char out[16]);

// Medium/short-term status of the close against the navigation and decision
// prices (all rounded to 15 digits first); null when no condition holds.
const BiText* TradingStatus(double close, double decision, double navigation);
// Bull-bear value: storage energy - storage average + energy average +
// (close - decision) / close x 100 with the rounded close and decision, rounded
// to 15 digits.
double BullBearValue(const K_DAY_BAR& bar);

// Texts of the non-back-test cells of a bar's row (empty texts when the bar
// has no close above 0). Columns 1..5 are left empty here.
struct TradingRowTexts {
    std::string date;       // the bar's date text, in its stored bytes
    std::string decision;   // price format
    std::string navigation; // price format
    const BiText* status = nullptr;
    std::string value;      // "%6.2f"
};
TradingRowTexts TradingRowFor(const K_DAY_BAR& bar, bool threeDecimals);

// The texts of the data rows as the page keeps them in its grid, before the
// drawing rules: element r - 1 holds row r (bar count - r), UTF-8. Rows of
// bars without a close above 0 are empty; the back-test columns 1..5 are
// left empty here.
using TradingRow = std::array<std::string, TRADING_COLUMNS>;
std::vector<TradingRow> TradingDataRows(const K_DAY_BAR* bars, std::int32_t count, bool threeDecimals,
                                        const MODE_FLAGS& flags);
// Hands every back-test cell of result to cell as (row, column, text):
// columns 1..5 of each traded bar's row, then the total in row 1.
void ForEachBacktestCell(const BacktestResult& result, std::int32_t count,
                         const std::function<void(std::int32_t row, int col, const std::string& text)>& cell);

// How one cell of a data row is drawn.
struct TradingCellStyle {
    std::uint32_t color = kWhite; // font colour, 0x00BBGGRR
    const char* suffix = "";        // drawn after the text (column 0 only)
    bool draw = false;              // false: the cell stays blank
};
// The style of the cell of column col holding text, on the row of bar j whose
// mark is mark; previous is bar j-1 (null when j is 0).
TradingCellStyle TradingCellStyleFor(int col, const std::string& text, char mark, const K_DAY_BAR* previous);

// How the page keeps the bars of a day payload: the two-digit date of
// TradingDateText, the prices as sent.
DayBarForm TradingBarForm(bool chinaMarket);

// The whole table as the page shows it, for marked bars (MarkDaySignals has
// run): row 0 the captions, row r bar count - r; each cell as drawn, with the
// mark suffix of the date and blank where a cell is not drawn. UTF-8 texts.
// The back-test cells are those of method (none outside 0..5).
std::vector<std::vector<std::string>> TradingTableAsShown(const K_DAY_BAR* bars, std::int32_t count, int method,
                                                          const TradeContext& ctx, const MODE_FLAGS& flags);
