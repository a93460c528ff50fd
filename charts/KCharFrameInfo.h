#pragma once
// Geometry, price scale, layer switches and cursor state of one decision
// K chart (day or minute). In memory only; each chart owns one, zeroed at
// construction. The layer switches hold exactly 0 or 1 and are tested for 1.
#include <cstdint>

#include "platform/Canvas.h"

struct K_CHAR_FRAME_INFO {
    Rect labelRect;              // where the minute chart's price label was last drawn
    Canvas* saveCanvas;          // hidden work image (the day chart keeps its clean copy there)
    double pricePerPixel;
    double topPrice;             // price at y = plotTop
    double barWidth;             // plotWidth / bar count
    Size labelSize;              // text extent of "00000.00"
    std::uint8_t cursorLineAbsent;
    std::uint8_t priceLineAbsent;
    // Layer switches, set by the stock window's overlay buttons.
    std::uint8_t Decision;
    std::uint8_t BuySellMark;
    std::uint8_t Trend;
    std::uint8_t EnergyMark;
    std::uint8_t StorageMark;
    std::uint8_t BarTrend;
    std::uint8_t PriceLine;
    std::int32_t areaLeft;
    std::int32_t areaTop;
    std::int32_t areaWidth;
    std::int32_t areaHeight;
    std::int32_t plotLeft;
    std::int32_t plotTop;
    std::int32_t plotWidth;
    std::int32_t priceHeight;
    std::int32_t selectedBar;
    std::int32_t plotRight;
    std::int32_t bandArea;
    std::int32_t bandUnit;
    std::int32_t priceLineY;
    std::int32_t lastMouseX;
    std::int32_t lastMouseY;
    std::int32_t readoutWidth;
    std::int32_t readoutLineHeight;
    std::int32_t bounceStep;     // 0..2, day chart's bouncing markers
    Canvas* targetCanvas;        // canvas of the visible page image
};

// A frame in its starting state: everything zero, no layer on.
inline K_CHAR_FRAME_INFO ZeroFrame()
{
    return K_CHAR_FRAME_INFO{};
}
