/*
 * Draws a small colour picker and turns mouse presses and arrow keys into a selection. Painting,
 * the selection frame and hit testing all take their geometry from SquareRect. User input passes
 * through UserSelect, which stores the index and then runs the callback. The index stays within
 * the palette because SetForegroundIndex, its only writer, ignores other values.
 */
#include "dialogs/ColorGrid.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr TColor kSquareBorder = 0x808080;
} // namespace

TColor ContrastingFrameColor(TColor color)
{
    const int r = static_cast<int>(color & 0xFF);
    const int g = static_cast<int>((color >> 8) & 0xFF);
    const int b = static_cast<int>((color >> 16) & 0xFF);
    // Integer luma weights (0.299, 0.587, 0.114) scaled by 1000.
    const int luma = r * 299 + g * 587 + b * 114;
    // Pure red gives 255 * 299 = 76245, below 128000, so its frame is white; pure green gives
    // 149685, so its frame is black.
    return luma >= 128 * 1000 ? 0x000000 : 0xFFFFFF;
}

ColorGrid::ColorGrid(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void ColorGrid::SetForegroundIndex(int index)
{
    if (index < 0 || index >= COLOR_GRID_COLORS || index == foregroundIndex_)
        return;
    foregroundIndex_ = index;
    update();
}

Rect ColorGrid::SquareRect(int index) const
{
    if (index < 0 || index >= COLOR_GRID_COLORS)
        return {};
    const int column = index % COLOR_GRID_COLUMNS;
    const int row = index / COLOR_GRID_COLUMNS;
    // Squares share the width and the height out evenly; the last column and
    // row take up what the division leaves over.
    const int w = width(), h = height();
    // A right edge uses the same expression as the next column's left edge, so no gap opens. At
    // width 100, column 1 runs from 12 to 25 and column 2 starts at 25.
    return Rect{column * w / COLOR_GRID_COLUMNS, row * h / COLOR_GRID_ROWS, (column + 1) * w / COLOR_GRID_COLUMNS,
                (row + 1) * h / COLOR_GRID_ROWS};
}

int ColorGrid::SquareAt(int x, int y) const
{
    for (int i = 0; i < COLOR_GRID_COLORS; ++i)
        if (SquareRect(i).Contains(x, y))
            return i;
    return -1;
}

void ColorGrid::Render(Canvas& canvas) const
{
    canvas.Pen = CanvasPen{};
    canvas.Brush = CanvasBrush{};
    for (int i = 0; i < COLOR_GRID_COLORS; ++i) {
        const Rect r = SquareRect(i);
        canvas.Pen.Color = kSquareBorder;
        canvas.Brush.Color = COLOR_GRID_PALETTE[i];
        canvas.Brush.Style = BrushStyle::Solid;
        canvas.Rectangle(r);
    }
    const Rect sel = SquareRect(foregroundIndex_);
    // The clear brush keeps the square's colour visible inside the frame; each pass draws one
    // pixel further in.
    canvas.Brush.Style = BrushStyle::Clear;
    canvas.Pen.Color = ContrastingFrameColor(ForegroundColor());
    for (int k = 1; k <= kFrameWidth; ++k)
        canvas.Rectangle(sel.left + k, sel.top + k, sel.right - k, sel.bottom - k);
    canvas.Pen = CanvasPen{};
    canvas.Brush = CanvasBrush{};
}

void ColorGrid::paintEvent(QPaintEvent*)
{
    ImageCanvas canvas(width(), height());
    Render(canvas);
    QPainter painter(this);
    painter.drawImage(0, 0, canvas.Pixels());
}

void ColorGrid::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPoint p = event->position().toPoint();
    const int index = SquareAt(p.x(), p.y());
    if (index >= 0)
        UserSelect(index);
}

void ColorGrid::keyPressEvent(QKeyEvent* event)
{
    const int column = foregroundIndex_ % COLOR_GRID_COLUMNS;
    const int row = foregroundIndex_ / COLOR_GRID_COLUMNS;
    int index = -1;
    switch (event->key()) {
    // An arrow at the edge yields -1 and changes nothing, so Right on index 7 does not run on to
    // index 8 in the second row.
    case Qt::Key_Left: index = column > 0 ? foregroundIndex_ - 1 : -1; break;
    case Qt::Key_Right: index = column + 1 < COLOR_GRID_COLUMNS ? foregroundIndex_ + 1 : -1; break;
    case Qt::Key_Up: index = row > 0 ? foregroundIndex_ - COLOR_GRID_COLUMNS : -1; break;
    case Qt::Key_Down: index = row + 1 < COLOR_GRID_ROWS ? foregroundIndex_ + COLOR_GRID_COLUMNS : -1; break;
    default: QWidget::keyPressEvent(event); return;
    }
    if (index >= 0)
        UserSelect(index);
}

void ColorGrid::UserSelect(int index)
{
    SetForegroundIndex(index);
    // This runs even if the square was selected already. The index is stored first, so the
    // callback reads the new colour.
    if (OnClick)
        OnClick();
}
