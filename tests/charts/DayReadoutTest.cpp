// The read-out column: reference ranges, statuses and figure lines.
#include "DayChartSupport.h"

#include "charts/PriceLabel.h"
#include "charts/ReferenceRange.h"
#include "platform/LegacyText.h"
#include "support/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Checks the text side of the day chart: the reference price range, the floating price label, the
// read-out column and the header line. The range and label tests call plain functions with
// numbers. The Readout tests go through a fixture that feeds five bars, renders once, and then
// redraws a single part so that its recorded texts can be compared by content, colour and
// position. Tests that alter a band switch render again before reading positions, since the band
// geometry comes from the layout.
TEST(ReferenceRange, TaiwanExamplesFuturesChinaAndNoDecision)
{
    struct Case {
        char mark;
        double D, O, L, Hi;
        bool china, future, three;
        const char* text;
    } cases[] = {
        {'B', 100, 103, 101.8, 104, false, false, false, "102.00～104.00"},
        {'S', 100, 97, 96, 97.2, false, false, false, "97.00～96.00"},
        {'b', 100, 103, 101.8, 104, false, true, false, "102.01～104.00"}, // index future: no tick
        {'B', 10, 10, 10, 10.5, true, false, true, "10.020～10.500"},
        {'s', 10, 10, 9.5, 10, true, false, false, "9.99～9.50"},
        {'B', 0, 103, 101.8, 104, false, false, false, ""},                  // no decision price
        {'S', -1, 97, 96, 97.2, false, false, false, ""},
        {'U', 100, 103, 101.8, 104, false, false, false, ""},
    };
    // First row: the open is 1.03 D, so r = 1.015 x 100 = 101.5; the low 101.8 lies above it, and
    // r rises by 0.5 % to 102.0075. A stock shows that cut to the tick, 102.00, while the future
    // shows 102.01. Second row: r = 98 and the high is 97.2; 0.9925 x 98 = 97.265 is still above
    // it, so the 1 % step gives 97.02, shown as 97.00.
    for (const auto& c : cases)
        EXPECT_EQ(ReferenceRangeText(c.mark, c.D, c.O, c.L, c.Hi, c.china, c.future, c.three),
                  QString::fromUtf8(c.text))
            << c.mark << " D=" << c.D << " O=" << c.O;
}

TEST(ReferenceRange, TableRowsAndTheirBoundaries)
{
    // Rows pair an open with the factor expected for it. Where both sides of a limit are listed,
    // the limit itself belongs to the row farther from D: a buy at 1.025 D gives 1.015 but 1.0249
    // D gives 1.01, and 0.98 D gives 1.005 but 0.9801 D gives 1.006.
    const double D = 100;
    struct Case {
        char mark;
        double O;
        double r; // before the low/high adjustment (L and Hi chosen to keep r)
    } cases[] = {
        {'B', 1.025 * D, 1.015 * D}, {'B', 1.0249 * D, 1.01 * D}, {'B', 1.02 * D, 1.01 * D},
        {'B', 1.015 * D, 1.009 * D}, {'B', 1.01 * D, 1.007 * D},  {'B', 1.005 * D, 1.005 * D},
        {'B', D, 1.002 * D},         {'B', 0.98 * D, 1.005 * D},  {'B', 0.9801 * D, 1.006 * D},
        {'B', 0.985 * D, 1.006 * D}, {'B', 0.99 * D, 1.007 * D},  {'B', 0.995 * D, 1.006 * D},
        {'B', 0.999 * D, 1.005 * D},
        {'S', 0.975 * D, 0.98 * D},  {'S', 0.98 * D, 0.985 * D},  {'S', 0.985 * D, 0.99 * D},
        {'S', 0.99 * D, 0.993 * D},  {'S', 0.995 * D, 0.996 * D}, {'S', D, 0.999 * D},
        {'S', 1.015 * D, 0.999 * D}, {'S', 1.0149 * D, 0.998 * D}, {'S', 1.01 * D, 0.998 * D},
        {'S', 1.005 * D, 0.997 * D}, {'S', 1.001 * D, 0.996 * D},
    };
    for (const auto& c : cases) {
        const bool buy = c.mark == 'B';
        // Buy: the low at or under r keeps r; sell: the high at or over r keeps it.
        const ReferenceRangeValues v = ReferenceRange(c.mark, D, c.O, 0, 200);
        ASSERT_TRUE(v.present);
        EXPECT_DOUBLE_EQ(v.first, c.r) << c.mark << " O=" << c.O;
        // The far end of the range is the day's own extreme, passed through unchanged: the high
        // for a buy, the low for a sell.
        EXPECT_EQ(v.second, buy ? 200 : 0);
    }
}

TEST(ReferenceRange, AdjustmentStepsTowardTheDaysRange)
{
    // Buy from r = 100.2 (O = D): the low above r raises r by 0.5, 0.75 or 1 %.
    EXPECT_DOUBLE_EQ(ReferenceRange('B', 100, 100, 100.5, 200).first, 1.005 * 100.2);
    // The 0.5 % step gives 100.701, short of the low 100.9; 0.75 % gives 100.9515 and covers it.
    EXPECT_DOUBLE_EQ(ReferenceRange('B', 100, 100, 100.9, 200).first, 1.0075 * 100.2);
    // Even 1 % gives only 101.202, below the low 102, and r still stops there.
    EXPECT_DOUBLE_EQ(ReferenceRange('B', 100, 100, 102, 200).first, 1.01 * 100.2);
    // Sell from r = 99.9: the high below r lowers it.
    EXPECT_DOUBLE_EQ(ReferenceRange('S', 100, 100, 0, 99.5).first, 0.995 * 99.9);
    // 0.995 x 99.9 = 99.4005 is above the high 99.2, while 0.9925 x 99.9 = 99.15 is below it.
    EXPECT_DOUBLE_EQ(ReferenceRange('S', 100, 100, 0, 99.2).first, 0.9925 * 99.9);
    // The mirror of the buy side: 1 % is the largest step, although 98.901 stays above the high
    // 98.
    EXPECT_DOUBLE_EQ(ReferenceRange('S', 100, 100, 0, 98).first, 0.99 * 99.9);
}

TEST(PriceLabel, PlacementNearTheEdges)
{
    const Size label{48, 12};
    struct Case {
        int px, py;
        Point expect;
    } cases[] = {
        {100, 100, {116, 100}},
        {444, 100, {460, 100}}, // 460 + 48 = 508: still inside
        {445, 100, {397, 100}}, // would pass the right edge
        {100, 199, {116, 199}},
        {100, 200, {116, 188}}, // 200 + 12 reaches the bottom (14 + 198)
    };
    // The label sits 16 px right of the pointer, or ends at the pointer when that would not fit:
    // 445 - 48 = 397. The two limits differ: a label may touch the right edge (508), but one that
    // reaches the bottom (212) moves up by its height.
    for (const auto& c : cases)
        EXPECT_EQ(PriceLabelPosition(c.px, c.py, label, 0, 508, 14, 198), c.expect) << c.px << "," << c.py;
}

TEST(PriceLabel, TextByMarketAndIndexFutureName)
{
    // The name is compared as Big5 bytes, and the array must stay alive while its constData
    // pointer is in use.
    const QByteArray future = EncodeLegacy("台指近", LegacyEncoding::Big5);
    const QByteArray stock = EncodeLegacy("台積電", LegacyEncoding::Big5);
    // Cut down to the tick, not rounded: 123.47 becomes 123.00 with a tick of 0.5, and 12.37
    // becomes 12.35 with 0.05.
    EXPECT_EQ(PriceLabelText(123.47, false, stock.constData(), false), "123.00");
    EXPECT_EQ(PriceLabelText(12.37, false, stock.constData(), false), "12.35");
    EXPECT_EQ(PriceLabelText(123.47, false, future.constData(), false), "123.47");
    EXPECT_EQ(PriceLabelText(123.47, true, "x", true), "123.470");
    EXPECT_EQ(PriceLabelText(123.47, true, "x", false), "123.47");
}

// A read-out on the recording canvas: h = 12 + 5, h2 = 14.
class Readout : public ::testing::Test {
protected:
    // Builds a new chart on the shared canvas, so a test may call it once per case. Bar 1 has a
    // previous close of 100.5, bar 2 has no decision or navigation price, bar 3 is the newest real
    // bar and bar 4 is the prediction. The profit figures are set before Render.
    void Load(bool china)
    {
        harness = std::make_unique<DayChartHarness>(canvas, china);
        DayPayload p("2330", 5);
        p.Bar(kJan2, 100, 101, 99.5, 100.5, "1", "100", "100", "S");
        p.Bar(kJan2 + kDay, 100, 101.5, 99.8, 101, "1", "100", "100", "B");
        p.Bar(kJan2 + 2 * kDay, 101, 101.2, 99.6, 100, "1", "", "", "");
        p.Bar(kJan2 + 3 * kDay, 100, 100.2, 98.8, 99, "1", "100", "98", "H");
        p.Bar(3600, 98.5, 99, 98, 98.5, "1", "100", "", "");
        harness->Feed(p);
        harness->chart->SetProfit(-20, -3);
        harness->chart->Render();
        ASSERT_TRUE(harness->chart->Rendered());
    }
    // Returns the texts of one read-out in drawing order. Earlier calls are cleared first, so an
    // index counts from the title.
    std::vector<CanvasCall> ReadoutTexts(int i)
    {
        canvas.ClearCalls();
        harness->chart->DrawReadout(i);
        return canvas.CallsOf(CanvasOp::TextOut);
    }
    // Gives the first text with this prefix, or null when the line was not drawn. The pointer
    // refers into the given vector and dies when that vector is reassigned.
    static const CanvasCall* Find(const std::vector<CanvasCall>& calls, const QString& prefix)
    {
        for (const auto& c : calls)
            if (c.text.startsWith(prefix))
                return &c;
        return nullptr;
    }

    // Declared before the harness so that it is destroyed after it; the chart draws on this canvas
    // for its whole life.
    RecordingCanvas canvas{640, 400};
    std::unique_ptr<DayChartHarness> harness;
};

TEST_F(Readout, BuyBarTaiwan)
{
    Load(false);
    const auto texts = ReadoutTexts(1);
    const int x0 = harness->chart->Frame().plotWidth;
    const int T = harness->chart->Frame().plotTop;
    ASSERT_GE(texts.size(), 10u);
    EXPECT_EQ(texts[0].text, "2330 TSMC");
    EXPECT_EQ(texts[0].font.Color, 0x00FFFFu);
    // Each call keeps the font it was drawn with. The canvas font is read after the drawing, so
    // this also needs the title's larger size to have been put back.
    EXPECT_EQ(texts[0].font.Size, canvas.Font.Size + 1);
    EXPECT_EQ(texts[0].brush.Color, 0x000000u);
    EXPECT_EQ(texts[1].text, "日期:2025/01/03");
    EXPECT_EQ(texts[1].points[0], (Point{x0, T + 17}));
    EXPECT_EQ(texts[2].text, "決策:100.00(+1.00%)");
    EXPECT_EQ(texts[2].font.Color, 0x0096FFu);
    EXPECT_EQ(texts[3].text, "導航:100.00(+1.00%)");
    // Against the previous close 100.5: open lower, high higher.
    EXPECT_EQ(texts[4].text, "開:100.00");
    EXPECT_EQ(texts[4].font.Color, 0x00FF00u);
    EXPECT_EQ(texts[5].font.Color, 0x0000FFu);
    // The change is against the previous close, 101 - 100.5, while the decision and navigation
    // lines above give the distance from their own price, (101 - 100) / 100.
    EXPECT_EQ(texts[7].text, "收:101.00(+0.50)");
    EXPECT_EQ(texts[8].text, "狀態:參考買進");
    EXPECT_EQ(texts[8].font.Color, 0xFF00FFu);
    EXPECT_EQ(texts[8].brush.Color, 0xFFFFFFu);
    EXPECT_EQ(texts[8].points[0].y, T + 17 + 7 * 14);
    // Buy range: r = 1.002 x 100 = 100.2, the low 99.8 under it; tick 0.5.
    EXPECT_EQ(texts[9].text, "100.00～101.50");
    EXPECT_EQ(texts[9].points[0].y, T + 17 + 8 * 14);
    const CanvasCall* profit = Find(texts, "獲利率:");
    ASSERT_NE(profit, nullptr);
    // SetProfit takes the amount first and the rate second; the text shows them the other way
    // round.
    EXPECT_EQ(profit->text, "獲利率:-3% 獲利:-20");
    EXPECT_EQ(profit->font.Color, 0x008000u);
    EXPECT_FALSE(profit->font.Bold);
    EXPECT_EQ(profit->brush.Color, 0xC0C0C0u);
    EXPECT_EQ(profit->points[0].y, T + 17 + 9 * 14);
}

TEST_F(Readout, FirstBarIsWhiteAndLinesWithoutPricesKeepTheirPlaces)
{
    Load(false);
    auto texts = ReadoutTexts(0);
    const CanvasCall* open = Find(texts, "開:");
    const CanvasCall* close = Find(texts, "收:");
    ASSERT_TRUE(open && close);
    EXPECT_EQ(open->font.Color, 0xFFFFFFu);
    // With no previous bar there is nothing to compare with, so the change is zero and the colour
    // neutral.
    EXPECT_EQ(close->text, "收:100.50(+0.00)");
    EXPECT_EQ(close->font.Color, 0xFFFFFFu);
    // Bar 2 has no decision and no navigation price: their lines are empty.
    texts = ReadoutTexts(2);
    EXPECT_EQ(Find(texts, "決策:"), nullptr);
    EXPECT_EQ(Find(texts, "導航:"), nullptr);
    open = Find(texts, "開:");
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->points[0].y, harness->chart->Frame().plotTop + 17 + 3 * 14);
    const CanvasCall* status = Find(texts, "狀態:");
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->text, "狀態: ");
    EXPECT_EQ(status->font.Color, 0xC0C0C0u);
}

TEST_F(Readout, StatusWordsByMarkAndMarket)
{
    struct Case {
        char mark;
        bool china;
        const char* text;
        TColor colour;
        // Null means that no second line is drawn; an empty string means that there is one whose
        // text is not compared here, only its colour and position.
        const char* second;
    } cases[] = {
        {'U', false, "狀態:超漲,小心頭部", 0xFF0000, "突破105.25可能回檔"},
        {'D', false, "狀態:超跌,可能底部", 0xFF00FF, "跌破105.25可能反彈"},
        {'H', false, "狀態:小心頭部", 0xFF0000, nullptr},
        {'F', false, "狀態:可能底部", 0xFF00FF, nullptr},
        {'S', false, "狀態:參考賣出", 0xFF0000, ""},
        {'b', false, "狀態:參考追加買進", 0xFF00FF, ""},
        {'s', false, "狀態:參考追加賣出", 0xFF0000, ""},
        // Code 2330 in the China market is a Shanghai B share: three decimals.
        {'U', true, "状态:超涨,小心头部", 0xFF0000, "突破105.250可能回档"},
        {'D', true, "状态:超跌,可能底部", 0xFF00FF, "跌破105.250可能反弹"},
        {'B', true, "状态:参考买进", 0xFF00FF, ""},
        {'H', true, "状态:小心头部", 0xFF0000, nullptr},
        {'F', true, "状态:可能底部", 0xFF00FF, nullptr},
        {'S', true, "状态:参考卖出", 0xFF0000, ""},
        {'b', true, "状态:参考追加买进", 0xFF00FF, ""},
        {'s', true, "状态:参考追加卖出", 0xFF0000, ""},
        {' ', true, "状态: ", 0xC0C0C0, nullptr},
    };
    for (const auto& c : cases) {
        Load(c.china);
        K_DAY_BAR& b = harness->chart->Bars()[3];
        // The mark is set after Render and read directly by DrawReadout, so no new render is
        // needed.
        b.mark = c.mark;
        b.breakoutPrice = 105.25;
        const auto texts = ReadoutTexts(3);
        const QString label = QString::fromUtf8(c.china ? "状态:" : "狀態:");
        auto it = std::find_if(texts.begin(), texts.end(), [&](const CanvasCall& t) { return t.text.startsWith(label); });
        ASSERT_NE(it, texts.end()) << c.mark;
        EXPECT_EQ(it->text, QString::fromUtf8(c.text)) << c.mark;
        EXPECT_EQ(it->font.Color, c.colour) << c.mark;
        // The text drawn right after the status: its second line if it has one, otherwise the
        // profit line.
        const auto& next = *(it + 1);
        if (c.second == nullptr) {
            EXPECT_TRUE(next.text.startsWith(QString::fromUtf8(c.china ? "获利率" : "獲利率"))) << c.mark;
            // The row of the second line stays free, so the profit line is two steps down, 2 x 14.
            EXPECT_EQ(next.points[0].y, it->points[0].y + 28) << c.mark;
        } else {
            if (c.second[0] != '\0') {
                EXPECT_EQ(next.text, QString::fromUtf8(c.second)) << c.mark;
            }
            EXPECT_EQ(next.font.Color, c.colour) << c.mark;
            EXPECT_EQ(next.points[0].y, it->points[0].y + 14) << c.mark;
        }
    }
}

// A Taiwan index future's reference range is not cut to a stock's tick.
TEST_F(Readout, IndexFutureRangeIsNotCutToTheTick)
{
    Load(false);
    harness->chart->SetStock("A010", "TXF");
    K_DAY_BAR& b = harness->chart->Bars()[3];
    b.mark = 'B';
    const QString future = ReferenceRangeText('B', b.decision, b.open, b.low, b.high, false, true, false);
    // Makes sure the case can tell the two apart. The open equals the decision price, so r = 1.002
    // x 100 = 100.2; the future keeps 100.20, while a stock's tick of 0.5 cuts it to 100.00.
    ASSERT_NE(future, ReferenceRangeText('B', b.decision, b.open, b.low, b.high, false, false, false));
    const auto texts = ReadoutTexts(3);
    auto it = std::find_if(texts.begin(), texts.end(),
                           [](const CanvasCall& t) { return t.text.startsWith(QString::fromUtf8("狀態:")); });
    ASSERT_NE(it, texts.end());
    ASSERT_NE(it + 1, texts.end());
    EXPECT_EQ((it + 1)->text, future);
}

TEST_F(Readout, ChinaHeaderFormatsByDecimals)
{
    struct Case {
        const char* code;
        const char* open;
        const char* last;
        const char* decision;
    } cases[] = {
        // A Shanghai B share shows three decimals; the decision's percentage keeps two.
        {"2330", "开100.000", "现99.000(-1.000)", "决策100.000(-1.00%)"},
        {"0600000", "开100.00", "现99.00(-1.00)", "决策100.00(-1.00%)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Loads afresh for each code. The first character of the code is its class, and here it
        // alone decides between two and three decimals; the prices are the same.
        Load(true);
        harness->chart->SetStock(c.code, "X");
        canvas.ClearCalls();
        harness->chart->DrawHeader();
        const auto texts = canvas.CallsOf(CanvasOp::TextOut);
        ASSERT_EQ(texts.size(), 5u);
        EXPECT_EQ(texts[0].text, QString::fromUtf8(c.open));
        EXPECT_EQ(texts[1].text.left(1), QString::fromUtf8("高"));
        EXPECT_EQ(texts[2].text.left(1), QString::fromUtf8("低"));
        EXPECT_EQ(texts[3].text, QString::fromUtf8(c.last));
        EXPECT_EQ(texts[4].text, QString::fromUtf8(c.decision));
    }
}

TEST_F(Readout, ChinaTitleAndPredictionBarFigures)
{
    Load(true);
    // The class digit is not shown: the title replaces it with the market's character, giving
    // 沪600001.
    harness->chart->SetStock("2600001", "AB");
    harness->chart->Frame().BarTrend = 1;
    // The bar-trend switch takes effect through the layout, so the chart is rendered again before
    // the read-out.
    harness->chart->Render();
    auto texts = ReadoutTexts(4);
    EXPECT_EQ(texts[0].text, QString::fromUtf8("沪600001 AB"));
    EXPECT_EQ(texts[1].text, QString::fromUtf8("日期:今日/明日 "));
    // Class 2, a Shanghai B share, shows three decimals.
    EXPECT_NE(Find(texts, QString::fromUtf8("开:98.500")), nullptr);
    EXPECT_NE(Find(texts, QString::fromUtf8("多空趋势:")), nullptr);
    EXPECT_EQ(Find(texts, QString::fromUtf8("庫存能量:")), nullptr);
}

TEST_F(Readout, BandFiguresBesideTheBands)
{
    Load(false);
    K_CHAR_FRAME_INFO& f = harness->chart->Frame();
    f.StorageMark = f.EnergyMark = f.BarTrend = 1;
    K_DAY_BAR& b = harness->chart->Bars()[1];
    b.storageEnergy = 12.5;
    b.classEnergy[0] = 7;
    b.classEnergy[1] = -2;
    b.closeMinusDecision = 1; // close 101: bar trend = 12.5 + 1/101*100
    // Sets the price height and band unit for the three bands; f is a reference, so the values
    // read below are the new ones.
    harness->chart->Render();
    auto texts = ReadoutTexts(1);
    const int yb = f.plotTop + f.priceHeight;
    const int U = f.bandUnit;
    const CanvasCall* storage = Find(texts, "庫存能量:");
    ASSERT_NE(storage, nullptr);
    // Figures are right-aligned in ten characters. The four leading spaces of the class labels are
    // as wide as two full-width characters, 4 x 6 = 2 x 12, so all the colons line up.
    EXPECT_EQ(storage->text, "庫存能量:     12.50");
    EXPECT_EQ(storage->points[0], (Point{f.plotWidth, yb + 1}));
    const CanvasCall* retail = Find(texts, "    散戶:");
    ASSERT_NE(retail, nullptr);
    EXPECT_EQ(retail->text, "    散戶:         7");
    EXPECT_EQ(retail->font.Color, 0x0000FFu);
    // The storage band takes the first two units, and the text is centred in the third: with U =
    // 27 the offset is 54 + (27 - 12) / 2 = 61 px.
    EXPECT_EQ(retail->points[0].y, yb + 2 * U + (U - 12) / 2);
    EXPECT_EQ(Find(texts, "    實戶:")->font.Color, 0x008000u);
    const CanvasCall* trend = Find(texts, "多空趨勢:");
    ASSERT_NE(trend, nullptr);
    // 1 / 101 x 100 = 0.99, and 12.5 + 0.99 = 13.49.
    EXPECT_EQ(trend->text, "多空趨勢:     13.49");
    EXPECT_EQ(trend->font.Color, 0xFF00FFu);
    // The prediction bar has no storage lines; its energy lines stay.
    texts = ReadoutTexts(4);
    EXPECT_EQ(Find(texts, "庫存能量:"), nullptr);
    EXPECT_NE(Find(texts, "    主力:"), nullptr);
}

TEST_F(Readout, HeaderTextsAndColours)
{
    Load(false);
    canvas.ClearCalls();
    harness->chart->DrawHeader();
    const auto texts = canvas.CallsOf(CanvasOp::TextOut);
    ASSERT_EQ(texts.size(), 5u);
    // Newest real bar 3 against bar 2's close 100.
    EXPECT_EQ(texts[0].text, "開100.00");
    // The open equals the previous close of 100, which counts as neither a rise nor a fall.
    EXPECT_EQ(texts[0].font.Color, 0xFFFFFFu);
    EXPECT_EQ(texts[1].text, "高100.20");
    EXPECT_EQ(texts[1].font.Color, 0x000080u);
    EXPECT_EQ(texts[2].font.Color, 0x008000u);
    EXPECT_EQ(texts[3].text, "現99.00(-1.00)");
    EXPECT_EQ(texts[4].text, "決策100.00(-1.00%)");
    EXPECT_EQ(texts[4].font.Color, 0x008000u);
    // Each text follows the previous one after a gap of one full-width character.
    EXPECT_EQ(texts[1].points[0].x, texts[0].points[0].x + canvas.TextWidth(texts[0].text) + 12);
    EXPECT_EQ(texts[0].brush.Color, 0xC0C0C0u);
}

TEST_F(Readout, RedrawRuleAndTrackingOff)
{
    Load(false);
    int drawn = 0;
    // Set after Load, so the drawing done there is not counted.
    harness->onReadout = [&](int) { ++drawn; };
    C_K_CHART& c = *harness->chart;
    const K_CHAR_FRAME_INFO& f = c.Frame();
    auto centre = [&](int i) { return c.Bars()[i].xLeft + 2; };
    c.OnMouseMove(centre(2), f.plotTop + 30, true);
    c.OnMouseMove(centre(2) + 1, f.plotTop + 31, true);
    EXPECT_EQ(drawn, 1);
    c.OnMouseMove(centre(0), f.plotTop + 30, true);
    c.OnMouseMove(centre(0), f.plotTop + 30, true);
    EXPECT_EQ(drawn, 3); // bar 0 every time
    // Tracking off: the cursor stays, the pointer height still follows.
    c.ToggleTracking();
    // Bar 3 lies under the pointer, yet the selection must stay on bar 0.
    c.OnMouseMove(centre(3), f.plotTop + 44, true);
    EXPECT_EQ(f.selectedBar, 0);
    EXPECT_EQ(f.lastMouseY, f.plotTop + 44);
    // Outside the price area the height is kept; in the read-out column x too.
    c.OnMouseMove(centre(0), f.plotTop + f.priceHeight + 5, true);
    EXPECT_EQ(f.lastMouseY, f.plotTop + 44);
    c.ToggleTracking();
    c.OnMouseMove(f.plotWidth + 20, f.plotTop + 5, true);
    EXPECT_EQ(f.selectedBar, 0);
    // The move into the read-out column, even with tracking back on, changes neither the selected
    // bar nor the stored x.
    EXPECT_EQ(f.lastMouseX, centre(0));
}

} // namespace
