#pragma once
// Gain back-test of the decision-record page: the trades that the six trading
// methods would have made on the buy and sell marks of the day bars, priced
// with the market's lot size, price rule, fees and taxes.
//
// Pure arithmetic, no window: the page copies the cells into its grid.
// Amounts are whole currency units. One trade's amount is a 32-bit figure;
// sums of amounts and profits are kept in 64 bits and saturated to 32 bits
// only in the cells that show them. Conversions from double saturate
// instead of overflowing.
#include <cstdint>
#include <string>
#include <vector>

#include "charts/KDayBar.h"
#include "store/Common.h"

// Number of trading methods of the method combo (index 0 to 5).
constexpr int GAIN_METHOD_COUNT = 6;
// A position never grows beyond this many lots.
constexpr int GAIN_MAX_LOTS = 10;

enum class PriceRule {
    DecisionOrOpen, // the decision price when it lies in low..high, else the open
    Middle,         // (high + low) / 2
};

enum class PositionScheme {
    SevenTwoOne, // open 7, first add 2, then 1 each up to 10
    EightTwo,    // open 8, add 2 each up to 10
    Ten,         // open 10, no adds
};

struct GainMethod {
    PriceRule rule;
    PositionScheme scheme;
};

// The method of a combo index; false (and out untouched) outside 0..5, so a
// stored or stray index never reaches past the table.
bool GainMethodOf(int index, GainMethod* out);

// Market and instrument of the stock being back-tested.
struct TradeContext {
    bool china = false;         // China market mode
    bool futures = false;       // Taiwan index future (code "A...")
    int category = -1;          // China security category 0..7, -1 when none
    int contract = -1;          // futures contract number ("A003" gives 3)
    bool threeDecimals = false; // prices shown "%8.3f" instead of "%8.2f"
};

// The context of code under the market of flags; futures is the page's own
// flag (a Taiwan code beginning with "A").
TradeContext MakeTradeContext(const char* code, bool futures, const MODE_FLAGS& flags);
// A Taiwan index future: the internal code begins with "A" (never in the
// China market).
bool IsIndexFutureCode(const char* code, const MODE_FLAGS& flags);

// Contract number of an internal index-futures code: the integer value of the
// code from its second character; -1 when there is none.
int ContractNumber(const char* code);

// Units per lot.
int LotSize(const TradeContext& ctx);
// Fixed cost per futures contract closed: 800 for contracts 0..8, 400 for
// 9..11, 0 otherwise.
int FixedFuturesCost(int contract);

// Price of one trade on bar. Taiwan stocks trade the decision and middle
// prices truncated to the exchange tick (never the open or the close); the
// range test uses the decision price as the server sent it.
double TradePrice(const K_DAY_BAR& bar, PriceRule rule, bool atClose, const TradeContext& ctx);

// The price written with 15 significant digits ("%.15g"). Amounts and price
// cells are taken from this text's value (Round15 of the price), so that
// binary noise of the price never reaches the money.
std::string PriceText15(double price);

// Net amount of a trade of qty lots at the price value (already rounded to 15
// digits): the cost including charges for a buy, the proceeds after charges
// for a sell.
std::int32_t NetAmount(double priceValue, int lot, int qty, bool sell, const TradeContext& ctx);

// Profit of closing futures contracts: the fixed cost per contract and the
// 0.00025 tax of each leg come off, truncated toward zero.
std::int64_t FuturesProfit(std::int64_t sellAmount, std::int64_t buyAmount, int fixedCost, int contracts);

// One trade on bar: price, its text (priceText out) and the net amount.
std::int32_t TradeAmount(const K_DAY_BAR& bar, int qty, bool atClose, std::string* priceText, bool sell,
                         bool decisionOrOpen, const TradeContext& ctx);

// "%8.3f" or "%8.2f" of a price, in the C locale: every price cell of the
// decision-record table.
std::string FormatTradingPrice(double price, bool threeDecimals);

// Back-test cells of one bar's row: grid columns 1 to 5. Empty text means an
// empty cell.
struct GainRowCells {
    std::string profit;    // column 1: profit of a closing trade
    std::string buyPrice;  // column 2: price of an opening trade
    std::string buyQty;    // column 3: quantity of an opening trade
    std::string sellPrice; // column 4: price of a closing trade
    std::string sellQty;   // column 5: quantity of a closing trade

    // Text of grid column col (1..5); empty text for any other column.
    const std::string& Cell(int col) const;
};

// The figures of one traded bar, formatted only when a cell is asked for.
// A quantity of 0 means that side was not traded on the bar.
struct GainTrade {
    int bar = 0;             // bar index, 0 .. count-2
    int buyQty = 0;          // lots of the opening trade
    int sellQty = 0;         // lots of the closing trade
    double buyPrice = 0;     // price of the opening trade (already rounded to 15 digits)
    double sellPrice = 0;    // price of the closing trade (already rounded to 15 digits)
    std::int64_t profit = 0; // profit of the closing trade, unsaturated
};

// The rows of the traded bars, indexed by bar. Only bars that traded hold an
// entry, as figures: real data marks about one bar in ten, and making and
// freeing the texts of every row cost more than the whole replay.
class GainRows {
public:
    // Number of traded bars, with or without a trade.
    std::size_t size() const { return traded_; }
    bool empty() const { return traded_ == 0; }
    // Cells of bar; empty cells for a bar without a trade or out of range.
    GainRowCells operator[](std::size_t bar) const;
    // The bars that traded, oldest first, each once.
    const std::vector<GainTrade>& Traded() const { return trades_; }
    // The cells of one entry of Traded().
    GainRowCells CellsOf(const GainTrade& trade) const;

    // Starts a table of traded bars, with room for expected entries.
    void Reset(std::size_t traded, std::size_t expected, bool threeDecimals);
    // The figures of bar, a new entry after every earlier bar's.
    GainTrade& Add(int bar);
    // Drops the newest entry when neither side traded.
    void DropEmptyLast();

private:
    std::size_t traded_ = 0;
    bool threeDecimals_ = false;
    std::vector<GainTrade> trades_;
};

struct BacktestResult {
    bool ran = false;       // false for a method outside 0..5: nothing to write
    GainRows rows;          // one per traded bar, index = bar index (0 .. count-2)
    std::int64_t total = 0; // the sum of every closing profit, unsaturated
    std::string totalText;  // "%8d" of total saturated to 32 bits, row 1 column 1
};

// Replays the marks 'B', 'b', 'S' and 's' of bars 0 .. count-2 oldest first
// (the last bar is the prediction and is not traded). Stocks trade long only;
// futures also short. A position still open at the newest real bar, unless
// that bar opened it, is closed at its close; a future with a long and a
// short open there has both closed in that one row.
BacktestResult RunBacktest(const K_DAY_BAR* bars, int count, int method, const TradeContext& ctx);
