// The minute chart's read-out panel and header strength line, on the
// recording canvas (text height 12, 6 px per half-width and 12 px per
// full-width character), and the status line's reference price.
#include "DayChartSupport.h"

#include "charts/C_K_CHART_MIN.h"
#include "charts/DayChartText.h"
#include "charts/MinRules.h"
#include "platform/LegacyText.h"
#include "platform/Numbers.h"
#include "store/CodeTables.h"
#include "support/ChartTestServices.h"
#include "support/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

namespace {

constexpr std::int32_t kT0 = 1735809000; // 2025-01-02 09:10 UTC

// One recorded TextOut call, reduced to the parts the tests compare. Colours read as blue, green,
// red from the high byte down, so 0x0000FF is red and 0xFF0000 is blue.
struct Text {
    int x, y;
    QString text;
    TColor colour;
};

// Fixture with one laid-out chart of six bars. A test changes bars through Bar() or Signals(),
// then calls Draw() or Status() to get the texts of one read-out. Changes to bar values need no
// new Layout(), but switching bands on in the frame does.
class Readout {
public:
    explicit Readout(bool china = false, const char* code = "2330") : canvas(640, 400), services(china)
    {
        chart = std::make_unique<C_K_CHART_MIN>(canvas, 10, services.Services());
        chart->SetFontSize(11);
        chart->SetStock(code, "TSMC");
        chart->SetBarCount(6);
        for (int i = 0; i < 6; ++i) {
            // Each price rises by 1 per bar, so expected values can be worked out from the index:
            // bar 2 has open 12, high 13, low 11, close 12.50, decision 12.25 and navigation 11.
            // Its previous close is 11.50.
            K_MIN_BAR& b = Bar(i);
            b.open = 10 + i;
            b.high = 11 + i;
            b.low = 9 + i;
            b.close = 10.5 + i;
            b.decision = 10.25 + i;
            b.navigation = 9 + i;
            b.closeMinusDecision = b.close - b.decision;
            // The minutes run from 10 for bar 0 to 60 for bar 5. The last one is no real clock
            // time, but here it is only text.
            const std::string t = "2025/01/02 09:" + std::to_string(10 + 10 * i).substr(0, 2);
            std::memcpy(b.timeText, t.data(), std::min<std::size_t>(t.size(), 23));
        }
        // A constructor cannot hold an ASSERT, which returns from the function, so a failed layout
        // is reported while the test body still runs.
        EXPECT_TRUE(chart->Layout());
    }
    K_MIN_BAR& Bar(int i) { return chart->Bars()[i]; }
    void Signals(const std::vector<const char*>& s)
    {
        // The list may be shorter than the six bars but not longer, as the index goes straight
        // into the bar array. Bars past its end keep the signal they had.
        for (std::size_t i = 0; i < s.size(); ++i)
            std::strncpy(Bar(static_cast<int>(i)).serverSignal, s[i], 7);
    }
    std::vector<Text> Draw(int i)
    {
        // Dropping the earlier calls, those of the layout included, makes the result hold the
        // texts of this read-out alone, in drawing order. Tests rely on that order when they index
        // the list or take its last entry.
        canvas.ClearCalls();
        chart->DrawReadout(i);
        std::vector<Text> out;
        for (const CanvasCall& c : canvas.CallsOf(CanvasOp::TextOut))
            out.push_back({c.points[0].x, c.points[0].y, c.text, c.font.Color});
        return out;
    }
    // The texts written in the status block (below the price lines, above the comment).
    std::vector<Text> Status(int i)
    {
        std::vector<Text> out;
        // The y range 111 to 158 holds four rows of 12 px, the first being the status label. Each
        // call draws the read-out again.
        for (const Text& t : Draw(i))
            if (t.x == 508 && t.y >= 111 && t.y < 159)
                out.push_back(t);
        return out;
    }

    // Declaration order matters: the references below bind to members of services, so it must be
    // constructed before them. The chart is built on canvas and services and stands last, so it is
    // destroyed first.
    RecordingCanvas canvas;
    ChartTestServices services;
    QTemporaryDir& dir = services.dir;
    MODE_FLAGS& flags = services.flags;
    CHART_COLORS& colors = services.colors;
    std::unique_ptr<C_K_CHART_MIN> chart;
};

QString Price(double q)
{
    // The reference prices compared through this helper already lie on a 0.05 tick, such as 11 -
    // 0.05 = 10.95, so rounding here agrees with the truncation the status line applies.
    return QString::fromStdString(FormatFixed(RoundToTick(q), 2));
}

TEST(KChartMinReadout, PanelLinesInTheTaiwanMarket)
{
    Readout r;
    const std::vector<Text> texts = r.Draw(2);
    // The loop below indexes the list, so a short list has to end the test here.
    ASSERT_GE(texts.size(), 10u);
    // Rows follow each other at 12 px after the 15 px title. Price colours compare with the
    // previous close: high 13.00 is above 11.50 and red, low 11.00 is below it and green, and the
    // close shows 12.50 - 11.50 = +1.00.
    const std::vector<Text> expected = {
        {508, 0, "2330 TSMC", 0x00FFFF},
        {508, 15, " 10分線", 0xFFFFFF},
        {508, 27, "2025/01/02 09:30", 0xFFFFFF},
        {508, 39, "決策價:12.25", 0x0096FF},
        {508, 51, "導航線:11.00 ", 0xFFFFFF},
        {508, 63, "開:12.00", 0x0000FF}, // against the previous close 11.50
        {508, 75, "高:13.00 ", 0x0000FF},
        {508, 87, "低:11.00 ", 0x00FF00},
        {508, 99, "收:12.50(+1.00)", 0x0000FF},
        {508, 111, "狀態：", 0xC0C0C0},
    };
    for (std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(texts[k].x, expected[k].x) << k;
        EXPECT_EQ(texts[k].y, expected[k].y) << k;
        EXPECT_EQ(texts[k].text, expected[k].text) << k;
        EXPECT_EQ(texts[k].colour, expected[k].colour) << k;
    }
    // The title is two points larger; the panel ends with the divider left of it.
    EXPECT_EQ(r.canvas.CallsOf(CanvasOp::TextOut)[0].font.Size, 11);
    EXPECT_EQ(r.canvas.CallsOf(CanvasOp::TextOut)[1].font.Size, 9);
    // The divider is the last line drawn. It stands at x 507, one pixel left of the texts at 508,
    // and spans the full canvas height of 400.
    const CanvasCall divider = r.canvas.CallsOf(CanvasOp::LineTo).back();
    EXPECT_EQ(divider.points, (std::vector<Point>{{507, 0}, {507, 400}}));
    EXPECT_EQ(divider.pen.Color, 0x808080u);
    EXPECT_EQ(r.chart->Frame().readoutLineHeight, 15);
}

TEST(KChartMinReadout, FirstBarComparesWithItselfAndANavigationOfZeroLeavesAnEmptyLine)
{
    Readout r;
    // A zero navigation writes no text but keeps its row. The open therefore moves from index 5 to
    // index 4 while its y stays 63, and the close moves from 8 to 7.
    r.Bar(0).navigation = 0;
    const std::vector<Text> texts = r.Draw(0);
    ASSERT_GE(texts.size(), 9u);
    EXPECT_EQ(texts[4].text, "開:10.00");
    EXPECT_EQ(texts[4].y, 63);
    // Bar 0 has no previous close. The open is white although the bar's own close of 10.50 differs
    // from it, and the change reads +0.00.
    EXPECT_EQ(texts[4].colour, 0xFFFFFFu);
    EXPECT_EQ(texts[7].text, "收:10.50(+0.00)");
    EXPECT_EQ(texts[7].colour, 0xFFFFFFu);
    r.canvas.ClearCalls();
    // Valid indexes are 0 to 5. One step outside on either side must draw nothing at all, not even
    // the divider.
    r.chart->DrawReadout(-1);
    r.chart->DrawReadout(6);
    EXPECT_TRUE(r.canvas.Calls().empty());
}

TEST(KChartMinReadout, StatusFollowsTheReplayedPositionState)
{
    // A status depends on the signals of all bars up to the shown one. After B on bar 1 a second B
    // on bar 2 shows nothing, but after S on bar 1 it does. Bar 0 shows no status itself, yet its
    // signal still counts in the replay: LS there blocks PB on bar 2.
    struct Case {
        std::vector<const char*> sig;
        int bar;
        const char* word; // null: no status
        MinuteSignal rule;
        TColor colour;
    } cases[] = {
        {{"", "B", "B", "", "", ""}, 1, "參考買進", MinuteSignal::B, 0x0000FF},
        {{"", "B", "B", "", "", ""}, 2, nullptr, MinuteSignal::None, 0},
        {{"", "S", "B", "", "", ""}, 2, "參考買進", MinuteSignal::B, 0x0000FF},
        {{"", "B", "S", "", "", ""}, 2, "參考賣出或放空", MinuteSignal::S, 0xFF0000},
        {{"", "B", "LS", "LS", "", ""}, 2, "多單賣出（停損）", MinuteSignal::LS, 0xFF0000},
        {{"", "B", "LS", "LS", "", ""}, 3, nullptr, MinuteSignal::None, 0},
        {{"LS", "", "PB", "", "", ""}, 2, nullptr, MinuteSignal::None, 0}, // the stop of bar 0 used A
        {{"", "S", "LBB", "", "", ""}, 2, "空單回補（停損）並參考買進", MinuteSignal::LBB, 0x0000FF},
        {{"", "PSS", "", "", "", ""}, 1, "多單賣出（停利）並放空", MinuteSignal::PSS, 0xFF0000},
        // The first and the prediction bar show none, whatever their signal.
        {{"B", "", "", "", "", ""}, 0, nullptr, MinuteSignal::None, 0},
        {{"", "", "", "", "", "B"}, 5, nullptr, MinuteSignal::None, 0},
    };
    for (const Case& c : cases) {
        // A fresh chart per case keeps signals of one case from entering the replay of the next.
        Readout r;
        r.Signals(c.sig);
        const std::vector<Text> status = r.Status(c.bar);
        ASSERT_FALSE(status.empty());
        if (c.word == nullptr) {
            EXPECT_EQ(status[0].text, "狀態：") << c.bar;
            EXPECT_EQ(status[0].colour, 0xC0C0C0u);
            continue;
        }
        // The rule changes the price as well as the word. On bar 2 a plain S gives 12 + 0.05 =
        // 12.05, while LS is also capped by the navigation and gives 11.00.
        const double q = MinuteReferencePrice(r.Bar(c.bar), c.rule);
        const QString full = QStringLiteral("狀態：") + QString::fromUtf8(c.word) + " " + Price(q);
        // Long statuses wrap, so the rows are joined before comparing. The label with 多單賣出（停損）
        // takes 6 + 16 = 22 bytes and already exceeds one row of 20. Equality also proves that
        // wrapping drops no character, not even the blank before the price.
        QString shown;
        for (const Text& t : status) {
            shown += t.text;
            EXPECT_EQ(t.colour, c.colour) << c.word;
        }
        EXPECT_EQ(shown, full);
        // Rows of at most 20 bytes in the market's encoding.
        for (const Text& t : status)
            EXPECT_LE(EncodeLegacy(t.text, LegacyEncoding::Big5).size(), 20) << c.word;
    }
}

TEST(KChartMinReadout, BreakoutWarningTakesTheStatusColour)
{
    Readout r;
    // The buy signal would be red on its own, so a blue label and price show that the warning
    // recolours the whole block, not just its own rows.
    r.Signals({"", "B", "", "", "", ""});
    r.Bar(1).mark = 'U';
    r.Bar(1).breakoutPrice = 12.345;
    std::vector<Text> status = r.Status(1);
    ASSERT_GE(status.size(), 3u);
    for (const Text& t : status)
        EXPECT_EQ(t.colour, 0xFF0000u) << t.text.toStdString(); // a buy status shown in blue
    // Counted from the end, because the number of rows the buy status takes before the warning
    // depends on its length.
    EXPECT_EQ(status[status.size() - 2].text, "超漲，小心頭部");
    EXPECT_EQ(status.back().text, "突破12.35可能回檔");
    r.Bar(3).mark = 'D';
    r.Bar(3).breakoutPrice = 9.5;
    status = r.Status(3);
    // Bar 3 has no signal of its own, so the warning follows the label on the same row and the
    // block has two rows instead of three or more.
    ASSERT_EQ(status.size(), 2u);
    EXPECT_EQ(status[0].text, "狀態：超跌，可能底部");
    EXPECT_EQ(status[1].text, "跌破9.50可能反彈");
    EXPECT_EQ(status[0].colour, 0x0000FFu);
}

TEST(KChartMinReadout, StatusPriceIsTruncatedToTheTickExceptForIndexFutures)
{
    for (const char* code : {"2330", "A000"}) {
        Readout r(false, code);
        r.Signals({"", "S", "", "", "", ""});
        // The price is open + 0.2 * |open - decision| = 21.37 + 0.274 = 21.644. The high of 30
        // keeps it from being pulled down. The bar's navigation of 10 lies far below it, which
        // shows that a plain S is not capped by the navigation.
        K_MIN_BAR& b = r.Bar(1);
        b.open = 21.37;
        b.high = 30;
        b.decision = 20;
        const double q = MinuteReferencePrice(b, MinuteSignal::S);
        ASSERT_NEAR(q, 21.644, 1e-9);
        const std::vector<Text> status = r.Status(1);
        QString shown;
        for (const Text& t : status)
            shown += t.text;
        // On the 0.05 tick the nearest price would be 21.65, so 21.60 proves truncation. The
        // futures code skips the tick and prints two decimals. The leading blank makes the match
        // cover the whole number.
        EXPECT_TRUE(shown.endsWith(code[0] == 'A' ? " 21.64" : " 21.60")) << shown.toStdString();
    }
}

TEST(KChartMinReadout, CommentRowsAreTwentyBytesAndNeverSplitACharacter)
{
    struct Case {
        std::string comment;
        std::vector<std::string> rows;
    } cases[] = {
        {std::string(40, 'a'), {std::string(20, 'a'), std::string(20, 'a')}},
        {std::string(41, 'b'), {std::string(20, 'b'), std::string(20, 'b'), "b"}},
        {std::string(47, 'c'), {std::string(20, 'c'), std::string(20, 'c'), std::string(7, 'c')}},
        // One ASCII byte, then two-byte characters: the first row stops at 19 bytes.
        {"x" + EncodeLegacy("大大大大大大大大大大大", LegacyEncoding::Big5).toStdString(),
         {"x" + EncodeLegacy("大大大大大大大大大", LegacyEncoding::Big5).toStdString(),
          EncodeLegacy("大大", LegacyEncoding::Big5).toStdString()}},
    };
    for (const Case& c : cases) {
        Readout r;
        // The bytes go in already encoded and without a terminator, so the end of the text relies
        // on the rest of the field being zero in a new chart.
        std::memcpy(r.Bar(2).comment, c.comment.data(), c.comment.size());
        std::vector<std::string> rows;
        // Without a signal or mark the status label is grey, so blue at or below y 135 picks out
        // the comment rows. They are encoded again because the 20 limit counts bytes: x and nine
        // characters make 19, and a tenth would make 21.
        for (const Text& t : r.Draw(2))
            if (t.colour == 0xFF0000 && t.x == 508 && t.y >= 135)
                rows.push_back(EncodeLegacy(t.text, LegacyEncoding::Big5).toStdString());
        EXPECT_EQ(rows, c.rows) << c.comment;
    }
}

TEST(KChartMinReadout, BandRowsByLayer)
{
    Readout r;
    K_CHAR_FRAME_INFO& f = r.chart->Frame();
    // The band marks only take effect through a new Layout(), so the height and unit below have to
    // be read after it. Reading them earlier would give positions of a chart without bands.
    f.StorageMark = f.EnergyMark = f.BarTrend = 1;
    ASSERT_TRUE(r.chart->Layout());
    const int top = f.plotTop + f.priceHeight;
    const int u = f.bandUnit;
    for (int k = 0; k < 8; ++k)
        r.Bar(2).classFlow[k] = (k % 2 ? -1 : 1) * (k + 1);
    r.Bar(2).storageEnergy = 1.5;
    r.Bar(2).storageAverage = -2;
    r.Bar(2).energyAverage = 3;
    std::vector<Text> rows;
    for (const Text& t : r.Draw(2))
        if (t.y > top)
            rows.push_back(t);
    // Three storage rows, eight energy rows and one trend row.
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(rows[0].text, "庫存能量:      1.50");
    EXPECT_EQ(rows[0].y, top + 1);
    EXPECT_EQ(rows[0].colour, 0xFF00FFu);
    EXPECT_EQ(rows[1].text, "庫存平均:     -2.00");
    EXPECT_EQ(rows[2].text, "能量平均:      3.00");
    EXPECT_EQ(rows[2].colour, 0x808080u);
    // Energy rows in band order: 散戶, 庫存散戶, 實戶, 庫存實戶, ...
    const char* labels[8] = {"    散戶", "庫存散戶", "    實戶", "庫存實戶", "    大戶", "庫存大戶", "    主力", "庫存主力"};
    // Maps the row to its index in classFlow: classes 0 to 3 alternate with their stock
    // counterparts 4 to 7, so the rows show 1, 5, -2, -6, 3, 7, -4, -8.
    const int classes[8] = {0, 4, 1, 5, 2, 6, 3, 7};
    for (int k = 0; k < 8; ++k) {
        const Text& t = rows[3 + k];
        const std::int32_t v = r.Bar(2).classFlow[classes[k]];
        EXPECT_EQ(t.text, QString::fromUtf8(labels[k]) + ":" + QString::number(v).rightJustified(10)) << k;
        // Energy rows start at the third band unit, each 12 px text centred in its unit.
        EXPECT_EQ(t.y, top + (2 + k) * u + (u - 12) / 2) << k;
        EXPECT_EQ(t.colour, v > 0 ? 0x0000FFu : 0x008000u) << k;
    }
    // The storage average of -2 enters as +2, and the last term is close minus decision in percent
    // of the close: 0.25 / 12.5 * 100 = 2. The sum is 8.50.
    const double trend = 1.5 + 2 + 3 + (12.5 - 12.25) / 12.5 * 100;
    EXPECT_EQ(rows[11].text, QStringLiteral("多空趨勢:") + PaddedFixed(trend, 2, 10));
    // The prediction bar has no storage rows; its energy rows are there.
    std::vector<Text> last;
    for (const Text& t : r.Draw(5))
        if (t.y > top)
            last.push_back(t);
    // The 12 rows less the three storage rows, so the energy rows now start at index 0.
    ASSERT_EQ(last.size(), 9u);
    EXPECT_EQ(last[0].text.left(6), "    散戶");
}

TEST(KChartMinReadout, StrengthStateInTheHeader)
{
    // e3 and e7 decide the 主力 part, e2 and e6 the 大戶 part; the second of each pair is the stock. A
    // negative flow gives 放空, 出貨 or 調節 for a stock below, at or above zero. A positive flow gives
    // 進貨 with a positive stock, otherwise 放空回補. A zero flow adds no text, and 主力 comes first when
    // both speak.
    struct Case {
        std::int32_t e2, e3, e6, e7;
        const char* text;
    } cases[] = {
        {0, 5, 0, 0, "力道狀態:主力放空回補."},
        {0, -5, 0, -1, "力道狀態:主力放空."},
        {0, -5, 0, 0, "力道狀態:主力出貨."},
        {0, 5, 0, 3, "力道狀態:主力進貨."},
        {-1, -5, 2, 3, "力道狀態:主力調節.大戶調節."},
        {4, 0, -4, 0, "力道狀態:大戶放空回補."},
        {-4, 0, -4, 0, "力道狀態:大戶放空."},
        {-4, 0, 0, 0, "力道狀態:大戶出貨."},
        {4, 0, 4, 0, "力道狀態:大戶進貨."},
        {0, 0, 0, 0, "力道狀態:"},
    };
    for (const Case& c : cases) {
        Readout r;
        K_MIN_BAR& b = r.Bar(2);
        b.classFlow[2] = c.e2;
        b.classFlow[3] = c.e3;
        b.classFlow[6] = c.e6;
        b.classFlow[7] = c.e7;
        const std::vector<Text> texts = r.Draw(2);
        // The header is the last text drawn, at the canvas corner and not in the panel.
        const Text& header = texts.back();
        EXPECT_EQ(header.text, QString::fromUtf8(c.text));
        EXPECT_EQ(header.x, 0);
        EXPECT_EQ(header.y, 0);
        EXPECT_EQ(header.colour, 0x000000u);
    }
}

TEST(KChartMinReadout, ChinaMarketTextsAndThreeDecimals)
{
    Readout r(true, "2600001");
    // The expected prices below hold only if this code counts as a three-decimal one under the
    // fixture's flags.
    ASSERT_TRUE(HasThreeDecimals("2600001", r.flags));
    r.Signals({"", "B", "", "", "", ""});
    const std::vector<Text> texts = r.Draw(1);
    ASSERT_GE(texts.size(), 10u);
    // The leading 2 of the code is a market digit: it is replaced by its label and 600001 is
    // printed.
    EXPECT_EQ(texts[0].text, QString::fromUtf8(MarketLabel('2', false)) + "600001 TSMC");
    EXPECT_EQ(texts[1].text, " 10分线");
    EXPECT_EQ(texts[3].text, "决策价:11.250");
    // No trailing blank here, unlike the Taiwan navigation line, while the high keeps its blank in
    // both markets.
    EXPECT_EQ(texts[4].text, "导航线:10.000");
    EXPECT_EQ(texts[5].text, "开:11.000");
    EXPECT_EQ(texts[6].text, "高:12.000 ");
    EXPECT_EQ(texts[8].text, "收:11.500(+1.000)");
    const double q = MinuteReferencePrice(r.Bar(1), MinuteSignal::B);
    QString status;
    // Two rows are collected: label, word and blank take 15 bytes and 10.950 takes 6, one more
    // than a row holds.
    for (const Text& t : texts)
        if (t.y >= 111 && t.y < 135 && t.x == 508)
            status += t.text;
    EXPECT_EQ(status, QStringLiteral("状态：参考买进 ") + QString::fromStdString(FormatFixed(q, 3)));
    EXPECT_EQ(texts.back().text, "力道状态:");
}

TEST(MinRules, ReferencePriceIsPulledIntoTheBarAndBounded)
{
    // Fields not passed in stay zero, so a rule that read one of them would not find stray data.
    auto bar = [](double o, double h, double l, double d, double n) {
        K_MIN_BAR b{};
        b.open = o;
        b.high = h;
        b.low = l;
        b.decision = d;
        b.navigation = n;
        return b;
    };
    // Buy: 10 - 2 = 8 lies below the low 9: raised by 0.1 % steps just to 9 or above.
    double q = MinuteReferencePrice(bar(10, 12, 9, 20, 0), MinuteSignal::B);
    EXPECT_GE(q, 9);
    // Allows an overshoot of one step and a little slack, up to 9.0099. A price further above the
    // low would mean the search did not stop at the first value inside the bar.
    EXPECT_LT(q, 9 * 1.0011);
    // Sell: 10 + 2 = 12 above the high 11: lowered to 11 or below.
    q = MinuteReferencePrice(bar(10, 11, 9, 0, 0), MinuteSignal::S);
    EXPECT_LE(q, 11);
    EXPECT_GT(q, 11 * 0.9989);
    // Inside the range: unchanged.
    EXPECT_DOUBLE_EQ(MinuteReferencePrice(bar(10, 12, 9, 11, 0), MinuteSignal::B), 9.8);
    // Navigation bounds.
    EXPECT_EQ(MinuteReferencePrice(bar(10, 12, 9, 11, 9.5), MinuteSignal::LS), 9.5);
    // The navigation caps sell kinds and lifts buy kinds: LS above drops from 10.2 to 9.5, and LB
    // here rises from 9.8 to 11.5. A navigation of 9.0 on the next line is already below 9.8 and
    // changes nothing.
    EXPECT_EQ(MinuteReferencePrice(bar(10, 12, 9, 11, 11.5), MinuteSignal::LB), 11.5);
    EXPECT_DOUBLE_EQ(MinuteReferencePrice(bar(10, 12, 9, 11, 9.0), MinuteSignal::PB), 9.8);
}

// The bound was applied with navigation 0, so a sell-kind status read 0.00.
TEST(MinRules, NavigationBoundFaultZeroNavigationBoundsNothing)
{
    K_MIN_BAR b{};
    b.open = 10;
    b.high = 12;
    b.low = 9;
    b.decision = 11;
    // 10 + 0.2 * 1 = 10.2. Capping at a navigation of 0 would give 0, so zero has to mean that no
    // bound exists.
    for (MinuteSignal s : {MinuteSignal::LSS, MinuteSignal::PSS, MinuteSignal::LS, MinuteSignal::PS})
        EXPECT_DOUBLE_EQ(MinuteReferencePrice(b, s), 10.2) << static_cast<int>(s);
    // Lifting 9.8 to at least 0 changes nothing, so this half holds with or without the zero check
    // and guards the price itself.
    for (MinuteSignal s : {MinuteSignal::LBB, MinuteSignal::PBB, MinuteSignal::LB, MinuteSignal::PB})
        EXPECT_DOUBLE_EQ(MinuteReferencePrice(b, s), 9.8) << static_cast<int>(s);
}

TEST(MinRules, ReferencePriceSearchEndsOnPricesThatWouldNeverReachTheBar)
{
    // open - d <= 0 below a positive low: left as it is (the search could never end).
    EXPECT_DOUBLE_EQ(MinuteReferencePrice([] {
        // The start is 1 - 0.2 * 9 = -0.8. Steps in percent keep the sign, so growing it moves it
        // further away from the low of 0.5.
        K_MIN_BAR b{};
        b.open = 1;
        b.decision = 10;
        b.low = 0.5;
        b.high = 2;
        return b;
    }(), MinuteSignal::B), 1 - 1.8);
    // A tiny positive price far below the low stops at the low.
    K_MIN_BAR b{};
    // The start is about 8e-11, and 0.1 % steps would need some 25,000 rounds to reach 5. The
    // exact 5, with no overshoot, shows that the low itself is returned.
    b.open = 1e-10;
    b.low = 5;
    b.high = 6;
    EXPECT_EQ(MinuteReferencePrice(b, MinuteSignal::B), 5);
    // An infinite low cannot hold the search either.
    b.low = std::numeric_limits<double>::infinity();
    EXPECT_EQ(MinuteReferencePrice(b, MinuteSignal::PB), b.low);
    // Sell side with a negative high.
    K_MIN_BAR s{};
    // The start is 3 + 0.6 = 3.6, and shrinking it in percent never gets below zero. The check
    // only asks that the price was lowered and the call returns; the exact end is left open.
    s.open = 3;
    s.high = -1;
    EXPECT_LE(MinuteReferencePrice(s, MinuteSignal::S), 3);
}

TEST(MinRules, StateMachineTable)
{
    // The steps are one continuous run on a single state, so each expectation depends on the rows
    // before it, and adding or moving a row changes those after it.
    struct Step {
        const char* signal;
        MinuteSignal fired;
        // 1 after a buy, 0 after a short sale and -1 when flat. Entries fire only when they change
        // it, so PBB is ignored at 1 and a second LSS at 0.
        int position;
        // Governs the plain stops apart from the position: LS fires at position 0, is then spent,
        // and fires again only after an entry. Unknown or empty signals leave both values as they
        // are.
        bool stopAllowed;
    } steps[] = {
        {"PB", MinuteSignal::PB, -1, false}, // no position yet: one stop is allowed
        {"PB", MinuteSignal::None, -1, false},
        {"B", MinuteSignal::B, 1, true}, // "B" allows the next stop again
        {"PBB", MinuteSignal::None, 1, true}, // already long
        {"LSS", MinuteSignal::LSS, 0, true},
        {"LSS", MinuteSignal::None, 0, true},
        {"LS", MinuteSignal::LS, -1, false},
        {"LS", MinuteSignal::None, -1, false},
        {"S", MinuteSignal::S, 0, true},
        {"S", MinuteSignal::None, 0, true},
        {"X", MinuteSignal::None, 0, true},
        {"", MinuteSignal::None, 0, true},
    };
    MinuteSignalState st;
    int k = 0;
    for (const Step& s : steps) {
        EXPECT_EQ(StepMinuteSignal(s.signal, st), s.fired) << k;
        EXPECT_EQ(st.position, s.position) << k;
        EXPECT_EQ(st.stopAllowed, s.stopAllowed) << k;
        ++k;
    }
    // A null signal is accepted like an empty one.
    EXPECT_EQ(StepMinuteSignal(nullptr, st), MinuteSignal::None);
}

} // namespace
