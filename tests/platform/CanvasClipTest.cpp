// Shapes that reach past the canvas, up to the ends of the int range, draw on
// the canvas exactly the pixels that the same shape leaves there when it is
// drawn whole on a canvas big enough to hold it.
#include "platform/Canvas.h"

#include <gtest/gtest.h>

#include <QImage>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kW = 64;
constexpr int kH = 48;
// The small canvas lies at (kAt, kAt) in the big one; the shapes of the
// crossing table reach at most this far past the small canvas.
constexpr int kAt = 400;
constexpr Point kOffset{kAt, kAt};
constexpr int kBigW = kW + 2 * kAt;
constexpr int kBigH = kH + 2 * kAt;

constexpr TColor kRed = 0x0000FF;
constexpr TColor kBlue = 0xFF0000;
constexpr TColor kSilver = 0xC0C0C0;

struct PenCase {
    const char* name;
    int width;
    PenStyle style;
    PenMode mode;
};
const PenCase kPens[] = {
    {"copy", 1, PenStyle::Solid, PenMode::Copy},  {"xor-dot", 1, PenStyle::Dot, PenMode::Xor},
    {"notxor-dashdotdot", 1, PenStyle::DashDotDot, PenMode::NotXor},
    {"xor-3", 3, PenStyle::Solid, PenMode::Xor},  {"copy-6", 6, PenStyle::Solid, PenMode::Copy},
    {"clear", 1, PenStyle::Clear, PenMode::Copy},
};

void SetPen(Canvas& c, const PenCase& pen, bool brush)
{
    c.Pen.Color = kSilver;
    c.Pen.Width = pen.width;
    c.Pen.Style = pen.style;
    c.Pen.Mode = pen.mode;
    c.Brush.Color = kBlue;
    c.Brush.Style = brush ? BrushStyle::Solid : BrushStyle::Clear;
}

// A background in which every pixel differs, laid out from origin, so that a
// wrong or doubled XOR shows anywhere.
ImageCanvas Noise(int width, int height, Point origin)
{
    ImageCanvas c(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const auto u = static_cast<std::uint32_t>(x - origin.x), v = static_cast<std::uint32_t>(y - origin.y);
            c.SetPixel(x, y, TColor((u * 2654435761u) ^ (v * 40503u) ^ 0x5A5A5Au) & 0xFFFFFF);
        }
    return c;
}

const ImageCanvas& SmallNoise()
{
    static const ImageCanvas c = Noise(kW, kH, {0, 0});
    return c;
}

const ImageCanvas& BigNoise()
{
    static const ImageCanvas c = Noise(kBigW, kBigH, kOffset);
    return c;
}

std::string PngName(const std::string& what)
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name() + "_" + what + ".png";
    for (char& c : name)
        if (c == '/' || c == ' ' || c == ',')
            c = '_';
    return name;
}

// The small canvas against the part of the big one at `at`; on a mismatch both
// images are left as PNGs in the working folder.
::testing::AssertionResult SameAsCrop(const ImageCanvas& small, const ImageCanvas& big, Point at,
                                      const std::string& what)
{
    int wrong = 0;
    Point first{};
    for (int y = 0; y < small.Height(); ++y)
        for (int x = 0; x < small.Width(); ++x)
            if (small.Pixel(x, y) != big.Pixel(x + at.x, y + at.y) && wrong++ == 0)
                first = {x, y};
    if (wrong == 0)
        return ::testing::AssertionSuccess();
    small.Pixels().save(QString::fromStdString(PngName(what + "_clipped")));
    big.Pixels().copy(at.x, at.y, small.Width(), small.Height()).save(QString::fromStdString(PngName(what + "_whole")));
    return ::testing::AssertionFailure() << what << ": " << wrong << " pixels differ, first at " << first.x << ","
                                         << first.y << " (0x" << std::hex << small.Pixel(first.x, first.y)
                                         << " instead of 0x" << big.Pixel(first.x + at.x, first.y + at.y) << ")";
}

Point Shift(Point p, Point by) { return {p.x + by.x, p.y + by.y}; }

std::vector<Point> Shift(std::vector<Point> points, Point by)
{
    for (Point& p : points)
        p = Shift(p, by);
    return points;
}

enum class Kind { Line, Polyline, Rectangle, Ellipse, Polygon };

struct Shape {
    std::string name;
    Kind kind;
    std::vector<Point> points; // Line: from, to; Rectangle, Ellipse: two corners
};

void Draw(Canvas& c, const Shape& s, Point by)
{
    const std::vector<Point> p = Shift(s.points, by);
    switch (s.kind) {
    case Kind::Line:
        c.MoveTo(p[0].x, p[0].y);
        c.LineTo(p[1].x, p[1].y);
        break;
    case Kind::Polyline: c.Polyline(p); break;
    case Kind::Rectangle: c.Rectangle(p[0].x, p[0].y, p[1].x, p[1].y); break;
    case Kind::Ellipse: c.Ellipse(p[0].x, p[0].y, p[1].x, p[1].y); break;
    case Kind::Polygon: c.Polygon(p); break;
    }
}

// Draws `clipped` on the small canvas and `whole` at kOffset on the big one,
// both over the same noise, with every pen, and compares.
void ExpectSamePixels(const Shape& clipped, const Shape& whole, bool brush,
                      const std::function<bool(const PenCase&)>& penFilter = nullptr)
{
    for (const PenCase& pen : kPens) {
        if (penFilter && !penFilter(pen))
            continue;
        ImageCanvas small = SmallNoise();
        ImageCanvas big = BigNoise();
        SetPen(small, pen, brush);
        SetPen(big, pen, brush);
        Draw(small, clipped, {0, 0});
        Draw(big, whole, kOffset);
        EXPECT_TRUE(SameAsCrop(small, big, kOffset, clipped.name + "_" + pen.name + (brush ? "" : "_hollow")));
    }
}

// Shapes that cross each edge and corner of the canvas, with their far parts
// within kAt of it, so that the big canvas holds them whole.
const std::vector<Shape>& CrossingShapes()
{
    static const std::vector<Shape> shapes = {
        {"line-left", Kind::Line, {{-300, 20}, {30, 25}}},
        {"line-right", Kind::Line, {{30, 10}, {400, 30}}},
        {"line-top", Kind::Line, {{20, -250}, {40, 30}}},
        {"line-bottom", Kind::Line, {{20, 30}, {10, 350}}},
        {"line-through", Kind::Line, {{-300, -200}, {300, 260}}},
        {"line-through-back", Kind::Line, {{350, 300}, {-310, -7}}},
        {"line-corner", Kind::Line, {{70, -5}, {-5, 70}}},
        {"line-across", Kind::Line, {{-100, 10}, {200, 10}}},
        {"line-down", Kind::Line, {{32, -100}, {32, 200}}},
        {"line-steep", Kind::Line, {{5, 5}, {-7, 300}}},
        {"line-misses", Kind::Line, {{100, 100}, {200, -100}}},
        {"line-grazes-corner", Kind::Line, {{-40, 87}, {87, -40}}},
        {"polyline", Kind::Polyline, {{-200, 5}, {30, 40}, {300, 10}, {20, -100}, {40, 20}}},
        {"polyline-outside-joins", Kind::Polyline, {{-50, -50}, {100, 30}, {-50, 40}, {10, 200}}},
        {"rect-top-left", Kind::Rectangle, {{-100, -100}, {30, 30}}},
        {"rect-bottom-right", Kind::Rectangle, {{30, 20}, {300, 300}}},
        {"rect-left-right", Kind::Rectangle, {{-50, 10}, {200, 30}}},
        {"rect-top-bottom", Kind::Rectangle, {{10, -60}, {20, 200}}},
        {"rect-reversed", Kind::Rectangle, {{50, 300}, {-20, 30}}},
        {"rect-around", Kind::Rectangle, {{-200, -200}, {300, 300}}},
        {"ellipse-top-left", Kind::Ellipse, {{-100, -50}, {40, 40}}},
        {"ellipse-bottom-right", Kind::Ellipse, {{20, 10}, {200, 100}}},
        {"ellipse-edge-across", Kind::Ellipse, {{-300, -300}, {364, 100}}},
        {"ellipse-flat", Kind::Ellipse, {{-20, 20}, {80, 30}}},
        {"polygon-triangle", Kind::Polygon, {{-200, 40}, {30, -100}, {100, 100}}},
        {"polygon-star", Kind::Polygon, {{-60, 24}, {120, 10}, {-10, -40}, {30, 90}, {90, -30}}},
        {"polygon-around", Kind::Polygon, {{-300, -300}, {360, -300}, {360, 340}, {-300, 340}}},
    };
    return shapes;
}

TEST(CanvasClipping, ShapesCrossingTheEdgesDrawWhatTheWholeShapeDrawsThere)
{
    for (const Shape& s : CrossingShapes()) {
        ExpectSamePixels(s, s, true);
        if (s.kind == Kind::Rectangle || s.kind == Kind::Ellipse || s.kind == Kind::Polygon)
            ExpectSamePixels(s, s, false);
        if (HasFailure())
            return;
    }
}

TEST(CanvasClipping, ClipBoxLimitsShapesAsTheCanvasEdgeDoes)
{
    // The clip box is an edge inside the canvas: the shape drawn with it equals
    // the shape drawn without it wherever the box lets pixels through.
    const Rect box{10, 8, 50, 40};
    for (const Shape& s : CrossingShapes()) {
        for (const PenCase& pen : kPens) {
            ImageCanvas clipped = SmallNoise();
            ImageCanvas whole = SmallNoise();
            SetPen(clipped, pen, true);
            SetPen(whole, pen, true);
            clipped.SetClipRect(box);
            Draw(clipped, s, {0, 0});
            Draw(whole, s, {0, 0});
            int wrong = 0;
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) {
                    const TColor want = box.Contains(x, y) ? whole.Pixel(x, y) : SmallNoise().Pixel(x, y);
                    wrong += clipped.Pixel(x, y) != want;
                }
            EXPECT_EQ(wrong, 0) << s.name << " " << pen.name;
        }
        if (HasFailure())
            return;
    }
}

// The plain walk the line rule is defined by: Bresenham from `from`, every
// pixel, stopping before `to`.
std::vector<Point> PlainWalk(Point from, Point to)
{
    std::vector<Point> out;
    const int dx = std::abs(to.x - from.x), dy = -std::abs(to.y - from.y);
    const int sx = from.x < to.x ? 1 : -1, sy = from.y < to.y ? 1 : -1;
    int err = dx + dy, x = from.x, y = from.y;
    while (x != to.x || y != to.y) {
        out.push_back({x, y});
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
    return out;
}

TEST(CanvasClipping, ThinLinesCutAtTheEdgeKeepThePixelsOfThePlainWalk)
{
    // Many slopes and directions through and near a small canvas, so that
    // every octant and every edge is entered and left at many phases; then
    // as many lines that lie wholly on the canvas.
    std::uint32_t seed = 12345;
    auto next = [&](int range) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % std::uint32_t(2 * range + 1)) - range;
    };
    for (int i = 0; i < 6000; ++i) {
        const bool within = i >= 3000;
        auto place = [&](int size) { return within ? next(size / 2 - 1) + size / 2 : next(150) + size / 2; };
        const Point from{place(kW), place(kH)};
        const Point to{place(kW), place(kH)};
        ImageCanvas canvas(kW, kH);
        canvas.Pen.Color = kRed;
        canvas.MoveTo(from.x, from.y);
        canvas.LineTo(to.x, to.y);
        ImageCanvas expected(kW, kH);
        for (const Point& p : PlainWalk(from, to))
            expected.SetPixel(p.x, p.y, kRed);
        ASSERT_EQ(canvas.Pixels(), expected.Pixels()) << from.x << "," << from.y << " -> " << to.x << "," << to.y;
    }
}

// The outline order the pen styles follow: ring by ring, each clockwise from
// the top-left corner with each corner once; a ring one pixel thin row by row.
std::vector<Point> PlainOutline(Rect box, int width)
{
    std::vector<Point> out;
    for (int ring = 0; ring < width; ++ring) {
        const int l = box.left + ring, t = box.top + ring, r = box.right - 1 - ring, b = box.bottom - 1 - ring;
        if (l > r || t > b)
            break;
        if (l == r || t == b) {
            for (int y = t; y <= b; ++y)
                for (int x = l; x <= r; ++x)
                    out.push_back({x, y});
            continue;
        }
        for (int x = l; x < r; ++x) out.push_back({x, t});
        for (int y = t; y < b; ++y) out.push_back({r, y});
        for (int x = r; x > l; --x) out.push_back({x, b});
        for (int y = b; y > t; --y) out.push_back({l, y});
    }
    return out;
}

TEST(CanvasClipping, RectangleOutlinesKeepThePlainRingOrder)
{
    const std::vector<int> dash{9, 3, 3, 3, 3, 3}; // DashDotDot
    auto on = [&](std::size_t n) {
        int k = int(n % 24);
        for (std::size_t i = 0; i < dash.size(); ++i) {
            if (k < dash[i])
                return i % 2 == 0;
            k -= dash[i];
        }
        return true;
    };
    for (Rect box : {Rect{2, 3, 40, 30}, Rect{5, 5, 6, 40}, Rect{5, 5, 60, 6}, Rect{0, 0, 64, 48}, Rect{7, 9, 9, 11},
                     Rect{10, 10, 23, 17}}) {
        for (int width : {1, 2, 3, 5, 9}) {
            ImageCanvas canvas = SmallNoise();
            canvas.Pen.Color = kSilver;
            canvas.Pen.Mode = PenMode::Xor;
            canvas.Pen.Width = width;
            canvas.Pen.Style = PenStyle::DashDotDot;
            canvas.Brush.Style = BrushStyle::Clear;
            canvas.Rectangle(box);
            ImageCanvas expected = SmallNoise();
            const std::vector<Point> outline = PlainOutline(box, width);
            for (std::size_t n = 0; n < outline.size(); ++n)
                if (width > 1 || on(n)) {
                    const Point p = outline[n];
                    expected.SetPixel(p.x, p.y, expected.Pixel(p.x, p.y) ^ kSilver);
                }
            EXPECT_EQ(canvas.Pixels(), expected.Pixels())
                << box.left << "," << box.top << "," << box.right << "," << box.bottom << " width " << width;
        }
    }
}

// A line from a - back * v to a + ahead * v with the direction v passes a at
// a whole step of its walk, and from there on its pixels repeat with v: every
// line of that direction through a leaves the same pixels near a. So a line
// whose ends lie far beyond any canvas is checked against a short one.
struct FarLine {
    const char* name;
    Point a;
    Point v;
    std::int64_t back, ahead;
};

Point Along(Point a, Point v, std::int64_t k)
{
    const std::int64_t x = a.x + std::int64_t(v.x) * k, y = a.y + std::int64_t(v.y) * k;
    EXPECT_GE(x, INT_MIN);
    EXPECT_LE(x, INT_MAX);
    EXPECT_GE(y, INT_MIN);
    EXPECT_LE(y, INT_MAX);
    return {int(x), int(y)};
}

TEST(CanvasClipping, LinesWithFarEndsDrawWhatTheirVisiblePartDraws)
{
    const FarLine lines[] = {
        {"x=10 to x=1e8", {10, 20}, {1, 0}, 0, 100000000},
        {"slope 1/3 to 1e8", {10, 20}, {3, 1}, 0, 33333333},
        {"both ends far", {30, 24}, {-2, 5}, 400000000, 400000000},
        {"INT_MIN,INT_MIN to INT_MAX,INT_MAX", {0, 0}, {1, 1}, std::int64_t(1) << 31, INT_MAX},
        {"slope 1/2 over the int range", {0, 0}, {2, 1}, std::int64_t(1) << 30, (std::int64_t(1) << 30) - 1},
        {"steep over the int range", {20, 47}, {1, -3}, 700000000, 700000000},
        {"INT_MAX to INT_MIN across", {63, 0}, {-1, 0}, INT_MAX - 63, (std::int64_t(1) << 31) + 63},
        {"vertical", {5, 5}, {0, 1}, 1000000000, 1000000000},
        {"from far to inside", {40, 30}, {-7, 4}, 250000000, 0},
    };
    for (const FarLine& l : lines) {
        SCOPED_TRACE(l.name);
        const int major = std::max(std::abs(l.v.x), std::abs(l.v.y));
        // The short line reaches past the small canvas on the big one, and it
        // starts on the same phase of the pen's pattern (its period divides 24).
        const std::int64_t reach = (kAt - kW) / major;
        std::int64_t back = l.back;
        if (back > reach)
            back = reach - ((reach - back) % 24 + 24) % 24;
        const Shape far{l.name, Kind::Line, {Along(l.a, l.v, -l.back), Along(l.a, l.v, l.ahead)}};
        const Shape near{l.name, Kind::Line, {Along(l.a, l.v, -back), Along(l.a, l.v, std::min(l.ahead, reach))}};
        ExpectSamePixels(far, near, true);
    }
}

TEST(CanvasClipping, RectanglesWithFarCornersDrawWhatTheirVisiblePartDraws)
{
    // The dotted outline's phase on the left side depends on the perimeter up
    // to it: the short rectangle gets the same perimeter modulo the period.
    const std::int64_t farW = std::int64_t(INT_MAX) - 1 - 10, farH = farW;
    const std::int64_t nearH = 300;
    const std::int64_t nearW = 300 + (((farW + farH - 300 - nearH) % 12) + 12) % 12;
    ExpectSamePixels({"to INT_MAX", Kind::Rectangle, {{10, 10}, {INT_MAX, INT_MAX}}},
                     {"to INT_MAX", Kind::Rectangle, {{10, 10}, {int(10 + nearW + 1), int(10 + nearH + 1)}}}, true);
    ExpectSamePixels({"around by 1e8", Kind::Rectangle, {{-100000000, -100000000}, {100000000, 100000000}}},
                     {"around by 1e8", Kind::Rectangle, {{-300, -300}, {kW + 300, kH + 300}}}, true);
    // A band over the whole int range: its pattern phase is not matched, so solid pens only.
    auto solid = [](const PenCase& p) { return p.style == PenStyle::Solid || p.style == PenStyle::Clear; };
    ExpectSamePixels({"band", Kind::Rectangle, {{INT_MIN, 20}, {INT_MAX, 30}}},
                     {"band", Kind::Rectangle, {{-300, 20}, {kW + 300, 30}}}, true, solid);
    ExpectSamePixels({"reversed band", Kind::Rectangle, {{INT_MAX, INT_MAX}, {INT_MIN, 30}}},
                     {"reversed band", Kind::Rectangle, {{-300, 30}, {kW + 300, kH + 300}}}, false, solid);
}

TEST(CanvasClipping, PolygonsWithFarCornersDrawWhatTheirVisiblePartDraws)
{
    // Only the top edge crosses the canvas; the slanted edges pass far to the sides.
    auto solid = [](const PenCase& p) { return p.style == PenStyle::Solid || p.style == PenStyle::Clear; };
    const Shape near{"near", Kind::Polygon, {{-380, 10}, {kW + 380, 10}, {kW / 2, 10 + 760}}};
    ExpectSamePixels({"1e8", Kind::Polygon, {{-100000000, 10}, {100000000, 10}, {0, 100000000}}}, near, true, solid);
    ExpectSamePixels({"int range", Kind::Polygon, {{INT_MIN, 10}, {INT_MAX, 10}, {0, INT_MAX}}}, near, true, solid);
    ExpectSamePixels({"int range, hollow", Kind::Polygon, {{INT_MIN, 10}, {INT_MAX, 10}, {0, INT_MAX}}}, near, false,
                     solid);
}

TEST(CanvasClipping, EllipseOverTheWholeIntRangeFillsTheCanvas)
{
    ImageCanvas canvas = SmallNoise();
    canvas.Pen.Color = kRed;
    canvas.Brush.Color = kBlue;
    canvas.Ellipse(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            ASSERT_EQ(canvas.Pixel(x, y), kBlue) << x << "," << y;
}

TEST(CanvasClipping, FarShapesDrawnTwiceInXorModeRestoreTheImage)
{
    ImageCanvas canvas = SmallNoise();
    canvas.Pen.Color = kSilver;
    canvas.Pen.Mode = PenMode::Xor;
    canvas.Brush.Style = BrushStyle::Clear;
    for (int width : {1, 4}) {
        canvas.Pen.Width = width;
        for (int pass = 0; pass < 2; ++pass) {
            canvas.MoveTo(10, 20);
            canvas.LineTo(100000000, 20);
            canvas.MoveTo(INT_MIN, INT_MAX);
            canvas.LineTo(INT_MAX, INT_MIN);
            canvas.Polyline({{INT_MIN, 0}, {30, 30}, {INT_MAX, 5}, {40, INT_MIN}});
            canvas.Rectangle(INT_MIN, 5, 20, INT_MAX);
            canvas.Polygon({{INT_MIN, INT_MIN}, {50, 40}, {INT_MAX, INT_MIN}});
            if (pass == 0) {
                EXPECT_NE(canvas.Pixels(), SmallNoise().Pixels()) << width;
            }
        }
        EXPECT_EQ(canvas.Pixels(), SmallNoise().Pixels()) << width;
    }
}

TEST(CanvasClipping, TextFarOffTheCanvasLeavesItAlone)
{
    ImageCanvas canvas = SmallNoise();
    canvas.Brush.Color = kBlue;
    for (Point p : {Point{INT_MAX, 10}, Point{INT_MIN, 10}, Point{10, INT_MAX}, Point{10, INT_MIN},
                    Point{INT_MAX - 5, INT_MAX - 5}, Point{1 << 24, -(1 << 24)}})
        canvas.TextOut(p.x, p.y, QStringLiteral("開12.50"));
    EXPECT_EQ(canvas.Pixels(), SmallNoise().Pixels());
    canvas.TextOut(-3, -3, QStringLiteral("開12.50")); // partly visible: drawn
    EXPECT_NE(canvas.Pixels(), SmallNoise().Pixels());
}

TEST(RectSpan, WidthAndHeightSaturateInsteadOfOverflowing)
{
    EXPECT_EQ((Rect{INT_MIN, INT_MIN, INT_MAX, INT_MAX}.Width()), INT_MAX);
    EXPECT_EQ((Rect{INT_MIN, INT_MIN, INT_MAX, INT_MAX}.Height()), INT_MAX);
    EXPECT_EQ((Rect{INT_MAX, INT_MAX, INT_MIN, INT_MIN}.Width()), INT_MIN);
    EXPECT_EQ((Rect{INT_MAX, 0, INT_MIN, 0}.Normalised().Width()), INT_MAX);
    EXPECT_EQ((Rect{-5, 3, 7, -2}.Width()), 12);
    EXPECT_EQ((Rect{-5, 3, 7, -2}.Height()), -5);
}

} // namespace
