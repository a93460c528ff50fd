#pragma once
// One 10- or 20-minute decision bar. The 240 little-endian bytes are both the
// in-memory record and the record of the MIN10/MIN20 cache files.
#include <cstddef>
#include <cstdint>

struct K_MIN_BAR {
    double open;
    double high;
    double low;
    double close;
    double decision;
    double navigation;         // 0 = none
    double storageEnergy;
    double storageAverage;
    double energyAverage;
    double closeMinusDecision; // close - decision, set when the bar is parsed
    double breakoutPrice;      // written by MarkMinuteSignals on bars marked U or D
    char timeText[24];         // "%04d/%02d/%02d %02d:%02d", the prediction text or empty
    char valueText[16];
    char serverSignal[8];      // "S", "B", "PSS", "LSS", "PBB", "LBB", "LS", "PS", "LB", "PB" or empty
    std::int32_t classFlow[8]; // energy of the four investor classes, then their inventory
    std::int32_t xLeft;
    std::int32_t xRight;
    std::int32_t reserved0;    // always 0
    std::int32_t yHigh;
    std::int32_t yLowNext;
    char comment[48];          // at most 47 bytes, NUL-terminated
    char mark;                 // ' ', 'U' or 'D' (0 when never marked)
    std::uint8_t reserved1[3]; // 0
};

static_assert(sizeof(K_MIN_BAR) == 240);
static_assert(offsetof(K_MIN_BAR, open) == 0);
static_assert(offsetof(K_MIN_BAR, high) == 8);
static_assert(offsetof(K_MIN_BAR, low) == 16);
static_assert(offsetof(K_MIN_BAR, close) == 24);
static_assert(offsetof(K_MIN_BAR, decision) == 32);
static_assert(offsetof(K_MIN_BAR, navigation) == 40);
static_assert(offsetof(K_MIN_BAR, storageEnergy) == 48);
static_assert(offsetof(K_MIN_BAR, storageAverage) == 56);
static_assert(offsetof(K_MIN_BAR, energyAverage) == 64);
static_assert(offsetof(K_MIN_BAR, closeMinusDecision) == 72);
static_assert(offsetof(K_MIN_BAR, breakoutPrice) == 80);
static_assert(offsetof(K_MIN_BAR, timeText) == 88);
static_assert(offsetof(K_MIN_BAR, valueText) == 112);
static_assert(offsetof(K_MIN_BAR, serverSignal) == 128);
static_assert(offsetof(K_MIN_BAR, classFlow) == 136);
static_assert(offsetof(K_MIN_BAR, xLeft) == 168);
static_assert(offsetof(K_MIN_BAR, xRight) == 172);
static_assert(offsetof(K_MIN_BAR, reserved0) == 176);
static_assert(offsetof(K_MIN_BAR, yHigh) == 180);
static_assert(offsetof(K_MIN_BAR, yLowNext) == 184);
static_assert(offsetof(K_MIN_BAR, comment) == 188);
static_assert(offsetof(K_MIN_BAR, mark) == 236);
static_assert(offsetof(K_MIN_BAR, reserved1) == 237);

constexpr std::size_t K_MIN_BAR_SIZE = sizeof(K_MIN_BAR);
