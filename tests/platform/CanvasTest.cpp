/*
 * Checks the pixels that an ImageCanvas produces, by drawing on small in-memory images and
 * comparing the result with exact counts, single pixels or a saved copy. The fixture CanvasPixels
 * owns the canvas, and CountColour turns a claim about a shape into a number, so a stray or
 * lacking pixel shows up as a wrong count. Googletest builds a new fixture object for every test,
 * so pen, brush and clip settings do not carry over between tests, but inside one test they
 * persist until they are set again. The tests without the fixture cover font sizes and face names,
 * change notification, and the RecordingCanvas, which stores calls instead of painting.
 */
#include "platform/Canvas.h"
#include "support/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>

#include <ostream>
#include <string>

// Readable values in failure messages.
void PrintTo(const Rect& r, std::ostream* os) { *os << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")"; }
// Googletest finds PrintTo through the namespace of its argument, which is why both overloads
// stand outside the unnamed namespace that starts below.
void PrintTo(const Point& p, std::ostream* os) { *os << "(" << p.x << "," << p.y << ")"; }

namespace {

// A TColor has blue in its high byte, green in the middle and red in the low byte, so 0x0000FF is
// red and 0x00FFFF, green plus red, is yellow. This is the reverse of Qt's QRgb order.
constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kRed = 0x0000FF;
constexpr TColor kBlue = 0xFF0000;
constexpr TColor kYellow = 0x00FFFF;
constexpr TColor kSilver = 0xC0C0C0;

// Pixel tests draw on `canvas`; a failing test leaves its image as <suite>_<test>.png
// in the working folder.
class CanvasPixels : public ::testing::Test {
protected:
    ImageCanvas canvas{64, 48};

    // Runs after the test body even when an ASSERT has left it early, so the saved image shows the
    // canvas as it was at the point where the test stopped.
    void TearDown() override
    {
        if (!HasFailure())
            return;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name() + ".png";
        // Names of parameterised tests contain slashes, which would be taken for folders in the
        // file name.
        for (char& c : name)
            if (c == '/')
                c = '_';
        canvas.Pixels().save(QString::fromStdString(name));
    }

    // A background in which every pixel differs, so that a wrong XOR shows anywhere.
    void Noise()
    {
        // The multiplications are unsigned, so they wrap instead of overflowing, and the mask
        // drops the bits above the 24 that a colour uses.
        for (int y = 0; y < canvas.Height(); ++y)
            for (int x = 0; x < canvas.Width(); ++x)
                canvas.SetPixel(x, y, TColor((x * 2654435761u) ^ (y * 40503u)) & 0xFFFFFF);
    }

    // Right and bottom are left out of the area, and each comparison adds 0 or 1. Pixels off the
    // canvas read as 0, so an area reaching past the edge would add to the count of black and of
    // no other colour.
    int CountColour(TColor c, const Rect& area) const
    {
        int n = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                n += canvas.Pixel(x, y) == c;
        return n;
    }
};

TEST_F(CanvasPixels, ColoursAreBlueGreenRed)
{
    canvas.Brush.Color = kRed;
    canvas.FillRect(0, 0, 2, 2);
    EXPECT_EQ(canvas.Pixels().pixelColor(0, 0), QColor(255, 0, 0));
    EXPECT_EQ(canvas.Pixel(1, 1), kRed);
    // Three different bytes are needed to see a swapped channel: 0x12 is blue, 0x34 green and 0x56
    // red, while a grey would look right in either order.
    canvas.SetPixel(5, 5, 0x123456);
    EXPECT_EQ(canvas.Pixels().pixelColor(5, 5), QColor(0x56, 0x34, 0x12));
    EXPECT_EQ(canvas.Pixel(5, 5), 0x123456u);
    // Reading outside gives 0, the same value as black, so a caller cannot tell the two apart by
    // the result. Column 64 is the first one past the right edge.
    EXPECT_EQ(canvas.Pixel(-1, 0), 0u);
    EXPECT_EQ(canvas.Pixel(64, 0), 0u);
    canvas.SetPixel(64, 48, kRed); // outside: ignored
}

TEST_F(CanvasPixels, NewCanvasIsFilledWithTheBrushColour)
{
    // No brush is set first, so this also fixes white as the default brush colour.
    EXPECT_EQ(CountColour(kWhite, {0, 0, 64, 48}), 64 * 48);
}

// XOR and NOT-XOR lines are drawn twice to be removed: the second pass must give the
// old pixels back exactly, for thin and wide pens, straight and slanted, and polylines.
TEST_F(CanvasPixels, LineDrawnTwiceInXorModeRestoresTheImage)
{
    struct Case {
        PenMode mode;
        int width;
        PenStyle style;
    };
    const Case cases[] = {
        {PenMode::Xor, 1, PenStyle::Solid}, {PenMode::Xor, 3, PenStyle::Solid},
        {PenMode::Xor, 6, PenStyle::Solid}, {PenMode::NotXor, 1, PenStyle::Solid},
        {PenMode::NotXor, 4, PenStyle::Solid}, {PenMode::Xor, 1, PenStyle::Dot},
    };
    for (const Case& c : cases) {
        Noise();
        // The deep copy keeps the old pixels apart from the canvas, which is drawn on while
        // `before` is still needed.
        const QImage before = canvas.Pixels().copy();
        canvas.Pen.Color = kSilver;
        canvas.Pen.Mode = c.mode;
        canvas.Pen.Width = c.width;
        canvas.Pen.Style = c.style;
        for (int pass = 0; pass < 2; ++pass) {
            canvas.MoveTo(3, 40);
            canvas.LineTo(60, 5);
            canvas.MoveTo(30, -5);
            canvas.LineTo(30, 60); // runs off the canvas at both ends
            canvas.Polyline({{5, 5}, {20, 30}, {35, 5}, {50, 30}, {20, 30}});
            if (pass == 0) {
                // Without this check a canvas that draws nothing would pass too, since the image
                // would trivially equal `before` at the end.
                EXPECT_NE(canvas.Pixels(), before) << "mode " << int(c.mode) << " width " << c.width;
            }
        }
        EXPECT_EQ(canvas.Pixels(), before) << "mode " << int(c.mode) << " width " << c.width;
        // Stopping at the first failing case keeps its pixels on the canvas for TearDown to save;
        // the next case would cover them with new noise.
        if (HasFailure())
            return;
    }
}

TEST_F(CanvasPixels, XorModeInvertsByThePenColour)
{
    canvas.Brush.Color = 0x101010;
    canvas.FillRect(0, 0, 64, 48);
    canvas.Pen.Color = kSilver;
    canvas.Pen.Mode = PenMode::Xor;
    canvas.MoveTo(0, 10);
    canvas.LineTo(10, 10);
    // For each channel 0x10 xor 0xC0 gives 0xD0. NotXor inverts that result, so the second line
    // turns the same background into 0x2F.
    EXPECT_EQ(canvas.Pixel(5, 10), 0xD0D0D0u);
    canvas.Pen.Mode = PenMode::NotXor;
    canvas.MoveTo(0, 20);
    canvas.LineTo(10, 20);
    EXPECT_EQ(canvas.Pixel(5, 20), 0x2F2F2Fu);
}

// A wick from yHigh to yLow + 1 covers yHigh .. yLow and not yLow + 1.
TEST_F(CanvasPixels, LineToLeavesOutItsEndPixel)
{
    struct Case {
        Point from, to;
        int pixels;
    };
    // The expected count is the longer of the horizontal and vertical distances: from (40,2) to
    // (20,12) that is max(20, 10) = 20. Both directions are listed because the pixel left out
    // changes ends with the direction.
    const Case cases[] = {
        {{10, 5}, {10, 20}, 15}, {{10, 20}, {10, 5}, 15}, {{4, 7}, {30, 7}, 26},
        {{30, 7}, {4, 7}, 26},   {{5, 5}, {25, 25}, 20},  {{40, 2}, {20, 12}, 20},
    };
    for (const Case& c : cases) {
        canvas.Brush.Color = kWhite;
        canvas.FillRect(0, 0, 64, 48);
        canvas.Pen.Color = kRed;
        canvas.MoveTo(c.from.x, c.from.y);
        canvas.LineTo(c.to.x, c.to.y);
        EXPECT_EQ(canvas.Pixel(c.from.x, c.from.y), kRed);
        EXPECT_EQ(canvas.Pixel(c.to.x, c.to.y), kWhite);
        EXPECT_EQ(CountColour(kRed, {0, 0, 64, 48}), c.pixels);
        // The pen moves to the end point although that pixel stays unpainted, so a following
        // LineTo starts there and paints the joint once.
        EXPECT_EQ(canvas.PenPos(), c.to);
        if (HasFailure())
            return;
    }
}

TEST_F(CanvasPixels, PolylineJoinsPixelsOnceAndEndsAtTheLastPoint)
{
    canvas.Pen.Color = kRed;
    canvas.Polyline({{2, 2}, {12, 2}, {12, 12}});
    EXPECT_EQ(canvas.Pixel(12, 2), kRed);   // joint, drawn by the second segment
    EXPECT_EQ(canvas.Pixel(12, 12), kWhite); // the last point is left out
    // Two segments of 10 pixels each. A joint painted by both would not change this count, but in
    // Xor mode it would cancel itself out.
    EXPECT_EQ(CountColour(kRed, {0, 0, 64, 48}), 20);
    EXPECT_EQ(canvas.PenPos(), (Point{12, 12}));
}

TEST_F(CanvasPixels, FillRectLeavesOutRightAndBottom)
{
    // The same box given in order, with both axes reversed, and with only left and right reversed.
    // All three must paint columns 2 to 5 and rows 3 to 7.
    for (Rect r : {Rect{2, 3, 6, 8}, Rect{6, 8, 2, 3}, Rect{6, 3, 2, 8}}) {
        canvas.Brush.Color = kWhite;
        canvas.FillRect(0, 0, 64, 48);
        canvas.Brush.Color = kBlue;
        canvas.FillRect(r);
        EXPECT_EQ(CountColour(kBlue, {0, 0, 64, 48}), 4 * 5);
        // The first count rules out extra blue anywhere, and this one shows that all twenty pixels
        // lie in the intended box.
        EXPECT_EQ(CountColour(kBlue, {2, 3, 6, 8}), 4 * 5);
    }
    // A clear brush fills nothing.
    canvas.Brush.Style = BrushStyle::Clear;
    canvas.Brush.Color = kRed;
    canvas.FillRect(0, 0, 64, 48);
    EXPECT_EQ(CountColour(kRed, {0, 0, 64, 48}), 0);
}

TEST_F(CanvasPixels, RectangleOutlineAndInteriorLieInsideTheBox)
{
    canvas.Pen.Color = kRed;
    canvas.Brush.Color = kBlue;
    // The box is 5 wide and 6 high, so the outline runs along columns 2 and 6 and rows 3 and 8.
    // That leaves an interior of 3 by 4, and 30 - 12 = 18 pixels of outline.
    canvas.Rectangle(2, 3, 7, 9);
    for (Point p : {Point{2, 3}, Point{6, 3}, Point{6, 8}, Point{2, 8}, Point{4, 3}, Point{2, 5}})
        EXPECT_EQ(canvas.Pixel(p.x, p.y), kRed) << p.x << "," << p.y;
    EXPECT_EQ(CountColour(kBlue, {0, 0, 64, 48}), 3 * 4);
    EXPECT_EQ(CountColour(kRed, {0, 0, 64, 48}), 5 * 6 - 3 * 4);
    // Column 7 and row 9 are the right and bottom values passed in, and must stay untouched.
    EXPECT_EQ(CountColour(kWhite, {7, 0, 8, 48}), 48);
    EXPECT_EQ(CountColour(kWhite, {0, 9, 64, 10}), 64);

    // A hollow rectangle keeps what was inside; a reversed box is the same box.
    canvas.Brush.Style = BrushStyle::Clear;
    canvas.Pen.Color = kYellow;
    canvas.Rectangle(20, 20, 10, 10);
    // A 10 by 10 box has 100 pixels, of which 8 by 8 = 64 are interior, leaving 36 for the
    // outline.
    EXPECT_EQ(CountColour(kYellow, {10, 10, 20, 20}), 36);
    EXPECT_EQ(CountColour(kWhite, {11, 11, 19, 19}), 64);
}

TEST_F(CanvasPixels, ReversedEllipseBoxIsNormalised)
{
    canvas.Pen.Color = kRed;
    canvas.Brush.Color = kBlue;
    canvas.Ellipse(10, 10, 30, 24);
    const QImage forward = canvas.Pixels().copy();
    // Wiping with white needs the brush changed and then set back to blue, or the second ellipse
    // would be filled with another colour than the first.
    canvas.Brush.Color = kWhite;
    canvas.FillRect(0, 0, 64, 48);
    canvas.Brush.Color = kBlue;
    canvas.Ellipse(30, 24, 10, 10); // top > bottom and left > right, as the markers pass it
    EXPECT_EQ(canvas.Pixels(), forward);
    EXPECT_EQ(canvas.Pixel(20, 17), kBlue);  // centre
    EXPECT_EQ(canvas.Pixel(10, 10), kWhite); // corners of the box are outside
    EXPECT_EQ(canvas.Pixel(29, 23), kWhite);
    EXPECT_EQ(canvas.Pixel(20, 10), kRed);   // top of the outline
    // Ten rows above the box and 24 from row 24 down make 34 white rows. The next check does the
    // same for the 10 columns to the left and 34 to the right.
    EXPECT_EQ(CountColour(kWhite, {0, 0, 64, 10}) + CountColour(kWhite, {0, 24, 64, 48}), 64 * 34);
    EXPECT_EQ(CountColour(kWhite, {0, 0, 10, 48}) + CountColour(kWhite, {30, 0, 64, 48}), 44 * 48);
}

TEST_F(CanvasPixels, EllipseWithoutPenIsAllBrush)
{
    canvas.Pen.Style = PenStyle::Clear;
    canvas.Brush.Color = kBlue;
    canvas.Ellipse(10, 10, 21, 21);
    // This is the topmost row of the box, where a pen would have drawn the outline; with the pen
    // clear the brush fills it as well.
    EXPECT_EQ(canvas.Pixel(15, 10), kBlue);
    EXPECT_EQ(canvas.Pixel(15, 15), kBlue);
    EXPECT_EQ(CountColour(kRed, {0, 0, 64, 48}), 0);
}

TEST_F(CanvasPixels, HollowEllipseKeepsItsInterior)
{
    canvas.Pen.Color = kRed;
    canvas.Brush.Style = BrushStyle::Clear;
    // The box spans pixels 10 to 20 on both axes with its centre at 15, so the four red points
    // below are the extremes of the outline.
    canvas.Ellipse(10, 10, 21, 21);
    EXPECT_EQ(canvas.Pixel(15, 15), kWhite);
    EXPECT_EQ(canvas.Pixel(15, 10), kRed);
    EXPECT_EQ(canvas.Pixel(10, 15), kRed);
    EXPECT_EQ(canvas.Pixel(20, 15), kRed);
    EXPECT_EQ(canvas.Pixel(15, 20), kRed);
}

// Wide pens have round caps: the stroke reaches past both ends by half its width,
// but not into the corners of a square cap.
TEST_F(CanvasPixels, WidePenHasRoundCaps)
{
    canvas.Pen.Color = kRed;
    canvas.Pen.Width = 7;
    canvas.MoveTo(20, 20);
    canvas.LineTo(40, 20);
    // Width 7 means 3 pixels on either side of the centre line, so the stroke reaches from column
    // 17 to 43 and from row 17 to 23. Unlike a thin line, it covers its end pixel at (40,20).
    for (Point p : {Point{20, 20}, Point{40, 20}, Point{17, 20}, Point{43, 20}, Point{30, 17}, Point{30, 23}})
        EXPECT_EQ(canvas.Pixel(p.x, p.y), kRed) << p.x << "," << p.y;
    // The point (17,17) is 3 away from the start on both axes, about 4.2 in a straight line and so
    // beyond the radius of 3.5. A square cap would have painted it.
    for (Point p : {Point{17, 17}, Point{43, 23}, Point{17, 23}, Point{43, 17}, Point{15, 20}, Point{30, 25}})
        EXPECT_EQ(canvas.Pixel(p.x, p.y), kWhite) << p.x << "," << p.y;
}

// The trend columns: a width-3 vertical line is three pixels wide, centred on x.
TEST_F(CanvasPixels, WidePenIsCentredOnTheLine)
{
    canvas.Pen.Color = kRed;
    canvas.Pen.Width = 3;
    canvas.MoveTo(30, 10);
    canvas.LineTo(30, 40);
    // Row 25 is in the middle of the line, away from the caps. The first count gives the width of
    // the stroke, the second its place on columns 29 to 31.
    EXPECT_EQ(CountColour(kRed, {0, 25, 64, 26}), 3);
    EXPECT_EQ(CountColour(kRed, {29, 25, 32, 26}), 3);
}

TEST_F(CanvasPixels, DottedPenDrawsThreeOnThreeOff)
{
    canvas.Pen.Color = kRed;
    canvas.Pen.Style = PenStyle::Dot;
    canvas.MoveTo(0, 5);
    canvas.LineTo(24, 5);
    std::string seen;
    for (int x = 0; x < 24; ++x)
        seen += canvas.Pixel(x, 5) == kRed ? '#' : '.';
    // The pattern begins with its drawn part at the start of the line and repeats every 6 pixels,
    // four times in 24.
    EXPECT_EQ(seen, "###...###...###...###...");
    canvas.Pen.Style = PenStyle::Clear;
    canvas.MoveTo(0, 8);
    canvas.LineTo(24, 8);
    EXPECT_EQ(CountColour(kRed, {0, 8, 64, 9}), 0);
}

TEST_F(CanvasPixels, FilledPolygon)
{
    canvas.Pen.Color = kRed;
    canvas.Brush.Color = kBlue;
    canvas.Polygon({{20, 10}, {10, 30}, {30, 30}});
    EXPECT_EQ(canvas.Pixel(20, 25), kBlue);
    EXPECT_EQ(canvas.Pixel(20, 10), kRed);
    // The lower vertices at y = 30 are painted, whereas Rectangle and Ellipse stop short of their
    // bottom value.
    EXPECT_EQ(canvas.Pixel(10, 30), kRed);
    EXPECT_EQ(canvas.Pixel(12, 12), kWhite);
    EXPECT_EQ(canvas.Pixel(31, 30), kWhite);
}

TEST_F(CanvasPixels, OpaqueTextFillsItsBoxWithTheBrushColour)
{
    canvas.Resize(120, 40);
    // The white fill has to come before the brush turns yellow, because TextOut takes its
    // background from the same brush.
    canvas.Brush.Color = kWhite;
    canvas.FillRect(0, 0, 120, 40);
    canvas.Font.Size = 9;
    canvas.Font.Color = 0x000000;
    canvas.Brush.Color = kYellow;
    const QString text = QStringLiteral("開12.5");
    const int w = canvas.TextWidth(text);
    const int h = canvas.TextHeight(text);
    ASSERT_GT(w, 0);
    ASSERT_GT(h, 0);
    canvas.TextOut(10, 5, text);
    const Rect box{10, 5, 10 + w, 5 + h};
    const int yellow = CountColour(kYellow, box);
    const int black = CountColour(0x000000, box);
    // Blended edge pixels would be neither yellow nor black, so this sum also proves that the
    // glyphs are drawn without antialiasing.
    EXPECT_EQ(yellow + black, w * h) << "only brush and font colour inside the text box";
    EXPECT_GT(black, 0);
    EXPECT_GT(yellow, black);
    EXPECT_EQ(canvas.Pixel(10, 5), kYellow); // anchored at the top-left
    // This strip and the next three surround the text box, so any spill shows in one of them. The
    // last two measure what is left: 120 - (10 + w) columns and 40 - (5 + h) rows.
    EXPECT_EQ(CountColour(kWhite, {0, 0, 120, 5}), 120 * 5);
    EXPECT_EQ(CountColour(kWhite, {0, 0, 10, 40}), 10 * 40);
    EXPECT_EQ(CountColour(kWhite, {10 + w, 0, 120, 40}), (110 - w) * 40);
    EXPECT_EQ(CountColour(kWhite, {0, 5 + h, 120, 40}), 120 * (35 - h));

    // With a clear brush only the glyphs are written.
    canvas.Brush.Style = BrushStyle::Clear;
    canvas.TextOut(10, 5 + h, text);
    const Rect second{10, 5 + h, 10 + w, 5 + 2 * h};
    EXPECT_EQ(CountColour(kWhite, second) + CountColour(0x000000, second), w * h);
    EXPECT_EQ(CountColour(kYellow, second), 0);
}

TEST(CanvasFonts, SizesArePointsAt96Dpi)
{
    // Points become pixels by 96 / 72 with rounding to the nearest: 9 gives exactly 12, 8 gives
    // 10.67 and so 11, and 13 gives 17.33 and so 17.
    EXPECT_EQ(FontPixelSize(9), 12);
    EXPECT_EQ(FontPixelSize(8), 11);
    EXPECT_EQ(FontPixelSize(12), 16);
    EXPECT_EQ(FontPixelSize(13), 17);
    EXPECT_EQ(FontPixelSize(0), 0);
}

TEST(CanvasFonts, LegacyFacesMapToTheInstalledCjkMonospace)
{
    const QString face = CanvasFontFamily(QStringLiteral("宋体"));
    EXPECT_FALSE(face.isEmpty());
    EXPECT_FALSE(CanvasFontFamily(QStringLiteral("細明體")).isEmpty());
    EXPECT_EQ(CanvasFontFamily(QStringLiteral("新細明體")), CanvasFontFamily(QStringLiteral("細明體")));
    EXPECT_EQ(CanvasFontFamily(QStringLiteral("新宋体")), face);
    const QStringList installed = QFontDatabase::families();
    // The Ming faces of each script where installed, else the Hei monospace.
    struct Want {
        const char* legacy;
        const char* ming;
    };
    for (const Want& w : {Want{"細明體", "AR PL UMing TW"}, Want{"宋体", "AR PL UMing CN"}}) {
        const QString mapped = CanvasFontFamily(QString::fromUtf8(w.legacy));
        // The expected face depends on the fonts of the machine. If neither candidate is
        // installed, the loop asserts nothing about the name.
        if (installed.contains(QString::fromUtf8(w.ming))) {
            EXPECT_EQ(mapped, QString::fromUtf8(w.ming)) << w.legacy;
        } else if (installed.contains(QStringLiteral("WenQuanYi Zen Hei Mono"))) {
            EXPECT_EQ(mapped, QStringLiteral("WenQuanYi Zen Hei Mono")) << w.legacy;
        }
    }
    // A face that is not one of the legacy names passes through unchanged.
    EXPECT_EQ(CanvasFontFamily(QStringLiteral("Arial")), QStringLiteral("Arial"));

    // The metrics are those of the mapped face at the pixel size.
    ImageCanvas canvas(10, 10);
    canvas.Font.Name = QStringLiteral("宋体");
    canvas.Font.Size = 9;
    QFont font(face);
    // Size 9 in points is 12 pixels. Setting 9 here would measure a smaller font than the canvas
    // uses.
    font.setPixelSize(12);
    font.setStyleStrategy(QFont::NoAntialias);
    const QFontMetrics fm(font);
    EXPECT_EQ(canvas.TextHeight(QStringLiteral("日")), fm.height());
    EXPECT_EQ(canvas.TextWidth(QStringLiteral("日日")), fm.horizontalAdvance(QStringLiteral("日日")));
    // A bold font is used for the width when asked for.
    canvas.Font.Bold = true;
    QFont bold = font;
    bold.setBold(true);
    EXPECT_EQ(canvas.TextWidth(QStringLiteral("00000.00")),
              QFontMetrics(bold).horizontalAdvance(QStringLiteral("00000.00")));
}

TEST_F(CanvasPixels, CopyRectAndDraw)
{
    ImageCanvas source(10, 10);
    source.Brush.Color = kBlue;
    source.FillRect(0, 0, 5, 10);
    source.Brush.Color = kRed;
    source.FillRect(5, 0, 10, 10);

    canvas.CopyRect({20, 20, 30, 30}, source, {0, 0, 10, 10});
    EXPECT_EQ(canvas.Pixel(20, 20), kBlue);
    // Column 29 comes from source column 9, in the red half, which shows that the copy is not
    // mirrored.
    EXPECT_EQ(canvas.Pixel(29, 29), kRed);
    EXPECT_EQ(canvas.Pixel(30, 30), kWhite);

    // Scaled: the 10x10 image onto 20x10 doubles the widths.
    canvas.CopyRect({0, 0, 20, 10}, source, {0, 0, 10, 10});
    // Five blue source columns become ten, over ten rows. The border between the colours moves
    // from column 5 to column 10.
    EXPECT_EQ(CountColour(kBlue, {0, 0, 20, 10}), 100);
    EXPECT_EQ(canvas.Pixel(9, 5), kBlue);
    EXPECT_EQ(canvas.Pixel(10, 5), kRed);

    // Draw at a point, partly off the canvas.
    canvas.Draw(58, 44, source);
    EXPECT_EQ(canvas.Pixel(58, 44), kBlue);
    // Only 6 columns and 4 rows of the source fit on the canvas, so its corner shows source pixel
    // (5,3), the first red column.
    EXPECT_EQ(canvas.Pixel(63, 47), kRed);

    // Copying onto itself with overlap reads the source before writing.
    canvas.CopyRect({25, 20, 35, 30}, canvas, {20, 20, 30, 30});
    EXPECT_EQ(canvas.Pixel(25, 20), kBlue);
    EXPECT_EQ(canvas.Pixel(29, 20), kBlue);
    // Column 30 is copied from column 25, which was red but is itself overwritten with blue by
    // this copy. A copy working left to right in place would find blue here.
    EXPECT_EQ(canvas.Pixel(30, 20), kRed);

    // A recording canvas has no pixels to give.
    RecordingCanvas rec;
    const QImage before = canvas.Pixels().copy();
    canvas.CopyRect({0, 0, 10, 10}, rec, {0, 0, 10, 10});
    EXPECT_EQ(canvas.Pixels(), before);
}

// Unscaled copies go scanline by scanline: every placement, partly off the
// canvas, under a clip box, and from a source part reaching past its image,
// gives the pixels of a copy made one pixel at a time.
TEST_F(CanvasPixels, UnscaledCopyEqualsPixelByPixelCopy)
{
    // Varied source pixels make a shift by a single row or column visible, which a plain colour
    // would hide.
    ImageCanvas source(40, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            source.SetPixel(x, y, static_cast<TColor>((x * 7 + y * 131) * 2654435761u) & 0xFFFFFF);
    // One entry has left and right reversed in both boxes. Both are normalised, so the part is
    // copied as it stands and not mirrored.
    struct Case {
        Rect dst, src;
        bool clip;
    } cases[] = {
        {{5, 5, 25, 20}, {3, 4, 23, 19}, false},   {{-6, -3, 14, 12}, {0, 0, 20, 15}, false},
        {{60, 40, 80, 60}, {10, 5, 30, 25}, false}, {{5, 5, 25, 20}, {3, 4, 23, 19}, true},
        {{25, 5, 5, 20}, {23, 4, 3, 19}, false},   {{0, 0, 20, 20}, {30, 20, 50, 40}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dst.left << "," << c.dst.top << " from " << c.src.left << "," << c.src.top);
        // A new target per case starts out white and without a clip box, so nothing of the
        // previous case remains.
        ImageCanvas target(64, 48);
        const Rect clip{8, 9, 18, 16};
        if (c.clip)
            target.SetClipRect(clip);
        target.CopyRect(c.dst, source, c.src);
        const Rect d = c.dst.Normalised(), s = c.src.Normalised();
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) {
                const bool inside = d.Contains(x, y) && (!c.clip || clip.Contains(x, y));
                // Where the source part reaches past its image, Pixel returns 0 and black is
                // expected. In the last case target (10,0) maps to source (40,20), one column
                // outside, while pixels outside the destination stay white.
                const TColor want = inside ? source.Pixel(s.left + x - d.left, s.top + y - d.top) : kWhite;
                ASSERT_EQ(target.Pixel(x, y), want) << x << "," << y;
            }
    }
}

TEST_F(CanvasPixels, ClipRectLimitsEveryOperation)
{
    canvas.SetClipRect({10, 10, 20, 20});
    canvas.Brush.Color = kBlue;
    canvas.FillRect(0, 0, 64, 48);
    canvas.Pen.Color = kRed;
    canvas.MoveTo(0, 15);
    canvas.LineTo(64, 15);
    canvas.SetPixel(5, 5, kRed);
    // The clip box holds 10 by 10 pixels, and nothing else may lose its white. The line then turns
    // 10 of those pixels red, columns 10 to 19 of row 15.
    EXPECT_EQ(CountColour(kWhite, {0, 0, 64, 48}), 64 * 48 - 100);
    EXPECT_EQ(CountColour(kRed, {0, 0, 64, 48}), 10);
    canvas.ClearClipRect();
    canvas.FillRect(0, 0, 64, 48);
    EXPECT_EQ(CountColour(kBlue, {0, 0, 64, 48}), 64 * 48);
}

TEST_F(CanvasPixels, ResizeKeepsTheOverlapAndFillsTheRest)
{
    canvas.Brush.Color = kRed;
    canvas.FillRect(0, 0, 64, 48);
    canvas.Brush.Color = kBlue;
    // The brush is set before the call because Resize fills the new area with the colour it has at
    // that moment. Here these are the 16 columns to the right of the old 64.
    canvas.Resize(80, 20);
    EXPECT_EQ(canvas.Width(), 80);
    EXPECT_EQ(canvas.Height(), 20);
    EXPECT_EQ(CountColour(kRed, {0, 0, 64, 20}), 64 * 20);
    EXPECT_EQ(CountColour(kBlue, {64, 0, 80, 20}), 16 * 20);
    canvas.Resize(0, 0);
    EXPECT_EQ(canvas.Width(), 0);
    canvas.FillRect(0, 0, 10, 10); // nothing to draw on, no crash
    canvas.TextOut(0, 0, QStringLiteral("x"));
}

// Fills of every width up to past the short runs, at every offset within a
// 16-byte span, on a background where every pixel differs: exactly the box
// changes, and every pixel of it.
TEST_F(CanvasPixels, FillsOfEveryNarrowWidthCoverExactlyTheirBox)
{
    // Width 0 is included on purpose: an empty box must leave the whole image as it was.
    for (int width = 0; width <= 12; ++width) {
        // At 4 bytes per pixel, four neighbouring start columns cover the offsets 0, 4, 8 and 12
        // within 16 bytes.
        for (int left = 0; left < 4; ++left) {
            Noise();
            // Taken without copy(), so the comparison relies on later drawing leaving an image
            // that was handed out unchanged.
            const QImage before = canvas.Pixels();
            const Rect box{left + 20, 5, left + 20 + width, 9};
            canvas.Brush.Color = kYellow;
            canvas.FillRect(box);
            int wrong = 0;
            for (int y = 0; y < canvas.Height(); ++y)
                for (int x = 0; x < canvas.Width(); ++x) {
                    const bool inside = x >= box.left && x < box.right && y >= box.top && y < box.bottom;
                    // These values include the alpha byte, so a fill that wrote the right colour
                    // with another alpha would count as wrong too.
                    const QRgb want = inside ? QColor(Qt::yellow).rgb() : before.pixel(x, y);
                    wrong += canvas.Pixels().pixel(x, y) != want;
                }
            EXPECT_EQ(wrong, 0) << "width " << width << " at " << box.left;
        }
    }
}

// Canvases of a megabyte and more keep their pixels in a block of their own:
// growing into one and shrinking out of it keeps the overlap, and a copy of
// the pixels stays as it was taken, also after the canvas drew on or ended.
TEST_F(CanvasPixels, LargeCanvasKeepsItsPixelsAndCopiesStayApart)
{
    canvas.Brush.Color = kRed;
    canvas.FillRect(0, 0, 64, 48);
    canvas.Brush.Color = kBlue;
    // 1300 by 900 pixels at 4 bytes are 4,680,000 bytes, well past a megabyte, while the canvas
    // before took only 12,288.
    canvas.Resize(1300, 900);
    EXPECT_EQ(canvas.Pixels().bytesPerLine(), 1300 * 4);
    EXPECT_EQ(CountColour(kRed, {0, 0, 64, 48}), 64 * 48);
    // The new area is L-shaped and counted in two parts: everything right of column 63, then the
    // part below the old image.
    EXPECT_EQ(CountColour(kBlue, {64, 0, 1300, 900}), (1300 - 64) * 900);
    EXPECT_EQ(CountColour(kBlue, {0, 48, 64, 900}), 64 * (900 - 48));
    canvas.Pen.Color = kRed;
    canvas.MoveTo(0, 899);
    // The end pixel left out would be column 1300, which is off the canvas, so the row is painted
    // to its last pixel, 1299.
    canvas.LineTo(1300, 899);
    EXPECT_EQ(canvas.Pixel(1299, 899), kRed);

    const QImage before = canvas.Pixels();
    canvas.Brush.Color = kWhite;
    canvas.FillRect(0, 0, 1300, 900);
    EXPECT_EQ(CountColour(kWhite, {0, 0, 1300, 900}), 1300 * 900);
    EXPECT_EQ(before.pixel(10, 10), QColor(Qt::red).rgb() | 0xFF000000u);
    EXPECT_EQ(before.pixel(1299, 899), QColor(Qt::red).rgb() | 0xFF000000u);

    // Declared outside the block so that it outlives the canvas it came from; its pixels must
    // still be readable once that canvas is destroyed.
    QImage kept;
    {
        ImageCanvas large(1400, 1000);
        large.Brush.Color = kRed;
        large.FillRect(0, 0, 1400, 1000);
        kept = large.Pixels();
    }
    EXPECT_EQ(kept.pixel(1399, 999), QColor(Qt::red).rgb() | 0xFF000000u);

    canvas.Resize(30, 20);
    EXPECT_EQ(CountColour(kWhite, {0, 0, 30, 20}), 30 * 20);
}

TEST(ImageCanvasChange, EveryDrawingCallNotifies)
{
    ImageCanvas canvas(20, 20);
    int changes = 0;
    // The counter tells one notification per call from one per step: Rectangle and Ellipse paint
    // both outline and interior, yet each may add only 1.
    canvas.OnChange = [&](const Rect&) { ++changes; };
    canvas.FillRect(0, 0, 5, 5);
    canvas.Rectangle(0, 0, 5, 5);
    canvas.Ellipse(0, 0, 5, 5);
    canvas.MoveTo(0, 0);
    EXPECT_EQ(changes, 3) << "moving the pen draws nothing";
    canvas.LineTo(5, 5);
    canvas.TextOut(0, 0, QStringLiteral("1"));
    canvas.SetPixel(1, 1, 0);
    EXPECT_EQ(changes, 6);
}

TEST(RecordingCanvasTest, RecordsEveryCallWithTheStateOfThatMoment)
{
    RecordingCanvas canvas;
    canvas.Pen.Color = kSilver;
    canvas.Pen.Mode = PenMode::Xor;
    canvas.MoveTo(5, 0);
    canvas.LineTo(5, 100);
    canvas.Pen.Mode = PenMode::Copy;
    canvas.Brush.Color = kYellow;
    canvas.Font.Color = 0;
    canvas.TextOut(17, 30, QStringLiteral("開12.50"));
    canvas.Polyline({{0, 1}, {2, 3}, {4, 5}});
    canvas.FillRect(6, 7, 1, 2);

    const auto& calls = canvas.Calls();
    // The five are MoveTo, LineTo, TextOut, Polyline and FillRect. Changes to pen, brush and font
    // make no entry of their own and show only in the state stored with a call.
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].op, CanvasOp::MoveTo);
    EXPECT_EQ(calls[1].op, CanvasOp::LineTo);
    EXPECT_EQ(calls[1].points, (std::vector<Point>{{5, 0}, {5, 100}}));
    // The pen was switched to Copy after this call, so Xor here shows that the entry holds the
    // earlier state and not a view of the current pen.
    EXPECT_EQ(calls[1].pen.Mode, PenMode::Xor);
    EXPECT_EQ(calls[2].op, CanvasOp::TextOut);
    EXPECT_EQ(calls[2].text, QStringLiteral("開12.50"));
    // The text is measured as 12 for the one wide character and 6 for each of the five narrow
    // ones, 42 in all, so the box runs from 17 to 59 and is 12 high.
    EXPECT_EQ(calls[2].rect, (Rect{17, 30, 17 + 12 + 5 * 6, 42}));
    EXPECT_EQ(calls[2].brush.Color, kYellow);
    EXPECT_EQ(calls[2].pen.Mode, PenMode::Copy);
    EXPECT_EQ(calls[3].op, CanvasOp::Polyline);
    EXPECT_EQ(calls[3].points.size(), 3u);
    EXPECT_EQ(canvas.PenPos(), (Point{4, 5}));
    EXPECT_EQ(calls[4].rect, (Rect{6, 7, 1, 2})) << "recorded as given";

    EXPECT_EQ(calls[1].ToString(), "LineTo 5,0 5,100 pen=0xC0C0C0/1/xor");
    EXPECT_EQ(calls[2].ToString(), "TextOut 17,30 \"開12.50\" font=0x000000 brush=0x00FFFF");
    EXPECT_EQ(calls[4].ToString(), "FillRect 6,7,1,2 brush=0x00FFFF");
    EXPECT_EQ(canvas.Texts(), (std::vector<QString>{QStringLiteral("開12.50")}));
    EXPECT_EQ(canvas.CallsOf(CanvasOp::LineTo).size(), 1u);
    canvas.ClearCalls();
    EXPECT_TRUE(canvas.Calls().empty());
}

} // namespace
