// Layout and full drawing of the minute chart: candles, decision and trend
// layers, signal markers, breakout marks and the bands.
#include "charts/C_K_CHART_MIN.h"

#include "charts/ChartColors.h"
#include "charts/ChartDrawing.h"
#include "charts/MinRules.h"
#include "charts/SignalMarking.h"
#include "platform/Numbers.h"
#include "platform/Palette.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kPriceMargin = 30; // pixels above the highest and below the lowest price
constexpr int kStorageUnits = K_CHART_STORAGE_UNITS, kEnergyUnits = 8, kBarTrendUnits = 1;
constexpr int kMarkerOffset = 5;
// Breakout triangles sit this far beyond the bar's high or low.
constexpr int kBreakoutOffset = 12;

} // namespace

// Sizes and clears the target, then divides it into header, price area, bands and read-out column.
// False means that there is no room for a plot, and Render then draws nothing more.
bool C_K_CHART_MIN::Layout()
{
    int W = 0, H = 0;
    Canvas& t = *targetCanvas;
    t.Font.Size = fontSize - 2;
    if (!SizeTarget(W, H))
        return false;
    t.Pen.Mode = PenMode::Copy;
    t.Brush.Style = BrushStyle::Solid;
    t.Brush.Color = services.Colors().K_BackColor;
    t.FillRect(0, 0, W, H);

    frame.areaLeft = 0;
    frame.areaTop = 0;
    frame.areaWidth = W;
    frame.areaHeight = H;
    // Set before MeasureFrame and TextHeight, because text measurements depend on the current
    // font.
    t.Font.Bold = true;
    MeasureFrame();
    // The price label's background is kept here while the label covers it.
    const Size label = frame.labelSize;
    // The buffer only grows: 80x20 meeting a 60x24 label becomes 80x24.
    if (saveImage->Width() < label.width || saveImage->Height() < label.height)
        saveImage->Resize(std::max(saveImage->Width(), label.width), std::max(saveImage->Height(), label.height));
    const int headerHeight = t.TextHeight(QStringLiteral("日"));
    headerRect = Rect{frame.areaLeft, frame.areaTop, frame.areaWidth - frame.readoutWidth, frame.areaTop + headerHeight};
    frame.plotWidth = frame.areaWidth - frame.areaLeft - frame.readoutWidth;
    frame.plotRight = frame.areaLeft + frame.plotWidth;
    frame.plotTop = frame.areaTop + headerHeight;
    frame.plotLeft = frame.areaLeft;
    // A remembered pointer row inside the header is moved down to the first row of the plot.
    if (frame.lastMouseY < frame.plotTop)
        frame.lastMouseY = frame.plotTop;
    // Both arrays keep the order in which DrawBands stacks its groups: storage, energy, bar trend.
    const std::int32_t units[3] = {kStorageUnits, kEnergyUnits, kBarTrendUnits};
    const bool on[3] = {frame.StorageMark == 1, frame.EnergyMark == 1, frame.BarTrend == 1};
    const BandSplit split = SplitBands(frame.areaHeight - headerHeight, bandUnits, units, on);
    frame.priceHeight = split.priceHeight;
    frame.bandArea = split.bandArea;
    frame.bandUnit = split.bandUnit;
    return frame.plotWidth > 0 && frame.priceHeight > 0;
}

void C_K_CHART_MIN::Render()
{
    rendered = true;
    auto stop = [this] {
        Present();
        rendered = false;
    };
    const bool laidOut = Layout();
    if (!laidOut || bars.empty() || barCount == 0 || frame.plotWidth < barCount) {
        stop();
        return;
    }
    Canvas& t = *targetCanvas;
    const double w = static_cast<double>(frame.plotWidth) / barCount;
    frame.barWidth = w;

    // The range covers every bar, the prediction included, with the decision
    // and navigation prices (a navigation of 0 means none). A zero low is no
    // price, but a zero decision is drawn, so it pulls the minimum to 0; once
    // there, a later low must not start the minimum afresh and leave the
    // earlier bars below the price area.
    double hi = 0, lo = 0;
    bool taken = false; // lo holds a price of a bar
    for (const K_MIN_BAR& b : bars) {
        const double high = FiniteOrZero(b.high), low = FiniteOrZero(b.low);
        const double decision = FiniteOrZero(b.decision), navigation = FiniteOrZero(b.navigation);
        hi = std::max({hi, high, decision});
        if (navigation > 0 && navigation > hi)
            hi = navigation;
        if (low < lo || !taken) {
            lo = low;
            taken = low != 0;
        }
        if (decision < lo) {
            lo = decision;
            taken = true;
        }
        if (navigation > 0 && navigation < lo)
            lo = navigation;
    }
    if (!(hi - lo > 0) || !std::isfinite(hi - lo)) {
        stop();
        return;
    }
    MarkMinuteSignals(barCount, bars.data(), services.China());
    if (!SetScale(hi, lo, kPriceMargin)) {
        stop();
        return;
    }

    t.Pen.Mode = PenMode::Copy;
    t.Pen.Style = PenStyle::Solid;
    t.Brush.Style = BrushStyle::Solid;
    if (frame.Trend == 1)
        DrawTrendLayer();

    MinuteSignalState state;
    for (int i = 0; i < barCount; ++i) {
        K_MIN_BAR& b = bars[static_cast<std::size_t>(i)];
        const TColor c = CandleColour(b, i);
        t.Pen.Mode = PenMode::Copy;
        t.Pen.Color = c;
        t.Pen.Width = 1;
        const int cx = XCentre(i);
        const int yH = Y(b.high);
        b.yHigh = yH;
        const int yL = Y(b.low);
        const int m = ToPixel(w);
        // Markers stay off the first and the prediction bar; the state moves on all of them.
        const bool markers = i > 0 && i < barCount - 1 && frame.BuySellMark == 1;

        const MinuteSignal s = StepMinuteSignal(b.serverSignal, state);
        auto marker = [&](int y, int type) {
            if (markers)
                DrawMarker(cx, y, m, type);
        };
        switch (s) {
        case MinuteSignal::S: marker(yH, 0); break;
        case MinuteSignal::PSS: marker(yH, 0); marker(yL, 3); break;
        case MinuteSignal::LSS: marker(yH, 0); marker(yL, 5); break;
        default: break;
        }
        t.Pen.Color = c;
        t.MoveTo(cx, yH);
        t.LineTo(cx, yL + 1);
        b.yLowNext = yL + 1;
        switch (s) {
        case MinuteSignal::B: marker(yL + 1, 1); break;
        case MinuteSignal::PBB: marker(yL + 1, 1); marker(yH, 2); break;
        case MinuteSignal::LBB: marker(yL + 1, 1); marker(yH, 4); break;
        case MinuteSignal::LS: marker(yH, 4); break;
        case MinuteSignal::PS: marker(yH, 2); break;
        case MinuteSignal::LB: marker(yL, 5); break;
        case MinuteSignal::PB: marker(yL, 3); break;
        default: break;
        }
        if (b.mark == 'D')
            DrawMarker(cx, b.yLowNext + kBreakoutOffset, m, 7);
        else if (b.mark == 'U')
            DrawMarker(cx, b.yHigh - kBreakoutOffset, m, 6);
        DrawCandleBody(b, LayOutSlot(b, i), c);
    }

    if (frame.Decision == 1)
        DrawDecisionLine();

    DrawBands();

    frame.cursorLineAbsent = 1;
    frame.priceLineAbsent = 1;
    if (frame.selectedBar >= barCount)
        frame.selectedBar = barCount - 1;
    if (frame.selectedBar < 0)
        frame.selectedBar = 0;
    OnMouseMove(bars[static_cast<std::size_t>(frame.selectedBar)].xLeft, frame.priceLineY, false);
    Present();
}

// The parity of type picks side and colour: even lies above y in the sell colour, odd below in the
// buy colour. 0 and 1 are arrows, 2 and 3 filled circles, 4 and 5 hollow ones, 6 and 7 double
// triangles. The pen colour is restored and its width set to 1, but the brush stays changed.
void C_K_CHART_MIN::DrawMarker(int x, int y, int size, int type)
{
    if (type < 0 || type > 7)
        return;
    Canvas& t = *targetCanvas;
    // Keeps h at 1 or more, so the half width h - 1 cannot turn negative.
    if (size < 3)
        size = 3;
    const int h = size / 2;
    const bool above = type % 2 == 0;
    const int o = above ? -kMarkerOffset : kMarkerOffset;
    const CHART_COLORS& colors = services.Colors();
    const TColor penBefore = t.Pen.Color;
    const TColor colour = above ? colors.SellArrowColor : colors.BuyArrowColor;
    t.Pen.Mode = PenMode::Copy;
    t.Pen.Color = colour;
    t.Brush.Style = BrushStyle::Solid;
    t.Brush.Color = colour;
    switch (type) {
    case 0:
    case 1:
        // Arrow whose head is 5 pixels from y, pointing at the bar.
        t.Pen.Width = 3;
        // One stroke that returns to the tip before the shaft and the second barb. For type 0 with
        // y 100 and size 14, the tip is at 95, the barbs end at 90, six pixels to either side, and
        // the shaft ends at 85.
        t.Polyline({{x - (h - 1), y + 2 * o}, {x, y + o}, {x, y + 3 * o}, {x, y + o}, {x + h - 1, y + 2 * o}});
        break;
    case 2:
    case 3:
    case 4:
    case 5:
        t.Pen.Width = 1;
        if (type >= 4)
            t.Brush.Color = colors.K_BackColor; // hollow circle
        t.Ellipse(x - (h - 1), y + o, x + h, y + o + (above ? -(size - 1) : size - 1));
        break;
    default:
        // Two stacked triangles, the second moved by o beyond the first.
        t.Pen.Width = 1;
        for (int k = 1; k <= 2; ++k) {
            // With y 100 and o -5 the apexes are at 95 and 90, so the second triangle starts at
            // the base of the first.
            const int apex = y + k * o;
            // Clipped to the triangle's own box (it never lies outside it): a
            // filled shape then costs its box, not the whole page image.
            t.SetClipRect(Rect{x - h - 1, std::min(apex, apex + o) - 2, x + h + 2, std::max(apex, apex + o) + 3});
            t.Polygon({{x, apex}, {x - (h - 1), apex + o}, {x + h - 1, apex + o}});
            // Lifted after each triangle, or later drawing would stay confined to this box.
            t.ClearClipRect();
        }
        break;
    }
    t.Pen.Color = penBefore;
    t.Pen.Width = 1;
}

void C_K_CHART_MIN::DrawBands()
{
    const int w = frame.areaWidth - frame.readoutWidth;
    if (bars.empty() || barCount <= 0 || w < barCount || frame.areaWidth < barCount)
        return;
    const int u = frame.bandUnit;
    int r = BeginBands();
    std::vector<double> values(static_cast<std::size_t>(barCount));
    if (frame.EnergyMark == 1) {
        // Each class's energy band (columns) is followed by its inventory band (a line).
        for (int k = 0; k < 8; ++k) {
            for (int i = 0; i < barCount; ++i)
                values[static_cast<std::size_t>(i)] = bars[static_cast<std::size_t>(i)].classFlow[k];
            const bool energy = k < 4;
            const int band = energy ? r + 2 * k : r + 2 * (k - 4) + 1;
            DrawBandSeries(frame, barCount, frame.readoutWidth, values.data(), band, u, energy ? 1 : 0, kRed,
                           kGreen);
        }
        r += kEnergyUnits;
    }
    EndBands(r);
}
