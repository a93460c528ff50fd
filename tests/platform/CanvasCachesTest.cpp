// The shapes and texts a canvas keeps live in the CanvasCaches it draws with:
// shared by every canvas made without its own, private to a canvas given one,
// each bounded, and let go of on a flush.
#include "platform/Canvas.h"
#include "platform/CanvasCaches.h"

#include <gtest/gtest.h>

#include <QString>

#include <cstddef>

namespace {

// A wide stroke, a polygon (its interior and its wide outline) and a label,
// each drawn twice: the second drawing of each comes from the caches.
void DrawAPageOfShapes(ImageCanvas& c)
{
    for (int pass = 0; pass < 2; ++pass) {
        c.Pen.Width = 3;
        c.MoveTo(10, 10);
        c.LineTo(40, 18);
        c.Brush.Color = 0x3060C0;
        c.Polygon({{50, 5}, {70, 12}, {58, 30}});
        c.TextOut(5, 40, QStringLiteral("收 12.50"));
    }
}

TEST(CanvasCaches, ACanvasMadeWithoutCachesDrawsWithTheSharedOnes)
{
    ImageCanvas canvas(20, 10);
    EXPECT_EQ(&canvas.Caches(), &CanvasCaches::Shared());
    const ImageCanvas copy = canvas;
    EXPECT_EQ(&copy.Caches(), &CanvasCaches::Shared());
}

TEST(CanvasCaches, ACanvasGivenItsOwnCachesKeepsItsShapesAndTextsThereAlone)
{
    CanvasCaches own, other;
    ImageCanvas canvas(120, 60, own);
    ImageCanvas elsewhere(120, 60, other);
    DrawAPageOfShapes(canvas);
    EXPECT_EQ(own.Shapes.Size(), 3u);
    EXPECT_EQ(own.Texts.Size(), 1u);
    EXPECT_EQ(other.Shapes.Size(), 0u);
    EXPECT_EQ(other.Texts.Size(), 0u);

    // A copy of the canvas shares its caches: the same drawings add nothing.
    ImageCanvas copy = canvas;
    EXPECT_EQ(&copy.Caches(), &own);
    DrawAPageOfShapes(copy);
    EXPECT_EQ(own.Shapes.Size(), 3u);
    EXPECT_EQ(own.Texts.Size(), 1u);

    // Flushing the other caches leaves these; flushing these empties them,
    // and the drawings made afresh are the same pixels.
    other.Flush();
    EXPECT_EQ(own.Shapes.Size(), 3u);
    own.Flush();
    EXPECT_EQ(own.Shapes.Size(), 0u);
    EXPECT_EQ(own.Texts.Size(), 0u);
    DrawAPageOfShapes(elsewhere);
    ImageCanvas afresh(120, 60, own);
    DrawAPageOfShapes(afresh);
    EXPECT_EQ(afresh.Pixels(), elsewhere.Pixels());
}

TEST(CanvasCaches, CachesInTheReferenceFormKeepNothing)
{
    CanvasCaches referenceForm;
    referenceForm.Shapes.Reference = true;
    referenceForm.Texts.Reference = true;
    ImageCanvas canvas(120, 60, referenceForm);
    DrawAPageOfShapes(canvas);
    EXPECT_EQ(canvas.TextWidth(QStringLiteral("收 12.50")), canvas.TextWidth(QStringLiteral("收 12.50")));
    EXPECT_EQ(referenceForm.Shapes.Size(), 0u);
    EXPECT_EQ(referenceForm.Texts.Size(), 0u);
}

// Many more shapes and texts than are kept: the caches never hold more than
// their bounds, strokes and fills each up to their own.
TEST(CanvasCaches, KeptShapesAndTextsStayWithinTheirBounds)
{
    CanvasCaches caches;
    ImageCanvas canvas(60, 1300, caches);
    std::size_t mostShapes = 0;
    for (int length = 1; length <= 1200; ++length) {
        canvas.Pen.Width = 3;
        canvas.MoveTo(12, 8);
        canvas.LineTo(12, 8 + length);
        canvas.Brush.Color = 0x204080;
        canvas.Polygon({{30, 8}, {40, 8}, {35, 8 + length}});
        canvas.TextOut(2, 2, QString::number(length));
        mostShapes = std::max(mostShapes, caches.Shapes.Size());
        ASSERT_LE(caches.Shapes.Size(), 2 * KeptShapes::kMaxShapes) << "length " << length;
        ASSERT_LE(caches.Texts.Size(), KeptTexts::kMaxTexts) << "length " << length;
    }
    EXPECT_GT(mostShapes, KeptShapes::kMaxShapes);
    EXPECT_EQ(caches.Texts.Size(), KeptTexts::kMaxTexts);
}

} // namespace
