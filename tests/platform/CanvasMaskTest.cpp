// Wide pens and polygon interiors are drawn from masks made relative to the
// shape's first point and kept for shapes seen before; the pixels must be the
// ones of a mask over the whole visible box made for every shape afresh.
#include "platform/Canvas.h"
#include "platform/CanvasCaches.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <climits>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kW = 97;
constexpr int kH = 61;

ImageCanvas Noise(int w = kW, int h = kH)
{
    ImageCanvas c(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            c.SetPixel(x, y, TColor((std::uint32_t(x) * 2654435761u) ^ (std::uint32_t(y) * 40503u) ^ 0x5A5A5Au) & 0xFFFFFF);
    return c;
}

struct Shape {
    bool polygon = false;
    std::vector<Point> points; // relative to the placement
    CanvasPen pen;
    bool brush = true;
};

std::string Describe(const Shape& s, Point at, bool clipped)
{
    std::ostringstream o;
    o << (s.polygon ? "polygon" : "polyline") << " at " << at.x << "," << at.y << (clipped ? " clipped" : "")
      << " pen " << s.pen.Width << "/" << int(s.pen.Mode) << (s.brush ? "" : " no brush") << ":";
    for (const Point& p : s.points)
        o << " " << p.x << "," << p.y;
    return o.str();
}

Shape RandomShape(std::mt19937& rng)
{
    std::uniform_int_distribution<int> coin(0, 1);
    std::uniform_int_distribution<int> count(2, 10); // past the points a kept shape may have
    std::uniform_int_distribution<int> reach(-30, 30);
    std::uniform_int_distribution<int> width(1, 12);
    std::uniform_int_distribution<int> mode(0, 2);
    Shape s;
    s.polygon = coin(rng) == 1;
    const int n = count(rng) + (s.polygon ? 1 : 0);
    for (int i = 0; i < n; ++i)
        s.points.push_back(i == 0 ? Point{0, 0} : Point{reach(rng), reach(rng)});
    // Short strokes, the round ends of columns, and repeated points.
    if (!s.polygon && coin(rng) == 1)
        s.points = {{0, 0}, {0, reach(rng) / 3}};
    s.pen.Color = 0x30C0F0;
    s.pen.Width = s.polygon && coin(rng) == 1 ? 1 : width(rng);
    s.pen.Mode = PenMode(mode(rng));
    s.brush = !s.polygon || coin(rng) == 1;
    return s;
}

void Draw(ImageCanvas& c, const Shape& s, Point at)
{
    c.Pen = s.pen;
    c.Brush.Color = 0x8040C0;
    c.Brush.Style = s.brush ? BrushStyle::Solid : BrushStyle::Clear;
    std::vector<Point> pts;
    for (const Point& p : s.points)
        pts.push_back({int(std::int64_t(p.x) + at.x), int(std::int64_t(p.y) + at.y)});
    if (s.polygon)
        c.Polygon(pts);
    else
        c.Polyline(pts);
}

::testing::AssertionResult SamePixels(const ImageCanvas& fast, const ImageCanvas& reference)
{
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (fast.Pixel(x, y) != reference.Pixel(x, y))
                return ::testing::AssertionFailure() << "first difference at " << x << "," << y << ": 0x" << std::hex
                                                     << fast.Pixel(x, y) << " instead of 0x" << reference.Pixel(x, y);
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(CanvasMasks, CachedShiftedMasksDrawThePixelsOfTheWholeBoxMask)
{
    std::mt19937 rng(20261219);
    std::uniform_int_distribution<int> inside(-8, kW + 8);
    std::uniform_int_distribution<int> insideY(-8, kH + 8);
    // Near the origin, crossing every edge, just past the cut margin, and at
    // the ends of the int range.
    const std::vector<Point> fixedPlaces = {{0, 0},     {kW - 1, kH - 1}, {-5, 20},      {kW + 3, 30},
                                            {40, -4},   {40, kH + 2},     {1100, 20},    {-1090, 30},
                                            {30, 1095}, {INT_MAX - 20, 5}, {INT_MIN + 20, INT_MAX - 10}};
    int drawn = 0;
    for (int round = 0; round < 400; ++round) {
        const Shape s = RandomShape(rng);
        std::vector<Point> places = fixedPlaces;
        for (int k = 0; k < 4; ++k)
            places.push_back({inside(rng), insideY(rng)});
        for (const bool clipped : {false, true}) {
            ImageCanvas fast = Noise();
            ImageCanvas reference = Noise();
            CanvasCaches referenceForm;
            referenceForm.Shapes.Reference = true;
            reference.UseCaches(referenceForm);
            if (clipped) {
                fast.SetClipRect({11, 7, 70, 50});
                reference.SetClipRect({11, 7, 70, 50});
            }
            // Each shape at every place, twice over: the second time it comes
            // from the cache, and in the XOR modes it restores the pixels.
            for (int pass = 0; pass < 2; ++pass)
                for (const Point& at : places) {
                    Draw(fast, s, at);
                    Draw(reference, s, at);
                    ASSERT_TRUE(SamePixels(fast, reference)) << Describe(s, at, clipped) << " pass " << pass;
                    ++drawn;
                }
        }
    }
    EXPECT_GT(drawn, 0);
}

// More shapes than are kept: when the kept shapes are let go, none of them
// may still be answered for, and a shape drawn again is made afresh.
TEST(CanvasMasks, ShapesDrawnAgainAfterTheKeptOnesWereLetGoAreMadeAfresh)
{
    constexpr int kLong = 700;
    ImageCanvas fast(40, kLong + 20);
    CanvasCaches referenceForm;
    referenceForm.Shapes.Reference = true;
    ImageCanvas reference(40, kLong + 20, referenceForm);
    auto stroke = [](ImageCanvas& c, int length) {
        c.Pen.Width = 3;
        c.Pen.Mode = PenMode::Xor;
        c.Pen.Color = 0x102030 + length;
        c.MoveTo(12, 8);
        c.LineTo(12, 8 + length);
    };
    // Every length is a shape of its own, drawn with the few before it again:
    // whenever the kept shapes are let go, the next ones asked for were drawn
    // just before.
    for (int length = 1; length <= kLong; ++length)
        for (int back = 0; back < 4 && back < length; ++back) {
            stroke(fast, length - back);
            stroke(reference, length - back);
        }
    EXPECT_EQ(fast.Pixels(), reference.Pixels());
}

namespace {

constexpr int kPageW = 1280;
constexpr int kPageH = 800;

::testing::AssertionResult SamePagePixels(const ImageCanvas& fast, const ImageCanvas& reference)
{
    if (fast.Pixels() == reference.Pixels())
        return ::testing::AssertionSuccess();
    int differ = 0;
    for (int y = 0; y < kPageH; ++y)
        for (int x = 0; x < kPageW; ++x)
            differ += fast.Pixel(x, y) != reference.Pixel(x, y);
    return ::testing::AssertionFailure() << differ << " pixels differ";
}

} // namespace

// On a page-sized canvas: shapes at coordinates in every power-of-two range
// up to the page's size, drawn in pairs that share their first points and
// differ after them, each pair at the same place and then a little further
// along. A kept shape may only be reused for a shape with all its points.
TEST(CanvasMasks, ShapesSharingTheirFirstPointsOnAPageAreEachDrawnWhole)
{
    std::mt19937 rng(20270103);
    std::uniform_int_distribution<int> reach(-40, 40);
    std::uniform_int_distribution<int> width(2, 9);
    std::uniform_int_distribution<int> mode(0, 2);
    std::uniform_int_distribution<int> px(60, kPageW - 60);
    std::uniform_int_distribution<int> py(60, kPageH - 60);
    // Places near the origin, at the page's far corner, in the larger ranges
    // and on their boundaries (512, 1024), where Qt's rounding changes.
    std::vector<Point> places = {{50, 50}, {kPageW - 50, kPageH - 50}, {511, 255}, {512, 256},
                                 {1023, 700}, {1024, 511}, {1200, 600}, {700, 760}};
    for (int k = 0; k < 8; ++k)
        places.push_back({px(rng), py(rng)});
    ImageCanvas fast = Noise(kPageW, kPageH);
    ImageCanvas reference = Noise(kPageW, kPageH);
    CanvasCaches referenceForm;
    referenceForm.Shapes.Reference = true;
    reference.UseCaches(referenceForm);
    int drawn = 0;
    for (int round = 0; round < 24; ++round) {
        const bool polygon = round % 2 == 1;
        // The points both shapes share: two for a stroke, three for a polygon,
        // then each its own last points.
        const int shared = polygon ? 3 : 2;
        const int total = polygon ? 6 : 5;
        Shape a, b;
        a.polygon = b.polygon = polygon;
        a.pen.Width = b.pen.Width = polygon && round % 4 == 1 ? 1 : width(rng);
        a.pen.Mode = b.pen.Mode = PenMode(mode(rng));
        a.pen.Color = b.pen.Color = 0x30C0F0;
        for (int i = 0; i < total; ++i) {
            const Point p = i == 0 ? Point{0, 0} : Point{reach(rng), reach(rng)};
            a.points.push_back(p);
            b.points.push_back(i < shared ? p : Point{p.x + 7 + i, p.y - 9 + 2 * i});
        }
        for (const Point& at : places)
            for (const Point& place : {at, Point{at.x + 3, at.y + 1}})
                for (const Shape* s : {&a, &b}) {
                    Draw(fast, *s, place);
                    Draw(reference, *s, place);
                    ASSERT_TRUE(SamePagePixels(fast, reference)) << Describe(*s, place, false);
                    ++drawn;
                }
    }
    EXPECT_GT(drawn, 0);
}

// Letting go of the kept shapes and texts between drawings leaves no answer
// behind: the same shapes and texts drawn again are made afresh, exactly.
TEST(CanvasMasks, ShapesAndTextsDrawnAfterAFlushAreMadeAfresh)
{
    ImageCanvas fast = Noise();
    ImageCanvas reference = Noise();
    CanvasCaches referenceForm;
    referenceForm.Shapes.Reference = true;
    referenceForm.Texts.Reference = true;
    reference.UseCaches(referenceForm);
    for (int round = 0; round < 4; ++round) {
        for (ImageCanvas* c : {&fast, &reference}) {
            c->Pen.Width = 3 + round % 2;
            c->Pen.Mode = PenMode::Xor;
            c->Pen.Color = 0x405060;
            c->Polyline({{10, 10}, {30, 25}, {50, 12}});
            c->Brush.Color = 0x102030;
            c->Polygon({{60, 5}, {90, 20}, {70, 40}, {62, 30}});
            c->Brush.Style = BrushStyle::Clear;
            c->TextOut(5, 40, QStringLiteral("開 12.5"));
            c->Brush.Style = BrushStyle::Solid;
        }
        ASSERT_TRUE(SamePixels(fast, reference)) << "round " << round;
        if (round % 2 == 1)
            fast.Caches().Flush();
    }
}
