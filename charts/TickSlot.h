#pragma once
// The tick page's records: the 32-byte time slot (also the record of the
// TICK cache file), the geometry and cursor state of its drawing, and the
// TICK file's parser and writer.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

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

constexpr double TICK_CACHE_VERSION = 1.01;
constexpr std::size_t TICK_CACHE_HEADER_SIZE = 8 + QUOTE_RECORD_SIZE; // 216
constexpr std::size_t TICK_SLOT_SIZE = 32;
// A tick record of the page message: int32 time, float32 price, int32 volume.
constexpr std::size_t TICK_RECORD_SIZE = 12;
// Slots per chart at most: a trading day has far fewer seconds, and a
// corrupt count in a message or a file length cannot force a huge allocation.
constexpr std::int32_t TICK_MAX_SLOTS = 65536;

struct TickCacheContents {
    QUOTE_RECORD quote{};
    std::vector<TICK_SLOT> tickSlots; // at least one ("slots" is taken by Qt)
};

// Accepted only with the exact version and a length of 216 + 32 x n,
// n <= TICK_MAX_SLOTS; no slots give one empty slot. The quote's texts are
// NUL-terminated after the copy.
bool ParseTickCache(const unsigned char* data, std::size_t length, TickCacheContents& out);
std::vector<unsigned char> SerializeTickCache(const QUOTE_RECORD& quote, const TICK_SLOT* slotRecords, std::int32_t count);

// The float32 price of a tick record as the chart keeps it: written with
// three decimals and read back, the double nearest to the rounded price.
double TickPrice(float price);
