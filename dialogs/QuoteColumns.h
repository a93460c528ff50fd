#pragma once
// QUOTE_COLUMN_MAP: the quote table's columns, process-wide. Column 0 is the
// fixed stock-name column; columns 1..10 show the quote items (1..21) chosen
// in the settings dialog and stored as QuoteItem under the Setup key.
#include <cstdint>
#include <string>

inline constexpr std::int32_t QUOTE_COLUMN_COUNT = 11;  // one fixed column plus ten chosen
inline constexpr int QUOTE_COLUMN_ITEM_SLOTS = 22;
inline constexpr int QUOTE_ITEM_FIRST = 1;
inline constexpr int QUOTE_ITEM_LAST = 21;
// A stored QuoteItem text longer than this is ignored whole.
inline constexpr std::size_t QUOTE_ITEM_TEXT_MAX = 99;
inline constexpr const char* QUOTE_ITEM_VALUE = "QuoteItem";

struct QUOTE_COLUMN_MAP {
    std::int32_t ColumnCount;
    std::int32_t ColumnItem[QUOTE_COLUMN_ITEM_SLOTS]; // entry k: the item of column k
};

// ColumnCount 11, entry k = k (entry 0 = 0).
QUOTE_COLUMN_MAP DefaultQuoteColumns();

// The process's map; the defaults until the stored value is loaded.
extern QUOTE_COLUMN_MAP QuoteColumnMap;

// The usual text-to-integer rule of the stored values: leading blanks, an
// optional sign, the digits up to the first non-digit (0 when there are none);
// saturates instead of overflowing.
std::int32_t SettingTextToInt(const char* text);

// Parses a QuoteItem text ("3,1,2," ...) into columns 1..10 in order; empty
// fields are skipped and columns without a field keep their item. A number
// that names no quote item leaves its column's item as it was. False (map
// unchanged) for a text over 99 characters.
bool ParseQuoteItems(const char* text, QUOTE_COLUMN_MAP& map);
// "%d," of columns 1..10, concatenated.
std::string FormatQuoteItems(const QUOTE_COLUMN_MAP& map);
