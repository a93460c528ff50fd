/*
 * Divides a chart's height into price area and bands, draws a band's values, colours text by
 * change, and turns keys into cursor positions. SplitBands yields the price height and band unit,
 * the quantities DrawBandSeries places a band by. The last pointer position lives in the frame:
 * KeyCursorTarget reads it and returns a new point without storing it, and RememberPointer stores
 * one. The band, text and cursor pen functions leave their settings on the canvas, while
 * DrawThickColumn restores the brush it borrows.
 */
#include "charts/ChartDrawing.h"

#include "platform/LegacyText.h"
#include "platform/Numbers.h"
#include "platform/Palette.h"
#include "platform/VirtualKeys.h"
#include "store/CodeTables.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

void DrawBandSeries(const K_CHAR_FRAME_INFO& frame, std::int32_t count, std::int32_t rightReserve,
                    const double* values, std::int32_t bandIndex, std::int32_t unit, std::uint8_t columns,
                    TColor positiveColour, TColor otherColour)
{
    Canvas* canvas = frame.targetCanvas;
    const std::int32_t w = frame.areaWidth - rightReserve;
    if (canvas == nullptr || values == nullptr || count <= 0 || w < count)
        return;
    // Added in 64 bits so that a large unit times bandIndex cannot overflow before the test
    // against the area's bottom.
    const std::int64_t top64 = std::int64_t(frame.plotTop) + frame.priceHeight + std::int64_t(unit) * bandIndex;
    if (top64 > std::int64_t(frame.areaTop) + frame.areaHeight)
        return;
    const int top = static_cast<int>(top64);
    const int left = frame.areaLeft;

    canvas->Pen.Color = kBlack;
    canvas->Pen.Width = 1;
    canvas->Brush.Color = (bandIndex % 2 != 0) ? kBandOddColor : kBandEvenColor;
    canvas->FillRect(left, top, left + w, top + unit);
    const int mid = top + unit / 2;
    canvas->MoveTo(left, mid);
    canvas->LineTo(left + w, mid);

    double hi = FiniteOrZero(values[0]);
    double lo = hi;
    for (std::int32_t i = 1; i < count; ++i) {
        hi = std::max(hi, FiniteOrZero(values[i]));
        lo = std::min(lo, FiniteOrZero(values[i]));
    }
    const double m = std::max(std::fabs(hi), std::fabs(lo));
    // With nothing but zeros the strip and its middle line stand alone, and the division below is
    // avoided.
    if (m == 0)
        return;
    // Zero sits in the middle and 2 pixels of the height stay free: unit 42 and m = 10 give a
    // scale of 2, so 10 and -10 reach 20 pixels above and below mid.
    const double scale = (unit - 2) / (2 * m);
    const double bw = frame.barWidth;
    for (std::int32_t i = 0; i < count; ++i) {
        const double v = FiniteOrZero(values[i]);
        const TColor c = v > 0 ? positiveColour : otherColour;
        canvas->Brush.Color = c;
        canvas->Pen.Color = c;
        const int y = ToPixel(mid - v * scale);
        if (columns == 1) {
            // A column starts one pixel into its slot, which leaves a gap between neighbours:
            // barWidth 5 fills 4 pixels. At barWidth 1 both edges coincide, and the column is
            // widened to stay visible.
            const int xl = ToPixel(left + i * bw + 1);
            int xr = ToPixel(xl + bw - 1);
            if (xl == xr)
                xr = xl + 1;
            canvas->FillRect(xl, std::min(mid, y), xr, std::max(mid, y));
        } else if (i == 0) {
            canvas->MoveTo(left, y);
        } else {
            canvas->LineTo(ToPixel(left + i * bw + bw * 0.5), y);
        }
    }
}

TColor ChangeColor(double reference, double value, bool dark)
{
    if (value > reference)
        return dark ? kDarkHigher : kBrightHigher;
    if (value == reference)
        return kChangeEqual;
    // A NaN on either side fails both comparisons and ends here too.
    return dark ? kDarkLower : kBrightLower;
}

void DrawChangeText(Canvas& canvas, int x, int y, double reference, double value, const QString& text,
                    std::uint8_t dark)
{
    canvas.Font.Color = ChangeColor(reference, value, dark == 1);
    canvas.TextOut(x, y, text);
}

// For height 400 and 6 units, half is 200, a unit 33 and the band area 198, which leaves 202 for
// prices; a layer of 2 units that is off raises that to 268. bandArea stays 198 either way.
BandSplit SplitBands(std::int32_t height, std::int32_t totalUnits, const std::int32_t unitsPerLayer[3],
                     const bool layerOn[3])
{
    BandSplit s{};
    if (totalUnits <= 0)
        return s;
    const std::int32_t half = height / 2;
    s.bandUnit = half / totalUnits;
    s.bandArea = s.bandUnit * totalUnits;
    s.priceHeight = height - s.bandArea;
    for (int k = 0; k < 3; ++k)
        if (!layerOn[k])
            s.priceHeight += unitsPerLayer[k] * s.bandUnit;
    return s;
}

void SetCursorPen(Canvas& canvas)
{
    // Under XOR, drawing the same line a second time restores the pixels beneath, provided the pen
    // is the same both times.
    canvas.Pen.Mode = PenMode::Xor;
    canvas.Pen.Width = 1;
    canvas.Pen.Style = PenStyle::Solid;
    canvas.Pen.Color = kCursorXorColor;
}

void DrawBarCursorLine(Canvas& canvas, double xLeft, double barWidth, int top, int bottom)
{
    const int x = ToPixel(xLeft + barWidth * 0.5);
    canvas.MoveTo(x, top);
    canvas.LineTo(x, bottom);
}

int BarPointerX(double barWidth, std::int32_t j)
{
    // With barWidth 8, bar 2 gives min(20, 23) = 20. With barWidth 1, bar 3 has its middle at 3.5,
    // and the second term holds the result to 3.
    return std::min(ToPixel(j * barWidth + barWidth * 0.5), ToPixel((j + 1) * barWidth) - 1);
}

// The result is not clamped: VK_LEFT on bar 0 gives a negative x. Another key returns the last
// position unchanged.
Point KeyCursorTarget(std::uint16_t key, const K_CHAR_FRAME_INFO& frame, std::int32_t barCount)
{
    int x = frame.lastMouseX;
    int y = frame.lastMouseY;
    const double w = frame.barWidth;
    const int s = frame.selectedBar;
    switch (key) {
    case VK_LEFT: x = BarPointerX(w, s - 1); break;
    case VK_RIGHT: x = BarPointerX(w, s + 1); break;
    case VK_HOME: x = BarPointerX(w, 0); break;
    case VK_END: x = BarPointerX(w, barCount - 1); break;
    case VK_UP: y -= 1; break;
    case VK_DOWN: y += 1; break;
    default: break;
    }
    return Point{x, y};
}

void RememberPointer(K_CHAR_FRAME_INFO& frame, int x, int y)
{
    // The axes are judged apart, so a pointer beside the plot can still update y.
    if (frame.plotLeft <= x && x <= frame.plotLeft + frame.plotWidth)
        frame.lastMouseX = x;
    if (frame.plotTop <= y && y <= frame.plotTop + frame.priceHeight)
        frame.lastMouseY = y;
}

QString ReadoutTitle(const char (&code)[16], const char (&name)[16], bool china)
{
    const LegacyEncoding enc = LegacyEncodingFor(china);
    const QString nameText = DecodeLegacyField(name, sizeof name, enc);
    // An empty code gets no label and is read from its own NUL; sizeof code - 1 stays inside the
    // array from either start.
    if (china)
        return QString::fromUtf8(code[0] != '\0' ? MarketLabel(code[0], false) : "")
            + DecodeLegacyField(code[0] != '\0' ? code + 1 : code, sizeof code - 1, enc) + " " + nameText;
    return DecodeLegacyField(code, sizeof code, enc) + " " + nameText;
}

namespace {

// Columns a wide pen covers in the straight middle of a vertical stroke, as
// offsets from its x: measured once per width on the canvas itself, so the
// box always follows the canvas's own rasterisation.
struct ColumnSpan {
    bool known = false;
    int left = 0;
    int right = -1; // inclusive
};

// The result is cached by width alone, so callers must pass widths from 0 to 64 and keep to one
// style and mode; the test in DrawThickColumn ensures both.
ColumnSpan PenSpan(const CanvasPen& pen)
{
    static ColumnSpan spans[65];
    ColumnSpan& span = spans[pen.Width];
    if (span.known)
        return span;
    const int w = pen.Width;
    ImageCanvas probe(3 * w + 8, 8 * w + 16);
    probe.Brush.Color = kBlack;
    probe.FillRect(0, 0, probe.Width(), probe.Height());
    probe.Pen = pen;
    probe.Pen.Color = kWhite;
    const int cx = probe.Width() / 2;
    probe.MoveTo(cx, 2);
    probe.LineTo(cx, probe.Height() - 3);
    const int row = probe.Height() / 2;
    span.known = true;
    for (int x = 0; x < probe.Width(); ++x) {
        if (probe.Pixel(x, row) == 0)
            continue;
        // right below left means no lit pixel yet, so left is set at the first one alone.
        if (span.right < span.left)
            span.left = x - cx;
        span.right = x - cx;
    }
    return span;
}

} // namespace

void DrawThickColumn(Canvas& canvas, int x, int y0, int y1)
{
    const CanvasPen& pen = canvas.Pen;
    // Room for both round ends and a middle worth filling.
    const int end = pen.Width + 2;
    // Limiting y to half the int range keeps the sums of y and end below from overflowing.
    const bool split = canvas.Image() != nullptr && pen.Width > 1 && pen.Width <= 64 &&
                       pen.Style == PenStyle::Solid && pen.Mode == PenMode::Copy &&
                       std::abs(static_cast<long long>(y1) - y0) > 2LL * end + 2 && y0 > INT_MIN / 2 &&
                       y0 < INT_MAX / 2 && y1 > INT_MIN / 2 && y1 < INT_MAX / 2;
    if (!split) {
        canvas.MoveTo(x, y0);
        canvas.LineTo(x, y1);
        return;
    }
    const ColumnSpan span = PenSpan(pen);
    const int step = y1 > y0 ? 1 : -1;
    // Each end is drawn with the direction of the whole line.
    canvas.MoveTo(x, y0);
    canvas.LineTo(x, y0 + step * end);
    canvas.MoveTo(x, y1 - step * end);
    canvas.LineTo(x, y1);
    if (span.right >= span.left) {
        const CanvasBrush brush = canvas.Brush;
        canvas.Brush.Color = pen.Color;
        canvas.Brush.Style = BrushStyle::Solid;
        // For width 10 and y from 100 to 200, end is 12: the pen strokes run from 100 to 112 and
        // from 188 to 200, and the box fills rows 112 to 188, so no gap is left between them.
        const int top = std::min(y0, y1) + end;
        const int bottom = std::max(y0, y1) - end;
        canvas.FillRect(x + span.left, top, x + span.right + 1, bottom + 1);
        canvas.Brush = brush;
    }
}
