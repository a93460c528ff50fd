/*
 * Implements the behaviour shared by two chart kinds, around one bar vector and one frame of
 * geometry. A drawing pass sets the price scale and stores a pixel range in each bar it lays out;
 * the pointer code later searches those ranges, so it refuses to work until a drawing is complete.
 * Key presses and the jump to the newest bar are turned into pointer positions and go through the
 * same mouse handler. Resetting the bars clears the drawn state, which locks the pointer out again
 * until the next drawing.
 */
#include "charts/KChartCore.h"

#include "charts/ChartDrawing.h"
#include "charts/DayCache.h"
#include "charts/KDayBar.h"
#include "charts/KMinBar.h"
#include "charts/MinCache.h"
#include "charts/PageView.h"
#include "charts/PayloadFields.h"
#include "platform/LegacyText.h"
#include "platform/Numbers.h"
#include "platform/Palette.h"
#include "platform/VirtualKeys.h"
#include "store/CodeTables.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr TColor kPredictionColor = 0x00E6E6;
constexpr TColor kStorageBandColor = kGrey;
constexpr TColor kEnergyAverageUpColor = kDarkRed;
constexpr TColor kEnergyAverageDownColor = kBlack;
constexpr TColor kStorageEnergyColor = kMagenta;
constexpr TColor kStorageAverageColor = kGreen;
// Height drawn for the band, while BeginBands returns K_CHART_STORAGE_UNITS as the next free
// index. The two must stay equal, or the following band would overlap this one or leave a gap.
constexpr int kStorageBandUnits = 2;
static_assert(K_CHART_MAX_BARS == DAY_CACHE_MAX_BARS && K_CHART_MAX_BARS == MIN_CACHE_MAX_BARS);

} // namespace

// Unlike SetBarCount, this takes initialBars as it is, so it must already lie within the chart's
// limits.
template <class Bar>
KChartCore<Bar>::KChartCore(Canvas& target, PageView* v, ChartServices s, std::int32_t units,
                            std::int32_t initialBars)
    : barCount(initialBars), bandUnits(units), targetImage(&target), targetCanvas(&target), view(v),
      services(std::move(s))
{
    // Read from the member, because the parameter s has been moved from by now.
    const MODE_FLAGS& f = services.Flags();
    const QString face = QString::fromUtf8(f.FontName, static_cast<int>(FieldLength(f.FontName, sizeof f.FontName)));
    if (!face.isEmpty())
        targetCanvas->Font.Name = face;
    // Zeroing comes first; done after the next line it would wipe the canvas pointer.
    frame = ZeroFrame();
    frame.targetCanvas = targetCanvas;
    bars.assign(static_cast<std::size_t>(barCount), Bar{});
}

// Drawing has to come first: the selection needs the slot width and hit ranges it produces. With
// fewer than two bars the request stays pending for a later refresh.
template <class Bar>
void KChartCore<Bar>::Refresh()
{
    Render();
    if (selectNewest)
        SelectLastBar();
}

// With tracking off, later mouse moves keep the cursor on its bar, so the newest bar stays
// selected while the answer is shown.
template <class Bar>
void KChartCore<Bar>::PrepareForRequest()
{
    selectNewest = true;
    tracking = false;
}

template <class Bar>
void KChartCore<Bar>::SelectLastBar()
{
    if (barCount < 2)
        return;
    // Passing false for fromMouse gets past the tracking lock and forces the read-out to be drawn
    // even when this bar was already selected. With 100 bars the target is bar 98, since bar 99 is
    // the prediction.
    OnMouseMove(BarPointerX(frame.barWidth, barCount - 2), frame.lastMouseY, false);
    selectNewest = false;
}

template <class Bar>
void KChartCore<Bar>::SetBarCount(std::int32_t n)
{
    // There is always a bar 0, which code such as HitBar relies on: 0 gives 1 bar and 40000 gives
    // 32767.
    barCount = n <= 0 ? 1 : std::min(n, K_CHART_MAX_BARS);
    bars.assign(static_cast<std::size_t>(barCount), Bar{});
    std::memset(barsCode, 0, sizeof barsCode);
    // The screen positions belong to the chart still shown: until the new
    // bars are drawn, no pointer may hit one of them.
    rendered = false;
}

// A text that is null or too long leaves its field empty; it is never cut short, as a shortened
// code could name another stock.
template <class Bar>
void KChartCore<Bar>::SetStock(const char* c, const char* n)
{
    std::memset(code, 0, sizeof code);
    std::memset(name, 0, sizeof name);
    if (c != nullptr && std::strlen(c) < sizeof code)
        std::strcpy(code, c);
    if (n != nullptr && std::strlen(n) < sizeof name)
        std::strcpy(name, n);
}

// A code that is too long leaves the old code and name in place. One that fits is taken even when
// the table does not know it, and then only the return value tells.
template <class Bar>
bool KChartCore<Bar>::TakeCacheCode(const char* c)
{
    if (c == nullptr || std::strlen(c) >= sizeof code)
        return false;
    char n[16];
    const bool known = services.FindStock(c, n);
    std::memset(code, 0, sizeof code);
    std::strcpy(code, c);
    std::memcpy(name, n, sizeof name);
    return known;
}

template <class Bar>
bool KChartCore<Bar>::SizeTarget(int& width, int& height)
{
    width = targetImage->Width();
    height = targetImage->Height();
    if (view) {
        width = view->Width();
        height = view->Height();
    }
    // Tested before the view is asked to resize, so its image never gets an empty size.
    if (width <= 0 || height <= 0)
        return false;
    if (view)
        view->SizeImage(width, height);
    return true;
}

// Has to run again after a font change, as both measurements depend on the font.
template <class Bar>
void KChartCore<Bar>::MeasureFrame()
{
    frame.labelSize = targetCanvas->TextExtent(QStringLiteral("00000.00"));
    frame.readoutWidth = targetCanvas->TextWidth(QStringLiteral("日日日日日日日日日日日"));
}

template <class Bar>
int KChartCore<Bar>::HitBar(int x) const
{
    for (std::int32_t i = 0; i < barCount; ++i) {
        const Bar& b = bars[static_cast<std::size_t>(i)];
        // Fresh bars hold 0..0 and would otherwise all claim x = 0.
        if (i > 0 && b.xLeft == 0 && b.xRight == 0)
            continue;
        if (b.xLeft <= x && x <= b.xRight)
            return i;
    }
    return -1;
}

template <class Bar>
int KChartCore<Bar>::XAt(std::int32_t i) const
{
    return ToPixel(frame.plotLeft + i * frame.barWidth);
}

// Starts from the truncated left edge so that the centre follows the slot as drawn. With plotLeft
// 10 and slots of 3.5 px, bar 1 starts at 13 and its centre is 14, not the 15 of the exact sum.
template <class Bar>
int KChartCore<Bar>::XCentre(std::int32_t i) const
{
    return ToPixel(XAt(i) + frame.barWidth * 0.5);
}

template <class Bar>
BarBody KChartCore<Bar>::LayOutSlot(Bar& b, std::int32_t i) const
{
    const double L = frame.plotLeft;
    const double w = frame.barWidth;
    // The range runs from the slot's own left edge to the pixel before the
    // next slot's: truncating x + w after x was truncated would lose a pixel
    // between narrow slots, which then belongs to no bar.
    const int left = XAt(i);
    const int next = XAt(i + 1);
    b.xLeft = left;
    b.xRight = next - 1;
    // With plotLeft 10 and slots of 2.5 px, bar 1 is hit from 12 to 14 and its body runs from 13
    // up to 15. Slots of 2 px or less give up the gap, which would take half the body or more.
    return BarBody{w > 2 ? ToPixel(L + i * w + 1) : left, next};
}

// Valid only after SetScale. Higher prices give smaller y values, and a price that is not finite
// is placed as 0.
template <class Bar>
int KChartCore<Bar>::Y(double price) const
{
    return ToPixel(scale.base - (FiniteOrZero(price) - scale.min) * scale.k);
}

// Needs hi above lo. For example, plotTop 20, priceHeight 200, margin 10 and prices 100 to 110
// give base 210 and k 18, so 110 lies at y 30 and 100 at y 210. On failure the scale is already
// overwritten, while pricePerPixel and topPrice keep their old values.
template <class Bar>
bool KChartCore<Bar>::SetScale(double hi, double lo, int margin)
{
    scale.base = frame.plotTop + frame.priceHeight - margin;
    scale.k = (frame.priceHeight - 2 * margin) / (hi - lo);
    scale.min = lo;
    // Written as a negation so that a NaN factor is refused too.
    if (!(scale.k > 0))
        return false;
    frame.pricePerPixel = 1 / scale.k;
    frame.topPrice = hi + margin * frame.pricePerPixel;
    return true;
}

template <class Bar>
TColor KChartCore<Bar>::CandleColour(const Bar& b, std::int32_t i) const
{
    const CHART_COLORS& colors = services.Colors();
    if (b.open > b.close)
        return colors.K_DownColor;
    if (b.open < b.close)
        return colors.K_UpColor;
    // Only a flat last bar gets the prediction colour; a prediction that rises or falls looks like
    // any other candle.
    return i == barCount - 1 ? kPredictionColor : colors.K_CenterColor;
}

template <class Bar>
void KChartCore<Bar>::DrawCandleBody(const Bar& b, BarBody body, TColor c)
{
    Canvas& t = *targetCanvas;
    const int yo = Y(b.open);
    const int yc = Y(b.close);
    const int top = std::min(yo, yc);
    const int bottom = std::max(yo, yc);
    t.Pen.Mode = PenMode::Copy;
    t.Pen.Color = c;
    t.Pen.Width = 1;
    t.Brush.Style = BrushStyle::Solid;
    // The hollow form is chosen by the colour, so a centre colour equal to
    // the up colour draws flat bars hollow too.
    if (c == services.Colors().K_UpColor) {
        t.Brush.Color = services.Colors().K_BackColor;
        // The bottom edge is exclusive, so the extra pixel keeps a flat bar visible: open and
        // close both at y 80 draw from 80 to 81.
        t.Rectangle(body.x0, top, body.x1, bottom + 1);
    } else {
        t.Brush.Color = c;
        t.FillRect(body.x0, top, body.x1, bottom + 1);
    }
}

template <class Bar>
void KChartCore<Bar>::DrawTrendLayer()
{
    Canvas& t = *targetCanvas;
    const CHART_COLORS& colors = services.Colors();
    const double w = frame.barWidth;
    const int plotBottom = frame.plotTop + frame.priceHeight;
    t.Pen.Mode = PenMode::Copy;
    t.Pen.Style = PenStyle::Solid;
    // Rounds the slot width up so that neighbouring columns meet: 3.2 gives 4, 3 stays 3, and 0.4
    // still gives 1.
    t.Pen.Width = ToPixel(w + 0.999);
    for (std::int32_t i = 0; i < barCount; ++i) {
        const Bar& b = bars[static_cast<std::size_t>(i)];
        if (FiniteOrZero(b.navigation) == 0)
            continue;
        const int xc = XCentre(i);
        const int yn = Y(b.navigation);
        if (b.close >= b.navigation) {
            t.Pen.Color = colors.TrendUpColor;
            // Both ends keep half a slot away from the navigation price: with w 6 and yn 100, this
            // column starts at 103 and the falling one ends at 98.
            DrawThickColumn(t, xc, ToPixel(yn + w * 0.5), plotBottom);
        } else {
            t.Pen.Color = colors.TrendDownColor;
            DrawThickColumn(t, xc, frame.plotTop, ToPixel(yn - w * 0.5 + 1));
        }
    }
    t.Pen.Width = 1;
}

template <class Bar>
void KChartCore<Bar>::DrawDecisionLine()
{
    Canvas& t = *targetCanvas;
    t.Pen.Mode = PenMode::Copy;
    t.Pen.Color = services.Colors().DecisionColor;
    t.Pen.Width = 1;
    std::vector<Point> line;
    line.reserve(bars.size());
    // Zero decisions are not skipped: the line goes through every bar.
    for (std::int32_t i = 0; i < barCount; ++i)
        line.push_back({XCentre(i), Y(bars[static_cast<std::size_t>(i)].decision)});
    t.Polyline(line);
}

// Slots are counted from areaLeft here, not from plotLeft as in XAt. The columns and the two lines
// are scaled separately, so their heights cannot be compared.
template <class Bar>
void KChartCore<Bar>::DrawStorageBand()
{
    Canvas& t = *targetCanvas;
    const int left = frame.areaLeft;
    const int width = frame.areaWidth - frame.readoutWidth;
    const int u = frame.bandUnit;
    const double w = frame.barWidth;
    const int top = frame.plotTop + frame.priceHeight;
    const int bottom = top + kStorageBandUnits * u;
    t.Pen.Mode = PenMode::Copy;
    t.Pen.Width = 1;
    t.Brush.Style = BrushStyle::Solid;
    t.Brush.Color = kStorageBandColor;
    t.FillRect(left, top, left + width, bottom);
    const std::int32_t n = barCount - 1; // the prediction bar has no storage figures
    if (n <= 0)
        return;
    auto at = [&](std::int32_t i) -> const Bar& { return bars[static_cast<std::size_t>(i)]; };

    double mx = FiniteOrZero(at(0).energyAverage), mn = mx;
    for (std::int32_t i = 1; i < n; ++i) {
        mx = std::max(mx, FiniteOrZero(at(i).energyAverage));
        mn = std::min(mn, FiniteOrZero(at(i).energyAverage));
    }
    // Equal values give no range to divide by, so the columns are left out, but the lines below
    // are still tried.
    if (mx != mn) {
        // Leaves two pixels free at the bottom. With u 20 and values from -1 to 3, s is 9.5: 3
        // lies at the top, zero 28 px below it and -1 at 38 of 40.
        const double s = (2 * u - 2) / (mx - mn);
        auto Yv = [&](double v) { return ToPixel(top + (mx - v) * s); };
        const int yZero = Yv(0);
        if (mx >= 0 && mn <= 0) {
            t.Pen.Color = kBlack;
            t.MoveTo(left, yZero);
            t.LineTo(left + width, yZero);
        }
        for (std::int32_t i = 0; i < n; ++i) {
            const double v = FiniteOrZero(at(i).energyAverage);
            const int xl = ToPixel(left + i * w + 1);
            // In slots of 4 px from left 0, bar 1 covers 5 up to 8, leaving one pixel free. In
            // slots of 1 px both edges coincide, hence the widening below.
            int xr = ToPixel(xl + w - 1);
            // Narrow slots still show their column.
            if (xr <= xl)
                xr = xl + 1;
            // Columns stay inside the band even when zero lies outside the values' range.
            const int ya = std::clamp(std::min(yZero, Yv(v)), top, bottom);
            const int yb = std::clamp(std::max(yZero, Yv(v)), top, bottom);
            t.Brush.Color = v >= 0 ? kEnergyAverageUpColor : kEnergyAverageDownColor;
            t.FillRect(xl, ya, xr, yb);
        }
    }

    // One range for both figures keeps the crossings of the two lines meaningful.
    mx = std::max(FiniteOrZero(at(0).storageEnergy), FiniteOrZero(at(0).storageAverage));
    mn = std::min(FiniteOrZero(at(0).storageEnergy), FiniteOrZero(at(0).storageAverage));
    for (std::int32_t i = 1; i < n; ++i) {
        mx = std::max({mx, FiniteOrZero(at(i).storageEnergy), FiniteOrZero(at(i).storageAverage)});
        mn = std::min({mn, FiniteOrZero(at(i).storageEnergy), FiniteOrZero(at(i).storageAverage)});
    }
    if (mx == mn)
        return;
    const double s = (2 * u - 2) / (mx - mn);
    for (int field = 0; field < 2; ++field) {
        t.Pen.Color = field == 0 ? kStorageEnergyColor : kStorageAverageColor;
        std::vector<Point> line;
        line.reserve(static_cast<std::size_t>(n));
        for (std::int32_t i = 0; i < n; ++i) {
            const double v = FiniteOrZero(field == 0 ? at(i).storageEnergy : at(i).storageAverage);
            // The first point lies on the band's left edge, the others on the bar centres.
            const int x = i == 0 ? left : ToPixel(left + i * w + w * 0.5);
            line.push_back({x, ToPixel(top + (mx - v) * s)});
        }
        if (line.size() > 1)
            t.Polyline(line);
    }
    t.Pen.Color = kBlack;
}

// Returns 0 when the storage band is hidden, so the bands after it move up into its place. The pen
// and brush are set in either case.
template <class Bar>
int KChartCore<Bar>::BeginBands()
{
    Canvas& t = *targetCanvas;
    t.Pen.Color = kBlack;
    t.Pen.Width = 1;
    t.Pen.Mode = PenMode::Copy;
    t.Brush.Style = BrushStyle::Solid;
    if (frame.StorageMark != 1)
        return 0;
    DrawStorageBand();
    return K_CHART_STORAGE_UNITS;
}

template <class Bar>
void KChartCore<Bar>::EndBands(int r)
{
    if (frame.BarTrend == 1)
        DrawBarTrendBand(r);
    targetCanvas->Pen.Color = kBlack;
}

template <class Bar>
bool KChartCore<Bar>::BeginReadout(std::int32_t i, bool& threeDecimals)
{
    // The size check guards the callers' indexing of bars by i. On false, threeDecimals is left
    // untouched.
    if (i < 0 || i >= barCount || static_cast<std::int32_t>(bars.size()) != barCount)
        return false;
    if (services.readoutDrawn)
        services.readoutDrawn(i);
    threeDecimals = services.China() && HasThreeDecimals(code, services.Flags());
    return true;
}

// The time at p is not read here. With two classes, they sit at offsets 4 and 8, the figures start
// at 12, the signal at 92, and the record is 100 bytes long.
template <class Bar>
void KChartCore<Bar>::DecodeUpdateRecord(Bar& b, const char* p, std::int32_t* classes, int classCount, int decimals)
{
    for (int k = 0; k < classCount; ++k)
        classes[k] = ReadPayloadInt32(p + 4 + 4 * k);
    const char* f = p + 4 + 4 * static_cast<std::size_t>(classCount);
    b.open = ReadPayloadDouble(f);
    b.high = ReadPayloadDouble(f + 8);
    b.low = ReadPayloadDouble(f + 16);
    b.close = ReadPayloadDouble(f + 24);
    // The value is kept only as text; one that is not finite is written as zero.
    const std::string value = FormatFixed(FiniteOrZero(ReadPayloadDouble(f + 32)), decimals);
    CopyPayloadText(b.valueText, sizeof b.valueText, value.data(), value.size());
    b.decision = ReadPayloadDouble(f + 40);
    b.navigation = ReadPayloadDouble(f + 48);
    b.storageEnergy = ReadPayloadDouble(f + 56);
    b.storageAverage = ReadPayloadDouble(f + 64);
    b.energyAverage = ReadPayloadDouble(f + 72);
    // Eight bytes come; the server may fill all of them.
    CopyPayloadText(b.serverSignal, sizeof b.serverSignal, f + 80, FieldLength(f + 80, 8));
    b.closeMinusDecision = b.close - b.decision;
}

// Covers the prediction bar as well, unlike the storage band.
template <class Bar>
void KChartCore<Bar>::DrawBarTrendBand(int r)
{
    std::vector<double> values(static_cast<std::size_t>(barCount));
    for (std::int32_t i = 0; i < barCount; ++i)
        values[static_cast<std::size_t>(i)] = BarTrendValue(bars[static_cast<std::size_t>(i)]);
    DrawBandSeries(frame, barCount, frame.readoutWidth, values.data(), r, frame.bandUnit, 1, kMagenta, kBlack);
}

template <class Bar>
bool KChartCore<Bar>::OnMouseMove(int x, int y, bool fromMouse)
{
    if (!tracking && fromMouse && !keyMoved)
        x = frame.lastMouseX; // the cursor stays on its bar while the pointer moves
    // Cleared before the early return, so one key press lets exactly one move past the tracking
    // lock.
    keyMoved = false;
    if (!rendered || barCount < 2 || static_cast<std::int32_t>(bars.size()) != barCount)
        return false;
    const int i = HitBar(x);
    if (i >= 0) {
        Canvas& t = *targetCanvas;
        const CanvasPen penBefore = t.Pen;
        int top = 0, bottom = 0;
        CursorSpan(top, bottom);
        const double w = frame.barWidth;
        SetCursorPen(t);
        // With the XOR pen, drawing the line a second time at the same place removes it. This must
        // happen before selectedBar changes, and not when the line is absent, or it would draw a
        // stray one.
        if (frame.cursorLineAbsent != 1 && frame.selectedBar >= 0 && frame.selectedBar < barCount)
            DrawBarCursorLine(t, bars[static_cast<std::size_t>(frame.selectedBar)].xLeft, w, top, bottom);
        FollowPointer(x, y);
        // Set again because an override of FollowPointer may have changed the pen.
        SetCursorPen(t);
        DrawBarCursorLine(t, bars[static_cast<std::size_t>(i)].xLeft, w, top, bottom);
        t.Pen = penBefore;
        t.Pen.Mode = PenMode::Copy;
        frame.cursorLineAbsent = 0;
        // Moves over the same bar keep its read-out, except on bar 0.
        if (!(i == frame.selectedBar && i != 0 && fromMouse))
            DrawReadout(i);
        frame.selectedBar = i;
    }
    // Reached also when no bar is hit; the cursor line and selection then stay where they were.
    RememberPointer(frame, x, y);
    return i >= 0;
}

template <class Bar>
void KChartCore<Bar>::OnKey(std::uint16_t key)
{
    // Relies on the End, Home, Left, Up, Right and Down key codes being consecutive.
    if (key < VK_END || key > VK_DOWN)
        return;
    // Set before the pointer moves, since the echo may arrive during that call. If the echo uses
    // up the flag, the call below falls back to the x the echo has just stored.
    keyMoved = true;
    const Point to = KeyCursorTarget(key, frame, barCount);
    if (view.get())
        view->MovePointerTo(to.x, to.y);
    // The platform may not move the pointer (or echo the move), so the move is
    // delivered here as the pointer's own; an echo later finds the same bar.
    OnMouseMove(to.x, to.y, true);
}

// The member bodies exist only in this source file, so another bar type needs its own line here to
// link.
template class KChartCore<K_DAY_BAR>;
template class KChartCore<K_MIN_BAR>;
