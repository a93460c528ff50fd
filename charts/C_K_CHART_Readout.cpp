// The read-out column of the day chart.
#include "charts/C_K_CHART.h"

#include "charts/ChartColors.h"
#include "charts/ChartDrawing.h"
#include "charts/DayChartText.h"
#include "charts/ReferenceRange.h"
#include "platform/LegacyText.h"
#include "platform/Numbers.h"
#include "platform/Palette.h"
#include "store/CodeTables.h"

#include <cmath>

namespace {

constexpr TColor kTitleColor = kYellow;
constexpr TColor kDecisionLineColor = 0x0096FF;

struct Status {
    QString word;
    TColor colour;
};

// Case matters: 'B' and 'S' are the plain signals, 'b' and 's' the additional ones. Any other mark
// gives an empty word, which the caller draws as a blank behind the label.
Status StatusOf(char mark, bool china)
{
    switch (mark) {
    case 'U': return {MarketText(china, "超漲,小心頭部", "超涨,小心头部"), kBlue};
    case 'D': return {MarketText(china, "超跌,可能底部", "超跌,可能底部"), kMagenta};
    case 'H': return {MarketText(china, "小心頭部", "小心头部"), kBlue};
    case 'F': return {MarketText(china, "可能底部", "可能底部"), kMagenta};
    case 'B': return {MarketText(china, "參考買進", "参考买进"), kMagenta};
    case 'S': return {MarketText(china, "參考賣出", "参考卖出"), kBlue};
    case 'b': return {MarketText(china, "參考追加買進", "参考追加买进"), kMagenta};
    case 's': return {MarketText(china, "參考追加賣出", "参考追加卖出"), kBlue};
    default: return {QString(), kSilver};
    }
}

} // namespace

// Draws the column downwards in blocks of fixed height, so each line keeps its place from bar to
// bar even when a figure is absent. The figures beside the bands come last, on top of the white
// background laid for them. BeginReadout decides whether the bar is shown and with how many
// decimals.
void C_K_CHART::DrawReadout(std::int32_t i)
{
    bool three = false;
    if (!BeginReadout(i, three))
        return;
    Canvas& t = *targetCanvas;
    const bool china = services.China();
    const LegacyEncoding enc = LegacyEncodingFor(china);
    const int dec = three ? 3 : 2;
    const int x0 = frame.plotWidth;
    const int RW = frame.readoutWidth;
    const int T = frame.areaTop;
    const int AH = frame.areaHeight;
    const int h = t.TextHeight(QStringLiteral("日期")) + 5;
    // The title row uses h, the lines of figures the tighter h2.
    const int h2 = h - 3;
    frame.readoutLineHeight = h;
    const K_DAY_BAR& b = bars[static_cast<std::size_t>(i)];
    const K_DAY_BAR* p = i > 0 ? &bars[static_cast<std::size_t>(i - 1)] : nullptr;
    int y = T;
    t.Brush.Style = BrushStyle::Solid;
    t.Pen.Mode = PenMode::Copy;

    // Title: the stock on black, one point larger.
    t.Brush.Color = kBlack;
    t.FillRect(x0, y, x0 + RW, y + h);
    t.Font.Color = kTitleColor;
    const int fontBefore = t.Font.Size;
    t.Font.Size = fontBefore + 1;
    // A leading 'A' stands for an index future only outside the China market; the flag is passed
    // on to the reference range text.
    const bool indexFuture = !china && code[0] == 'A';
    t.TextOut(x0, y, ReadoutTitle(code, name, china));
    t.Font.Size = fontBefore;
    y += h;

    // The seven lines of figures on black.
    t.Brush.Color = kBlack;
    // Date, decision, navigation and the four prices make seven lines of h2 each, exactly the
    // height filled here.
    t.FillRect(x0, y, x0 + RW, y + 7 * h2);
    t.Font.Color = kWhite;
    t.TextOut(x0, y, QStringLiteral("日期:") + DecodeLegacyField(b.dateText, sizeof b.dateText, enc));
    y += h2;
    // The test guards the division and leaves the row blank for a zero decision price, while y
    // still advances. A close of 105 over a decision of 100 gives 5 percent.
    if (b.decision != 0) {
        t.Font.Color = kDecisionLineColor;
        const double q = FiniteOrZero((b.close - b.decision) * 100 / b.decision);
        t.TextOut(x0, y, MarketText(china, "決策:", "决策:") + Fixed(b.decision, dec) + "(" + SignedFixed(q, 2) + "%)");
    }
    y += h2;
    // Same scheme as for the decision price: no division by zero and a blank row in its place.
    if (b.navigation != 0) {
        t.Font.Color = kWhite;
        const double q = FiniteOrZero((b.close - b.navigation) * 100 / b.navigation);
        t.TextOut(x0, y,
                  MarketText(china, "導航:", "导航:") + Fixed(b.navigation, dec) + "(" + SignedFixed(q, 2) + "%)");
    }
    y += h2;
    const double ref = p != nullptr ? FiniteOrZero(p->close) : 0.0;
    // Draws one price coloured against the previous close and moves down a line. The first bar
    // compares each price with itself, so no change appears.
    auto line = [&](const QString& label, double value, const QString& suffix = QString()) {
        const double v = FiniteOrZero(value);
        DrawChangeText(t, x0, y, p != nullptr ? ref : v, v, label + Fixed(v, dec) + suffix, 0);
        y += h2;
    };
    line(MarketText(china, "開:", "开:"), b.open);
    line(QStringLiteral("高:"), b.high);
    line(QStringLiteral("低:"), b.low);
    const double change = p != nullptr ? FiniteOrZero(b.close) - ref : 0.0;
    line(QStringLiteral("收:"), b.close, "(" + SignedFixed(change, dec) + ")");

    // Status: two lines on white.
    const Status status = StatusOf(b.mark, china);
    const QString statusLabel = MarketText(china, "狀態:", "状态:");
    // Stays empty for the marks 'H' and 'F' and for unmarked bars, which have no price to go with
    // their status.
    QString second;
    if (b.mark == 'U') {
        second = QStringLiteral("突破") + Fixed(b.breakoutPrice, dec) + MarketText(china, "可能回檔", "可能回档");
    } else if (b.mark == 'D') {
        second = QStringLiteral("跌破") + Fixed(b.breakoutPrice, dec) + MarketText(china, "可能反彈", "可能反弹");
    } else if (b.mark == 'B' || b.mark == 'b' || b.mark == 'S' || b.mark == 's') {
        // Figures that aren't finite go in as 0, so the range is never computed from NaN or
        // infinity.
        second = ReferenceRangeText(b.mark, FiniteOrZero(b.decision), FiniteOrZero(b.open), FiniteOrZero(b.low), FiniteOrZero(b.high), china,
                                    indexFuture, three);
    }
    t.Brush.Color = kWhite;
    t.FillRect(x0, y, x0 + RW, y + 2 * h2);
    t.Font.Color = status.colour;
    t.TextOut(x0, y, statusLabel + (status.word.isEmpty() ? QStringLiteral(" ") : status.word));
    // Both branches move y by two lines, so the profit line sits at the same height with or
    // without a second status line.
    if (!second.isEmpty()) {
        y += h2;
        t.TextOut(x0, y, second);
        y += h2;
    } else {
        y += 2 * h2;
    }

    // Profit of the stock's decision record, in the regular font.
    t.Brush.Color = kSilver;
    t.FillRect(x0, y, x0 + RW, y + h2);
    // A profit of exactly zero counts as a gain and is red.
    t.Font.Color = profit >= 0 ? kRed : kDarkGreen;
    const bool boldBefore = t.Font.Bold;
    t.Font.Bold = false;
    t.TextOut(x0, y,
              MarketText(china, "獲利率:", "获利率:") + QString::number(profitRate) + "% "
                  + MarketText(china, "獲利:", "获利:") + QString::number(profit));
    // The bold setting belongs to the shared canvas font, so it is put back before the remaining
    // text is measured and drawn.
    t.Font.Bold = boldBefore;
    y += h2;

    t.Font.Color = kBlack;
    t.Brush.Color = kWhite;
    // This fill reaches the bottom of the area and so must come before the band figures, which it
    // would otherwise erase.
    t.FillRect(x0, y, x0 + RW, T + AH);

    // Figures beside the bands.
    const int U = frame.bandUnit;
    const int yb = frame.plotTop + frame.priceHeight;
    y = yb;
    // Plain text height without the spacing in h, needed to centre the figures in their bands.
    const int lh = t.TextHeight(QStringLiteral("日期:"));
    auto separator = [&](int at) {
        t.Pen.Color = kSilver;
        t.Pen.Width = 1;
        t.MoveTo(x0, at);
        t.LineTo(x0 + RW, at);
    };
    if (frame.StorageMark == 1) {
        separator(y);
        const bool real = i < barCount - 1; // the prediction has no storage figures
        const struct {
            const char* label;
            double value;
            TColor colour;
        } rows[3] = {{"庫存能量:", b.storageEnergy, kMagenta},
                     {"庫存平均:", b.storageAverage, kBlue},
                     {"能量平均:", b.energyAverage, kGrey}};
        for (const auto& row : rows) {
            if (real) {
                t.Font.Color = row.colour;
                t.TextOut(x0, y + 1, QString::fromUtf8(row.label) + PaddedFixed(row.value, 2, 10));
            }
            // The row advances for the prediction bar too, though nothing is written there.
            y += lh;
        }
        // The storage band takes two units whatever the height of its three text rows, which keeps
        // the next rows level with their bands.
        y = yb + 2 * U;
    }
    if (frame.EnergyMark == 1) {
        static const char* const classNames[4] = {"    散戶", "    實戶", "    大戶", "    主力"};
        for (int k = 0; k < 4; ++k) {
            separator(y);
            const int v = b.classEnergy[k];
            t.Font.Color = v > 0 ? kRed : kDarkGreen;
            // Centred in the band: with U = 30 and lh = 20 the text starts 5 pixels down.
            t.TextOut(x0, y + (U - lh) / 2, QString::fromUtf8(classNames[k]) + ":" + PaddedInt(v, 10));
            y += U;
        }
    }
    if (frame.BarTrend == 1) {
        separator(y);
        const double v = BarTrendValue(b);
        t.Font.Color = v > 0 ? kMagenta : kBlack;
        t.TextOut(x0, y + (U - lh) / 2, MarketText(china, "多空趨勢:", "多空趋势:") + PaddedFixed(v, 2, 10));
        y += U;
    }
    t.Pen.Color = kGrey;
    t.Pen.Width = 1;
    // The divider runs one pixel left of the column, outside the column's own fills.
    t.MoveTo(x0 - 1, T);
    t.LineTo(x0 - 1, T + AH);
}
