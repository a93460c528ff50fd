// Drawing side of the tick chart: price scale around the previous close,
// grid and labels, price line, volume area, the quote panel and the cursor.
#include "charts/C_TICK_CHART.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "charts/ChartDrawing.h"
#include "charts/RoundToTick.h"
#include "charts/PageView.h"
#include "platform/LegacyText.h"
#include "platform/Numbers.h"
#include "platform/Palette.h"
#include "store/CodeTables.h"

namespace {

// Share of the image height that the volume area takes.
constexpr double kVolumeShare = 0.3;
// The price scale reaches this many times the largest distance from the close.
constexpr double kScaleMargin = 1.5;
constexpr int kCloseLineWidth = 3;

// Texts measured for the columns of the layout.
const QString kPanelSample = QStringLiteral("012345678901234567890123");
const QString kPriceLabelSample = QStringLiteral("00000000");
const QString kPercentLabelSample = QStringLiteral("10.00%");

// Labels of the panel's items; items without one are bid and ask volumes.
struct ItemLabel {
    std::int32_t item;
    BiText text;
};
constexpr ItemLabel kItemLabels[] = {
    {QI_LAST, {"成交", "成交"}},       {QI_CHANGE, {"漲跌", "涨跌"}},     {QI_LAST_VOLUME, {"現量", "现手"}},
    {QI_TOTAL_VOLUME, {"總量", "总手"}}, {QI_HIGH, {"最高", "最高"}},       {QI_LOW, {"最低", "最低"}},
    {QI_OPEN, {"開盤", "开盘"}},       {QI_PREV_CLOSE, {"昨收", "昨收"}}, {QI_BID1, {"買１", "买１"}},
    {QI_ASK1, {"賣１", "卖１"}},       {QI_AMOUNT, {"總額", "总额"}},     {QI_BID2, {"買２", "买２"}},
    {QI_BID3, {"買３", "买３"}},       {QI_ASK2, {"賣２", "卖２"}},       {QI_ASK3, {"賣３", "卖３"}},
};
constexpr BiText kMeanLabel = {"均價", "均价"};
constexpr BiText kPriceWord = {"價:", "价:"};
constexpr const char* kVolumeWord = "量:";

QString Num(long long v) { return QString::number(v); }

} // namespace

// Needs the scale that Render set. With priceBottom 300, bottomPrice 47 and 50 pixels per price
// unit, a price of 52 lies at 300 - 5 * 50 = 50; higher prices give a smaller y.
double C_TICK_CHART::Y(double price) const { return priceBottom - (price - bottomPrice) * pixelsPerPrice; }

QString C_TICK_CHART::PriceText(double value) const
{
    return QString::fromStdString(FormatFixed(value, ThreeDecimals() ? 3 : 2));
}

QString C_TICK_CHART::SignedPriceText(double value) const
{
    const QString t = PriceText(value);
    return std::signbit(value) || t.startsWith(QLatin1Char('-')) ? t : QStringLiteral("+") + t;
}

// x is the right edge of the text. The width is measured with the font in force, so size and
// boldness must be set before the call.
void C_TICK_CHART::DrawRight(int x, int y, const QString& text) { canvas->TextOut(x - canvas->TextWidth(text), y, text); }

void C_TICK_CHART::PrepareCanvas()
{
    if (canvas == nullptr)
        return;
    Canvas& c = *canvas;
    c.Font.Size = fontSize;
    int w = c.Width();
    int h = c.Height();
    if (view) {
        w = std::max(0, view->Width());
        h = std::max(0, view->Height());
        view->SizeImage(w, h);
    }
    c.Pen = CanvasPen{};
    c.Brush.Style = BrushStyle::Solid;
    c.Brush.Color = kBlack;
    c.FillRect(0, 0, w, h);
    layout.left = 0;
    layout.top = 0;
    layout.width = w;
    layout.height = h;
    // Bold has to be on before the measuring: the panel width and the row height come from this
    // font, and the texts are drawn with it afterwards.
    c.Font.Bold = true;
    layout.panelWidth = c.TextWidth(kPanelSample);
    layout.textHeight = c.TextHeight(QStringLiteral("日"));
    layout.plotTop = layout.top;
    if (layout.mouseY < layout.plotTop)
        layout.mouseY = layout.plotTop;
}

// Works from scale to picture: the prices fix the scale, then come the close line, grid, price
// line, volume bars, cursor and panel. rendered is set at the start because the OnMouseMove call
// near the end refuses to work without it.
void C_TICK_CHART::Render()
{
    rendered = true;
    PrepareCanvas();
    TICK_CHART_LAYOUT& L = layout;
    const double pc = quote.v[QI_PREV_CLOSE];
    // Each early exit leaves the black image and clears rendered, so OnMouseMove ignores the chart
    // until a drawing runs to its end.
    auto stop = [this] {
        Present();
        rendered = false;
    };
    L.plotWidth = L.width - L.panelWidth;
    if (canvas == nullptr || tickSlots.empty() || pc == 0 || L.plotWidth <= 0)
        return stop();
    Canvas& c = *canvas;
    L.plotLeft = L.left;
    L.panelLeft = L.left + L.plotWidth;
    L.volumeHeight = ToPixel(L.height * kVolumeShare);
    L.priceHeight = L.height - L.volumeHeight;
    L.volumeTop = L.top + L.priceHeight;
    c.Brush.Color = kBlack;

    double hi = 0, lo = 0, sum = 0;
    std::int32_t maxVolume = 0, priced = 0;
    for (const TICK_SLOT& s : tickSlots) {
        // Slots without a price stay out of the range and the mean; a 0 among them would pull lo
        // down to 0 and flatten the price line.
        if (!(s.price > 0))
            continue;
        if (priced == 0 || s.price > hi)
            hi = s.price;
        if (priced == 0 || s.price < lo)
            lo = s.price;
        maxVolume = std::max(maxVolume, s.volume);
        sum += s.price;
        ++priced;
    }
    if (priced == 0)
        return stop();
    meanPrice = sum / priced;

    // The range is symmetrical about the close, so the close line falls in the middle. With a
    // close of 50, a high of 52 and a low of 49, the larger distance is 2, d is 3 and the scale
    // runs from 47 to 53.
    double d = kScaleMargin * std::max(hi - pc, pc - lo);
    // If every price equals the close, d would be 0 and the division for k below would have no
    // range to divide by.
    if (d == 0)
        d = 1.0;
    const double T = pc + d;
    const double B = pc - d;
    const double k = L.priceHeight / (T - B);
    // An image without height gives k = 0, which must not reach 1 / k.
    if (!(k > 0))
        return stop();
    L.pricePerPixel = 1 / k;
    L.topPrice = T;
    priceBottom = L.plotTop + L.priceHeight;
    bottomPrice = B;
    pixelsPerPrice = k;
    const int yClose = ToPixel(Y(pc));
    const int gridStep = L.textHeight + 2;

    c.Pen.Mode = PenMode::Copy;
    L.priceLabelWidth = c.TextWidth(kPriceLabelSample);
    L.percentLabelWidth = c.TextWidth(kPercentLabelSample);
    if (L.plotWidth - L.priceLabelWidth - L.percentLabelWidth <= 0)
        return stop();
    const int xL = L.plotLeft + L.priceLabelWidth;
    const int xR = L.plotLeft + L.plotWidth - L.percentLabelWidth;

    // The previous close.
    c.Pen.Style = PenStyle::Solid;
    c.Pen.Color = kRed;
    c.Pen.Width = kCloseLineWidth;
    c.MoveTo(xL, yClose);
    c.LineTo(xR, yClose);
    c.Pen.Width = 1;
    c.Font.Color = kWhite;
    DrawAxisLabel(L.plotLeft, yClose, false, pc, L.priceLabelWidth);
    DrawAxisLabel(xR, yClose, true, pc, L.percentLabelWidth);

    // Grid lines above and below the close, at whole ticks, no closer than gridStep.
    const bool three = ThreeDecimals();
    const bool ticks = !services.China() && code[0] != 'A';
    // Turns a pixel row into a price that can stand on a label: 7 rows above a close of 50, at
    // 0.015 per pixel, give 50.105, cut to 50.10 with two decimals. Where ticks apply, the result
    // is then moved to a whole tick.
    auto gridPrice = [&](int y) {
        double p = pc + (yClose - y) * L.pricePerPixel;
        p = three ? std::trunc(p * 1000) * 0.001 : std::trunc(p * 100) * 0.01;
        if (ticks)
            p = RoundToTick(p);
        return p;
    };
    c.Pen.Style = PenStyle::Dot;
    c.Pen.Color = kRed;
    int last = yClose;
    // Each pixel row above the close is tried, and the line is drawn at the y of the rounded
    // price, not at the row itself, so line and label agree. Stopping half a step below the top
    // leaves room for the upper half of a label.
    for (int y = yClose - 1; y >= L.plotTop + gridStep / 2; --y) {
        const double p = gridPrice(y);
        if (ticks && p == pc)
            continue;
        // last is the y of the line accepted before, or of the close at the start; a price nearer
        // to it than gridStep would make the labels overlap.
        if (last - Y(p) < gridStep)
            continue;
        const int yi = ToPixel(Y(p));
        last = yi;
        if (yi <= L.plotTop)
            continue;
        c.MoveTo(xL, yi);
        c.LineTo(xR, yi);
        c.Font.Color = kRed;
        DrawAxisLabel(L.plotLeft, yi, false, p, L.priceLabelWidth);
        DrawAxisLabel(xR, yi, true, p, L.percentLabelWidth);
    }
    last = yClose;
    const int bottom = ToPixel(priceBottom);
    for (int y = yClose + 1; y <= bottom - gridStep / 2; ++y) {
        const double p = gridPrice(y);
        if (ticks && p == pc)
            continue;
        if (Y(p) - last < gridStep)
            continue;
        const int yi = ToPixel(Y(p));
        last = yi;
        if (yi >= bottom)
            continue;
        c.MoveTo(xL, yi);
        c.LineTo(xR, yi);
        c.Font.Color = kGreen;
        DrawAxisLabel(L.plotLeft, yi, false, p, L.priceLabelWidth);
        DrawAxisLabel(xR, yi, true, p, L.percentLabelWidth);
    }

    // Kept as a fraction, or the rounding would add up: 600 pixels for 270 slots give 2.22 each,
    // which puts slot 269 at 597.8, where a whole width of 2 would end at 538.
    L.slotWidth = static_cast<double>(L.plotWidth - L.priceLabelWidth - L.percentLabelWidth) / slotCount;
    auto slotX = [&](std::int32_t t) { return ToPixel(t * L.slotWidth + xL); };
    c.Pen.Style = PenStyle::Solid;
    c.Pen.Width = 1;

    // The price line through the priced tickSlots.
    bool started = false;
    for (std::int32_t t = 0; t < slotCount; ++t) {
        TICK_SLOT& s = tickSlots[static_cast<std::size_t>(t)];
        const int x = slotX(t);
        c.Pen.Color = kWhite;
        if (s.price > 0) {
            const int y = ToPixel(Y(s.price));
            // The first priced slot only places the pen; later ones draw from the previous priced
            // slot, so the line runs straight across slots without a price.
            if (!started)
                c.MoveTo(x, y);
            else
                c.LineTo(x, y);
            started = true;
        }
        // Stored for slots without a price too, so the cursor can stand on them. OnMouseMove
        // searches these values, and with x0 and x1 equal a slot answers to a single pixel column.
        s.x0 = x;
        s.x1 = x;
    }

    // The volume area: level lines and bars.
    if (maxVolume > 0) {
        const double s = static_cast<double>(L.volumeHeight) / maxVolume;
        const int volBottom = L.plotTop + L.priceHeight + L.volumeHeight;
        c.Pen.Style = PenStyle::Dot;
        c.Pen.Color = kRed;
        const int levels = L.volumeHeight / gridStep;
        for (int j = 1; j < levels; ++j) {
            // With 6 levels and a largest volume of 1234, the first line starts from 205 and is
            // cut to 200. yv is then computed from the rounded volume, so the label states the
            // value its line marks.
            long long v = static_cast<long long>(std::trunc(static_cast<double>(maxVolume) / levels * j));
            if (maxVolume >= 500)
                v = v / 10 * 10;
            else if (maxVolume >= 100)
                v = v / 5 * 5;
            if (v == 0)
                continue;
            const int yv = ToPixel(volBottom - v * s);
            c.MoveTo(xL, yv);
            c.LineTo(xR, yv);
            c.Font.Color = kYellow;
            DrawRight(xL - 1, yv - L.textHeight / 2, Num(v));
        }
        c.Pen.Style = PenStyle::Solid;
        c.Pen.Width = 1;
        c.Pen.Color = kYellow;
        for (std::int32_t t = 0; t < slotCount; ++t) {
            const TICK_SLOT& slot = tickSlots[static_cast<std::size_t>(t)];
            if (slot.volume <= 0)
                continue;
            const int x = slotX(t);
            c.MoveTo(x, ToPixel(volBottom - slot.volume * s));
            c.LineTo(x, volBottom);
        }
    }

    // The image was just wiped, so there is no old cursor line on it. Otherwise OnMouseMove would
    // try to erase one and leave a stray line instead.
    L.cursorHidden = true;
    if (L.selected >= slotCount)
        L.selected = slotCount - 1;
    if (L.selected < 0)
        L.selected = 0;
    if (tracking)
        OnMouseMove(tickSlots[static_cast<std::size_t>(L.selected)].x0, 0, false);
    else
        OnMouseMove(tickSlots[static_cast<std::size_t>(NewestPricedSlot())].x0, 0, false);
    // Comes after the cursor move because that may change L.selected. The move redraws only the
    // top rows, and the wiped image needs the whole panel.
    DrawPanel(L.selected, true);
    Present();
}

void C_TICK_CHART::DrawAxisLabel(int x, int y, bool percent, double p, int w)
{
    const TICK_CHART_LAYOUT& L = layout;
    const double pc = quote.v[QI_PREV_CLOSE];
    if (p == 0)
        p = L.topPrice - (y - L.plotTop) * L.pricePerPixel;
    QString text;
    // The percentage has no sign: 48.5 on a close of 50 reads "3.00%", as 51.5 does.
    if (percent)
        text = QString::fromStdString(FormatFixed(std::fabs(p - pc) * 100 / pc, 2)) + QStringLiteral("%");
    else
        text = PriceText(p);
    canvas->TextOut(x + w - canvas->TextWidth(text) - 2, y - L.textHeight / 2, text);
}

bool C_TICK_CHART::OnMouseMove(int x, int y, bool fromMouse)
{
    TICK_CHART_LAYOUT& L = layout;
    // With tracking off, a mouse move is let through only after a key, which OnKey marks with
    // keyMoved; the mark is used up by the next call that passes here.
    if (!tracking && fromMouse && !keyMoved)
        return false;
    keyMoved = false;
    if (!rendered || canvas == nullptr || slotCount <= 1)
        return false;
    bool hit = false;
    for (std::int32_t i = 0; i < slotCount; ++i) {
        const TICK_SLOT& s = tickSlots[static_cast<std::size_t>(i)];
        if (s.x0 == 0 && s.x1 == 0)
            continue;
        if (s.x0 <= x && x <= s.x1) {
            Canvas& c = *canvas;
            // Xor drawing twice with the same pen restores the pixels, so the old line is erased
            // by drawing it again at its slot before the new one is drawn. Staying in the same
            // slot erases and redraws it.
            c.Pen.Mode = PenMode::Xor;
            c.Pen.Width = 1;
            c.Pen.Style = PenStyle::Solid;
            c.Pen.Color = kSilver;
            if (!L.cursorHidden) {
                const int old = tickSlots[static_cast<std::size_t>(std::clamp(L.selected, 0, slotCount - 1))].x0;
                c.MoveTo(old, L.top);
                c.LineTo(old, L.top + L.height);
            }
            c.MoveTo(s.x0, L.top);
            c.LineTo(s.x0, L.top + L.height);
            c.Pen.Mode = PenMode::Copy;
            L.cursorHidden = false;
            // A mouse move within the slot already shown leaves the panel as it is; slot 0 and
            // calls not made for the mouse redraw it each time.
            if (i != L.selected || L.selected == 0 || !fromMouse)
                DrawPanel(i, false);
            // Changed last, since the erasing and the test above need the slot selected before.
            L.selected = i;
            hit = true;
            break;
        }
    }
    if (L.plotLeft <= x && x <= L.plotLeft + L.plotWidth)
        L.mouseX = x;
    if (L.plotTop <= y && y <= L.plotTop + L.priceHeight)
        L.mouseY = y;
    return hit;
}

void C_TICK_CHART::OnKey(std::uint16_t key)
{
    if (key < VK_END || key > VK_DOWN)
        return;
    const TICK_CHART_LAYOUT& L = layout;
    keyMoved = true;
    int x = L.mouseX;
    int y = L.mouseY;
    switch (key) {
    case VK_END: x = ToPixel(NewestPricedSlot() * L.slotWidth + L.priceLabelWidth); break;
    case VK_HOME: x = L.priceLabelWidth; break;
    case VK_LEFT:
        x = ToPixel((L.selected - 1) * L.slotWidth + L.priceLabelWidth);
        // With slots narrower than a pixel the neighbour can round to the x already held; going
        // one pixel further keeps the key from doing nothing.
        if (x == L.mouseX)
            x -= 1;
        break;
    case VK_RIGHT:
        x = ToPixel((L.selected + 1) * L.slotWidth + L.priceLabelWidth);
        if (x == L.mouseX)
            x += 1;
        break;
    case VK_UP: y -= 1; break;
    case VK_DOWN: y += 1; break;
    default: break;
    }
    if (view.get())
        view->MovePointerTo(x, y);
    // The platform may not move the pointer (or echo the move), so the move is
    // delivered here as the pointer's own.
    OnMouseMove(x, y, true);
}

void C_TICK_CHART::SetCompareColor(double reference, double value)
{
    // The bright palette of the decision charts: red above, white equal, green below.
    canvas->Font.Color = ChangeColor(reference, value, false);
}

// Returns the width drawn, 0 for an item without a label, and leaves the font silver, so callers
// set the value's colour afterwards.
std::int32_t C_TICK_CHART::DrawItemLabel(int x, int y, std::int32_t item)
{
    canvas->Font.Color = kSilver;
    for (const ItemLabel& l : kItemLabels) {
        if (l.item != item)
            continue;
        const QString text = QString::fromUtf8(Pick(TextRule::M, l.text, services.Flags()));
        canvas->TextOut(x, y, text);
        return canvas->TextWidth(text);
    }
    return 0;
}

void C_TICK_CHART::DrawPriceVolumeRow(int x, int y, std::int32_t priceItem, std::int32_t volumeItem)
{
    const int w = layout.panelWidth;
    const double pc = quote.v[QI_PREV_CLOSE];
    DrawItemLabel(x, y, priceItem);
    SetCompareColor(pc, quote.v[priceItem]);
    DrawRight(x + w / 2, y, PriceText(quote.v[priceItem]));
    canvas->Font.Color = kYellow;
    DrawRight(x + w, y, Num(QuoteInteger(quote.v[volumeItem])));
}

void C_TICK_CHART::DrawTwoValues(int x, int y, std::int32_t a, std::int32_t b)
{
    const int w = layout.panelWidth;
    const double pc = quote.v[QI_PREV_CLOSE];
    auto cell = [&](std::int32_t item, int labelX, int rightX) {
        DrawItemLabel(labelX, y, item);
        // The change is coloured by the last price. With a close of 50 and a change of 2.5,
        // comparing 2.5 with 50 would show a rise in the colour of a fall.
        SetCompareColor(pc, quote.v[item == QI_CHANGE ? QI_LAST : item]);
        DrawRight(rightX, y, item == QI_CHANGE ? SignedPriceText(quote.v[item]) : PriceText(quote.v[item]));
    };
    // DrawPanel passes -1 to leave this half free for the mean price.
    if (IsQuoteItem(a))
        cell(a, x, x + w / 2);
    if (IsQuoteItem(b))
        cell(b, x + w / 2, x + w);
}

void C_TICK_CHART::DrawTwoCounts(int x, int y, std::int32_t a, std::int32_t b)
{
    const int w = layout.panelWidth;
    DrawItemLabel(x, y, a);
    canvas->Font.Color = kYellow;
    DrawRight(x + w / 2, y, Num(QuoteInteger(quote.v[a])));
    DrawItemLabel(x + w / 2, y, b);
    canvas->Font.Color = kYellow;
    DrawRight(x + w, y, Num(QuoteInteger(quote.v[b])));
}

// With full false only the title, the time and the slot's price and volume are redrawn, which is
// enough for a cursor move; the rows below come from the quote and the mean and stay the same from
// slot to slot.
void C_TICK_CHART::DrawPanel(std::int32_t i, bool full)
{
    if (canvas == nullptr || i < 0 || i >= slotCount)
        return;
    Canvas& c = *canvas;
    const TICK_CHART_LAYOUT& L = layout;
    const TICK_SLOT& slot = tickSlots[static_cast<std::size_t>(i)];
    const int x = L.panelLeft;
    const int w = L.panelWidth;
    int y = L.top;
    int h = L.textHeight + 5;
    const double pc = quote.v[QI_PREV_CLOSE];
    const bool china = services.China();
    const QString shownName = services.DecodeText(name, sizeof name);
    auto fillRow = [&] {
        c.Brush.Style = BrushStyle::Solid;
        c.Brush.Color = kBlack;
        c.FillRect(x, y, x + w, y + h);
    };
    auto separator = [&] {
        c.Pen.Mode = PenMode::Copy;
        c.Pen.Style = PenStyle::Solid;
        c.Pen.Width = 1;
        c.Pen.Color = kGrey;
        c.MoveTo(x, y - 2);
        c.LineTo(x + w, y - 2);
    };

    // Title.
    QString title;
    if (china)
        title = QStringLiteral("%1%2 %3").arg(QString::fromUtf8(MarketLabel(code[0], false)),
                                              QString::fromLatin1(code[0] != '\0' ? code + 1 : code), shownName);
    else
        title = QStringLiteral("%1 %2").arg(QString::fromLatin1(code), shownName);
    c.Brush.Color = kBlack;
    c.Font.Color = kYellow;
    const int size = c.Font.Size;
    c.Font.Size = size + 1;
    fillRow();
    c.TextOut(x, y, title);
    c.Font.Size = size;
    y += h;
    h = L.textHeight + 2;

    // Time of the slot.
    c.Font.Color = kWhite;
    // Filled also for a slot without a time: the time of the slot shown
    // before must not stay on screen.
    fillRow();
    if (slot.time > 0) {
        const std::time_t t = slot.time;
        std::tm tm{};
        // The stored seconds are broken down as UTC, so the machine's time zone doesn't shift the
        // time shown.
        gmtime_r(&t, &tm);
        char text[64];
        std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                      tm.tm_hour, tm.tm_min);
        c.TextOut(x, y, QString::fromLatin1(text));
    }
    y += h;

    // Price and volume of the slot.
    SetCompareColor(pc, slot.price);
    fillRow();
    if (slot.price > 0) {
        c.TextOut(x, y, QString::fromUtf8(Pick(TextRule::M, kPriceWord, services.Flags())) +
                            QString::fromStdString(FormatFixed(slot.price, china && ThreeDecimals() ? 3 : 2)));
        c.Font.Color = kYellow;
        c.TextOut(x + w / 2, y, QString::fromUtf8(kVolumeWord) + Num(slot.volume));
    }
    y += h;
    separator();
    if (!full)
        return;

    c.Brush.Color = kBlack;
    c.FillRect(x, y, x + w, L.top + L.height);
    // The asks run from the third level down to the first and the bids from the first to the
    // third, so the first levels stand next to the last trade.
    const std::int32_t pairs[7][2] = {{QI_ASK3, QI_ASK3_VOLUME}, {QI_ASK2, QI_ASK2_VOLUME}, {QI_ASK1, QI_ASK1_VOLUME},
                                      {QI_LAST, QI_LAST_VOLUME}, {QI_BID1, QI_BID1_VOLUME}, {QI_BID2, QI_BID2_VOLUME},
                                      {QI_BID3, QI_BID3_VOLUME}};
    for (int r = 0; r < 7; ++r) {
        DrawPriceVolumeRow(x, y, pairs[r][0], pairs[r][1]);
        y += h;
        if (r == 2 || r == 3 || r == 6)
            separator();
    }
    DrawTwoValues(x, y, QI_CHANGE, QI_PREV_CLOSE);
    y += h;
    c.Font.Color = kSilver;
    c.TextOut(x, y, QString::fromUtf8(Pick(TextRule::M, kMeanLabel, services.Flags())));
    SetCompareColor(pc, meanPrice);
    DrawRight(x + w / 2, y, PriceText(meanPrice));
    DrawTwoValues(x, y, -1, QI_OPEN);
    y += h;
    DrawTwoValues(x, y, QI_HIGH, QI_LOW);
    y += h;
    DrawTwoCounts(x, y, QI_TOTAL_VOLUME, QI_AMOUNT);

    c.Pen.Mode = PenMode::Copy;
    c.Pen.Style = PenStyle::Solid;
    c.Pen.Color = kGrey;
    // One pixel left of the panel, where the row fills of later cursor moves, which start at x,
    // don't reach it.
    c.MoveTo(x - 1, L.top);
    c.LineTo(x - 1, L.top + L.height);
}
