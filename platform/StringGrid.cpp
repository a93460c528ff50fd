/*
 * Keeps the cell texts, sizes and scroll position of a grid, paints it and turns mouse and key
 * input into moves of the current cell. Count and size changes end in Adjust, which clamps the
 * state and hands over to SetTopLeft, the place where leftCol_ and topRow_ are set, the scroll
 * bars refreshed and OnTopLeftChanged fired. Clicks, keys and SetRow or SetCol all go through
 * MoveCurrent, which asks OnSelectCell first. Painting goes from paintEvent to Render, which draws
 * the shown cells into canvas_ through DrawOneCell and copies the finished image to the viewport.
 */
#include "platform/StringGrid.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextDocument>

#include <algorithm>

namespace {

// Bounds on the counts, so that a bad count from a list cannot ask for gigabytes.
constexpr int kMaxRows = 1 << 20;
// SetCell applies these two count bounds as well, because it accepts cells outside the current
// counts.
constexpr int kMaxCols = 1 << 12;
// Largest row height or column width in pixels, 32768.
constexpr int kMaxExtent = 1 << 15;

constexpr TColor kHighlight = 0x800000;     // selected cells
constexpr TColor kHighlightText = 0xFFFFFF;
constexpr TColor kFixedLine = 0x000000;
constexpr TColor kCellLine = 0xC0C0C0;

} // namespace

StringGrid::StringGrid(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // Qt does not erase the viewport before a paint with this attribute, so Render has to cover
    // every pixel itself.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves without a button show the column-sizing cursor.
    viewport()->setMouseTracking(true);
    // Both size vectors must match the counts before UpdateScrollBars runs, because it reads the
    // last row's height and the last column's width.
    colWidths_.assign(colCount_, defaultColWidth_);
    rowHeights_.assign(rowCount_, defaultRowHeight_);
    verticalScrollBar()->setSingleStep(1);
    horizontalScrollBar()->setSingleStep(1);
    UpdateScrollBars();
}

StringGrid::~StringGrid() = default;

// ---------------------------------------------------------------------------
// Counts and cells

void StringGrid::SetColCount(int n)
{
    n = std::clamp(n, 1, kMaxCols);
    if (n == colCount_)
        return;
    colCount_ = n;
    // Added columns get the default width; columns cut off lose their own width for good.
    colWidths_.resize(n, defaultColWidth_);
    // SetFixedCols(n - 1) is sure to see a lower value than fixedCols_ here, so it does not return
    // early and its own Adjust covers the new count too.
    if (fixedCols_ >= n) {
        SetFixedCols(n - 1);
        return;
    }
    Adjust();
}

void StringGrid::SetRowCount(int n)
{
    n = std::clamp(n, 1, kMaxRows);
    if (n == rowCount_)
        return;
    rowCount_ = n;
    // Heights of rows cut off are forgotten, so rows added back get the default height, although
    // their texts in cells_ are still there.
    rowHeights_.resize(n, defaultRowHeight_);
    if (fixedRows_ >= n) {
        SetFixedRows(n - 1);
        return;
    }
    Adjust();
}

void StringGrid::SetFixedCols(int n)
{
    // At least one scrolled column must remain for the current cell, hence colCount_ - 1 as the
    // upper limit.
    n = std::clamp(n, 0, colCount_ - 1);
    if (n == fixedCols_)
        return;
    fixedCols_ = n;
    // New fixed columns start the grid over at its first scrolled column.
    col_ = n;
    // The column must be n already in fixedCols_ for this call: SetTopLeft clamps against it, and
    // n is then the lowest position allowed.
    SetTopLeft(n, topRow_);
    Adjust();
}

void StringGrid::SetFixedRows(int n)
{
    n = std::clamp(n, 0, rowCount_ - 1);
    if (n == fixedRows_)
        return;
    fixedRows_ = n;
    // New fixed rows start the grid over at its first scrolled row.
    row_ = n;
    SetTopLeft(leftCol_, n);
    Adjust();
}

QString StringGrid::Cell(int col, int row) const
{
    // Rows in cells_ are added on demand and differ in length, so a cell that was never stored
    // reads as empty text. The counts are deliberately not tested: a text outside them can still
    // be read.
    if (col < 0 || row < 0 || static_cast<std::size_t>(row) >= cells_.size())
        return {};
    const std::vector<QString>& cells = cells_[static_cast<std::size_t>(row)];
    return static_cast<std::size_t>(col) < cells.size() ? cells[static_cast<std::size_t>(col)] : QString();
}

void StringGrid::SetCell(int col, int row, const QString& text)
{
    if (col < 0 || row < 0 || col >= kMaxCols || row >= kMaxRows)
        return;
    const auto r = static_cast<std::size_t>(row);
    const auto c = static_cast<std::size_t>(col);
    // An empty text only overwrites a cell that exists; it never grows the storage.
    if (text.isEmpty()) {
        if (r < cells_.size() && c < cells_[r].size())
            cells_[r][c] = QString();
    } else {
        if (r >= cells_.size())
            cells_.resize(r + 1);
        std::vector<QString>& cells = cells_[r];
        // The row grows to the full column count at once, so filling it cell by cell resizes it
        // one time. With 5 columns and no texts yet, setting column 2 of row 7 makes 8 rows and
        // gives row 7 five cells; setting column 9 would give it ten.
        if (c >= cells.size())
            cells.resize(std::max(c + 1, static_cast<std::size_t>(colCount_)));
        cells[c] = text;
    }
    viewport()->update();
}

void StringGrid::ClearRow(int row)
{
    if (row < 0 || static_cast<std::size_t>(row) >= cells_.size())
        return;
    std::vector<QString>& cells = cells_[static_cast<std::size_t>(row)];
    // Texts stored beyond the current column count are left alone and show again when the columns
    // come back.
    const std::size_t end = std::min(cells.size(), static_cast<std::size_t>(colCount_));
    for (std::size_t c = 0; c < end; ++c)
        cells[c] = QString();
    viewport()->update();
}

// ---------------------------------------------------------------------------
// Sizes

void StringGrid::SetDefaultColWidth(int w)
{
    // A size of 0 hides the cells, but their extent still includes the grid line.
    defaultColWidth_ = std::clamp(w, 0, kMaxExtent);
    colWidths_.assign(colCount_, defaultColWidth_);
    Adjust();
}

void StringGrid::SetDefaultRowHeight(int h)
{
    defaultRowHeight_ = std::clamp(h, 0, kMaxExtent);
    rowHeights_.assign(rowCount_, defaultRowHeight_);
    Adjust();
}

int StringGrid::ColWidth(int col) const
{
    // An index outside the counts yields the default size instead of reading past the vector, so
    // callers may ask about a column that is gone.
    return col >= 0 && col < colCount_ ? colWidths_[col] : defaultColWidth_;
}

int StringGrid::RowHeight(int row) const
{
    return row >= 0 && row < rowCount_ ? rowHeights_[row] : defaultRowHeight_;
}

void StringGrid::SetColWidth(int col, int w)
{
    if (col < 0 || col >= colCount_)
        return;
    colWidths_[col] = std::clamp(w, 0, kMaxExtent);
    Adjust();
}

void StringGrid::SetRowHeight(int row, int h)
{
    if (row < 0 || row >= rowCount_)
        return;
    rowHeights_[row] = std::clamp(h, 0, kMaxExtent);
    Adjust();
}

void StringGrid::SetGridLineWidth(int w)
{
    // With a width of 0 Render skips the lines and cells touch each other.
    lineWidth_ = std::clamp(w, 0, 16);
    Adjust();
}

int StringGrid::ClientWidth() const { return viewport()->width(); }
int StringGrid::ClientHeight() const { return viewport()->height(); }

int StringGrid::FixedHeight() const
{
    int h = 0;
    for (int r = 0; r < fixedRows_; ++r)
        h += RowExtent(r);
    return h;
}

int StringGrid::FixedWidth() const
{
    int w = 0;
    for (int c = 0; c < fixedCols_; ++c)
        w += ColExtent(c);
    return w;
}

int StringGrid::VisibleRowCount() const
{
    const int h = ClientHeight();
    int y = FixedHeight();
    int n = 0;
    // A row counts when its own height fits; its line below may be cut off. With a client height
    // of 99, one fixed row and all heights 24 plus a line of 1, y starts at 25 and the rows end at
    // 49, 74 and 99, so three are visible.
    for (int r = topRow_; r < rowCount_ && y + RowHeight(r) <= h; ++r) {
        ++n;
        y += RowExtent(r);
    }
    return n;
}

int StringGrid::VisibleColCount() const
{
    const int w = ClientWidth();
    int x = FixedWidth();
    int n = 0;
    for (int c = leftCol_; c < colCount_ && x + ColWidth(c) <= w; ++c) {
        ++n;
        x += ColExtent(c);
    }
    return n;
}

// The highest top row that still fills the client area: the last rows wholly shown.
int StringGrid::MaxTopRow() const
{
    const int avail = ClientHeight() - FixedHeight();
    // The last row is taken even if it is taller than the free space, so it can always be scrolled
    // to. Its line is not counted, as in VisibleRowCount.
    int top = rowCount_ - 1;
    int used = RowHeight(top);
    // Walks up from the last row while the rows still fit. With 10 rows of 24 plus 1, one fixed,
    // and a client height of 100, 75 pixels are free: rows 9, 8 and 7 use 24, 49 and 74, row 6
    // would need 99, so the result is 7.
    for (int r = rowCount_ - 2; r >= fixedRows_; --r) {
        used += RowExtent(r);
        if (used > avail)
            break;
        top = r;
    }
    return std::max(fixedRows_, top);
}

int StringGrid::MaxLeftCol() const
{
    const int avail = ClientWidth() - FixedWidth();
    int left = colCount_ - 1;
    int used = ColWidth(left);
    for (int c = colCount_ - 2; c >= fixedCols_; --c) {
        used += ColExtent(c);
        if (used > avail)
            break;
        left = c;
    }
    return std::max(fixedCols_, left);
}

// ---------------------------------------------------------------------------
// Current cell and scrolling

bool StringGrid::SetCol(int col) { return SetCurrentCell(col, row_); }
bool StringGrid::SetRow(int row) { return SetCurrentCell(col_, row); }
bool StringGrid::SetCurrentCell(int col, int row) { return MoveCurrent(col, row); }

// Returns true when the requested cell is current afterwards, also when it already was; in that
// case OnSelectCell is not asked.
bool StringGrid::MoveCurrent(int col, int row)
{
    auto inside = [this](int c, int r) {
        return c >= fixedCols_ && c < colCount_ && r >= fixedRows_ && r < rowCount_;
    };
    if (!inside(col, row))
        return false;
    if (col == col_ && row == row_)
        return true;
    bool canSelect = true;
    if (OnSelectCell)
        OnSelectCell(col, row, canSelect);
    // The handler may have changed the grid.
    if (!canSelect || !inside(col, row))
        return false;
    // Both indexes change together after the handler agreed, so while OnSelectCell runs, Col and
    // Row still give the old cell.
    col_ = col;
    row_ = row;
    ScrollInView(col, row);
    viewport()->update();
    return true;
}

// Scrolls by the least number of rows and columns that shows the cell wholly. A fixed index leaves
// its direction unscrolled.
void StringGrid::ScrollInView(int col, int row)
{
    int top = topRow_;
    if (row >= fixedRows_) {
        if (row < top) {
            top = row;
        } else {
            // The lowest top that shows `row` wholly.
            const int avail = ClientHeight() - FixedHeight();
            // The distance from the top row to the start of `row`; each step of the loop below
            // drops one row from the top. With 75 pixels free, extents of 25, top 1 and row 5, y
            // goes 100, 75, 50; 50 + 24 fits, so top ends at 3. A row taller than the space stops
            // at top == row.
            int y = 0;
            for (int r = top; r < row; ++r)
                y += RowExtent(r);
            while (top < row && y + RowHeight(row) > avail) {
                y -= RowExtent(top);
                ++top;
            }
        }
    }
    int left = leftCol_;
    if (col >= fixedCols_) {
        if (col < left) {
            left = col;
        } else {
            const int avail = ClientWidth() - FixedWidth();
            int x = 0;
            for (int c = left; c < col; ++c)
                x += ColExtent(c);
            while (left < col && x + ColWidth(col) > avail) {
                x -= ColExtent(left);
                ++left;
            }
        }
    }
    // Both directions go in one call, so a diagonal move fires OnTopLeftChanged at most once.
    SetTopLeft(left, top);
}

void StringGrid::SetTopRow(int row) { SetTopLeft(leftCol_, row); }
void StringGrid::SetLeftCol(int col) { SetTopLeft(col, topRow_); }

void StringGrid::SetTopLeft(int col, int row)
{
    // std::clamp needs its lower bound not above the upper one, so the limits must come from
    // counts that are already valid.
    col = std::clamp(col, fixedCols_, std::max(fixedCols_, MaxLeftCol()));
    row = std::clamp(row, fixedRows_, std::max(fixedRows_, MaxTopRow()));
    const bool changed = col != leftCol_ || row != topRow_;
    leftCol_ = col;
    topRow_ = row;
    // The bars are refreshed even when the position stays, because a count or size change alters
    // their ranges and page steps.
    UpdateScrollBars();
    if (!changed)
        return;
    viewport()->update();
    // Runs last, when the position and the bars already agree, so the handler may read TopRow or
    // scroll again.
    if (OnTopLeftChanged)
        OnTopLeftChanged();
}

void StringGrid::Adjust()
{
    // The fixed counts are corrected first because they are the lower bounds of the clamps below.
    if (fixedRows_ >= rowCount_)
        fixedRows_ = rowCount_ - 1;
    if (fixedCols_ >= colCount_)
        fixedCols_ = colCount_ - 1;
    // The current cell stays inside the scrolled part, without asking OnSelectCell.
    row_ = std::clamp(row_, fixedRows_, rowCount_ - 1);
    col_ = std::clamp(col_, fixedCols_, colCount_ - 1);
    SetTopLeft(leftCol_, topRow_);
    viewport()->update();
}

// Bar values count from the first scrolled row or column, in whole rows and columns. With one
// fixed row, a MaxTopRow of 7 and topRow_ 3, the range is 0 to 6 and the value 2.
void StringGrid::UpdateScrollBars()
{
    // Changing a range or value can make Qt call scrollContentsBy; the flag stops it from taking a
    // half-updated pair of bars as a scroll by the user.
    syncingBars_ = true;
    QScrollBar* v = verticalScrollBar();
    v->setRange(0, std::max(0, MaxTopRow() - fixedRows_));
    v->setPageStep(std::max(1, VisibleRowCount()));
    v->setValue(topRow_ - fixedRows_);
    QScrollBar* h = horizontalScrollBar();
    h->setRange(0, std::max(0, MaxLeftCol() - fixedCols_));
    h->setPageStep(std::max(1, VisibleColCount()));
    h->setValue(leftCol_ - fixedCols_);
    syncingBars_ = false;
}

// The pixel offsets Qt passes are ignored, since the bars count rows and columns: the new position
// is read from both bars and the grid is repainted, not shifted.
void StringGrid::scrollContentsBy(int, int)
{
    if (syncingBars_)
        return;
    SetTopLeft(fixedCols_ + horizontalScrollBar()->value(), fixedRows_ + verticalScrollBar()->value());
}

// ---------------------------------------------------------------------------
// Options and looks

void StringGrid::SetOptions(const GridOptions& options)
{
    // Options and colours do not enter the layout, so this and the setters below need a repaint
    // but no Adjust.
    options_ = options;
    viewport()->update();
}

void StringGrid::SetDefaultDrawing(bool on)
{
    defaultDrawing_ = on;
    viewport()->update();
}

void StringGrid::SetColor(TColor c)
{
    color_ = c;
    viewport()->update();
}

void StringGrid::SetFixedColor(TColor c)
{
    fixedColor_ = c;
    viewport()->update();
}

void StringGrid::SetFontColor(TColor c)
{
    fontColor_ = c;
    viewport()->update();
}

void StringGrid::SetHint(const QString& text)
{
    hint_ = text;
    // Tooltips take markup; a hint may carry a server's stock code.
    setToolTip(text.isEmpty() ? QString() : Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal));
}

void StringGrid::SetScrollBars(bool horizontal, bool vertical)
{
    // Switching a bar off only hides it. Its range is still maintained, and keys and SetTopRow
    // keep scrolling.
    setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

// ---------------------------------------------------------------------------
// Geometry

Rect StringGrid::CellRect(int col, int row) const
{
    if (col < 0 || col >= colCount_ || row < 0 || row >= rowCount_)
        return {};
    // A column scrolled off to the left has no place on screen; the same holds below for rows
    // above topRow_.
    if (col >= fixedCols_ && col < leftCol_)
        return {};
    if (row >= fixedRows_ && row < topRow_)
        return {};
    const int w = ClientWidth();
    const int h = ClientHeight();
    int x = 0;
    if (col < fixedCols_) {
        for (int c = 0; c < col; ++c)
            x += ColExtent(c);
    } else {
        x = FixedWidth();
        // Stops once past the right edge, so a far column costs no more than the visible ones.
        for (int c = leftCol_; c < col && x < w; ++c)
            x += ColExtent(c);
    }
    int y = 0;
    if (row < fixedRows_) {
        for (int r = 0; r < row; ++r)
            y += RowExtent(r);
    } else {
        y = FixedHeight();
        for (int r = topRow_; r < row && y < h; ++r)
            y += RowExtent(r);
    }
    if (x >= w || y >= h)
        return {};
    // The rectangle leaves out the grid lines and may reach past the viewport when the cell is
    // partly shown. With widths of 64, a line of 1, one fixed column and leftCol_ 1, column 2 runs
    // from 130 to 194.
    return {x, y, x + ColWidth(col), y + RowHeight(row)};
}

bool StringGrid::MouseToCell(int x, int y, int& col, int& row) const
{
    if (x < 0 || y < 0 || x >= ClientWidth() || y >= ClientHeight())
        return false;
    // Finds the index along one axis: first the fixed part, then on from the first scrolled index.
    // A line belongs to the cell before it: with a width of 64 and a line of 1, position 64 is
    // still column 0 and 65 is the first scrolled column.
    auto find = [](int pos, int fixed, int first, int count, auto extent) {
        int at = 0;
        for (int i = 0; i < fixed; ++i) {
            at += extent(i);
            if (pos < at)
                return i;
        }
        for (int i = first; i < count; ++i) {
            at += extent(i);
            if (pos < at)
                return i;
        }
        return -1;
    };
    // Both outputs are written even when the result is false, and -1 then marks the axis that lies
    // behind the last cell.
    col = find(x, fixedCols_, leftCol_, colCount_, [this](int c) { return ColExtent(c); });
    row = find(y, fixedRows_, topRow_, rowCount_, [this](int r) { return RowExtent(r); });
    return col >= 0 && row >= 0;
}

// ---------------------------------------------------------------------------
// Drawing

void StringGrid::DrawOneCell(int col, int row, const Rect& r)
{
    GridDrawState state;
    state.fixed = row < fixedRows_ || col < fixedCols_;
    // With RowSelect every scrolled cell of the current row counts as selected, but only the
    // current cell can be focused.
    state.selected = !state.fixed && row == row_ && (options_.RowSelect || col == col_);
    state.focused = !state.fixed && col == col_ && row == row_ && hasFocus();
    // The focused cell stays in normal colours unless DrawFocusSelected or RowSelect asks for the
    // highlight; without focus it is highlighted as a selected cell.
    const bool highlight =
        state.selected && (!state.focused || options_.DrawFocusSelected || options_.RowSelect);

    // Pen, brush and font colour are set anew for each cell, also without default drawing, so what
    // OnDrawCell changed in them for one cell does not reach the next.
    canvas_.SetClipRect(r);
    canvas_.Pen = CanvasPen{};
    canvas_.Brush.Style = BrushStyle::Solid;
    canvas_.Brush.Color = state.fixed ? fixedColor_ : highlight ? kHighlight : color_;
    canvas_.Font.Color = highlight ? kHighlightText : fontColor_;
    if (defaultDrawing_) {
        canvas_.FillRect(r);
        const QString text = Cell(col, row);
        if (!text.isEmpty())
            canvas_.TextOut(r.left + 2, r.top + 2, text);
    }
    if (OnDrawCell)
        OnDrawCell(col, row, r, state);
    // The lines Render paints next lie outside this cell, so the clip must be gone by then.
    canvas_.ClearClipRect();
}

void StringGrid::Render()
{
    const int w = ClientWidth();
    const int h = ClientHeight();
    canvas_.Resize(w, h);
    canvas_.ClearClipRect();
    // Filling everything first clears the old picture and colours the area behind the last row and
    // column.
    canvas_.Brush = CanvasBrush{color_, BrushStyle::Solid};
    canvas_.FillRect(0, 0, w, h);

    // Collects the shown rows, then the shown columns: the fixed ones from 0, followed by the
    // scrolled ones up to the first that starts outside the viewport. Cells partly cut off are
    // included.
    std::vector<int> rows;
    for (int r = 0, y = 0; r < fixedRows_ && y < h; y += RowExtent(r), ++r)
        rows.push_back(r);
    for (int r = topRow_, y = FixedHeight(); r < rowCount_ && y < h; y += RowExtent(r), ++r)
        rows.push_back(r);
    std::vector<int> cols;
    for (int c = 0, x = 0; c < fixedCols_ && x < w; x += ColExtent(c), ++c)
        cols.push_back(c);
    for (int c = leftCol_, x = FixedWidth(); c < colCount_ && x < w; x += ColExtent(c), ++c)
        cols.push_back(c);

    int y = 0;
    for (int row : rows) {
        int x = 0;
        const int rh = RowHeight(row);
        for (int col : cols) {
            const int cw = ColWidth(col);
            const Rect r{x, y, x + cw, y + rh};
            // A hidden cell is not drawn and its handler not called, but its lines are still
            // painted.
            if (cw > 0 && rh > 0)
                DrawOneCell(col, row, r);
            if (lineWidth_ > 0) {
                const bool fixed = row < fixedRows_ || col < fixedCols_;
                const bool vert = fixed ? options_.FixedVertLine : options_.VertLine;
                const bool horz = fixed ? options_.FixedHorzLine : options_.HorzLine;
                const TColor background = fixed ? fixedColor_ : color_;
                const TColor line = fixed ? kFixedLine : kCellLine;
                // A line that is switched off is painted in the background colour, because its
                // pixels still take up room between the cells.
                canvas_.Brush = CanvasBrush{vert ? line : background, BrushStyle::Solid};
                canvas_.FillRect(r.right, y, r.right + lineWidth_, y + rh + lineWidth_);
                canvas_.Brush = CanvasBrush{horz ? line : background, BrushStyle::Solid};
                // The corner belongs to the vertical strip when that line is on. When it is off,
                // the horizontal line runs through the corner and stays unbroken. A cell from 65
                // to 129 with a line of 1 gets a horizontal line to 129 in the first case and to
                // 130 in the second.
                canvas_.FillRect(x, r.bottom, r.right + (vert ? 0 : lineWidth_), r.bottom + lineWidth_);
            }
            x += cw + lineWidth_;
        }
        y += rh + lineWidth_;
    }
}

void StringGrid::paintEvent(QPaintEvent*)
{
    Render();
    QPainter painter(viewport());
    painter.drawImage(QPoint(0, 0), canvas_.Pixels());
}

void StringGrid::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The highest top row depends on the client size, so a larger window may pull the rows back
    // down to fill the space.
    Adjust();
}

void StringGrid::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    // Focus decides whether the current cell is highlighted, so gaining or losing it needs a
    // repaint.
    viewport()->update();
}

void StringGrid::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

// ---------------------------------------------------------------------------
// User input

int StringGrid::ColumnEdgeAt(int x, int y) const
{
    // Edges can be grabbed only within the fixed rows; without fixed rows the height is 0 and no
    // column can be sized.
    if (!options_.ColSizing || y < 0 || y >= FixedHeight())
        return -1;
    constexpr int kGrip = 3; // pixels either side of an edge that catch the pointer
    // For a right edge at 64 and a line of 1 this accepts 61 to 67. Where two grips overlap, the
    // column tested first wins.
    auto near = [&](int right) { return x >= right - kGrip && x < right + lineWidth_ + kGrip; };
    int left = 0;
    for (int col = 0; col < fixedCols_; left += ColExtent(col), ++col)
        if (near(left + ColWidth(col)))
            return col;
    for (int col = leftCol_; col < colCount_ && left < ClientWidth(); left += ColExtent(col), ++col)
        if (near(left + ColWidth(col)))
            return col;
    return -1;
}

void StringGrid::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    if (sizingCol_ >= 0) {
        // The least width while dragging is 1, so a column cannot be dragged to nothing and lost.
        SetColWidth(sizingCol_, std::max(1, p.x() - sizingLeft_));
        return;
    }
    if (options_.ColSizing)
        viewport()->setCursor(ColumnEdgeAt(p.x(), p.y()) >= 0 ? Qt::SplitHCursor : Qt::ArrowCursor);
}

void StringGrid::mousePressEvent(QMouseEvent* event)
{
    pressedOnCell_ = false;
    sizingCol_ = -1;
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint p = event->position().toPoint();
    // Tested before the cell hit, because the grip covers pixels that belong to cells.
    const int edge = ColumnEdgeAt(p.x(), p.y());
    if (edge >= 0) {
        sizingCol_ = edge;
        // Row 0 is a fixed row whenever an edge was found, so its rectangle is there at any scroll
        // position.
        sizingLeft_ = CellRect(edge, 0).left;
        return;
    }
    int col = 0, row = 0;
    if (!MouseToCell(p.x(), p.y(), col, row) || col < fixedCols_ || row < fixedRows_)
        return;
    // Set whatever MoveCurrent returns: a press on the current cell, or one OnSelectCell refuses,
    // still leads to OnClick on release.
    pressedOnCell_ = true;
    MoveCurrent(col, row);
}

void StringGrid::mouseReleaseEvent(QMouseEvent* event)
{
    // The end of a column drag is not a click.
    if (sizingCol_ >= 0) {
        sizingCol_ = -1;
        return;
    }
    const bool click = pressedOnCell_ && event->button() == Qt::LeftButton;
    pressedOnCell_ = false;
    if (!click)
        return;
    const QPoint p = event->position().toPoint();
    int col = 0, row = 0;
    // The release has to be over a cell, though not the one pressed.
    if (MouseToCell(p.x(), p.y(), col, row) && OnClick)
        OnClick();
}

void StringGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The first click of the pair has selected and clicked already.
    pressedOnCell_ = false;
    // Clearing the flag above keeps the release that follows the double click from firing OnClick
    // again.
    if (event->button() == Qt::LeftButton && OnDblClick)
        OnDblClick();
}

void StringGrid::keyPressEvent(QKeyEvent* event)
{
    bool handled = false;
    // The handler runs before col_ and row_ are read, so a move it makes itself is the starting
    // point for the key.
    if (OnKeyDown)
        OnKeyDown(event, handled);
    if (handled) {
        event->accept();
        return;
    }
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // At least 1, so the page keys still move when no row fits wholly.
    const int page = std::max(1, VisibleRowCount());
    int col = col_;
    int row = row_;
    bool navigation = true;
    switch (event->key()) {
    case Qt::Key_Up: row -= 1; break;
    case Qt::Key_Down: row += 1; break;
    case Qt::Key_PageUp: row -= page; break;
    case Qt::Key_PageDown: row += page; break;
    case Qt::Key_Home:
        if (ctrl || options_.RowSelect)
            row = fixedRows_;
        else
            col = fixedCols_;
        break;
    case Qt::Key_End:
        if (ctrl || options_.RowSelect)
            row = rowCount_ - 1;
        else
            col = colCount_ - 1;
        break;
    case Qt::Key_Left:
        // With RowSelect the current column has no visible meaning, so the arrows scroll sideways
        // by one column; SetLeftCol clamps at both ends.
        if (options_.RowSelect)
            SetLeftCol(leftCol_ - 1);
        else
            col -= 1;
        break;
    case Qt::Key_Right:
        if (options_.RowSelect)
            SetLeftCol(leftCol_ + 1);
        else
            col += 1;
        break;
    default: navigation = false; break;
    }
    if (navigation) {
        // Brings overshooting keys back to the edge: page down by 3 from row 8 of 10 asks for 11
        // and lands on 9. At the edge nothing changes, so neither OnSelectCell nor OnClick runs.
        row = std::clamp(row, fixedRows_, rowCount_ - 1);
        col = std::clamp(col, fixedCols_, colCount_ - 1);
        if ((row != row_ || col != col_) && MoveCurrent(col, row) && OnClick)
            OnClick();
        event->accept();
        return;
    }
    // A typed character goes to the handler only; it never looks for a row.
    if (!event->text().isEmpty() && OnKeyPress)
        OnKeyPress(event->text());
    // Keys the grid does not use go on to the parent widget, even after OnKeyPress has had the
    // text.
    event->ignore();
}
