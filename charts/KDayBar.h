#pragma once
// One day decision bar. The same 168 little-endian bytes are the in-memory
// record, the record of the DAY cache file and what the decision-record page
// reads back, so the layout is fixed and every offset is checked below.
#include <cstddef>
#include <cstdint>

struct K_DAY_BAR {
    double open;
    double high;
    double low;
    double close;
    double decision;           // 0 when the server sent none
    double navigation;         // 0 when none
    double storageEnergy;
    double storageAverage;
    double energyAverage;
    double closeMinusDecision; // close - decision, set when the bar is parsed
    double breakoutPrice;      // written by MarkDaySignals on bars marked U or D
    char dateText[16];         // "%04d/%02d/%02d" or the prediction bar's words; NUL-terminated
    char valueText[16];        // server's value text; NUL-terminated
    char serverSignal[8];      // server's signal letters; NUL-terminated
    std::int32_t classEnergy[4];
    // Screen cache, rewritten by every drawing.
    std::int32_t xLeft;
    std::int32_t xRight;
    std::int32_t xStart;
    std::int32_t yHigh;
    std::int32_t yLowNext;
    char mark;                 // ' ', 'B', 'S', 'b', 's', 'H', 'F', 'U' or 'D'
    std::uint8_t blinkPhase;   // low 4 bits: blink phase; high 4 bits kept
    std::uint8_t padding[2];   // always zero
};

static_assert(sizeof(double) == 8);
static_assert(sizeof(K_DAY_BAR) == 168);
static_assert(offsetof(K_DAY_BAR, open) == 0);
static_assert(offsetof(K_DAY_BAR, high) == 8);
static_assert(offsetof(K_DAY_BAR, low) == 16);
static_assert(offsetof(K_DAY_BAR, close) == 24);
static_assert(offsetof(K_DAY_BAR, decision) == 32);
static_assert(offsetof(K_DAY_BAR, navigation) == 40);
static_assert(offsetof(K_DAY_BAR, storageEnergy) == 48);
static_assert(offsetof(K_DAY_BAR, storageAverage) == 56);
static_assert(offsetof(K_DAY_BAR, energyAverage) == 64);
static_assert(offsetof(K_DAY_BAR, closeMinusDecision) == 72);
static_assert(offsetof(K_DAY_BAR, breakoutPrice) == 80);
static_assert(offsetof(K_DAY_BAR, dateText) == 88);
static_assert(offsetof(K_DAY_BAR, valueText) == 104);
static_assert(offsetof(K_DAY_BAR, serverSignal) == 120);
static_assert(offsetof(K_DAY_BAR, classEnergy) == 128);
static_assert(offsetof(K_DAY_BAR, xLeft) == 144);
static_assert(offsetof(K_DAY_BAR, xRight) == 148);
static_assert(offsetof(K_DAY_BAR, xStart) == 152);
static_assert(offsetof(K_DAY_BAR, yHigh) == 156);
static_assert(offsetof(K_DAY_BAR, yLowNext) == 160);
static_assert(offsetof(K_DAY_BAR, mark) == 164);
static_assert(offsetof(K_DAY_BAR, blinkPhase) == 165);
static_assert(offsetof(K_DAY_BAR, padding) == 166);

// Size of one record in the DAY cache file.
constexpr std::size_t K_DAY_BAR_SIZE = sizeof(K_DAY_BAR);
