/*
 * Holds the process-wide choice of quote columns and converts it to and from its stored
 * comma-separated text. ParseQuoteItems reads what FormatQuoteItems writes, using SettingTextToInt
 * for each number.
 */
#include "dialogs/QuoteColumns.h"

#include "store/Common.h"

#include <climits>
#include <cstdio>
#include <cstring>

QUOTE_COLUMN_MAP DefaultQuoteColumns()
{
    QUOTE_COLUMN_MAP map{};
    map.ColumnCount = QUOTE_COLUMN_COUNT;
    for (int k = 0; k < QUOTE_COLUMN_ITEM_SLOTS; ++k)
        map.ColumnItem[k] = k;
    return map;
}

QUOTE_COLUMN_MAP QuoteColumnMap = DefaultQuoteColumns();

std::int32_t SettingTextToInt(const char* text)
{
    if (text == nullptr)
        return 0;
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r' || *text == '\v' || *text == '\f')
        ++text;
    bool negative = false;
    if (*text == '+' || *text == '-')
        negative = *text++ == '-';
    long long value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = value * 10 + (*text - '0');
        // Clamping at each digit keeps long text from overflowing the 64-bit value. The extra 1
        // lets -2147483648 through, while a positive 2147483648 is lowered to 2147483647 below.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        value = INT_MAX;
    return static_cast<std::int32_t>(value);
}

bool ParseQuoteItems(const char* text, QUOTE_COLUMN_MAP& map)
{
    if (text == nullptr)
        return false;
    const std::size_t length = std::strlen(text);
    if (length > QUOTE_ITEM_TEXT_MAX)
        return false;
    char buffer[QUOTE_ITEM_TEXT_MAX + 1];
    // The extra byte copies the terminator; the copy is needed because commas are overwritten in
    // place.
    std::memcpy(buffer, text, length + 1);
    map.ColumnItem[0] = 0;
    std::int32_t k = 1;
    char* field = buffer;
    while (k < map.ColumnCount && k < QUOTE_COLUMN_ITEM_SLOTS && field != nullptr && *field != '\0') {
        char* comma = std::strchr(field, ',');
        if (comma != nullptr)
            *comma = '\0';
        if (*field != '\0') {
            const std::int32_t item = SettingTextToInt(field);
            // An item the catalogue does not hold would name no quote field.
            if (item >= QUOTE_ITEM_FIRST && item <= QUOTE_ITEM_LAST)
                map.ColumnItem[k] = item;
            // Only a non-empty field uses up a column. With the default map, "3,,99,2" sets column
            // 1 to 3, leaves column 2 at its item because 99 is out of range, and sets column 3 to
            // 2.
            ++k;
        }
        field = comma != nullptr ? comma + 1 : nullptr;
    }
    return true;
}

std::string FormatQuoteItems(const QUOTE_COLUMN_MAP& map)
{
    std::string text;
    for (int k = 1; k < QUOTE_COLUMN_COUNT; ++k) {
        char field[16];
        std::snprintf(field, sizeof field, "%d,", static_cast<int>(map.ColumnItem[k]));
        // Each number ends in a comma, the last one too; the parser then finds an empty rest and
        // stops.
        text += field;
    }
    return text;
}
