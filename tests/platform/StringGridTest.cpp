#include "platform/StringGrid.h"
#include "support/EventLoopWait.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// A shown grid with no border and no scroll bars, so that its client area is exactly
// its size: rows of 19 pixels plus a 1-pixel line, columns of 40 plus the line.
class GridTest : public ::testing::Test {
protected:
    StringGrid grid;

    void SetUp() override
    {
        grid.setFrameShape(QFrame::NoFrame);
        grid.SetScrollBars(false, false);
        grid.SetDefaultRowHeight(19);
        grid.SetDefaultColWidth(40);
        grid.resize(200, 120); // 1 fixed row + 5 whole scrolled rows
        grid.show();
        PumpEvents(1);
    }

    // After a failed check the grid is rendered once more and saved as suite_test.png in the
    // current folder, so the picture shows the state at the end of the test.
    void TearDown() override
    {
        if (!HasFailure())
            return;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        grid.Render();
        if (const QImage* image = grid.GetCanvas().Image())
            image->save(QString::fromStdString(std::string(info->test_suite_name()) + "_" + info->name() + ".png"));
    }

    // Sends only the press, and to the grid itself. The text is what a typed character carries; it
    // stays empty for arrow and page keys.
    void Key(int key, const QString& text = QString(), Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, key, mods, text);
        QApplication::sendEvent(&grid, &press);
    }

    // Mouse events go to the viewport, where a Qt scroll area receives them, with x and y in its
    // coordinates. A move names no button of its own but reports the left one as held, which makes
    // it a drag; a release reports none held.
    void Mouse(QEvent::Type type, int x, int y)
    {
        const QPointF local(x, y);
        const QPointF global = grid.viewport()->mapToGlobal(local);
        QMouseEvent event(type, local, global, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid.viewport(), &event);
    }

    void Click(int x, int y)
    {
        Mouse(QEvent::MouseButtonPress, x, y);
        Mouse(QEvent::MouseButtonRelease, x, y);
    }
};

// Confirms the numbers the other tests build on: one fixed row of 20 pixels and five rows of 20
// give 120. With one fixed row and column, the current cell starts at 1,1.
TEST_F(GridTest, ClientAreaIsTheWidget)
{
    ASSERT_EQ(grid.ClientWidth(), 200);
    ASSERT_EQ(grid.ClientHeight(), 120);
    EXPECT_EQ(grid.ColCount(), 5);
    EXPECT_EQ(grid.RowCount(), 5);
    EXPECT_EQ(grid.FixedRows(), 1);
    EXPECT_EQ(grid.FixedCols(), 1);
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.Col(), 1);
}

TEST_F(GridTest, CountRules)
{
    struct Case {
        int rows, fixedRowsAsked, rowsAfter;
        int expectRows, expectFixed;
    };
    // Set rows, then fixed rows, then lower the row count.
    const Case cases[] = {
        {3, 2, 2, 2, 1},   // lowering the row count to the fixed rows lowers them
        {3, 2, 1, 1, 0},   // and below them
        {5, 2, 0, 1, 0},   // a row count below 1 is 1
        {3, 3, 3, 3, 2},   // fixed rows are kept below the row count
        {2, 7, 10, 10, 1}, // asked at 2 rows: 1
        {4, -1, 4, 4, 0},
    };
    // Traced for {3, 2, 1, 1, 0}: 3 rows accept 2 fixed ones, then a count of 1 leaves room for
    // none, because one scrolled row must remain. Asking for 7 at 2 rows gives 1, and growing to
    // 10 rows later does not bring the rest back.
    for (const Case& c : cases) {
        grid.SetRowCount(c.rows);
        grid.SetFixedRows(c.fixedRowsAsked);
        grid.SetRowCount(c.rowsAfter);
        EXPECT_EQ(grid.RowCount(), c.expectRows) << c.rows << " " << c.fixedRowsAsked << " " << c.rowsAfter;
        EXPECT_EQ(grid.FixedRows(), c.expectFixed) << c.rows << " " << c.fixedRowsAsked << " " << c.rowsAfter;
        // Whatever the counts did, the current row and the top row must lie on scrolled rows.
        EXPECT_GE(grid.Row(), grid.FixedRows());
        EXPECT_LT(grid.Row(), grid.RowCount());
        EXPECT_GE(grid.TopRow(), grid.FixedRows());
        grid.SetFixedRows(1);
    }
    // Columns follow the same rules: 0 becomes 1, which leaves no room for a fixed column. Columns
    // added later take the default width.
    grid.SetColCount(0);
    EXPECT_EQ(grid.ColCount(), 1);
    EXPECT_EQ(grid.FixedCols(), 0);
    grid.SetColCount(8);
    EXPECT_EQ(grid.ColWidth(7), 40);
}

// The day energy grid: at least 3 rows and then 2 fixed rows; a reset to 2 rows takes
// one fixed row away again.
TEST_F(GridTest, LoweringTheRowCountBelowTheFixedRowsLowersThem)
{
    grid.SetRowCount(3);
    grid.SetFixedRows(2);
    EXPECT_EQ(grid.FixedRows(), 2);
    // Rows 0 and 1 are fixed, so row 2 is the only one that can be current.
    EXPECT_EQ(grid.Row(), 2);
    int selects = 0;
    grid.OnSelectCell = [&](int, int, bool&) { ++selects; };
    grid.SetRowCount(2);
    EXPECT_EQ(grid.FixedRows(), 1);
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(selects, 0) << "a count change pulls the current row back without the event";
}

TEST_F(GridTest, FixedRowsStayInViewWhileScrolling)
{
    grid.SetRowCount(50);
    grid.SetFixedRows(2);
    grid.SetFixedColor(0x00FF00);
    grid.SetColor(0xFFFFFF);
    std::set<int> drawnRows;
    // The handler runs for fixed and scrolled cells alike; column 1 alone is recorded, so each
    // drawn row is noted from a scrolled column.
    grid.OnDrawCell = [&](int col, int row, const Rect&, const GridDrawState& state) {
        if (col == 1)
            drawnRows.insert(row);
        EXPECT_EQ(state.fixed, row < 2 || col < 1) << col << "," << row;
    };
    grid.SetTopRow(20);
    EXPECT_EQ(grid.TopRow(), 20);
    EXPECT_EQ(grid.CellRect(1, 0), (Rect{41, 0, 81, 19}));
    EXPECT_EQ(grid.CellRect(1, 1), (Rect{41, 20, 81, 39}));
    // The two fixed rows take 2 * 20 pixels, so the top row starts at 40 whatever its number is.
    EXPECT_EQ(grid.CellRect(1, 20), (Rect{41, 40, 81, 59}));
    // Scrolled rows out of view have an empty rectangle, not one lying under the fixed rows.
    EXPECT_EQ(grid.CellRect(1, 19), Rect{});
    EXPECT_EQ(grid.CellRect(1, 2), Rect{});

    grid.Render();
    // The fixed rows leave 80 of the 120 pixels, which is room for four rows: 20 to 23.
    EXPECT_EQ(drawnRows, (std::set<int>{0, 1, 20, 21, 22, 23}));
    const Canvas& canvas = grid.GetCanvas();
    EXPECT_EQ(canvas.Pixel(60, 5), 0x00FF00u);  // fixed row 0, scrolled column
    EXPECT_EQ(canvas.Pixel(60, 25), 0x00FF00u); // fixed row 1
    EXPECT_EQ(canvas.Pixel(60, 45), 0xFFFFFFu); // row 20 right below them
    EXPECT_EQ(canvas.Pixel(60, 19), 0x000000u); // line under a fixed row

    int col = -1, row = -1;
    ASSERT_TRUE(grid.MouseToCell(60, 25, col, row));
    EXPECT_EQ(row, 1);
    ASSERT_TRUE(grid.MouseToCell(60, 45, col, row));
    EXPECT_EQ(row, 20);
}

TEST_F(GridTest, SettingTheTopRowFromCodeFiresTheScrollEvent)
{
    grid.SetRowCount(30);
    std::vector<int> tops;
    grid.OnTopLeftChanged = [&] { tops.push_back(grid.TopRow()); };
    grid.SetTopRow(7);
    grid.SetTopRow(7); // no change, no event
    grid.SetTopRow(0); // clamped to the first scrolled row
    grid.SetTopRow(1000); // clamped to the last full page: rows 25..29
    EXPECT_EQ(tops, (std::vector<int>{7, 1, 25}));
    EXPECT_EQ(grid.VisibleRowCount(), 5);
    EXPECT_EQ(grid.Row(), 1) << "scrolling does not move the current row";

    // Moving the current row out of view scrolls, and that fires the event too.
    tops.clear();
    // The top row is 25 here, so row 3 lies above the view and becomes the top row itself.
    EXPECT_TRUE(grid.SetRow(3));
    EXPECT_EQ(tops, (std::vector<int>{3}));
    // Moving down scrolls just far enough to show the row whole: 12 - 5 + 1 = 8.
    EXPECT_TRUE(grid.SetRow(12));
    EXPECT_EQ(grid.TopRow(), 8) << "row 12 is the last whole row";
    // A shorter list pulls the top row back, with the event.
    tops.clear();
    // Rows 1 to 3 fit on one page, so the top row goes from 8 back to 1. Row 12 is gone, and the
    // last row becomes current.
    grid.SetRowCount(4);
    EXPECT_EQ(tops, (std::vector<int>{1}));
    EXPECT_EQ(grid.Row(), 3);
}

TEST_F(GridTest, UserScrollingFiresTheScrollEvent)
{
    grid.SetScrollBars(false, true);
    grid.SetRowCount(30);
    PumpEvents(1);
    int events = 0;
    grid.OnTopLeftChanged = [&] { ++events; };
    grid.verticalScrollBar()->setValue(4);
    EXPECT_EQ(grid.TopRow(), 5);
    EXPECT_EQ(events, 1);
}

// A grid with the scroll bars it shows by default, its columns 40 wide and its rows
// 19 high plus the 1-pixel lines, and a frameless view of the given size.
struct BarCase {
    const char* name;
    int cols, rows, width, height;
    bool horizontalOn, verticalOn;    // SetScrollBars
    bool horizontalShown, verticalShown;
};

// A bar shows whenever cells lie past the view, also when it is the other bar that
// narrows the view so, and scrolling it to its end shows the last column and row
// wholly.
TEST(GridScrollBars, ShownWhenCellsLiePastTheViewAndReachTheLastCell)
{
    const BarCase cases[] = {
        {"fits", 4, 5, 205, 120, true, true, false, false},
        {"too many columns", 9, 5, 205, 120, true, true, true, false},
        {"too many rows", 4, 30, 205, 120, true, true, false, true},
        // Five columns fill 205 pixels wholly until the vertical bar takes its share.
        {"columns cut by the vertical bar", 5, 30, 205, 120, true, true, true, true},
        // Six rows fill 120 pixels wholly until the horizontal bar takes its share.
        {"rows cut by the horizontal bar", 9, 6, 205, 120, true, true, true, true},
        {"horizontal bar turned off", 9, 30, 205, 120, false, true, false, true},
    };
    for (const BarCase& c : cases) {
        SCOPED_TRACE(c.name);
        StringGrid grid;
        grid.setFrameShape(QFrame::NoFrame);
        grid.SetScrollBars(c.horizontalOn, c.verticalOn);
        grid.SetDefaultRowHeight(19);
        grid.SetDefaultColWidth(40);
        grid.resize(c.width, c.height);
        grid.show();
        PumpEvents(1);
        // Filled while shown, as the pages fill their grids when data comes.
        grid.SetColCount(c.cols);
        grid.SetRowCount(c.rows);
        PumpEvents(1);
        EXPECT_EQ(grid.horizontalScrollBar()->isVisible(), c.horizontalShown);
        EXPECT_EQ(grid.verticalScrollBar()->isVisible(), c.verticalShown);
        if (!c.horizontalOn)
            continue;
        grid.horizontalScrollBar()->setValue(grid.horizontalScrollBar()->maximum());
        grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
        const Rect last = grid.CellRect(c.cols - 1, c.rows - 1);
        EXPECT_FALSE(last.right <= last.left) << "the last cell is shown";
        EXPECT_LE(last.right, grid.ClientWidth());
        EXPECT_LE(last.bottom, grid.ClientHeight());
    }
}

// The name list opens the picker on a typed digit: the digit must not also move
// the current row to a row that starts with it.
TEST_F(GridTest, TypedDigitDoesNotMoveTheCurrentRow)
{
    grid.SetRowCount(10);
    // With nothing fixed, column 0 can be current. Each row's text starts with its own number, so
    // a jump on the typed 5 would show as row 5.
    grid.SetFixedRows(0);
    grid.SetFixedCols(0);
    for (int r = 0; r < 10; ++r)
        grid.SetCell(0, r, QString::number(r) + QStringLiteral("000 台泥"));
    grid.SetRow(2);
    std::vector<int> keyDowns;
    std::vector<QString> typed;
    int clicks = 0;
    grid.OnKeyDown = [&](QKeyEvent* e, bool&) { keyDowns.push_back(e->key()); };
    grid.OnKeyPress = [&](const QString& t) { typed.push_back(t); };
    grid.OnClick = [&] { ++clicks; };
    Key(Qt::Key_5, QStringLiteral("5"));
    Key(Qt::Key_A, QStringLiteral("a"));
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Col(), 0);
    EXPECT_EQ(keyDowns, (std::vector<int>{Qt::Key_5, Qt::Key_A}));
    EXPECT_EQ(typed, (std::vector<QString>{QStringLiteral("5"), QStringLiteral("a")}));
    EXPECT_EQ(clicks, 0);
}

TEST_F(GridTest, ArrowAndPageKeysMoveTheCurrentRow)
{
    grid.SetRowCount(30);
    GridOptions options;
    options.RowSelect = true;
    grid.SetOptions(options);
    int clicks = 0;
    std::vector<std::pair<int, int>> asked;
    grid.OnClick = [&] { ++clicks; };
    grid.OnSelectCell = [&](int c, int r, bool&) { asked.emplace_back(c, r); };
    Key(Qt::Key_Down);
    EXPECT_EQ(grid.Row(), 2);
    // A page is the 5 whole rows in view: 2 + 5 = 7, and the top row follows to 7 - 5 + 1 = 3.
    Key(Qt::Key_PageDown);
    EXPECT_EQ(grid.Row(), 7);
    EXPECT_EQ(grid.TopRow(), 3);
    Key(Qt::Key_Up);
    EXPECT_EQ(grid.Row(), 6);
    Key(Qt::Key_End);
    EXPECT_EQ(grid.Row(), 29);
    Key(Qt::Key_Down); // already at the last row: nothing happens
    Key(Qt::Key_Home);
    EXPECT_EQ(grid.Row(), 1);
    Key(Qt::Key_Up); // the fixed row cannot become current
    EXPECT_EQ(grid.Row(), 1);
    // Down, Page Down, Up, End and Home each moved the row. The two presses at either end moved
    // nothing, so they neither click nor ask OnSelectCell.
    EXPECT_EQ(clicks, 5);
    EXPECT_EQ(asked.size(), 5u);
    EXPECT_EQ(asked[1], (std::pair<int, int>{1, 7}));

    // A handler that takes the key keeps the grid from moving.
    grid.OnKeyDown = [](QKeyEvent* e, bool& handled) { handled = e->key() == Qt::Key_Down; };
    Key(Qt::Key_Down);
    EXPECT_EQ(grid.Row(), 1);
}

TEST_F(GridTest, SelectCellCanRefuseAMove)
{
    grid.SetRowCount(10);
    int clicks = 0;
    grid.OnClick = [&] { ++clicks; };
    // The last argument is the handler's answer: setting it to false keeps the current cell where
    // it is.
    grid.OnSelectCell = [](int, int row, bool& canSelect) { canSelect = row != 3; };
    EXPECT_TRUE(grid.SetRow(2));
    EXPECT_FALSE(grid.SetRow(3));
    EXPECT_EQ(grid.Row(), 2);
    // Asks for row 3 again, this time through the keyboard, where an accepted move would have
    // counted as a click.
    Key(Qt::Key_Down);
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(clicks, 0) << "a refused key move is no click, and code moves never are";
    EXPECT_FALSE(grid.SetRow(0)) << "fixed row";
    EXPECT_FALSE(grid.SetRow(10)) << "outside";
    EXPECT_EQ(grid.Row(), 2);
}

TEST_F(GridTest, MouseClickSelectsACell)
{
    grid.SetRowCount(10);
    int clicks = 0, doubles = 0;
    std::vector<std::pair<int, int>> asked;
    grid.OnClick = [&] { ++clicks; };
    grid.OnDblClick = [&] { ++doubles; };
    grid.OnSelectCell = [&](int c, int r, bool&) { asked.emplace_back(c, r); };
    Click(130, 70); // column 3, row 3
    EXPECT_EQ(grid.Col(), 3);
    EXPECT_EQ(grid.Row(), 3);
    EXPECT_EQ(clicks, 1);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], (std::pair<int, int>{3, 3}));

    Click(10, 10); // the fixed corner selects nothing and is no click
    EXPECT_EQ(grid.Row(), 3);
    EXPECT_EQ(clicks, 1);

    // A double click arrives as press, release, double click, release. At 90,90 that selects
    // column 2, row 4 and adds one click and one double click; the second press is not a click as
    // well.
    Mouse(QEvent::MouseButtonPress, 90, 90);
    Mouse(QEvent::MouseButtonRelease, 90, 90);
    Mouse(QEvent::MouseButtonDblClick, 90, 90);
    Mouse(QEvent::MouseButtonRelease, 90, 90);
    EXPECT_EQ(grid.Row(), 4);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(doubles, 1);
}

// Changing the number of fixed rows or columns resets the current cell and the scroll position in
// that direction, without asking OnSelectCell. Row 12 had scrolled the top row to 8; both end at
// 2, the first row after the new fixed ones.
TEST_F(GridTest, NewFixedRowsStartAtTheFirstScrolledRow)
{
    grid.SetRowCount(30);
    grid.SetRow(12);
    ASSERT_GT(grid.TopRow(), 1);
    int selects = 0;
    grid.OnSelectCell = [&](int, int, bool&) { ++selects; };
    grid.SetFixedRows(2);
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.TopRow(), 2);
    grid.SetFixedCols(0);
    EXPECT_EQ(grid.Col(), 0);
    EXPECT_EQ(grid.LeftCol(), 0);
    EXPECT_EQ(grid.CellRect(0, 2).left, 0) << "column 0 is shown again";
    EXPECT_EQ(selects, 0);
}

TEST_F(GridTest, ColumnEdgeDragResizesTheColumn)
{
    GridOptions options;
    options.ColSizing = true;
    grid.SetOptions(options);
    int clicks = 0;
    grid.OnClick = [&] { ++clicks; };
    // The right edge of column 1 is at x 81 in the fixed row.
    Mouse(QEvent::MouseButtonPress, 81, 5);
    // The edge moves by 101 - 81 = 20 pixels, so the width grows from 40 to 60. The drag neither
    // selects a cell nor counts as a click.
    Mouse(QEvent::MouseMove, 101, 5);
    Mouse(QEvent::MouseButtonRelease, 101, 5);
    EXPECT_EQ(grid.ColWidth(1), 60);
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(clicks, 0);
    // Without the option a press there does nothing.
    grid.SetOptions(GridOptions{});
    // The edge now lies at 101, so this press would start another drag if the option were still
    // on.
    Mouse(QEvent::MouseButtonPress, 101, 5);
    Mouse(QEvent::MouseMove, 140, 5);
    Mouse(QEvent::MouseButtonRelease, 140, 5);
    EXPECT_EQ(grid.ColWidth(1), 60);
}

// Lowering the row count hides cells but keeps their text, which is back when the count grows
// again. Code that wants empty rows has to clear them. A negative index reads as empty text.
TEST_F(GridTest, CellsAreKeptOutsideTheCounts)
{
    grid.SetRowCount(4);
    grid.SetCell(1, 3, QStringLiteral("old"));
    grid.SetRowCount(2);
    EXPECT_EQ(grid.Cell(1, 3), QStringLiteral("old"));
    grid.SetRowCount(4);
    EXPECT_EQ(grid.Cell(1, 3), QStringLiteral("old"));
    grid.ClearRow(3);
    EXPECT_EQ(grid.Cell(1, 3), QString());
    EXPECT_EQ(grid.Cell(-1, 0), QString());
    grid.SetCell(-1, 0, QStringLiteral("x")); // ignored
}

// ClearRow empties only the columns within ColCount; a text set past the last
// column or row stays until the counts take it in and it is cleared.
TEST_F(GridTest, CellsPastTheLastColumnAndRowAreKept)
{
    grid.SetCell(7, 2, QStringLiteral("far"));
    grid.SetCell(2, 40, QStringLiteral("low"));
    grid.SetCell(3, 50, QString()); // an empty text makes no cell
    EXPECT_EQ(grid.Cell(7, 2), QStringLiteral("far"));
    EXPECT_EQ(grid.Cell(2, 40), QStringLiteral("low"));
    EXPECT_EQ(grid.Cell(3, 50), QString());
    EXPECT_EQ(grid.Cell(8, 2), QString());
    grid.ClearRow(2);
    EXPECT_EQ(grid.Cell(7, 2), QStringLiteral("far"));
    grid.SetColCount(8);
    grid.ClearRow(2);
    EXPECT_EQ(grid.Cell(7, 2), QString());
    grid.SetRowCount(41);
    EXPECT_EQ(grid.Cell(2, 40), QStringLiteral("low"));
    grid.ClearRow(40);
    EXPECT_EQ(grid.Cell(2, 40), QString());
    grid.ClearRow(-1);
    grid.ClearRow(1 << 21);
}

TEST_F(GridTest, RowHeightsAndWidths)
{
    grid.SetRowHeight(2, 50);
    EXPECT_EQ(grid.RowHeight(2), 50);
    // A new default overwrites heights set for single rows, so it has to come before them, not
    // after.
    grid.SetDefaultRowHeight(17);
    EXPECT_EQ(grid.RowHeight(2), 17) << "a new default height applies to every row";
    grid.SetColWidth(1, 77);
    EXPECT_EQ(grid.ColWidth(1), 77);
    // Column 0 takes 40 + 1 pixels and column 1 takes 77 + 1. With a line width of 0 both extra
    // pixels go away.
    EXPECT_EQ(grid.CellRect(2, 0).left, 41 + 78);
    grid.SetGridLineWidth(0);
    EXPECT_EQ(grid.CellRect(2, 0).left, 40 + 77);
}

TEST_F(GridTest, DefaultDrawingThenOwnerDrawing)
{
    grid.SetRowCount(4);
    grid.SetColor(0x000000);
    GridOptions options;
    options.RowSelect = true;
    options.HorzLine = false;
    options.VertLine = false;
    grid.SetOptions(options);
    grid.SetRow(2);
    std::vector<std::pair<int, int>> selected;
    // The handler runs after the default drawing of a cell, so what it paints covers the
    // background and highlight.
    grid.OnDrawCell = [&](int col, int row, const Rect& rect, const GridDrawState& state) {
        if (state.selected)
            selected.emplace_back(col, row);
        if (state.fixed || col != 4)
            return;
        // The owner draws over column 4 only, past the cell: clipped to it.
        Canvas& c = grid.GetCanvas();
        c.Brush.Color = 0x0000FF;
        c.FillRect(rect.left, rect.top, rect.right + 30, rect.bottom + 30);
    };
    grid.Render();
    // Selecting by row marks row 2 in every scrolled column, but the fixed column 0 is not
    // reported as selected.
    EXPECT_EQ(selected, (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}, {3, 2}, {4, 2}}));
    const Canvas& c = grid.GetCanvas();
    EXPECT_EQ(c.Pixel(60, 50), 0x800000u) << "selected row highlighted by the default drawing";
    EXPECT_EQ(c.Pixel(60, 30), 0x000000u) << "grid colour";
    EXPECT_EQ(c.Pixel(170, 30), 0x0000FFu) << "owner drawing";
    // Row 1 covers y 20 to 38, and 39 is the place of its line. Switching the lines off leaves
    // that pixel in the layout, so the fill, 30 pixels too long, must not show there.
    EXPECT_EQ(c.Pixel(170, 39), 0x000000u) << "no horizontal line, and the owner's fill was clipped";
    EXPECT_EQ(c.Pixel(199, 100), 0x000000u) << "below the last row: grid colour";
}

// Qt displays a tool tip that looks like rich text as rich text, so the tags are escaped in
// toolTip() while Hint() returns the text as it was set.
TEST_F(GridTest, HintIsPlainText)
{
    grid.SetHint(QStringLiteral("目前選取股票代號為 <b>2330</b>"));
    EXPECT_EQ(grid.Hint(), QStringLiteral("目前選取股票代號為 <b>2330</b>"));
    EXPECT_TRUE(grid.toolTip().contains(QStringLiteral("&lt;b&gt;")));
}

// A change made through Font() counts for the next measurement without a Render in between, so a
// row height can be derived from the text height before the first drawing.
TEST_F(GridTest, CanvasMeasuresWithTheGridFont)
{
    grid.Font().Size = 9;
    grid.Font().Bold = true;
    const int h = grid.GetCanvas().TextHeight(QStringLiteral("股"));
    EXPECT_GE(h, 12);
    grid.SetDefaultRowHeight(h + 3);
    EXPECT_EQ(grid.RowHeight(1), h + 3);
}

} // namespace
