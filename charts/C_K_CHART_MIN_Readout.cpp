// The read-out panel right of the minute chart's plot and the strength state
// in its header line.
#include "charts/C_K_CHART_MIN.h"

#include "charts/ChartDrawing.h"
#include "charts/DayChartText.h"
#include "charts/MinRules.h"
#include "charts/RoundToTick.h"
#include "platform/LegacyText.h"
#include "platform/Palette.h"
#include "store/CodeTables.h"

#include <cmath>

namespace {

constexpr TColor kTitleColor = kYellow;
constexpr TColor kDecisionColor = 0x0096FF;
constexpr TColor kBuyColor = kRed;
constexpr TColor kSellColor = kBlue;
constexpr TColor kCommentColor = kBlue;
constexpr TColor kSeparatorColor = kSilver;
constexpr TColor kDividerColor = kGrey;
constexpr TColor kHeaderColor = kYellow;
// Status and comment texts are broken into rows of this many bytes.
constexpr int kRowBytes = 20;

// The status words of the rules, in the order of MinuteSignal.
constexpr BiText kStatusWords[] = {
    {"參考買進", "参考买进"},
    {"參考賣出或放空", "参考卖出或放空"},
    {"多單賣出（停損）並放空", "多单卖出（停损）并放空"},
    {"多單賣出（停利）並放空", "多单卖出（停利）并放空"},
    {"空單回補（停損）並參考買進", "空单回补（停损）并参考买进"},
    {"空單回補（停利）並參考買進", "空单回补（停利）并参考买进"},
    {"多單賣出（停損）", "多单卖出（停损）"},
    {"多單賣出（停利）", "多单卖出（停利）"},
    {"空單回補（停損）", "空单回补（停损）"},
    {"空單回補（停利）", "空单回补（停利）"},
};

// Labels of the eight energy rows by class index: the four classes' energy,
// then their inventory.
constexpr BiText kClassLabels[8] = {
    {"    散戶", "　　散户"}, {"    實戶", "　　实户"}, {"    大戶", "　　大户"}, {"    主力", "　　主力"},
    {"庫存散戶", "库存散户"}, {"庫存實戶", "库存实户"}, {"庫存大戶", "库存大户"}, {"庫存主力", "库存主力"},
};

// One condition on a class's energy and its inventory, with the words it adds. For example {3, 7,
// 1, -2} holds when classFlow[3] is above 0 and classFlow[7] is at most 0.
struct StrengthRule {
    int energy;    // index into classFlow
    int inventory; // index into classFlow
    int energySign;
    int inventorySign; // -2: at most 0
    BiText text;
};

// Checked in order; every rule that holds adds its words.
constexpr StrengthRule kStrengthRules[] = {
    {3, 7, 1, -2, {"主力放空回補.", "主力放空回补."}}, {3, 7, -1, -1, {"主力放空.", "主力放空."}},
    {3, 7, -1, 0, {"主力出貨.", "主力出货."}},         {3, 7, 1, 1, {"主力進貨.", "主力进货."}},
    {3, 7, -1, 1, {"主力調節.", "主力调节."}},         {2, 6, 1, -2, {"大戶放空回補.", "大户放空回补."}},
    {2, 6, -1, -1, {"大戶放空.", "大户放空."}},         {2, 6, -1, 0, {"大戶出貨.", "大户出货."}},
    {2, 6, 1, 1, {"大戶進貨.", "大户进货."}},           {2, 6, -1, 1, {"大戶調節.", "大户调节."}},
};

// The sign -2 is handled by the default branch. A zero energy matches neither 1 nor -1, so a class
// without energy adds no words. For any other energy exactly one of the class's five rules holds,
// as their inventory signs don't overlap.
bool SignHolds(std::int32_t v, int sign)
{
    switch (sign) {
    case 1: return v > 0;
    case -1: return v < 0;
    case 0: return v == 0;
    default: return v <= 0;
    }
}

} // namespace

// Sets colour only together with a text; on an empty return the caller's value stays as it was.
// With barCount 10, bars 1 to 8 can show a status.
QString C_K_CHART_MIN::StatusText(std::int32_t i, TColor& colour) const
{
    // Replayed from the first bar: only bar i's own rule shows, the bars
    // before it only move the state. The first and the prediction bar show none.
    if (i <= 0 || i >= barCount - 1)
        return {};
    MinuteSignalState state;
    MinuteSignal fired = MinuteSignal::None;
    // The state must pass through the bars in order and without gaps, because a bar's signal
    // depends on what came before. fired is overwritten at each step, so after the loop it holds
    // the result of bar i alone.
    for (std::int32_t j = 0; j <= i; ++j)
        fired = StepMinuteSignal(bars[static_cast<std::size_t>(j)].serverSignal, state);
    // Leaving here also keeps None from being used as an index into kStatusWords.
    if (fired == MinuteSignal::None)
        return {};
    const bool china = services.China();
    const K_MIN_BAR& b = bars[static_cast<std::size_t>(i)];
    colour = IsBuySignal(fired) ? kBuyColor : kSellColor;
    double q = MinuteReferencePrice(b, fired);
    QString price;
    if (china) {
        // In the China market the price is not rounded to a tick, only shown with the stock's own
        // number of decimals.
        price = Fixed(q, HasThreeDecimals(code, services.Flags()) ? 3 : 2);
    } else {
        // Index futures (codes beginning with 'A') keep their price as it is.
        if (code[0] != 'A')
            q = RoundToTick(q);
        price = Fixed(q, 2);
    }
    // The enum value is the table index, so a change to the order of MinuteSignal needs the same
    // change in kStatusWords.
    const BiText& word = kStatusWords[static_cast<int>(fired)];
    return MarketText(china, "狀態：", "状态：") + MarketText(china, word.tw, word.cn) + " " + price;
}

// Draws bytes from y downwards and leaves y below the last row, so the caller can go on from
// there. Returns the number of rows; empty input draws nothing and leaves y alone. For example 45
// single-byte characters at rowBytes 20 give rows of 20, 20 and 5 bytes and move y by three line
// heights.
int C_K_CHART_MIN::WriteRows(int x, int& y, int lineHeight, const QByteArray& bytes, int rowBytes)
{
    // Rows are cut by bytes, never inside a two-byte character: such a row
    // ends one byte early and the character starts the next row.
    const LegacyEncoding enc = LegacyEncodingFor(services.China());
    Canvas& t = *targetCanvas;
    std::size_t pos = 0;
    const std::size_t length = static_cast<std::size_t>(bytes.size());
    int rows = 0;
    while (pos < length) {
        std::size_t n = CutLegacy(bytes.constData() + pos, length - pos, static_cast<std::size_t>(rowBytes));
        // A cut of zero bytes would never advance pos and the loop would not end, so up to two
        // bytes are taken regardless.
        if (n == 0)
            n = std::min<std::size_t>(length - pos, 2);
        t.TextOut(x, y, DecodeLegacy(bytes.constData() + pos, n, enc));
        pos += n;
        y += lineHeight;
        ++rows;
    }
    return rows;
}

// Paints from top to bottom with y as the running position. Each block fills its background before
// its text and may paint over the rest of the block above, so the order of the blocks matters.
// Nothing is drawn when BeginReadout declines the bar.
void C_K_CHART_MIN::DrawReadout(std::int32_t i)
{
    bool three = false;
    if (!BeginReadout(i, three))
        return;
    Canvas& t = *targetCanvas;
    const bool china = services.China();
    const LegacyEncoding enc = LegacyEncodingFor(china);
    const int dec = three ? 3 : 2;
    const K_MIN_BAR& b = bars[static_cast<std::size_t>(i)];
    // The first bar has no predecessor; p is then null and the prices are shown without a change.
    const K_MIN_BAR* p = i > 0 ? &bars[static_cast<std::size_t>(i - 1)] : nullptr;
    const int x = frame.plotRight;
    const int RW = frame.readoutWidth;
    const int areaBottom = frame.areaTop + frame.areaHeight;
    const int h = t.TextHeight(QStringLiteral("日期"));
    frame.readoutLineHeight = h + 3;
    int y = frame.areaTop;
    t.Pen.Mode = PenMode::Copy;
    t.Brush.Style = BrushStyle::Solid;

    // Stock, period, time and prices on black.
    t.Brush.Color = kBlack;
    // The fill is taller than the text needs: the title takes h + 3 and the eight lines after it h
    // each. With h = 16 that is 147 of 171 pixels, and the white status block below covers the
    // remainder.
    t.FillRect(x, y, x + RW, y + 9 * (h + 3));
    const QString title = ReadoutTitle(code, name, china);
    const int size = t.Font.Size;
    t.Font.Size = size + 2;
    t.Font.Color = kTitleColor;
    t.TextOut(x, y, title);
    // The size goes back before the next line, because h was measured with the regular font and
    // spaces all lines below.
    t.Font.Size = size;
    y += h + 3;

    t.Font.Color = kWhite;
    t.TextOut(x, y, " " + QString::number(minutes) + MarketText(china, "分線", "分线"));
    y += h;
    t.TextOut(x, y, services.DecodeText(b.timeText, sizeof b.timeText));
    y += h;
    t.Font.Color = kDecisionColor;
    t.TextOut(x, y, MarketText(china, "決策價:", "决策价:") + Fixed(b.decision, dec));
    y += h;
    t.Font.Color = kWhite;
    // Without a navigation value the row stays blank, but y still moves on so that the prices keep
    // their places.
    if (b.navigation > 0)
        t.TextOut(x, y, MarketText(china, "導航線:", "导航线:") + Fixed(b.navigation, dec) + (china ? "" : " "));
    y += h;
    const double prevClose = p != nullptr ? FiniteOrZero(p->close) : 0.0;
    auto priceLine = [&](const QString& text, double value) {
        const double v = FiniteOrZero(value);
        // Without a previous bar the value serves as its own reference, which makes the difference
        // zero.
        DrawChangeText(t, x, y, p != nullptr ? prevClose : v, v, text, 0);
        y += h;
    };
    priceLine(MarketText(china, "開:", "开:") + Fixed(b.open, dec), b.open);
    priceLine(QStringLiteral("高:") + Fixed(b.high, dec) + " ", b.high);
    priceLine(QStringLiteral("低:") + Fixed(b.low, dec) + " ", b.low);
    // For example a close of 52.5 after a previous close of 50 gives 2.5; the first bar gives 0.
    const double change = p != nullptr ? FiniteOrZero(b.close) - prevClose : 0.0;
    priceLine(QStringLiteral("收:") + Fixed(b.close, dec) + "(" + SignedFixed(change, dec) + ")", b.close);
    t.Brush.Color = kWhite;

    // Status, then the breakout warning.
    TColor colour = t.Font.Color;
    const QString status = StatusText(i, colour);
    QString lineA, lineB;
    // A status text already carries its label, so lineA starts with the label only when there is
    // none.
    if (status.isEmpty()) {
        colour = kSilver;
        lineA = MarketText(china, "狀態：", "状态：");
    }
    // The mark's colour replaces that of the status, and status and warning are drawn in the same
    // colour. A buy status on a bar marked 'U' therefore appears in kSellColor.
    if (b.mark == 'U') {
        lineA += MarketText(china, "超漲，小心頭部", "超涨，小心头部");
        lineB = QStringLiteral("突破") + Fixed(b.breakoutPrice, dec) + MarketText(china, "可能回檔", "可能回档");
        colour = kSellColor;
    } else if (b.mark == 'D') {
        lineA += MarketText(china, "超跌，可能底部", "超跌，可能底部");
        lineB = QStringLiteral("跌破") + Fixed(b.breakoutPrice, dec) + MarketText(china, "可能反彈", "可能反弹");
        colour = kBuyColor;
    }
    t.Font.Color = colour;
    t.Brush.Color = kWhite;
    t.FillRect(x, y, x + RW, y + 4 * h);
    // The status may take several rows or none; lines counts them together with the warning lines.
    int lines = WriteRows(x, y, h, EncodeLegacy(status, enc), kRowBytes);
    for (const QString* line : {&lineA, &lineB}) {
        if (line->isEmpty())
            continue;
        t.TextOut(x, y, *line);
        y += h;
        ++lines;
    }
    // The block is at least two rows high, so the comment below doesn't move up on a quiet bar.
    // With the bare label alone, lines is 1 and one more row is added.
    if (lines < 2)
        y += (2 - lines) * h;

    // The bar's comment on grey, in rows.
    t.Font.Color = kCommentColor;
    t.Brush.Color = kSilver;
    t.FillRect(x, y, x + RW, y + 2 * h);
    // WriteRows leaves y below the rows it really wrote, so the white fill that follows covers the
    // part of the grey that the comment didn't use.
    WriteRows(x, y, h, QByteArray(b.comment, static_cast<int>(FieldLength(b.comment, sizeof b.comment))), kRowBytes);
    t.Brush.Color = kWhite;
    // Long texts can push y past the bottom of the area; the check avoids an upside-down
    // rectangle.
    if (areaBottom >= y)
        t.FillRect(x, y, x + RW, areaBottom);

    // One value per visible band row, aligned with the bands.
    const int bandTop = frame.plotTop + frame.priceHeight;
    const int u = frame.bandUnit;
    // The position restarts at the band edge, so the height of the texts above has no influence on
    // the rows beside the bands.
    y = bandTop;
    t.Pen.Color = kSeparatorColor;
    t.Pen.Width = 1;
    // Captures y by reference and so draws at the position current at the time of the call.
    auto separator = [&] {
        t.MoveTo(x, y);
        t.LineTo(x + RW, y);
    };
    if (frame.StorageMark == 1) {
        separator();
        // The last bar is the prediction and shows no storage figures, yet the band keeps its
        // space because y is set afterwards in either case.
        if (i < barCount - 1) {
            struct Row {
                BiText label;
                double value;
                TColor colour;
            };
            const Row rows[3] = {
                {{"庫存能量:", "库存能量:"}, b.storageEnergy, kMagenta},
                {{"庫存平均:", "库存平均:"}, b.storageAverage, kDarkGreen},
                {{"能量平均:", "能量平均:"}, b.energyAverage, kGrey},
            };
            for (const Row& r : rows) {
                t.Font.Color = r.colour;
                t.TextOut(x, y + 1, MarketText(china, r.label.tw, r.label.cn) + PaddedFixed(r.value, 2, 10));
                y += h;
            }
        }
        y = bandTop + 2 * u;
    }
    if (frame.EnergyMark == 1) {
        for (int k = 0; k < 8; ++k) {
            // Band order: each class's energy, then its inventory.
            const int c = k == 0 ? 0 : k / 2 + (k % 2 == 1 ? 4 : 0);
            separator();
            const std::int32_t v = b.classFlow[c];
            t.Font.Color = v > 0 ? kRed : kDarkGreen;
            // Half the spare height centres the text in its band: with u = 24 and h = 16 it starts
            // 4 pixels down.
            t.TextOut(x, y + (u - h) / 2,
                      MarketText(china, kClassLabels[c].tw, kClassLabels[c].cn) + ":" + PaddedInt(v, 10));
            y += u;
        }
    }
    if (frame.BarTrend == 1) {
        separator();
        const double v = BarTrendValue(b);
        t.Font.Color = v > 0 ? kMagenta : kBlack;
        t.TextOut(x, y + (u - h) / 2, MarketText(china, "多空趨勢:", "多空趋势:") + PaddedFixed(v, 2, 10));
        y += u;
    }

    // The strength of the main force and of the big holders in the header line.
    QString strength = MarketText(china, "力道狀態:", "力道状态:");
    // Both classes can contribute. With classFlow[3] = -5, [7] = 0, [2] = 8 and [6] = 3 the line
    // reads 主力出貨.大戶進貨. after its label.
    for (const StrengthRule& r : kStrengthRules)
        if (SignHolds(b.classFlow[r.energy], r.energySign) && SignHolds(b.classFlow[r.inventory], r.inventorySign))
            strength += MarketText(china, r.text.tw, r.text.cn);
    t.Brush.Color = kHeaderColor;
    // The strip is filled anew for each bar, so that words of the bar shown before don't remain
    // beside shorter ones.
    t.FillRect(frame.plotLeft, frame.areaTop, frame.plotLeft + frame.plotWidth, frame.areaTop + headerRect.Height());
    t.Font.Color = kBlack;
    t.TextOut(frame.plotLeft, frame.areaTop, strength);

    t.Brush.Color = kWhite;
    t.Font.Color = kBlack;
    t.Pen.Color = kDividerColor;
    t.Pen.Width = 1;
    t.MoveTo(x - 1, frame.areaTop);
    t.LineTo(x - 1, areaBottom);
}
