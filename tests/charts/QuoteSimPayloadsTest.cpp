// The simulator's page payloads (decision information, tick, quote, trend)
// read by the page engines: what the local server sends must parse.
#include "charts/C_QUOTE.h"
#include "charts/C_STOCK_MSG.h"
#include "charts/C_TICK_CHART.h"
#include "charts/C_WEIGHT_INDEX.h"
#include "platform/Canvas.h"
#include "platform/LegacyText.h"
#include "charts/C_K_CHART.h"
#include "charts/ChartColors.h"
#include "tools/quote-sim/PagePayloads.h"
#include "tools/quote-sim/PagePayloads2.h"
#include "tools/quote-sim/SimMarket.h"
#include "support/ChartTestServices.h"
#include "support/RecordingCanvas.h"
#include "support/TestTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// An exact multiple of 86400 (20805 days), so adding kSimSessionStart gives the expected time of
// the first slot or point.
constexpr std::int32_t kDay = 1797552000; // 2026-12-18 00:00 UTC

// The services of a client whose stock table knows 2330 only, as "SIM".
ChartServices KnownStock(ChartTestServices& services)
{
    // Both fields are set before Services() is called. Each test declares its ChartTestServices
    // before the page that uses it, so it is destroyed after that page.
    services.known = {"2330"};
    services.stockName = "SIM";
    return services.Services();
}

TEST(QuoteSimPayloads, SameSeedSameBytes)
{
    EXPECT_EQ(SimTickText("2330", 100, 7, kDay), SimTickText("2330", 100, 7, kDay));
    // Only the seed differs here, 7 against 8; without this check a generator that ignored its
    // seed would pass.
    EXPECT_NE(SimTickText("2330", 100, 7, kDay), SimTickText("2330", 100, 8, kDay));
    EXPECT_EQ(SimQuoteRecordText("2330", 50, 3, 1), SimQuoteRecordText("2330", 50, 3, 1));
    EXPECT_EQ(SimStockMsgText("2330", "N", 50, 3, false), SimStockMsgText("2330", "N", 50, 3, false));
    EXPECT_EQ(SimWeightPacketBytes(4, 10, kDay), SimWeightPacketBytes(4, 10, kDay));
}

TEST(QuoteSimPayloads, StockMessageFillsAllFields)
{
    ChartTestServices services;
    RecordingCanvas page(640, 400);
    C_STOCK_MSG m(page, KnownStock(services));
    const std::string name = EncodeLegacy("台積電", LegacyEncoding::Big5).toStdString();
    const std::string msg = SimStockMsgText("2330", name, 600, 1, false);
    m.OnPageData(msg.c_str(), msg.size(), "2330");
    // The all-stock table names 2330 "SIM", so this holds only if the page takes the name from the
    // message.
    EXPECT_EQ(std::string(m.Name()), name);
    for (int i = 0; i < STOCK_MSG_FIELDS; ++i)
        EXPECT_NE(m.Field(i)[0], '\0') << i;
    // The words decode as Big5 text.
    EXPECT_FALSE(DecodeLegacyText(m.Field(1), LegacyEncoding::Big5).contains(QChar(0xFFFD)));
}

TEST(QuoteSimPayloads, TickPageParsesAndDraws)
{
    ChartTestServices services;
    RecordingCanvas page(800, 500);
    C_TICK_CHART t(page, KnownStock(services));
    t.SetFontSize(9);
    const std::string msg = SimTickText("2330", 100, 11, kDay, 200);
    t.OnPageData(msg.c_str(), msg.size(), "2330");
    // Stops the test on a wrong count, since the checks below index the slots up to 200.
    ASSERT_EQ(t.SlotCount(), kSimTickSlots);
    EXPECT_TRUE(t.Rendered());
    EXPECT_DOUBLE_EQ(t.Quote().v[QI_PREV_CLOSE], 100);
    // 200 ticks were asked for, so slot 199 is the last one with a price and slot 200 must still
    // be zero.
    EXPECT_GT(double{t.Slots()[199].price}, 0);
    EXPECT_EQ(double{t.Slots()[200].price}, 0);
    EXPECT_EQ(t.Slots()[0].time, kDay + kSimSessionStart);
    // The quote's last price and the final tick travel separately in the message and must agree.
    EXPECT_DOUBLE_EQ(t.Quote().v[QI_LAST], double{t.Slots()[199].price});
}

TEST(QuoteSimPayloads, QuoteRecordsFillTheTable)
{
    MODE_FLAGS flags{};
    TestTable grid(600);
    QuoteServices services;
    // The services hold a pointer to flags, so flags is declared before the table engine and
    // outlives it.
    services.flags = &flags;
    C_QUOTE q(grid, services);
    STOCK_ENTRY list[2] = {};
    std::strcpy(list[0].code, "2330");
    std::strcpy(list[1].code, "2317");
    q.SetStockList(list, 2);
    // The two records are joined with nothing between them, so each must mark its own end. Their
    // previous closes differ, 600 and 100, so a record landing in the wrong row shows.
    const std::string reply = SimQuoteRecordText("2330", 600, 5) + SimQuoteRecordText("2317", 100, 5);
    q.OnPageData(reply.c_str(), reply.size());
    EXPECT_DOUBLE_EQ(q.Records()[0].v[QI_PREV_CLOSE], 600);
    EXPECT_DOUBLE_EQ(q.Records()[1].v[QI_PREV_CLOSE], 100);
    EXPECT_GT(q.Records()[1].v[QI_ASK3_VOLUME], 0);
    EXPECT_DOUBLE_EQ(q.Records()[0].v[QI_CHANGE], q.Records()[0].v[QI_LAST] - 600);
}

TEST(QuoteSimPayloads, TrendPacketFillsTheChart)
{
    MODE_FLAGS flags{};
    WeightServices services;
    services.flags = &flags;
    RecordingCanvas image(400, 120);
    C_WEIGHT_INDEX w(image, services);
    const std::string p = SimWeightPacketBytes(9, 120, kDay);
    // Three leading bytes and six per point: 3 + 6 * 120 = 723.
    ASSERT_EQ(p.size(), 3u + 6u * 120u);
    w.ReceivePacket(reinterpret_cast<const unsigned char*>(p.data()), p.size());
    EXPECT_EQ(w.Capacity(), 120);
    EXPECT_EQ(w.Count(), 120);
    EXPECT_EQ(w.Points()[0].time, kDay + kSimSessionStart);
}

// The day page of every simulated Taiwan stock shows every mark the day
// chart can draw: buy, sell, their additions, top and bottom warnings and
// both breakouts.
TEST(QuoteSimPayloads, DayPageOfEveryTaiwanStockShowsEveryMark)
{
    const SimMarket market(SimMarketKind::Taiwan, 1);
    ChartTestServices services;
    services.stockName = "SIM";
    for (const SimStock& stock : market.Stocks()) {
        // A new canvas and chart for each stock, so no mark is carried over from the one before.
        ImageCanvas canvas(900, 500);
        C_K_CHART chart(canvas, services.Services());
        const std::string payload = SimDayDataPayload(market, stock.code);
        chart.OnPageData(payload.data(), payload.size(), nullptr);
        chart.Render();
        ASSERT_TRUE(chart.Rendered()) << stock.code;
        std::string marks;
        // Collects each distinct mark once; a blank means the bar has none.
        for (int i = 0; i < chart.BarCount(); ++i)
            if (chart.Bars()[i].mark != ' ' && marks.find(chart.Bars()[i].mark) == std::string::npos)
                marks += chart.Bars()[i].mark;
        // Sorting makes the result independent of bar order, with capitals before small letters:
        // marks met as S, b, B become "BSb". The comparison then fails on a missing mark and on an
        // unexpected one alike.
        std::sort(marks.begin(), marks.end());
        EXPECT_EQ(marks, "BDFHSUbs") << stock.code;
    }
}

} // namespace
