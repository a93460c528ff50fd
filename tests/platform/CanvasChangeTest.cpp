// Every drawing tells the box it changed, and the image widget repaints only
// that box: a pixel changed outside it would stay stale on the screen.
#include "platform/Canvas.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <climits>
#include <cstdint>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Runs a long list of random drawings on a noise-filled canvas and compares the pixels before and
// after each one with the boxes reported through OnChange. The drawings are closures built once
// from a fixed seed. They run in order on one canvas without a clip box, then on a fresh one with
// it, so each starts from the pixels, pen, brush and font left by those before it. A box that is
// too large passes this comparison, so a second test pins the exact boxes of two small drawings.
constexpr int kW = 200;
constexpr int kH = 120;

// Neighbouring pixels get different colours, so a drawing seldom hides a change by painting the
// colour already there.
void FillNoise(ImageCanvas& c)
{
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x)
            c.SetPixel(x, y, ((std::uint32_t(x) * 2654435761u) ^ (std::uint32_t(y) * 40503u)) & 0xFFFFFF);
}

struct Operation {
    std::string name;
    std::function<void(ImageCanvas&)> draw;
};

// One letter under 40 combining acute accents (U+0301), a text whose ink may rise far beyond the
// usual line height.
QString StackedMarks()
{
    QString s = QStringLiteral("e");
    for (int i = 0; i < 40; ++i)
        s += QChar(0x0301);
    return s;
}

std::vector<Operation> RandomOperations(std::mt19937& rng)
{
    // Points fall up to 40 pixels outside the canvas on each side, so shapes also cross its edges
    // or miss it.
    std::uniform_int_distribution<int> x(-40, kW + 40);
    std::uniform_int_distribution<int> y(-40, kH + 40);
    std::uniform_int_distribution<int> width(1, 9);
    std::uniform_int_distribution<int> mode(0, 2);
    std::uniform_int_distribution<int> style(0, 4);
    std::uniform_int_distribution<int> size(6, 20);
    auto point = [&] { return Point{x(rng), y(rng)}; };
    std::vector<Operation> ops;
    for (int i = 0; i < 60; ++i) {
        const Point a = point(), b = point(), c = point(), d = point();
        const int w = width(rng);
        // The numbers are cast straight to the enums, so the ranges of mode and style must match
        // their enumerators.
        const PenMode m = PenMode(mode(rng));
        const PenStyle st = PenStyle(style(rng));
        const int fs = size(rng);
        // Captures by value, as do the operations below, because they run after this loop's
        // variables are gone.
        auto pen = [=](ImageCanvas& cv) {
            cv.Pen.Width = w;
            cv.Pen.Mode = m;
            cv.Pen.Style = st;
            cv.Pen.Color = 0x30C0F0;
            cv.Brush.Color = 0x8040C0;
        };
        std::ostringstream at;
        at << " " << a.x << "," << a.y << " " << b.x << "," << b.y << " pen " << w;
        ops.push_back({"line" + at.str(), [=](ImageCanvas& cv) { pen(cv); cv.MoveTo(a.x, a.y); cv.LineTo(b.x, b.y); }});
        ops.push_back({"straight line" + at.str(), [=](ImageCanvas& cv) {
                           pen(cv);
                           cv.Pen.Style = PenStyle::Solid;
                           cv.MoveTo(a.x, a.y);
                           cv.LineTo(b.x, a.y);
                       }});
        ops.push_back({"polyline" + at.str(), [=](ImageCanvas& cv) { pen(cv); cv.Polyline({a, b, c, d}); }});
        ops.push_back({"polygon" + at.str(), [=](ImageCanvas& cv) { pen(cv); cv.Polygon({a, b, c, d}); }});
        ops.push_back({"rectangle" + at.str(), [=](ImageCanvas& cv) { pen(cv); cv.Rectangle(a.x, a.y, b.x, b.y); }});
        ops.push_back({"fill" + at.str(), [=](ImageCanvas& cv) { pen(cv); cv.FillRect(a.x, a.y, b.x, b.y); }});
        ops.push_back({"ellipse" + at.str(), [=](ImageCanvas& cv) { pen(cv); cv.Ellipse(a.x, a.y, b.x, b.y); }});
        ops.push_back({"pixel" + at.str(), [=](ImageCanvas& cv) { cv.SetPixel(a.x, a.y, 0x123456); }});
        for (const QString& text : {QStringLiteral("高1234.5 量縮整理"), StackedMarks()}) {
            // Twice: the first from Qt, the second from the kept pixels.
            for (int n = 0; n < 2; ++n)
                ops.push_back({"text" + at.str() + " size " + std::to_string(fs), [=](ImageCanvas& cv) {
                                   cv.Font.Size = fs;
                                   cv.Font.Color = 0x0000FF;
                                   cv.Brush.Style = n == 0 ? BrushStyle::Solid : BrushStyle::Clear;
                                   // Shifting by 40 turns the range -40..240 into 0..280, so text
                                   // starts at or beyond the left and top edges, never before
                                   // them.
                                   cv.TextOut(a.x + 40, a.y + 40, text);
                                   // pen() sets only the brush colour; without this reset, shapes
                                   // after a Clear text would be drawn unfilled.
                                   cv.Brush.Style = BrushStyle::Solid;
                               }});
        }
    }
    return ops;
}

TEST(CanvasChange, EveryChangedPixelLiesInTheBoxTheDrawingTells_FaultStaleScreenPixels)
{
    std::mt19937 rng(20270103);
    const std::vector<Operation> ops = RandomOperations(rng);
    ImageCanvas source(60, 40);
    source.Brush.Color = 0x00FF00;
    source.FillRect(0, 0, 60, 40);
    for (const bool clipped : {false, true}) {
        ImageCanvas canvas(kW, kH);
        FillNoise(canvas);
        std::vector<Rect> told;
        // Attached after FillNoise, so the background's own changes are not recorded.
        canvas.OnChange = [&](const Rect& box) { told.push_back(box); };
        if (clipped)
            canvas.SetClipRect({17, 9, 150, 100});
        std::vector<Operation> all = ops;
        // Same size as the source, but 10 columns pass the right edge (210 against 200); in the
        // clipped round it starts at the clip box's right edge, 150.
        all.push_back({"copy", [&](ImageCanvas& cv) { cv.CopyRect({150, 80, 210, 120}, source, {0, 0, 60, 40}); }});
        all.push_back({"scaled copy", [&](ImageCanvas& cv) { cv.CopyRect({-5, 3, 40, 30}, source, {0, 0, 60, 40}); }});
        for (const Operation& op : all) {
            // QImage shares its data implicitly; copy() gives a snapshot that later drawing cannot
            // alter.
            const QImage before = canvas.Pixels().copy();
            // Without this, a box from an earlier drawing could cover a pixel this one failed to
            // tell.
            told.clear();
            op.draw(canvas);
            for (int py = 0; py < kH; ++py)
                for (int px = 0; px < kW; ++px) {
                    if (canvas.Pixels().pixel(px, py) == before.pixel(px, py))
                        continue;
                    bool inside = false;
                    for (const Rect& box : told)
                        inside = inside || box.Contains(px, py);
                    ASSERT_TRUE(inside) << op.name << (clipped ? " clipped" : "") << ": pixel " << px << "," << py
                                        << " changed outside the " << told.size() << " boxes told";
                }
        }
    }
}

TEST(CanvasChange, ASmallDrawingTellsASmallBox)
{
    ImageCanvas canvas(kW, kH);
    std::vector<Rect> told;
    canvas.OnChange = [&](const Rect& box) { told.push_back(box); };
    canvas.FillRect(10, 20, 14, 25);
    canvas.MoveTo(50, 60);
    canvas.LineTo(50, 70);
    // Right and bottom are exclusive: the line at x 50 gives 50..51, and its end at y 70 gives 71.
    // Comparing whole vectors also requires one box per drawing, in order, and none for MoveTo.
    EXPECT_EQ(told, (std::vector<Rect>{{10, 20, 14, 25}, {50, 60, 51, 71}}));
}

} // namespace
