#pragma once
// Drawing pieces shared by the day and minute decision charts.
#include <cstdint>

#include "charts/KCharFrameInfo.h"
#include "platform/Canvas.h"

// Band strip colours by the parity of the band index.
constexpr TColor kBandEvenColor = 0xC0C0C0;
constexpr TColor kBandOddColor = 0x808080;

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
constexpr TColor kDarkHigher = 0x000080, kDarkLower = 0x008000;
constexpr TColor kBrightHigher = 0x0000FF, kBrightLower = 0x00FF00;
constexpr TColor kChangeEqual = 0xFFFFFF;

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
