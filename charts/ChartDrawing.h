#pragma once
// Drawing pieces shared by the day and minute decision charts.
#include <cmath>
#include <cstdint>

#include <QString>

#include "charts/KCharFrameInfo.h"
#include "platform/Canvas.h"
#include "platform/Numbers.h" // FiniteOrZero: a figure as drawn
#include "platform/Palette.h"

// The XOR colour of the cursor lines and the background of the price label.
constexpr TColor kCursorXorColor = kSilver;
constexpr TColor kPriceLabelColor = kYellow;

// The pen of the cursor lines: XOR, 1 pixel, solid, kCursorXorColor.
void SetCursorPen(Canvas& canvas);
// The vertical cursor line through the centre of the bar that starts at xLeft.
void DrawBarCursorLine(Canvas& canvas, double xLeft, double barWidth, int top, int bottom);
// The pointer x that selects bar j: the middle of its slot, but never past
// the slot's last pixel (narrow slots would otherwise put the middle into
// the next bar's range, and keys would skip bars).
int BarPointerX(double barWidth, std::int32_t j);
// Where a chart key (VK_END..VK_DOWN) moves the pointer from the last pointer
// position: to the centre of the bar left or right of the selected one, of
// the first or the last bar, or one pixel up or down.
Point KeyCursorTarget(std::uint16_t key, const K_CHAR_FRAME_INFO& frame, std::int32_t barCount);
// Keeps the pointer position in the frame: x while it lies across the plot,
// y while it lies across the price area.
void RememberPointer(K_CHAR_FRAME_INFO& frame, int x, int y);
// The read-out title of a stock: in the China market the market label of the
// code's first character and the rest of the code, else the whole code; then
// a space and the name. Code and name are legacy bytes in the market's encoding.
QString ReadoutTitle(const char (&code)[16], const char (&name)[16], bool china);

// Band strip colours by the parity of the band index.
constexpr TColor kBandEvenColor = kSilver;
constexpr TColor kBandOddColor = kGrey;

// One band of `unit` pixels at band index bandIndex below the price area, on
// the frame's target canvas: a grey strip, a black zero line at its middle,
// and the values scaled to the largest magnitude as columns (columns = 1) or a
// polyline through the bar centres. Nothing is drawn when values is null,
// count is not positive, the width left of rightReserve is below count, or
// the band's top lies below the drawing area. NaN and infinite values count as 0.
void DrawBandSeries(const K_CHAR_FRAME_INFO& frame, std::int32_t count, std::int32_t rightReserve,
                    const double* values, std::int32_t bandIndex, std::int32_t unit, std::uint8_t columns,
                    TColor positiveColour, TColor otherColour);

// Palettes of DrawChangeText for a value above, equal to and below its reference.
constexpr TColor kDarkHigher = kDarkRed, kDarkLower = kDarkGreen;
constexpr TColor kBrightHigher = kRed, kBrightLower = kGreen;
constexpr TColor kChangeEqual = kWhite;

// The font colour by comparing value with reference (dark = 1: the dark
// palette, else the bright one), then the text with its top-left at (x, y)
// in the canvas's current font and brush.
void DrawChangeText(Canvas& canvas, int x, int y, double reference, double value, const QString& text,
                    std::uint8_t dark);
TColor ChangeColor(double reference, double value, bool dark);

// Split of the height below a chart's header into the price area and whole
// band units: half goes to the bands, cut to a whole number of units; each
// band layer that is off gives its units back to the price area.
struct BandSplit {
    std::int32_t priceHeight;
    std::int32_t bandArea;
    std::int32_t bandUnit;
};
BandSplit SplitBands(std::int32_t height, std::int32_t totalUnits, const std::int32_t unitsPerLayer[3],
                     const bool layerOn[3]);

// A vertical line of the canvas's pen from (x, y0) to (x, y1), exactly as
// MoveTo and LineTo draw it (the trend columns). A wide solid pen in copy
// mode on a canvas with pixels is drawn as its two round ends by the pen and
// its straight middle as one filled box, which costs a fraction of the
// whole stroke; the box is the row that the pen itself draws there.
void DrawThickColumn(Canvas& canvas, int x, int y0, int y1);
