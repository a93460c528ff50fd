// The 16-colour grid of the settings dialog.
#include "dialogs/ColorGrid.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <string>

namespace {

// A failing test leaves the grid it drew as <suite>_<test>.png in the working folder.
class ColorGridPixels : public ::testing::Test {
protected:
    ColorGridPixels()
    {
        // Eight columns by two rows over 280 x 48 give squares of 35 x 24, the sizes used
        // throughout the tests.
        grid.resize(280, 48);
        grid.OnClick = [this] { ++clicks; };
    }
    void TearDown() override
    {
        // Runs after the test body, when a failure is already known. A passing test leaves no
        // picture behind.
        if (!HasFailure())
            return;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name() + ".png";
        canvas.Pixels().save(QString::fromStdString(name));
    }
    void Press(int x, int y)
    {
        // A press alone is sent, without a release: the grid selects on the press.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(x, y), grid.mapToGlobal(QPointF(x, y)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&grid, &press);
    }
    void Key(int key)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(&grid, &event);
    }
    ColorGrid grid;
    // The same size as the grid, so canvas pixels and grid coordinates agree.
    ImageCanvas canvas{280, 48};
    int clicks = 0;
};

} // namespace

TEST_F(ColorGridPixels, SquaresShowThePaletteEightByTwo)
{
    // Written out here rather than taken from COLOR_GRID_PALETTE, so a change to the palette fails
    // the test. The red part is in the low byte: 0x0000FF is red and 0xFF0000 blue.
    constexpr TColor expected[COLOR_GRID_COLORS] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080,
                                                    0x808000, 0xC0C0C0, 0x808080, 0x0000FF, 0x00FF00, 0x00FFFF,
                                                    0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
    grid.Render(canvas);
    for (int i = 0; i < COLOR_GRID_COLORS; ++i) {
        const Rect r = grid.SquareRect(i);
        // 35 x 24 squares: index 0..7 on the top row, 8..15 below.
        EXPECT_EQ(r, (Rect{(i % 8) * 35, (i / 8) * 24, (i % 8) * 35 + 35, (i / 8) * 24 + 24})) << i;
        // Read at the centre, away from the frame that the selected square carries along its edge.
        EXPECT_EQ(canvas.Pixel((r.left + r.right) / 2, (r.top + r.bottom) / 2), expected[i]) << i;
        EXPECT_EQ(COLOR_GRID_PALETTE[i], expected[i]) << i;
    }
}

TEST_F(ColorGridPixels, SelectedSquareCarriesAFrameThatStandsOut)
{
    grid.SetForegroundIndex(15); // white: black frame
    grid.Render(canvas);
    const Rect white = grid.SquareRect(15);
    // The frame covers the pixels at offsets 1 and 2 from the left edge; at offset 3 the square's
    // own colour returns.
    EXPECT_EQ(canvas.Pixel(white.left + 1, white.top + 5), 0x000000u);
    EXPECT_EQ(canvas.Pixel(white.left + 2, white.top + 5), 0x000000u);
    EXPECT_EQ(canvas.Pixel(white.left + 3, white.top + 5), 0xFFFFFFu);
    // Unselected squares have no frame.
    const Rect black = grid.SquareRect(0);
    EXPECT_EQ(canvas.Pixel(black.left + 1, black.top + 5), 0x000000u);
    EXPECT_EQ(canvas.Pixel(black.left + 2, black.top + 5), 0x000000u);

    // Moving the selection takes the frame off the white square, as the last check shows once both
    // squares are drawn again.
    grid.SetForegroundIndex(0); // black: white frame
    grid.Render(canvas);
    EXPECT_EQ(canvas.Pixel(black.left + 1, black.top + 5), 0xFFFFFFu);
    EXPECT_EQ(canvas.Pixel(black.left + 2, black.top + 5), 0xFFFFFFu);
    EXPECT_EQ(canvas.Pixel(white.left + 2, white.top + 5), 0xFFFFFFu);
}

TEST_F(ColorGridPixels, ClickSelectsTheSquareAndTellsTheOwner)
{
    // x = 185 gives column 185 / 35 = 5 and y = 34 gives row 34 / 24 = 1, so the index is 8 + 5 =
    // 13.
    Press(5 * 35 + 10, 24 + 10); // second row, sixth square: magenta
    EXPECT_EQ(grid.ForegroundIndex(), 13);
    EXPECT_EQ(grid.ForegroundColor(), 0xFF00FFu);
    EXPECT_EQ(clicks, 1);
    Press(279, 47); // bottom-right pixel: white
    EXPECT_EQ(grid.ForegroundIndex(), 15);
    EXPECT_EQ(clicks, 2);
    // The squares end at x = 279; a point outside them has no index and gives -1.
    EXPECT_EQ(grid.SquareAt(280, 10), -1);
    EXPECT_EQ(grid.SquareAt(-1, 10), -1);
}

TEST_F(ColorGridPixels, CodeSetsAreSilentAndOutOfRangeIgnored)
{
    grid.SetForegroundIndex(9);
    EXPECT_EQ(grid.ForegroundColor(), 0x0000FFu);
    // 16 is one past the last index. Both calls leave the 9 in place, and a selection set by code
    // does not call OnClick.
    grid.SetForegroundIndex(16);
    grid.SetForegroundIndex(-1);
    EXPECT_EQ(grid.ForegroundIndex(), 9);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ColorGridPixels, ArrowKeysMoveWithinTheGrid)
{
    // The last square of the top row. Right would lead to index 8 in the row below, but the keys
    // do not wrap.
    grid.SetForegroundIndex(7);
    Key(Qt::Key_Right); // no ninth column
    EXPECT_EQ(grid.ForegroundIndex(), 7);
    EXPECT_EQ(clicks, 0);
    // Down adds a row of eight: 7 becomes 15.
    Key(Qt::Key_Down);
    EXPECT_EQ(grid.ForegroundIndex(), 15);
    Key(Qt::Key_Left);
    EXPECT_EQ(grid.ForegroundIndex(), 14);
    Key(Qt::Key_Down); // no third row
    Key(Qt::Key_Up);
    EXPECT_EQ(grid.ForegroundIndex(), 6);
    // Down, Left and Up moved the selection and were reported. The two keys stopped by an edge
    // were not.
    EXPECT_EQ(clicks, 3);
}
