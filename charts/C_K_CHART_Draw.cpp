// Layout and full drawing of the day chart: header, price area, bands.
#include "charts/C_K_CHART.h"

#include "charts/ChartColors.h"
#include "charts/ChartDrawing.h"
#include "charts/DayChartText.h"
#include "charts/SignalMarking.h"
#include "platform/ImageWidget.h"
#include "platform/Numbers.h"
#include "store/CodeTables.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kPriceMargin = 20;             // pixels above the highest and below the lowest price
constexpr TColor kPredictionColor = 0x00E6E6;
constexpr TColor kHeaderColor = 0xC0C0C0;
constexpr TColor kStorageBandColor = 0x808080;
constexpr int kStorageUnits = 2, kEnergyUnits = 4, kBarTrendUnits = 1;
constexpr int kMarkerOffset = 5;
constexpr int kBlinkPhases = 16;

} // namespace

void C_K_CHART::SetTargetFont(int size, bool bold)
{
    targetCanvas->Font.Size = size;
    targetCanvas->Font.Bold = bold;
}

int C_K_CHART::Y(double price) const
{
    return ToPixel(scaleBottom - (FiniteOrZero(price) - scaleMin) * scaleK);
}

bool C_K_CHART::Layout()
{
    int W = targetImage->Width();
    int H = targetImage->Height();
    if (imageWidget) {
        W = imageWidget->width();
        H = imageWidget->height();
    }
    if (W <= 0 || H <= 0)
        return false;
    SetTargetFont(fontSize - 1, true);
    if (imageWidget)
        imageWidget->GetCanvas().Resize(W, H);
    Canvas& t = *targetCanvas;
    t.Brush.Style = BrushStyle::Solid;
    t.Brush.Color = services.Colors().K_BackColor;
    t.FillRect(0, 0, W, H);

    frame.areaLeft = 0;
    frame.areaTop = 0;
    frame.areaWidth = W;
    frame.areaHeight = H;
    frame.labelSize = t.TextExtent(QStringLiteral("00000.00"));
    const int RW = t.TextWidth(QStringLiteral("日日日日日日日日日日日"));
    frame.readoutWidth = RW;
    const int headerHeight = t.TextHeight(QStringLiteral("日")) + 2;
    headerRect = Rect{0, 0, W, headerHeight};
    const int PW = W - RW;
    frame.plotWidth = PW;
    const int T = headerHeight;
    frame.areaTop = T;
    frame.areaHeight = H - T;
    frame.plotTop = T;
    if (frame.lastMouseY < T)
        frame.lastMouseY = T;
    if (services.China()) {
        frame.EnergyMark = 0;
        frame.StorageMark = 0;
    }
    const std::int32_t units[3] = {kStorageUnits, kEnergyUnits, kBarTrendUnits};
    const bool on[3] = {frame.StorageMark == 1, frame.EnergyMark == 1, frame.BarTrend == 1};
    const BandSplit split = SplitBands(frame.areaHeight, bandUnits, units, on);
    frame.priceHeight = split.priceHeight;
    frame.bandArea = split.bandArea;
    frame.bandUnit = split.bandUnit;
    const int PH = frame.priceHeight;
    if (PW <= 0 || PH <= 0)
        return false;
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

void C_K_CHART::Render()
{
    rendered = true;
    plotStale = true;
    const CHART_COLORS& colors = services.Colors();
    if (!Layout() || bars.empty() || frame.plotWidth < barCount || barCount < 2) {
        rendered = false;
        return;
    }
    Canvas& t = *targetCanvas;
    const int T = frame.plotTop;
    const int PH = frame.priceHeight;
    const double w = static_cast<double>(frame.plotWidth) / barCount;
    frame.plotLeft = 0;
    frame.plotRight = frame.plotWidth;
    frame.barWidth = w;
    const double L = frame.plotLeft;

    double hi = 0, lo = 0;
    for (const K_DAY_BAR& b : bars) {
        for (double v : {FiniteOrZero(b.high), FiniteOrZero(b.decision), FiniteOrZero(b.navigation)})
            if (v > hi)
                hi = v;
        const double low = FiniteOrZero(b.low);
        if (low < lo || lo == 0)
            lo = low;
        for (double v : {FiniteOrZero(b.decision), FiniteOrZero(b.navigation)})
            if (v < lo && v > 0)
                lo = v;
    }
    if (!(hi - lo > 0) || !std::isfinite(hi - lo)) {
        rendered = false;
        return;
    }
    MarkDaySignals(barCount, bars.data(), services.China());

    scaleBottom = T + PH - kPriceMargin;
    scaleK = (PH - 2 * kPriceMargin) / (hi - lo);
    scaleMin = lo;
    if (!(scaleK > 0)) {
        rendered = false;
        return;
    }
    frame.pricePerPixel = 1 / scaleK;
    frame.topPrice = hi + kPriceMargin * frame.pricePerPixel;

    auto xAt = [&](int i) { return ToPixel(L + i * w); };
    auto xCentre = [&](int i) { return ToPixel(xAt(i) + w * 0.5); };

    t.Pen.Mode = PenMode::Copy;
    t.Pen.Style = PenStyle::Solid;
    t.Brush.Style = BrushStyle::Solid;
    if (frame.Trend == 1) {
        t.Pen.Width = ToPixel(w + 0.999);
        for (int i = 0; i < barCount; ++i) {
            const K_DAY_BAR& b = bars[static_cast<std::size_t>(i)];
            if (FiniteOrZero(b.navigation) == 0)
                continue;
            const int yn = Y(b.navigation);
            const int xc = xCentre(i);
            // Thick columns below the navigation price while the close holds
            // above it, above it while the close is under it.
            if (b.close >= b.navigation) {
                t.Pen.Color = colors.TrendUpColor;
                t.MoveTo(xc, ToPixel(yn + w * 0.5));
                t.LineTo(xc, T + PH);
            } else {
                t.Pen.Color = colors.TrendDownColor;
                t.MoveTo(xc, T);
                t.LineTo(xc, ToPixel(yn - w * 0.5 + 1));
            }
        }
        t.Pen.Width = 1;
    }

    for (int i = 0; i < barCount; ++i) {
        K_DAY_BAR& b = bars[static_cast<std::size_t>(i)];
        TColor c = (i == barCount - 1) ? kPredictionColor : colors.K_CenterColor;
        if (b.open > b.close)
            c = colors.K_DownColor;
        else if (b.open < b.close)
            c = colors.K_UpColor;
        t.Pen.Mode = PenMode::Copy;
        t.Pen.Color = c;
        t.Pen.Width = 1;
        b.xStart = xAt(i);
        b.yHigh = Y(b.high);
        b.yLowNext = Y(b.low) + 1;
        const int xc = xCentre(i);
        t.MoveTo(xc, b.yHigh);
        t.LineTo(xc, b.yLowNext);
        b.blinkPhase = static_cast<std::uint8_t>((b.blinkPhase & 0xF0) | (RandomBelow(100) % kBlinkPhases));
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
        t.Brush.Color = c;
        int x0, x1;
        if (w > 2) {
            x0 = ToPixel(L + i * w + 1);
            x1 = ToPixel(L + (i + 1) * w);
            b.xLeft = x0 - 1;
        } else {
            x0 = ToPixel(L + i * w);
            x1 = ToPixel(x0 + w);
            b.xLeft = x0;
        }
        b.xRight = x1 - 1;
        const int yo = Y(b.open);
        const int yc = Y(b.close);
        const int top = std::min(yo, yc);
        const int bot = std::max(yo, yc);
        t.Pen.Color = c;
        if (c == colors.K_UpColor) {
            // A rising candle is hollow.
            t.Brush.Color = colors.K_BackColor;
            t.Rectangle(x0, top, x1, bot + 1);
        } else {
            t.Rectangle(x0, top, x1, bot + 1);
        }
    }

    if (frame.Decision == 1) {
        t.Pen.Mode = PenMode::Copy;
        t.Pen.Color = colors.DecisionColor;
        t.Pen.Width = 1;
        std::vector<Point> line;
        line.reserve(bars.size());
        for (int i = 0; i < barCount; ++i)
            line.push_back({xCentre(i), Y(bars[static_cast<std::size_t>(i)].decision)});
        t.Polyline(line);
    }

    DrawHeader();
    DrawBands();

    frame.cursorLineAbsent = 1;
    frame.priceLineAbsent = 1;
    if (frame.selectedBar > barCount - 1)
        frame.selectedBar = barCount - 1;
    if (frame.selectedBar < 0)
        frame.selectedBar = 0;
    OnMouseMove(bars[static_cast<std::size_t>(frame.selectedBar)].xLeft, frame.priceLineY, false);

    plotRect = Rect{0, T, frame.plotWidth, T + PH};
    cleanImage->CopyRect(Rect{0, 0, frame.plotWidth, PH}, t, plotRect);
    plotStale = false;
}

void C_K_CHART::DrawMarker(int x, int y, Canvas& canvas, int type, int size)
{
    if (frame.bounceStep >= 3)
        frame.bounceStep = 2;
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
        const int yb = y + b * d;
        canvas.Polygon({{x, yb + d}, {x - (h - 1), yb + 2 * d}, {x + h - 1, yb + 2 * d}, {x, yb + d}});
        break;
    }
    case 6:
    case 7: {
        canvas.Pen.Width = 1;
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

void C_K_CHART::DrawBlinkingMarkers()
{
    if (frame.BuySellMark != 1)
        return;
    Canvas& c = *compositeImage;
    const int T = frame.plotTop;
    const int size = ToPixel(frame.barWidth);
    for (int i = 0; i < barCount; ++i) {
        K_DAY_BAR& b = bars[static_cast<std::size_t>(i)];
        int type;
        int y;
        switch (b.mark) {
        case 's': type = 4; y = b.yHigh; break;
        case 'U': type = 6; y = b.yHigh; break;
        case 'b': type = 5; y = b.yLowNext; break;
        case 'D': type = 7; y = b.yLowNext; break;
        default: continue;
        }
        const int p = b.blinkPhase & 0x0F;
        b.blinkPhase = static_cast<std::uint8_t>((b.blinkPhase & 0xF0) | ((p + kBlinkPhases - 1) % kBlinkPhases));
        frame.bounceStep = p;
        DrawMarker(b.xStart + size / 2, y - T, c, type, size);
    }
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
    const K_DAY_BAR& n = bars[static_cast<std::size_t>(barCount - 2)];
    const bool hasPrev = barCount > 2;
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
    if (n.decision != 0) {
        const double q = FiniteOrZero((n.close - n.decision) * 100 / n.decision);
        t.Font.Color = q > 0 ? kDarkHigher : (q == 0 ? kChangeEqual : kDarkLower);
        t.TextOut(x, y, MarketText(china, "決策", "决策") + Fixed(n.decision, dec) + "(" + SignedFixed(q, 2) + "%)");
    }
}

double BarTrendValue(const K_DAY_BAR& b)
{
    if (!(b.close > 0))
        return 0;
    const double v = b.storageEnergy - b.storageAverage + b.energyAverage + b.closeMinusDecision / b.close * 100;
    return std::isfinite(v) ? v : 0.0;
}

void C_K_CHART::DrawBands()
{
    const int PW = frame.plotWidth;
    if (bars.empty() || barCount < 1 || PW < barCount)
        return;
    Canvas& t = *targetCanvas;
    const double w = frame.barWidth;
    const double L = frame.plotLeft;
    const int U = frame.bandUnit;
    const int y0 = frame.plotTop + frame.priceHeight;
    t.Pen.Color = 0x000000;
    t.Pen.Width = 1;
    t.Pen.Mode = PenMode::Copy;
    t.Brush.Style = BrushStyle::Solid;
    int r = 0;
    if (frame.StorageMark == 1) {
        const int bottom = y0 + 2 * U;
        t.Brush.Color = kStorageBandColor;
        t.FillRect(0, y0, PW, bottom);
        const int n = barCount - 1; // the prediction bar has no storage figures
        if (n > 0) {
            double mx = FiniteOrZero(bars[0].energyAverage), mn = mx;
            for (int i = 1; i < n; ++i) {
                mx = std::max(mx, FiniteOrZero(bars[static_cast<std::size_t>(i)].energyAverage));
                mn = std::min(mn, FiniteOrZero(bars[static_cast<std::size_t>(i)].energyAverage));
            }
            if (mx != mn) {
                const double s = (2 * U - 2) / (mx - mn);
                auto Yv = [&](double v) { return ToPixel(y0 + (mx - v) * s); };
                const int yZero = Yv(0);
                if (mx >= 0 && mn <= 0) {
                    t.Pen.Color = 0x000000;
                    t.MoveTo(0, yZero);
                    t.LineTo(PW, yZero);
                }
                for (int i = 0; i < n; ++i) {
                    const double v = FiniteOrZero(bars[static_cast<std::size_t>(i)].energyAverage);
                    const int xl = ToPixel(L + i * w + 1);
                    int xr = ToPixel(xl + w - 1);
                    if (xl == xr)
                        xr = xl + 1;
                    // Columns stay inside the band even when zero lies outside its range.
                    const int ya = std::clamp(std::min(yZero, Yv(v)), y0, bottom);
                    const int yb = std::clamp(std::max(yZero, Yv(v)), y0, bottom);
                    t.Brush.Color = v >= 0 ? 0x000080 : 0x000000;
                    t.FillRect(xl, ya, xr, yb);
                }
            }
            mx = std::max(FiniteOrZero(bars[0].storageEnergy), FiniteOrZero(bars[0].storageAverage));
            mn = std::min(FiniteOrZero(bars[0].storageEnergy), FiniteOrZero(bars[0].storageAverage));
            for (int i = 1; i < n; ++i) {
                const K_DAY_BAR& b = bars[static_cast<std::size_t>(i)];
                mx = std::max({mx, FiniteOrZero(b.storageEnergy), FiniteOrZero(b.storageAverage)});
                mn = std::min({mn, FiniteOrZero(b.storageEnergy), FiniteOrZero(b.storageAverage)});
            }
            if (mx != mn) {
                const double s = (2 * U - 2) / (mx - mn);
                auto Yv = [&](double v) { return ToPixel(y0 + (mx - FiniteOrZero(v)) * s); };
                for (int field = 0; field < 2; ++field) {
                    auto value = [&](int i) {
                        const K_DAY_BAR& b = bars[static_cast<std::size_t>(i)];
                        return field == 0 ? b.storageEnergy : b.storageAverage;
                    };
                    t.Pen.Color = field == 0 ? 0xFF00FF : 0x00FF00;
                    std::vector<Point> line{{0, Yv(value(0))}};
                    for (int i = 1; i < n; ++i)
                        line.push_back({ToPixel(L + i * w + w * 0.5), Yv(value(i))});
                    if (line.size() > 1)
                        t.Polyline(line);
                }
            }
        }
        r += kStorageUnits;
    }
    std::vector<double> values(static_cast<std::size_t>(barCount));
    if (frame.EnergyMark == 1) {
        for (int k = 0; k < 4; ++k) {
            for (int i = 0; i < barCount; ++i)
                values[static_cast<std::size_t>(i)] = bars[static_cast<std::size_t>(i)].classEnergy[k];
            DrawBandSeries(frame, barCount, frame.readoutWidth, values.data(), r + k, U, 1, 0x0000FF, 0x00FF00);
        }
        r += kEnergyUnits;
    }
    if (frame.BarTrend == 1) {
        for (int i = 0; i < barCount; ++i)
            values[static_cast<std::size_t>(i)] = BarTrendValue(bars[static_cast<std::size_t>(i)]);
        DrawBandSeries(frame, barCount, frame.readoutWidth, values.data(), r, U, 1, 0xFF00FF, 0x000000);
        r += kBarTrendUnits;
    }
    t.Pen.Color = 0x000000;
}
