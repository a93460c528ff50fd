#pragma once
// The market's long/short trend chart in the main window's trend panel: a
// bounded series of (time, value) points pushed by the server (reply 13),
// drawn as a curve with hour lines, a value grid and a zero line, and kept
// in "Weight.dat" ("CWeight.dat" in the China market) for the offline start.
// Main thread only.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>


#include "charts/WatchedView.h"
#include "platform/Canvas.h"
#include "store/Common.h"

class PageView;

// 8 bytes, little-endian; the same layout in memory and, scrambled, in the file.
struct WEIGHT_POINT {
    std::int32_t time;  // seconds; only the hour and the time of day are used
    std::int32_t value; // the long/short value, signed
};
static_assert(sizeof(WEIGHT_POINT) == 8);
static_assert(offsetof(WEIGHT_POINT, value) == 4);

constexpr double WEIGHT_FILE_VERSION = 1.01;
constexpr const char* WEIGHT_FILE_NAME = "Weight.dat";
constexpr const char* WEIGHT_FILE_NAME_CHINA = "CWeight.dat";
// Points a file may hold at most: a packet brings at most 32767, and a
// corrupt length cannot force a huge allocation.
constexpr std::int32_t WEIGHT_MAX_POINTS = 1 << 20;

// What the chart takes from the rest of the client; every member has a default.
struct WeightServices {
    const MODE_FLAGS* flags = nullptr; // the process's when null
    std::string dataDir;               // the current folder when empty
};

class C_WEIGHT_INDEX {
public:
    // The panel image shown by a view (the image is sized to the view at every drawing).
    explicit C_WEIGHT_INDEX(PageView& target, WeightServices services = {});
    // Any canvas as the image, at the canvas's own size (tests, tools);
    // drawing, when given, is drawn on in place of the hidden image (at its own size).
    explicit C_WEIGHT_INDEX(Canvas& target, WeightServices services = {}, Canvas* drawing = nullptr);
    ~C_WEIGHT_INDEX();
    C_WEIGHT_INDEX(const C_WEIGHT_INDEX&) = delete;
    C_WEIGHT_INDEX& operator=(const C_WEIGHT_INDEX&) = delete;

    // A reply-13 payload: byte 0 (0 = points follow), int16 n, n records of
    // int32 time and int16 value. Records the payload does not hold are not read.
    void ReceivePacket(const unsigned char* packet, std::size_t length);
    // Offline start: the points of the file, then the drawing.
    void LoadCache();
    void Render();
    void PrepareCanvas();
    void Reserve(std::int32_t n);
    void Append(std::int32_t time, std::int32_t value);
    bool SaveCache();

    // State, for the main window and the tests.
    const std::string& FileName() const { return fileName; }
    std::int32_t Capacity() const { return capacity; }
    std::int32_t Count() const { return count; }
    std::int32_t PlotWidth() const { return plotWidth; }
    std::int32_t PlotHeight() const { return plotHeight; }
    const WEIGHT_POINT* Points() const { return points.data(); }
    const ImageCanvas& Offscreen() const { return *offscreen; }

private:
    void Construct();
    const MODE_FLAGS& Flags() const;
    std::string FilePath() const;
    Canvas& Drawing() { return drawing != nullptr ? *drawing : *offscreen; }
    int ImageWidth() const;
    int ImageHeight() const;

    std::string fileName;
    std::int32_t capacity = 0;
    std::int32_t count = 0;
    std::int32_t plotWidth = 0;
    std::int32_t plotHeight = 0;
    double version = WEIGHT_FILE_VERSION;
    std::unique_ptr<ImageCanvas> offscreen;
    Canvas* target = nullptr;
    Watched<PageView> view;
    std::vector<WEIGHT_POINT> points;
    WeightServices services;
    Canvas* drawing = nullptr;
};
