#pragma once
// The tick page's records: the 32-byte time slot (also the record of the
// TICK cache file) and the geometry and cursor state of its drawing.
#include <cstddef>
#include <cstdint>

#include "charts/QuoteItems.h"

class Canvas;

// 32 bytes, little-endian, packed: the price is not aligned. The same bytes
// serve in memory and in the TICK file; x0 and x1 are written by drawing.
#pragma pack(push, 1)
struct TICK_SLOT {
    std::int32_t time;     // seconds since 1970-01-01 00:00, shown as UTC; 0 or less = no time
    double price;          // 0 or less = no price
    std::uint8_t reserved[8];
    std::int32_t volume;   // 0 or less = no volume bar
    std::int32_t x0;       // hit range of the slot at the last drawing
    std::int32_t x1;
};
#pragma pack(pop)
static_assert(sizeof(TICK_SLOT) == 32);
static_assert(offsetof(TICK_SLOT, price) == 4);
static_assert(offsetof(TICK_SLOT, volume) == 20);
static_assert(offsetof(TICK_SLOT, x0) == 24);
static_assert(offsetof(TICK_SLOT, x1) == 28);

// Geometry and cursor state of the tick drawing (memory only).
struct TICK_CHART_LAYOUT {
    double pricePerPixel;
    double topPrice;
    double slotWidth;
    bool cursorHidden;
    std::int32_t left, top;
    std::int32_t width, height;
    std::int32_t plotLeft, plotTop;
    std::int32_t plotWidth;
    std::int32_t priceHeight;
    std::int32_t selected;
    std::int32_t panelLeft;
    std::int32_t panelWidth;
    std::int32_t textHeight;
    std::int32_t volumeTop;
    std::int32_t volumeHeight;
    std::int32_t mouseX, mouseY;
    std::int32_t priceLabelWidth;
    std::int32_t percentLabelWidth;
    Canvas* canvas;
};

// A tick record of the page message: int32 time, float32 price, int32 volume.
constexpr std::size_t TICK_RECORD_SIZE = 12;
// Slots per chart at most: a trading day has far fewer seconds, and a
// corrupt count in a message or a file length cannot force a huge allocation.
constexpr std::int32_t TICK_MAX_SLOTS = 65536;

// The float32 price of a tick record as the chart keeps it: written with
// three decimals and read back, the double nearest to the rounded price.
double TickPrice(float price);
