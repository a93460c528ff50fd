// Layout and full drawing of the minute chart: candles, decision and trend
// layers, signal markers, breakout marks and the bands.
#include "charts/C_K_CHART_MIN.h"

#include "charts/ChartColors.h"
#include "charts/ChartDrawing.h"
#include "charts/MinRules.h"
#include "charts/SignalMarking.h"
#include "platform/ImageWidget.h"
#include "platform/Numbers.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kPriceMargin = 30; // pixels above the highest and below the lowest price
constexpr TColor kPredictionColor = 0x00E6E6;
constexpr TColor kStorageBandColor = 0x808080;
constexpr TColor kEnergyAverageUpColor = 0x000080;
constexpr TColor kStorageEnergyColor = 0xFF00FF;
constexpr TColor kStorageAverageColor = 0x00FF00;
constexpr int kStorageUnits = 2, kEnergyUnits = 8, kBarTrendUnits = 1;
constexpr int kMarkerOffset = 5;
// Breakout triangles sit this far beyond the bar's high or low.
constexpr int kBreakoutOffset = 12;

} // namespace

int C_K_CHART_MIN::Y(double price) const
{
    return ToPixel(scaleBase - (FiniteOrZero(price) - scaleMin) * scaleK);
}

bool C_K_CHART_MIN::Layout()
{
    if (targetImage == nullptr || !layoutImage)
        return false;
    int W = targetImage->Width();
    int H = targetImage->Height();
    if (imageWidget) {
        W = imageWidget->width();
        H = imageWidget->height();
    }
    if (W <= 0 || H <= 0)
        return false;
    Canvas& t = *targetCanvas;
    t.Font.Size = fontSize - 2;
    if (imageWidget)
        imageWidget->GetCanvas().Resize(W, H);
    if (layoutImage->Width() != W || layoutImage->Height() != H)
        layoutImage->Resize(W, H);
    t.Pen.Mode = PenMode::Copy;
    t.Brush.Style = BrushStyle::Solid;
    t.Brush.Color = services.Colors().K_BackColor;
    t.FillRect(0, 0, W, H);

    frame.areaLeft = 0;
    frame.areaTop = 0;
    frame.areaWidth = W;
    frame.areaHeight = H;
    t.Font.Bold = true;
    frame.labelSize = t.TextExtent(QStringLiteral("00000.00"));
    frame.readoutWidth = t.TextWidth(QStringLiteral("日日日日日日日日日日日"));
    // The price label's background is kept here while the label covers it.
    const Size label = frame.labelSize;
    if (saveImage->Width() < label.width || saveImage->Height() < label.height)
        saveImage->Resize(std::max(saveImage->Width(), label.width), std::max(saveImage->Height(), label.height));
    const int headerHeight = t.TextHeight(QStringLiteral("日"));
    headerRect = Rect{frame.areaLeft, frame.areaTop, frame.areaWidth - frame.readoutWidth, frame.areaTop + headerHeight};
    frame.plotWidth = frame.areaWidth - frame.areaLeft - frame.readoutWidth;
    frame.plotRight = frame.areaLeft + frame.plotWidth;
    frame.plotTop = frame.areaTop + headerHeight;
    frame.plotLeft = frame.areaLeft;
    if (frame.lastMouseY < frame.plotTop)
        frame.lastMouseY = frame.plotTop;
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
    const CHART_COLORS& colors = services.Colors();
    Canvas& t = *targetCanvas;
    const double w = static_cast<double>(frame.plotWidth) / barCount;
    frame.barWidth = w;
    const double x0 = frame.plotLeft;

    // The range covers every bar, the prediction included, with the decision
    // and navigation prices (a navigation of 0 means none).
    double hi = 0, lo = 0;
    for (const K_MIN_BAR& b : bars) {
        const double high = FiniteOrZero(b.high), low = FiniteOrZero(b.low);
        const double decision = FiniteOrZero(b.decision), navigation = FiniteOrZero(b.navigation);
        hi = std::max({hi, high, decision});
        if (navigation > 0 && navigation > hi)
            hi = navigation;
        if (low < lo || lo == 0)
            lo = low;
        if (decision < lo)
            lo = decision;
        if (navigation > 0 && navigation < lo)
            lo = navigation;
    }
    if (!(hi - lo > 0) || !std::isfinite(hi - lo)) {
        stop();
        return;
    }
    MarkMinuteSignals(barCount, bars.data(), services.China());

    const int plotBottom = frame.plotTop + frame.priceHeight;
    scaleBase = plotBottom - kPriceMargin;
    scaleK = (frame.priceHeight - 2 * kPriceMargin) / (hi - lo);
    scaleMin = lo;
    if (!(scaleK > 0)) {
        stop();
        return;
    }
    frame.pricePerPixel = 1 / scaleK;
    frame.topPrice = hi + kPriceMargin * frame.pricePerPixel;

    auto xAt = [&](int i) { return ToPixel(x0 + i * w); };
    auto xCentre = [&](int i) { return ToPixel(xAt(i) + w * 0.5); };

    t.Pen.Mode = PenMode::Copy;
    t.Pen.Style = PenStyle::Solid;
    t.Brush.Style = BrushStyle::Solid;
    if (frame.Trend == 1) {
        t.Pen.Width = ToPixel(w + 0.999);
        for (int i = 0; i < barCount; ++i) {
            const K_MIN_BAR& b = bars[static_cast<std::size_t>(i)];
            if (b.navigation == 0)
                continue;
            const int cx = xCentre(i);
            const int yn = Y(b.navigation);
            // Thick columns below the navigation price while the close holds
            // above it, above it while the close is under it.
            if (b.close >= b.navigation) {
                t.Pen.Color = colors.TrendUpColor;
                t.MoveTo(cx, ToPixel(yn + w * 0.5));
                t.LineTo(cx, plotBottom);
            } else {
                t.Pen.Color = colors.TrendDownColor;
                t.MoveTo(cx, frame.plotTop);
                t.LineTo(cx, ToPixel(yn - w * 0.5 + 1));
            }
        }
        t.Pen.Width = 1;
    }

    MinuteSignalState state;
    for (int i = 0; i < barCount; ++i) {
        K_MIN_BAR& b = bars[static_cast<std::size_t>(i)];
        TColor c = (i == barCount - 1) ? kPredictionColor : colors.K_CenterColor;
        if (b.open > b.close)
            c = colors.K_DownColor;
        else if (b.open < b.close)
            c = colors.K_UpColor;
        t.Pen.Mode = PenMode::Copy;
        t.Pen.Color = c;
        t.Pen.Width = 1;
        const int x = xAt(i);
        const int cx = ToPixel(x + w * 0.5);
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

        int xl, xr;
        if (w - 2 > 0) {
            xl = ToPixel(x0 + i * w + 1);
            xr = ToPixel(x0 + (i + 1) * w);
            b.xLeft = xl - 1;
        } else {
            xl = x;
            xr = ToPixel(x + w);
            b.xLeft = xl;
        }
        b.xRight = xr - 1;
        const int yO = Y(b.open), yC = Y(b.close);
        const int top = std::min(yO, yC), bottom = std::max(yO, yC);
        t.Pen.Mode = PenMode::Copy;
        t.Pen.Color = c;
        t.Pen.Width = 1;
        if (c == colors.K_UpColor) {
            // A rising candle is hollow.
            t.Brush.Color = colors.K_BackColor;
            t.Rectangle(xl, top, xr, bottom + 1);
        } else {
            t.Brush.Color = c;
            t.FillRect(xl, top, xr, bottom + 1);
        }
    }

    if (frame.Decision == 1) {
        t.Pen.Mode = PenMode::Copy;
        t.Pen.Color = colors.DecisionColor;
        t.Pen.Width = 1;
        std::vector<Point> line;
        line.reserve(bars.size());
        for (int i = 0; i < barCount; ++i)
            line.push_back({ToPixel(xAt(i) + w * 0.5), Y(bars[static_cast<std::size_t>(i)].decision)});
        t.Polyline(line);
    }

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

void C_K_CHART_MIN::DrawMarker(int x, int y, int size, int type)
{
    if (type < 0 || type > 7)
        return;
    Canvas& t = *targetCanvas;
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
            const int apex = y + k * o;
            t.Polygon({{x, apex}, {x - (h - 1), apex + o}, {x + h - 1, apex + o}});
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
    Canvas& t = *targetCanvas;
    const double bw = frame.barWidth;
    const int x0 = frame.areaLeft;
    const int u = frame.bandUnit;
    const int bandTop = frame.plotTop + frame.priceHeight;
    t.Pen.Mode = PenMode::Copy;
    t.Pen.Color = 0x000000;
    t.Pen.Width = 1;
    t.Brush.Style = BrushStyle::Solid;
    int r = 0;
    if (frame.StorageMark == 1) {
        const int bottom = bandTop + 2 * u;
        t.Brush.Color = kStorageBandColor;
        t.FillRect(x0, bandTop, x0 + w, bottom);
        const int n = barCount - 1; // the prediction bar has no storage figures
        if (n > 0) {
            auto at = [&](int i) -> const K_MIN_BAR& { return bars[static_cast<std::size_t>(i)]; };
            double mx = FiniteOrZero(at(0).energyAverage), mn = mx;
            for (int i = 1; i < n; ++i) {
                mx = std::max(mx, FiniteOrZero(at(i).energyAverage));
                mn = std::min(mn, FiniteOrZero(at(i).energyAverage));
            }
            if (mx - mn != 0) {
                const double s = (2 * u - 2) / (mx - mn);
                const int yZero = ToPixel(bandTop + mx * s);
                if (mx >= 0 && mn <= 0) {
                    t.Pen.Color = 0x000000;
                    t.MoveTo(x0, yZero);
                    t.LineTo(x0 + w, yZero);
                }
                for (int i = 0; i < n; ++i) {
                    const double v = FiniteOrZero(at(i).energyAverage);
                    const int xl = ToPixel(x0 + i * bw + 1);
                    const int xr = ToPixel(xl + bw - 1);
                    const int yv = ToPixel(bandTop + (mx - v) * s);
                    // When zero lies outside the values' range the columns are
                    // cut at the band's edges, not drawn over the price area
                    // or the next band.
                    const int ya = std::clamp(std::min(yZero, yv), bandTop, bottom);
                    const int yb = std::clamp(std::max(yZero, yv), bandTop, bottom);
                    t.Brush.Color = v >= 0 ? kEnergyAverageUpColor : 0x000000;
                    t.FillRect(xl, ya, xr, yb);
                }
            }
            mx = FiniteOrZero(at(0).storageEnergy);
            mn = mx;
            for (int i = 0; i < n; ++i) {
                for (double v : {FiniteOrZero(at(i).storageEnergy), FiniteOrZero(at(i).storageAverage)}) {
                    mx = std::max(mx, v);
                    mn = std::min(mn, v);
                }
            }
            if (mx - mn != 0) {
                const double s = (2 * u - 2) / (mx - mn);
                for (int field = 0; field < 2; ++field) {
                    t.Pen.Color = field == 0 ? kStorageEnergyColor : kStorageAverageColor;
                    std::vector<Point> line;
                    line.reserve(static_cast<std::size_t>(n));
                    for (int i = 0; i < n; ++i) {
                        const double v = FiniteOrZero(field == 0 ? at(i).storageEnergy : at(i).storageAverage);
                        const int x = i == 0 ? x0 : ToPixel(x0 + i * bw + bw * 0.5);
                        line.push_back({x, ToPixel(bandTop + (mx - v) * s)});
                    }
                    t.Polyline(line);
                }
            }
        }
        r += kStorageUnits;
    }
    std::vector<double> values(static_cast<std::size_t>(barCount));
    if (frame.EnergyMark == 1) {
        // Each class's energy band (columns) is followed by its inventory band (a line).
        for (int k = 0; k < 8; ++k) {
            for (int i = 0; i < barCount; ++i)
                values[static_cast<std::size_t>(i)] = bars[static_cast<std::size_t>(i)].classFlow[k];
            const bool energy = k < 4;
            const int band = energy ? r + 2 * k : r + 2 * (k - 4) + 1;
            DrawBandSeries(frame, barCount, frame.readoutWidth, values.data(), band, u, energy ? 1 : 0, 0x0000FF,
                           0x00FF00);
        }
        r += kEnergyUnits;
    }
    if (frame.BarTrend == 1) {
        for (int i = 0; i < barCount; ++i)
            values[static_cast<std::size_t>(i)] = MinuteBarTrendValue(bars[static_cast<std::size_t>(i)]);
        DrawBandSeries(frame, barCount, frame.readoutWidth, values.data(), r, u, 1, 0xFF00FF, 0x000000);
        r += kBarTrendUnits;
    }
    t.Pen.Color = 0x000000;
}
