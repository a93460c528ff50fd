// Layout and full drawing of the day chart: header, price area, bands.
#include "charts/C_K_CHART.h"

#include "charts/ChartColors.h"
#include "charts/ChartDrawing.h"
#include "charts/DayChartText.h"
#include "charts/SignalMarking.h"
#include "platform/Numbers.h"
#include "platform/Palette.h"
#include "store/CodeTables.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kPriceMargin = 20;             // pixels above the highest and below the lowest price
constexpr TColor kHeaderColor = kSilver;
// The four energy units must equal the four class rows that DrawBands draws. Layout reserves room
// by these counts and DrawBands moves its row on by the same ones.
constexpr int kStorageUnits = K_CHART_STORAGE_UNITS, kEnergyUnits = 4, kBarTrendUnits = 1;
constexpr int kMarkerOffset = 5;
// The phase is kept in the low four bits of a bar's blinkPhase, so 16 is the largest count that
// fits the 0x0F mask.
constexpr int kBlinkPhases = 16;

} // namespace

void C_K_CHART::SetTargetFont(int size, bool bold)
{
    targetCanvas->Font.Size = size;
    targetCanvas->Font.Bold = bold;
}

// With othersPaintTheirRows set, a true result leaves the header, read-out and bands unpainted,
// and the caller has to paint or clear those rows. A false result after the fill leaves the whole
// target in the background colour.
bool C_K_CHART::Layout(bool othersPaintTheirRows)
{
    // The target is cleared below: the next frame is composed in full.
    frameShown = false;
    int W = 0, H = 0;
    // The font comes before any measuring, because the header height is taken from the text height
    // in it.
    SetTargetFont(fontSize - 1, true);
    if (!SizeTarget(W, H))
        return false;
    Canvas& t = *targetCanvas;

    frame.areaLeft = 0;
    frame.areaTop = 0;
    frame.areaWidth = W;
    frame.areaHeight = H;
    MeasureFrame();
    const int headerHeight = t.TextHeight(QStringLiteral("日")) + 2;
    headerRect = Rect{0, 0, W, headerHeight};
    const int PW = W - frame.readoutWidth;
    frame.plotWidth = PW;
    const int T = headerHeight;
    // From here the area excludes the header: with H = 500 and a header of 20, it starts at row 20
    // and is 480 high.
    frame.areaTop = T;
    frame.areaHeight = H - T;
    frame.plotTop = T;
    if (frame.lastMouseY < T)
        frame.lastMouseY = T;
    // This clears the marks in the shared frame, so SplitBands reserves no rows for them and
    // DrawBands, which tests the same EnergyMark, skips its rows too.
    if (services.China()) {
        frame.EnergyMark = 0;
        frame.StorageMark = 0;
    }
    // Units and switches are matched by position, so both arrays must keep the order storage,
    // energy, bar trend.
    const std::int32_t units[3] = {kStorageUnits, kEnergyUnits, kBarTrendUnits};
    const bool on[3] = {frame.StorageMark == 1, frame.EnergyMark == 1, frame.BarTrend == 1};
    const BandSplit split = SplitBands(frame.areaHeight, bandUnits, units, on);
    frame.priceHeight = split.priceHeight;
    frame.bandArea = split.bandArea;
    frame.bandUnit = split.bandUnit;
    const int PH = frame.priceHeight;
    // The whole target, or only its price rows left of the read-out.
    if (!othersPaintTheirRows || PW <= 0 || PH <= 0)
        FillBackground(Rect{0, 0, W, H});
    else
        FillBackground(Rect{0, frame.plotTop, PW, frame.plotTop + PH});
    if (PW <= 0 || PH <= 0)
        return false;
    // Both images hold the price area alone, so their row 0 is the target's row plotTop.
    for (ImageCanvas* image : {compositeImage.get(), cleanImage.get()}) {
        image->Font.Size = fontSize - 1;
        image->Font.Bold = true;
        if (image->Width() != PW || image->Height() != PH) {
            // New pixels are filled with the background, never left undefined.
            image->Brush.Color = services.Colors().K_BackColor;
            image->Resize(PW, PH);
            image->FillRect(0, 0, PW, PH);
        }
    }
    return true;
}

void C_K_CHART::FillBackground(const Rect& r)
{
    Canvas& t = *targetCanvas;
    t.Brush.Style = BrushStyle::Solid;
    t.Brush.Color = services.Colors().K_BackColor;
    t.FillRect(r);
}

// Completes the target when Render gives up after Layout(true), which has filled just the price
// rows left of the read-out.
void C_K_CHART::ClearHeaderReadoutAndBands()
{
    const int bottom = frame.areaTop + frame.areaHeight;
    FillBackground(Rect{0, 0, frame.areaWidth, frame.plotTop});
    FillBackground(Rect{0, frame.plotTop + frame.priceHeight, frame.plotWidth, bottom});
    ClearReadout();
}

void C_K_CHART::ClearReadout()
{
    FillBackground(Rect{frame.plotWidth, frame.plotTop, frame.areaWidth, frame.areaTop + frame.areaHeight});
}

// Layout and scale must succeed before anything is drawn. Layers then go from back to front:
// trend, candles with their fixed markers, decision line. The header and bands follow, and last
// the price area is copied to cleanImage.
void C_K_CHART::Render()
{
    rendered = true;
    // Stays set on each early return, since cleanImage matches the target only after the copy at
    // the end.
    plotStale = true;
    if (!Layout(true))
        return void(rendered = false);
    // The header, the read-out and the bands paint their rows only when the bars are drawn.
    if (bars.empty() || frame.plotWidth < barCount || barCount < 2) {
        // The header reads the last bar but one, so two bars are the minimum, and each bar needs
        // at least one pixel of width.
        ClearHeaderReadoutAndBands();
        rendered = false;
        return;
    }
    Canvas& t = *targetCanvas;
    const int T = frame.plotTop;
    const int PH = frame.priceHeight;
    // Kept as a fraction so that the bars fill the whole plot: 610 pixels for 40 bars give 15.25
    // each.
    const double w = static_cast<double>(frame.plotWidth) / barCount;
    frame.plotLeft = 0;
    frame.plotRight = frame.plotWidth;
    frame.barWidth = w;

    double hi = 0, lo = 0;
    for (const K_DAY_BAR& b : bars) {
        for (double v : {FiniteOrZero(b.high), FiniteOrZero(b.decision), FiniteOrZero(b.navigation)})
            if (v > hi)
                hi = v;
        const double low = FiniteOrZero(b.low);
        if (low < lo || lo == 0)
            lo = low;
        // Zero means no decision or navigation price here and must not pull the minimum down: with
        // lo at 100, a decision of 95 and a navigation of 0, lo becomes 95.
        for (double v : {FiniteOrZero(b.decision), FiniteOrZero(b.navigation)})
            if (v < lo && v > 0)
                lo = v;
    }
    // A flat range gives no scale. The difference of two finite prices can still overflow, hence
    // the second test.
    if (!(hi - lo > 0) || !std::isfinite(hi - lo)) {
        ClearHeaderReadoutAndBands();
        rendered = false;
        return;
    }
    MarkDaySignals(barCount, bars.data(), services.China());
    if (!SetScale(hi, lo, kPriceMargin)) {
        ClearHeaderReadoutAndBands();
        rendered = false;
        return;
    }

    t.Pen.Mode = PenMode::Copy;
    t.Pen.Style = PenStyle::Solid;
    t.Brush.Style = BrushStyle::Solid;
    if (frame.Trend == 1)
        DrawTrendLayer();

    for (int i = 0; i < barCount; ++i) {
        K_DAY_BAR& b = bars[static_cast<std::size_t>(i)];
        const TColor c = CandleColour(b, i);
        t.Pen.Mode = PenMode::Copy;
        t.Pen.Color = c;
        t.Pen.Width = 1;
        b.xStart = XAt(i);
        b.yHigh = Y(b.high);
        // One row past the low, so a bar whose high and low share a row still gets a line of
        // length one. NextBlinkingMarkers later places its lower markers from this value.
        b.yLowNext = Y(b.low) + 1;
        const int xc = XCentre(i);
        t.MoveTo(xc, b.yHigh);
        t.LineTo(xc, b.yLowNext);
        // Keeps the upper four bits and gives the lower four a random start, so that the markers
        // do not all bounce in step. For example, 0x30 with a draw of 37 becomes 0x35.
        b.blinkPhase = static_cast<std::uint8_t>((b.blinkPhase & 0xF0) | (RandomBelow(100) % kBlinkPhases));
        // Just the fixed marks are drawn here and so end up in cleanImage. The marks s, U, b and D
        // blink and are drawn on compositeImage through NextBlinkingMarkers.
        if (frame.BuySellMark == 1) {
            const int xm = ToPixel(b.xStart + w * 0.5);
            const int size = ToPixel(w);
            if (b.mark == 'H')
                DrawMarker(xm, b.yHigh, t, 2, size);
            else if (b.mark == 'S')
                DrawMarker(xm, b.yHigh, t, 0, size);
            if (b.mark == 'F')
                DrawMarker(xm, b.yLowNext, t, 3, size);
            else if (b.mark == 'B')
                DrawMarker(xm, b.yLowNext, t, 1, size);
        }
        DrawCandleBody(b, LayOutSlot(b, i), c);
    }

    if (frame.Decision == 1)
        DrawDecisionLine();

    DrawHeader();
    DrawBands();

    // The full redraw has wiped the old cursor and price lines, so they must count as absent or
    // the next move would try to erase them.
    frame.cursorLineAbsent = 1;
    frame.priceLineAbsent = 1;
    if (frame.selectedBar > barCount - 1)
        frame.selectedBar = barCount - 1;
    if (frame.selectedBar < 0)
        frame.selectedBar = 0;
    // A cursor that hits its bar draws the read-out.
    if (!OnMouseMove(bars[static_cast<std::size_t>(frame.selectedBar)].xLeft, frame.priceLineY, false))
        ClearReadout();

    plotRect = Rect{0, T, frame.plotWidth, T + PH};
    // Source rows start at plotTop, destination rows at 0.
    cleanImage->CopyRect(Rect{0, 0, frame.plotWidth, PH}, t, plotRect);
    plotStale = false;
}

// Even types lie above y in the sell colour, odd types below it in the buy colour. Types 4 to 7
// also depend on frame.bounceStep, which must be set before the call. The pen colour is restored
// and its width left at 1, but the brush keeps the marker's colour.
void C_K_CHART::DrawMarker(int x, int y, Canvas& canvas, int type, int size)
{
    if (frame.bounceStep >= 3)
        frame.bounceStep = 2;
    // Below 3, h - 1 would turn negative and mirror the shape.
    if (size < 3)
        size = 3;
    const bool above = (type % 2) == 0;
    const int d = above ? -kMarkerOffset : kMarkerOffset;
    const TColor colour = above ? services.Colors().SellArrowColor : services.Colors().BuyArrowColor;
    const TColor penBefore = canvas.Pen.Color;
    canvas.Pen.Color = colour;
    canvas.Brush.Color = colour;
    canvas.Brush.Style = BrushStyle::Solid;
    const int h = size / 2;
    const int b = std::max(0, frame.bounceStep);
    switch (type) {
    case 0:
    case 1:
        // Arrow: tip at y + d pointing at the bar, shaft to y + 4d, two barbs.
        canvas.Pen.Width = 3;
        canvas.Polyline({{x - (h - 1), y + 2 * d}, {x, y + d}, {x, y + 4 * d}, {x, y + d}, {x + h - 1, y + 2 * d}});
        break;
    case 2:
    case 3:
        canvas.Pen.Width = 1;
        canvas.Ellipse(x - (h - 1), y + d, x + h, d > 0 ? y + d + (size - 1) : y + d - (size - 1));
        break;
    case 4:
    case 5: {
        canvas.Pen.Width = 1;
        // Each bounce step moves the triangle 5 pixels further from the bar: below y = 100 the tip
        // is at 105 for step 0 and at 115 for step 2.
        const int yb = y + b * d;
        canvas.Polygon({{x, yb + d}, {x - (h - 1), yb + 2 * d}, {x + h - 1, yb + 2 * d}, {x, yb + d}});
        break;
    }
    case 6:
    case 7: {
        canvas.Pen.Width = 1;
        // The circle shrinks about a fixed centre: below y = 100 with size 9 it spans 105 to 114
        // at step 0 and 107 to 112 at step 2. At size 3 and step 2 the result would be -1, so it
        // is raised to 1.
        int s = size - 2 * b;
        if (s <= 0)
            s = 1;
        canvas.Brush.Style = BrushStyle::Clear;
        if (d > 0)
            canvas.Ellipse(x - s / 2, y + d + b, x + s / 2, y + d + b + s);
        else
            canvas.Ellipse(x - s / 2, y + d - b, x + s / 2, y + d - b - s);
        canvas.Brush.Style = BrushStyle::Solid;
        break;
    }
    default:
        break;
    }
    canvas.Pen.Color = penBefore;
    canvas.Pen.Width = 1;
}

// Each call moves the phase of every blinking bar on by one, so call it once per animation step.
// It relies on xStart, yHigh and yLowNext as stored by the last Render.
std::vector<C_K_CHART::BlinkingMarker> C_K_CHART::NextBlinkingMarkers()
{
    std::vector<BlinkingMarker> markers;
    if (frame.BuySellMark != 1)
        return markers;
    const int T = frame.plotTop;
    const int size = ToPixel(frame.barWidth);
    const int s = std::max(size, 3); // as DrawMarker raises it
    const int h = s / 2;
    for (int i = 0; i < barCount; ++i) {
        K_DAY_BAR& b = bars[static_cast<std::size_t>(i)];
        BlinkingMarker m;
        m.bar = i;
        int y;
        switch (b.mark) {
        case 's': m.type = 4; y = b.yHigh; break;
        case 'U': m.type = 6; y = b.yHigh; break;
        case 'b': m.type = 5; y = b.yLowNext; break;
        case 'D': m.type = 7; y = b.yLowNext; break;
        default: continue;
        }
        const int p = b.blinkPhase & 0x0F;
        // Counts down and wraps from 0 to 15; adding 15 instead of subtracting 1 keeps the
        // remainder from going negative.
        b.blinkPhase = static_cast<std::uint8_t>((b.blinkPhase & 0xF0) | ((p + kBlinkPhases - 1) % kBlinkPhases));
        // Phases 15 down to 2 all give bounce 2, then 1 and 0 follow: the marker rests for 14
        // steps and moves for two.
        m.bounce = std::min(p, 2);
        m.x = b.xStart + size / 2;
        // Converts from target rows to compositeImage rows.
        m.y = y - T;
        // The shapes of DrawMarker's types 4..7 lie within 3d + 2b of y
        // vertically and within s / 2 of x; two pixels of slack.
        const int d = (m.type % 2) == 0 ? -kMarkerOffset : kMarkerOffset;
        // For type 5 at m.y = 50 with bounce 2 and s = 9, far is 50 + 15 + 20 + 9 = 94, so the box
        // runs from row 48 to 97.
        const int far = m.y + 3 * d + 2 * m.bounce * d + (d > 0 ? s : -s);
        m.box = Rect{m.x - h - 2, std::min(m.y, far) - 2, m.x + h + 3, std::max(m.y, far) + 3};
        markers.push_back(m);
    }
    return markers;
}

void C_K_CHART::DrawBlinkingMarker(const BlinkingMarker& m, const Rect& within)
{
    ImageCanvas& c = *compositeImage;
    // Clipped to its own box: a filled shape then costs its box, not the canvas.
    const Rect clip = Intersect(m.box, within);
    if (clip.Width() <= 0 || clip.Height() <= 0)
        return;
    c.SetClipRect(clip);
    // DrawMarker takes the bounce from the frame, not from an argument.
    frame.bounceStep = m.bounce;
    DrawMarker(m.x, m.y, c, m.type, ToPixel(frame.barWidth));
    c.ClearClipRect();
}

void C_K_CHART::DrawHeader()
{
    if (barCount <= 1 || bars.empty())
        return;
    Canvas& t = *targetCanvas;
    const bool china = services.China();
    const bool three = china && HasThreeDecimals(code, services.Flags());
    const int dec = three ? 3 : 2;
    const int hh = headerRect.Height();
    t.Brush.Style = BrushStyle::Solid;
    t.Brush.Color = kHeaderColor;
    t.FillRect(headerRect);
    int x = headerRect.left;
    const int y = (hh - t.TextHeight(QStringLiteral("開"))) / 2;
    const int gap = t.TextWidth(QStringLiteral("開"));
    // The header describes the last bar but one and compares it with the bar before: with 40 bars,
    // bars[38] against bars[37].
    const K_DAY_BAR& n = bars[static_cast<std::size_t>(barCount - 2)];
    const bool hasPrev = barCount > 2;
    // With just two bars there is no earlier close. Each value is then its own reference and the
    // change is 0.
    const K_DAY_BAR& p = hasPrev ? bars[static_cast<std::size_t>(barCount - 3)] : n;

    struct Item {
        QString text;
        double value;
        double reference;
    };
    const double change = hasPrev ? n.close - p.close : 0.0;
    const Item items[4] = {
        {MarketText(china, "開", "开") + Fixed(n.open, dec), n.open, hasPrev ? p.close : n.open},
        {MarketText(china, "高", "高") + Fixed(n.high, dec), n.high, hasPrev ? p.close : n.high},
        {MarketText(china, "低", "低") + Fixed(n.low, dec), n.low, hasPrev ? p.close : n.low},
        {MarketText(china, "現", "现") + Fixed(n.close, dec) + "(" + SignedFixed(change, dec) + ")", n.close,
         hasPrev ? p.close : n.close},
    };
    for (const Item& item : items) {
        DrawChangeText(t, x, y, FiniteOrZero(item.reference), FiniteOrZero(item.value), item.text, 1);
        x += t.TextWidth(item.text) + gap;
    }
    t.Brush.Color = kHeaderColor;
    t.FillRect(x - 1, headerRect.top, headerRect.right - 1, headerRect.bottom);
    // A zero decision would divide by zero. Otherwise the gap is a percentage of the decision: a
    // close of 102 on a decision of 100 shows +2.00%.
    if (n.decision != 0) {
        const double q = FiniteOrZero((n.close - n.decision) * 100 / n.decision);
        t.Font.Color = q > 0 ? kDarkHigher : (q == 0 ? kChangeEqual : kDarkLower);
        t.TextOut(x, y, MarketText(china, "決策", "决策") + Fixed(n.decision, dec) + "(" + SignedFixed(q, 2) + "%)");
    }
}

// BeginBands gives the first row, each group drawn moves r on by its units, and EndBands takes
// over from the next free row.
void C_K_CHART::DrawBands()
{
    const int PW = frame.plotWidth;
    if (bars.empty() || barCount < 1 || PW < barCount)
        return;
    const int U = frame.bandUnit;
    int r = BeginBands();
    // One buffer serves all four classes and is overwritten in full before each series is drawn.
    std::vector<double> values(static_cast<std::size_t>(barCount));
    if (frame.EnergyMark == 1) {
        for (int k = 0; k < 4; ++k) {
            for (int i = 0; i < barCount; ++i)
                values[static_cast<std::size_t>(i)] = bars[static_cast<std::size_t>(i)].classEnergy[k];
            DrawBandSeries(frame, barCount, frame.readoutWidth, values.data(), r + k, U, 1, kRed, kGreen);
        }
        r += kEnergyUnits;
    }
    EndBands(r);
}
