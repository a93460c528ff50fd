/*
 * Turns quote records into the text of table cells, driven by one catalogue that gives each item
 * its caption, cell format and colour class. FormatQuoteCell looks an item up there and uses the
 * same number as the index into the record's values, so catalogue order, item numbers and record
 * layout must agree. Two further helpers repair a record whose bytes came from a file, one for its
 * texts and one for its numbers.
 */
#include "charts/QuoteItems.h"

#include <cmath>
#include <limits>

#include "platform/Numbers.h"
#include "store/CodeTables.h"

// Rows are found by position and the item field is not consulted in the lookups below, so a row
// must sit at the index equal to its number.
const QUOTE_ITEM_CATALOGUE_ENTRY QUOTE_ITEM_CATALOGUE[QUOTE_ITEM_COUNT] = {
    {QI_NAME, {"股票名稱", "股票名称"}, QuoteFormat::Name, QuoteColourClass::Fixed},
    {QI_LAST, {"  現價  ", "  现价  "}, QuoteFormat::Price, QuoteColourClass::Price},
    {QI_CHANGE, {"  漲跌  ", "  涨跌  "}, QuoteFormat::Price, QuoteColourClass::Change},
    {QI_LAST_VOLUME, {" 現量 ", " 现量 "}, QuoteFormat::Int6, QuoteColourClass::Volume},
    {QI_TOTAL_VOLUME, {" 成交量 ", " 成交量 "}, QuoteFormat::Int8, QuoteColourClass::Volume},
    {QI_HIGH, {"  最高  ", "  最高  "}, QuoteFormat::Price, QuoteColourClass::Price},
    {QI_LOW, {"  最低  ", "  最低  "}, QuoteFormat::Price, QuoteColourClass::Price},
    {QI_OPEN, {"  開盤  ", "  开盘  "}, QuoteFormat::Price, QuoteColourClass::Price},
    {QI_PREV_CLOSE, {"  昨收  ", "  昨收  "}, QuoteFormat::Price, QuoteColourClass::Plain},
    {QI_BID1, {" 買一價 ", " 买一价 "}, QuoteFormat::Price, QuoteColourClass::Price},
    {QI_ASK1, {" 賣一價 ", " 卖一价 "}, QuoteFormat::Price, QuoteColourClass::Price},
    {QI_AMOUNT, {" 總金額 ", " 总金额 "}, QuoteFormat::Int8, QuoteColourClass::Plain},
    {QI_BID1_VOLUME, {"買一量", "买一量"}, QuoteFormat::Int6, QuoteColourClass::Volume},
    {QI_BID2, {" 買二價 ", " 买二价 "}, QuoteFormat::Price, QuoteColourClass::Price},
    {QI_BID2_VOLUME, {"買二量", "买二量"}, QuoteFormat::Int6, QuoteColourClass::Volume},
    {QI_BID3, {" 買三價 ", " 买三价 "}, QuoteFormat::Price, QuoteColourClass::Price},
    {QI_BID3_VOLUME, {"買三量", "买三量"}, QuoteFormat::Int6, QuoteColourClass::Volume},
    {QI_ASK1_VOLUME, {"賣一量", "卖一量"}, QuoteFormat::Int6, QuoteColourClass::Volume},
    {QI_ASK2, {" 賣二價 ", " 卖二价 "}, QuoteFormat::Price, QuoteColourClass::Price},
    {QI_ASK2_VOLUME, {"賣二量", "卖二量"}, QuoteFormat::Int6, QuoteColourClass::Volume},
    {QI_ASK3, {" 賣三價 ", " 卖三价 "}, QuoteFormat::Price, QuoteColourClass::Price},
    {QI_ASK3_VOLUME, {"賣三量", "卖三量"}, QuoteFormat::Int6, QuoteColourClass::Volume},
};

void TerminateQuoteTexts(QUOTE_RECORD& record)
{
    record.code[sizeof record.code - 1] = '\0';
    record.name[sizeof record.name - 1] = '\0';
}

void ZeroNonFiniteItems(QUOTE_RECORD& record)
{
    for (double& v : record.v)
        v = FiniteOrZero(v);
}

// The catalogue is indexed without a range check; rule out other numbers with IsQuoteItem first.
bool IsIntegerQuoteItem(std::int32_t item)
{
    const QuoteFormat f = QUOTE_ITEM_CATALOGUE[item].format;
    return f == QuoteFormat::Int6 || f == QuoteFormat::Int8;
}

long long QuoteInteger(double value)
{
    // NaN fails both range tests below and would reach the cast, which is undefined for it.
    if (std::isnan(value))
        return 0;
    const double t = std::trunc(value);
    // 2^63 is exact as a double; anything at or beyond it takes the range's end.
    constexpr double kLimit = 9223372036854775808.0;
    if (t >= kLimit)
        return std::numeric_limits<long long>::max();
    // -2^63 itself fits in a long long, so only values below it are clamped, while the upper test
    // must include its limit.
    if (t < -kLimit)
        return std::numeric_limits<long long>::min();
    return static_cast<long long>(t);
}

std::string FormatQuoteCell(const QUOTE_RECORD& record, std::int32_t item, const MODE_FLAGS& flags)
{
    if (!IsQuoteItem(item))
        return {};
    const QUOTE_ITEM_CATALOGUE_ENTRY& entry = QUOTE_ITEM_CATALOGUE[item];
    switch (entry.format) {
    case QuoteFormat::Name: {
        // The scan is bounded by the field, so a name that fills all 16 bytes without a NUL is
        // still read correctly.
        std::size_t n = 0;
        while (n < sizeof record.name && record.name[n] != '\0')
            ++n;
        return std::string(record.name, n);
    }
    case QuoteFormat::Price:
        // With two decimals 12.5 becomes "12.50" with three blanks before it.
        return PadLeft(FormatFixed(record.v[item], HasThreeDecimals(record.code, flags) ? 3 : 2), 8);
    case QuoteFormat::Int6:
        return PadLeft(std::to_string(QuoteInteger(record.v[item])), 6);
    case QuoteFormat::Int8:
        return PadLeft(std::to_string(QuoteInteger(record.v[item])), 8);
    }
    return {};
}
