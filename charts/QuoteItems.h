#pragma once
// The quote items shared by the quote table, the tick chart's panel and the
// quote column setting: their numbers 0..21, captions, cell formats and
// colour classes; the 208-byte quote record of one stock; and the read-only
// view of the chosen columns that the quote table reads.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/Numbers.h"
#include "store/Common.h"

// Item numbers; 0 is the stock name of the fixed first column.
enum QuoteItem : std::int32_t {
    QI_NAME = 0,
    QI_LAST = 1,
    QI_CHANGE = 2,
    QI_LAST_VOLUME = 3,
    QI_TOTAL_VOLUME = 4,
    QI_HIGH = 5,
    QI_LOW = 6,
    QI_OPEN = 7,
    QI_PREV_CLOSE = 8,
    QI_BID1 = 9,
    QI_ASK1 = 10,
    QI_AMOUNT = 11,
    QI_BID1_VOLUME = 12,
    QI_BID2 = 13,
    QI_BID2_VOLUME = 14,
    QI_BID3 = 15,
    QI_BID3_VOLUME = 16,
    QI_ASK1_VOLUME = 17,
    QI_ASK2 = 18,
    QI_ASK2_VOLUME = 19,
    QI_ASK3 = 20,
    QI_ASK3_VOLUME = 21,
};
constexpr std::int32_t QUOTE_ITEM_COUNT = 22; // 0..21

enum class QuoteFormat { Name, Price, Int6, Int8 };
enum class QuoteColourClass { Fixed, Price, Change, Volume, Plain };

struct QUOTE_ITEM_CATALOGUE_ENTRY {
    std::int32_t item;
    BiText caption; // the table header; the blanks are part of it
    QuoteFormat format;
    QuoteColourClass colourClass;
};

// Entry k describes item k.
extern const QUOTE_ITEM_CATALOGUE_ENTRY QUOTE_ITEM_CATALOGUE[QUOTE_ITEM_COUNT];

// Quote record of one stock: 208 bytes, the same layout in memory, in the
// QUOTE cache and in the TICK cache. v[k] holds item k; v[0] is reserved (0).
struct QUOTE_RECORD {
    char code[16]; // internal form, NUL-terminated
    char name[16]; // market bytes, NUL-terminated
    double v[QUOTE_ITEM_COUNT];
};
constexpr std::size_t QUOTE_RECORD_SIZE = 208;
static_assert(sizeof(QUOTE_RECORD) == QUOTE_RECORD_SIZE);
static_assert(offsetof(QUOTE_RECORD, name) == 16);
static_assert(offsetof(QUOTE_RECORD, v) == 32);

// NUL-terminates the text fields after a copy from a file.
void TerminateQuoteTexts(QUOTE_RECORD& record);
// Items read from a file that are NaN or infinite become 0, as a missing item.
void ZeroNonFiniteItems(QUOTE_RECORD& record);

// The quote table's columns: ColumnCount columns (one fixed name column and
// ten chosen ones), column c showing item ColumnItem[c]; ColumnItem[0] is 0.
// The settings keep the process-wide map; the table only reads this view.
constexpr std::int32_t QUOTE_TABLE_COLUMNS = 11;
struct QuoteColumnsView {
    std::int32_t ColumnCount = QUOTE_TABLE_COLUMNS;
    std::int32_t ColumnItem[QUOTE_ITEM_COUNT] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10,
                                                 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21};
};
using QuoteColumnSource = std::function<QuoteColumnsView()>;

// True for an item number of the catalogue (0..21).
constexpr bool IsQuoteItem(std::int32_t item) { return item >= 0 && item < QUOTE_ITEM_COUNT; }

// True for an item the catalogue formats as an integer (Int6, Int8); item is
// an item number of the catalogue.
bool IsIntegerQuoteItem(std::int32_t item);

// The integer an integer cell shows: the value truncated toward zero, NaN as
// 0, clamped to the 64-bit range (amounts can pass the 32-bit range).
long long QuoteInteger(double value);

// The text of item `item` of a record as the quote table shows it:
// "%8.3f" (three-decimal codes) or "%8.2f" for prices, "%6d" / "%8d" of the
// truncated value for counts, the name's bytes for item 0 (returned raw, the
// caller decodes). Empty for an item outside the catalogue. Locale-free.
std::string FormatQuoteCell(const QUOTE_RECORD& record, std::int32_t item, const MODE_FLAGS& flags);

