// Texts are drawn from the pixels kept of their first drawing, and straight
// solid lines as one run: the pixels must be the ones Qt's text drawing and
// the line walk give.
#include "platform/Canvas.h"
#include "platform/CanvasCaches.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The random text positions and the clip box of the text test are derived from this size, so
// changing it moves them along.
constexpr int kW = 160;
constexpr int kH = 90;

// Writes a fixed pattern computed from position and seed, masked to 24 colour bits. Equal seeds
// give two canvases of one size the same background, and the uneven pixels show up a drawing that
// touches a pixel it should have left or ignores what lies under it.
void FillNoise(ImageCanvas& c, std::uint32_t seed)
{
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x)
            c.SetPixel(x, y, ((std::uint32_t(x) * 2654435761u) ^ (std::uint32_t(y) * 40503u) ^ seed) & 0xFFFFFF);
}

// Texts whose pixels are not kept: one longer than the kept pixels may be,
// and one whose stacked marks reach past the room it is drawn in.
QString TooLongToKeep()
{
    QString s;
    for (int i = 0; i < 250; ++i)
        s += QStringLiteral("量縮整理");
    return s;
}

QString StackedMarks()
{
    QString s = QStringLiteral("e");
    for (int i = 0; i < 40; ++i)
        s += QChar(0x0301);
    return s + QStringLiteral("x");
}

// Labels of the kinds the pages draw: prices, signed changes, market words in
// both scripts, mixed, blank and long.
const QString kTexts[] = {
    QStringLiteral("123.45"),
    QStringLiteral("+0.50"),
    QStringLiteral("-12.3%"),
    QStringLiteral("開"),
    QStringLiteral("高1234.5"),
    QStringLiteral("决策98.76(+1.25%)"),
    QStringLiteral("現 100.00(-0.50)"),
    QStringLiteral("2330 台積電"),
    QStringLiteral("A"),
    QStringLiteral(" "),
    QStringLiteral(""),
    QStringLiteral("成交量 1,234,567 張 / 金額 98765432.10 元 — 一個很長的說明文字"),
    TooLongToKeep(),
    StackedMarks(),
};
const char* const kFaces[] = {"細明體", "宋体", "Sans Serif"};

::testing::AssertionResult SameTextPixels(ImageCanvas& kept, ImageCanvas& reference, const QString& what)
{
    if (kept.Pixels() == reference.Pixels())
        return ::testing::AssertionSuccess();
    int differ = 0;
    for (int y = 0; y < kept.Height(); ++y)
        for (int x = 0; x < kept.Width(); ++x)
            differ += kept.Pixel(x, y) != reference.Pixel(x, y);
    return ::testing::AssertionFailure() << what.toStdString() << ": " << differ << " pixels differ";
}

// The kept pixels are only used for texts whose drawing they reproduce; the
// others are drawn by Qt at every call, the second and third time too.
TEST(CanvasText, TextsThatCannotBeKeptAreDrawnByQtEveryTime)
{
    for (const QString& text : {TooLongToKeep(), StackedMarks()}) {
        CanvasCaches referenceForm;
        referenceForm.Texts.Reference = true;
        ImageCanvas kept(kW, kH), reference(kW, kH, referenceForm);
        FillNoise(kept, 3);
        FillNoise(reference, 3);
        for (int repeat = 0; repeat < 3; ++repeat) {
            for (ImageCanvas* c : {&kept, &reference}) {
                c->Font.Size = 15;
                c->Font.Color = 0x2040F0;
                c->Brush.Style = BrushStyle::Clear;
                c->TextOut(4 + repeat * 20, 30 + repeat * 9, text);
            }
            ASSERT_TRUE(SameTextPixels(kept, reference, text.left(8))) << "drawing " << repeat + 1;
        }
    }
}

// The looked-up font is reused only for the same face, size and weight: a
// change of weight alone, back and forth, draws and measures the new weight.
TEST(CanvasText, AChangeOfWeightAloneTakesTheOtherFont)
{
    for (const char* face : kFaces) {
        CanvasCaches referenceForm;
        referenceForm.Texts.Reference = true;
        ImageCanvas kept(kW, kH), reference(kW, kH, referenceForm);
        FillNoise(kept, 5);
        FillNoise(reference, 5);
        int line = 0;
        for (const bool bold : {false, true, false, true}) {
            for (ImageCanvas* c : {&kept, &reference}) {
                c->Font.Name = QString::fromUtf8(face);
                c->Font.Size = 12;
                c->Font.Bold = bold;
                c->Brush.Style = BrushStyle::Clear;
                c->TextOut(3, 2 + 20 * line, QStringLiteral("2330 台積電 Wm"));
            }
            ASSERT_EQ(kept.TextWidth(QStringLiteral("Wm 量縮整理")), reference.TextWidth(QStringLiteral("Wm 量縮整理")))
                << face << (bold ? " bold" : "");
            ASSERT_TRUE(SameTextPixels(kept, reference, QString::fromUtf8(face))) << (bold ? " bold" : "");
            ++line;
        }
    }
}

TEST(CanvasText, KeptTextPixelsEqualQtsDrawingAnywhereOnAnyBackground)
{
    std::mt19937 rng(20261219);
    std::uniform_int_distribution<int> pickText(0, int(std::size(kTexts)) - 1);
    std::uniform_int_distribution<int> pickFace(0, int(std::size(kFaces)) - 1);
    std::uniform_int_distribution<int> size(5, 20);
    std::uniform_int_distribution<int> coin(0, 1);
    std::uniform_int_distribution<int> x(-60, kW + 10);
    std::uniform_int_distribution<int> y(-30, kH + 10);
    std::uniform_int_distribution<std::uint32_t> colour(0, 0xFFFFFF);
    for (int round = 0; round < 6; ++round) {
        CanvasCaches referenceForm;
        referenceForm.Texts.Reference = true;
        ImageCanvas kept(kW, kH), reference(kW, kH, referenceForm);
        FillNoise(kept, round);
        FillNoise(reference, round);
        for (int step = 0; step < 400; ++step) {
            CanvasFont font;
            font.Name = QString::fromUtf8(kFaces[pickFace(rng)]);
            font.Size = size(rng);
            font.Bold = coin(rng) == 1;
            font.Color = colour(rng);
            CanvasBrush brush;
            brush.Style = coin(rng) == 1 ? BrushStyle::Solid : BrushStyle::Clear;
            brush.Color = colour(rng);
            const bool clipped = step % 7 == 0;
            const Rect clip{10, 5, kW - 20, kH - 15};
            const QString& text = kTexts[pickText(rng)];
            // Each text several times, so that most drawings use kept pixels.
            for (int repeat = 0; repeat < 3; ++repeat) {
                const Point at{x(rng), y(rng)};
                for (ImageCanvas* c : {&kept, &reference}) {
                    c->Font = font;
                    c->Brush = brush;
                    if (clipped)
                        c->SetClipRect(clip);
                    c->TextOut(at.x, at.y, text);
                    c->ClearClipRect();
                }
                ASSERT_EQ(kept.TextWidth(text), reference.TextWidth(text));
                if (kept.Pixels() != reference.Pixels()) {
                    std::ostringstream o;
                    o << "round " << round << " step " << step << ": \"" << text.toStdString() << "\" at " << at.x
                      << "," << at.y << " face " << font.Name.toStdString() << " size " << font.Size
                      << (font.Bold ? " bold" : "") << (brush.Style == BrushStyle::Solid ? " on a brush" : "")
                      << (clipped ? " clipped" : "");
                    FAIL() << o.str();
                }
            }
        }
    }
}

// A solid line along a row or a column covers its start up to the end pixel,
// which is left out, in the pen's mode, inside the visible box only.
TEST(CanvasLines, StraightSolidLinesCoverTheRunUpToTheEndPixel)
{
    struct Case {
        const char* name;
        Point from, to;
        bool clipped;
    };
    // The start pixel belongs to the line and the end pixel does not, so direction matters:
    // "right" covers columns 3 to 19, "left" columns 4 to 20. In "far ends" the distance is
    // exactly INT_MAX, so counting both end pixels in an int would overflow.
    const Case cases[] = {
        {"right", {3, 7}, {20, 7}, false},          {"left", {20, 7}, {3, 7}, false},
        {"down", {5, 2}, {5, 30}, false},           {"up", {5, 30}, {5, 2}, false},
        {"one pixel", {8, 8}, {9, 8}, false},       {"one pixel up", {8, 8}, {8, 7}, false},
        {"across the canvas", {-50, 4}, {200, 4}, false}, {"down through it", {6, -9}, {6, 90}, false},
        {"into the left edge", {10, 3}, {-5, 3}, false},  {"off the top", {4, -9}, {4, -2}, false},
        {"below it", {4, 60}, {30, 60}, false},     {"in the clip", {0, 12}, {39, 12}, true},
        {"along the clip edge", {12, 0}, {12, 39}, true}, {"outside the clip", {2, 2}, {2, 30}, true},
        {"far ends", {INT_MIN / 2, 9}, {INT_MAX / 2, 9}, false},
    };
    constexpr int kSide = 40;
    const Rect clip{8, 10, 30, 30};
    for (const Case& c : cases) {
        for (PenMode mode : {PenMode::Copy, PenMode::Xor, PenMode::NotXor}) {
            ImageCanvas canvas(kSide, kSide);
            FillNoise(canvas, 7);
            // A deep copy, so that drawing the line cannot change the pixels it is compared with.
            const QImage before = canvas.Pixels().copy();
            canvas.Pen.Color = 0x30C030; // the same in BGR and RGB order
            canvas.Pen.Mode = mode;
            if (c.clipped)
                canvas.SetClipRect(clip);
            canvas.MoveTo(c.from.x, c.from.y);
            canvas.LineTo(c.to.x, c.to.y);
            const bool horizontal = c.from.y == c.to.y;
            // The ends are sorted to give a range that holds for both directions, while end keeps
            // the unsorted target so that it can be left out. For "up", from 30 to 2, lo is 2, hi
            // is 30 and end is 2, which leaves rows 3 to 30.
            const long long lo = std::min<long long>(horizontal ? c.from.x : c.from.y, horizontal ? c.to.x : c.to.y);
            const long long hi = std::max<long long>(horizontal ? c.from.x : c.from.y, horizontal ? c.to.x : c.to.y);
            const long long end = horizontal ? c.to.x : c.to.y;
            for (int py = 0; py < kSide; ++py)
                for (int px = 0; px < kSide; ++px) {
                    const long long along = horizontal ? px : py;
                    const bool onLine = (horizontal ? py == c.from.y : px == c.from.x) && along >= lo &&
                                        along <= hi && along != end;
                    // The right and bottom edges of the clip box lie outside it: columns 8 to 29
                    // and rows 10 to 29 are visible. "In the clip" is drawn from column 0 to 39
                    // but may change only those 22 columns.
                    const bool visible = !c.clipped || (px >= clip.left && px < clip.right && py >= clip.top &&
                                                        py < clip.bottom);
                    const QRgb old = before.pixel(px, py);
                    // Pixels off the line or outside the clip must keep their old value, so the
                    // loop over the whole canvas also catches stray ones. On the line, a white
                    // pixel would turn to 0xCF3FCF in Xor mode and to 0x30C030 in NotXor mode,
                    // with alpha fully set.
                    QRgb want = old;
                    if (onLine && visible)
                        want = mode == PenMode::Copy  ? 0xFF30C030u
                               : mode == PenMode::Xor ? 0xFF000000u | ((old ^ 0x30C030u) & 0xFFFFFFu)
                                                      : 0xFF000000u | (~(old ^ 0x30C030u) & 0xFFFFFFu);
                    ASSERT_EQ(canvas.Pixels().pixel(px, py), want)
                        << c.name << " mode " << int(mode) << " at " << px << "," << py;
                }
        }
    }
}

} // namespace

namespace {

// A page's labels outnumbered by the prices under a moving pointer: the text
// used longest ago makes room, and the kept ones are not all let go at once.
TEST(CanvasText, AFullTextCacheLetsGoOfTheOldestOnly_FaultWholeCacheCleared)
{
    CanvasCaches caches, referenceForm;
    referenceForm.Texts.Reference = true;
    ImageCanvas kept(kW, kH, caches), reference(kW, kH, referenceForm);
    std::size_t most = 0;
    for (int price = 0; price < 1500; ++price) {
        const QString label = QString::number(100.0 + price * 0.05, 'f', 2);
        for (ImageCanvas* c : {&kept, &reference}) {
            c->TextOut(5, 5, QStringLiteral("開高低收"));
            c->TextOut(5, 30, label);
        }
        most = std::max(most, caches.Texts.Size());
        ASSERT_GE(caches.Texts.Size(), std::min<std::size_t>(most, 1024)) << "price " << price;
    }
    EXPECT_EQ(caches.Texts.Size(), 1024u);
    EXPECT_EQ(kept.Pixels(), reference.Pixels());
}

} // namespace
