// The process-wide chart colours and quote columns with their stored values.
#include "WindowTestSupport.h"
#include "dialogs/QuoteColumns.h"

#include <gtest/gtest.h>

TEST(SetupSettings, QuoteItemsParseIntoTheLeadingColumnsAndKeepTheRest)
{
    struct Case {
        const char* text;
        std::vector<int> want; // columns 1..10
    };
    // Empty fields take no column, so ",,21,," puts 21 into column 1. A bad field does use one up:
    // in "0,99,-4,x,7" four columns keep their items and 7 lands in column 5, although column 7
    // holds it too. Of twelve numbers the last two find no column.
    const Case cases[] = {
        {"3,1,2,", {3, 1, 2, 4, 5, 6, 7, 8, 9, 10}},
        {",,21,,", {21, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"11,12,13,14,15,16,17,18,19,20,21,1,", {11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
        // A number that names no quote item keeps the column's item.
        {"0,99,-4,x,7", {1, 2, 3, 4, 7, 6, 7, 8, 9, 10}},
        {"", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QUOTE_COLUMN_MAP map = DefaultQuoteColumns();
        EXPECT_TRUE(ParseQuoteItems(c.text, map));
        for (int k = 1; k <= 10; ++k)
            EXPECT_EQ(map.ColumnItem[k], c.want[static_cast<std::size_t>(k - 1)]) << k;
        EXPECT_EQ(map.ColumnItem[0], 0);
        EXPECT_EQ(map.ColumnCount, 11);
    }
    QUOTE_COLUMN_MAP map = DefaultQuoteColumns();
    // A text of 100 characters is refused as a whole, and column 1 must still hold its default.
    const std::string tooLong(100, '1');
    EXPECT_FALSE(ParseQuoteItems(tooLong.c_str(), map));
    EXPECT_EQ(map.ColumnItem[1], 1);
    EXPECT_EQ(FormatQuoteItems(DefaultQuoteColumns()), "1,2,3,4,5,6,7,8,9,10,");
}
