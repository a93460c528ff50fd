#pragma once
// A grid of text cells with the rules the list dialogs, the quote table, the record
// page and the name list are written against.
//
// Rules:
// - RowCount >= 1, ColCount >= 1. FixedRows < RowCount and FixedCols < ColCount:
//   lowering RowCount to FixedRows or below lowers FixedRows to RowCount - 1, and a
//   FixedRows at or above RowCount is taken as RowCount - 1. A change of FixedRows
//   (FixedCols) puts the current cell and TopRow (LeftCol) on the first scrolled row
//   (column), without OnSelectCell.
// - Fixed rows stay at the top and fixed columns at the left while the rest scrolls.
//   TopRow is the first scrolled row shown (>= FixedRows), LeftCol the first
//   scrolled column; scrolling goes by whole rows and columns.
// - Cell texts are kept by (column, row) even outside the current counts, so a row
//   that comes back after RowCount was lowered and raised shows its old texts
//   (callers clear rows they reuse).
// - Setting DefaultRowHeight or DefaultColWidth gives every row or column that size.
// - The current cell (Col, Row) is never a fixed cell.
//
// Events, and which of them code changes fire:
// - OnSelectCell(col, row, canSelect) runs before the current cell moves, for the
//   user's clicks and keys and for SetRow / SetCol / SetCurrentCell from code; setting
//   canSelect to false keeps the current cell. It does not run when a count change
//   pulls the current cell back inside the grid.
// - OnTopLeftChanged runs whenever TopRow or LeftCol changes: scrolling by the user,
//   SetTopRow / SetLeftCol from code, a current-cell move that brings a row into view,
//   and a count or size change that pulls the top row back.
// - OnClick runs for the user only: a mouse click on a cell and a keyboard move of the
//   current cell. A current cell set from code does not run it.
// - OnDblClick: a double click on the grid.
// - OnKeyDown runs first for every key; when it sets handled, the grid does nothing
//   more with the key. The grid itself uses only the arrow, page, Home and End keys.
//   OnKeyPress gets the text of a typed character; typing never moves the current
//   cell (there is no search by typed text).
// - OnDrawCell(col, row, rect, state) draws a cell on GetCanvas(). With DefaultDrawing
//   (the default) the grid has already filled the cell with its state's brush and
//   written the text at (left + 2, top + 2), so the handler draws over that. Drawing
//   is clipped to the cell.
#include "platform/Canvas.h"
#include "platform/GridTypes.h"

#include <QAbstractScrollArea>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class StringGrid : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit StringGrid(QWidget* parent = nullptr);
    ~StringGrid() override;

    int ColCount() const { return colCount_; }
    int RowCount() const { return rowCount_; }
    void SetColCount(int n);
    void SetRowCount(int n);
    int FixedCols() const { return fixedCols_; }
    int FixedRows() const { return fixedRows_; }
    void SetFixedCols(int n);
    void SetFixedRows(int n);

    QString Cell(int col, int row) const;
    void SetCell(int col, int row, const QString& text);
    // Empties every cell of the row, within ColCount.
    void ClearRow(int row);

    int DefaultColWidth() const { return defaultColWidth_; }
    int DefaultRowHeight() const { return defaultRowHeight_; }
    void SetDefaultColWidth(int w);
    void SetDefaultRowHeight(int h);
    int ColWidth(int col) const;
    int RowHeight(int row) const;
    void SetColWidth(int col, int w);
    void SetRowHeight(int row, int h);
    int GridLineWidth() const { return lineWidth_; }
    void SetGridLineWidth(int w);

    int Col() const { return col_; }
    int Row() const { return row_; }
    // Each returns false when OnSelectCell refused the move (or the cell is fixed or outside).
    bool SetCol(int col);
    bool SetRow(int row);
    bool SetCurrentCell(int col, int row);

    int TopRow() const { return topRow_; }
    int LeftCol() const { return leftCol_; }
    void SetTopRow(int row);
    void SetLeftCol(int col);
    // Size of the area the cells are drawn in (inside the border and the scroll bars).
    int ClientWidth() const;
    int ClientHeight() const;
    // Scrolled rows wholly shown from TopRow on (at least 0).
    int VisibleRowCount() const;
    int VisibleColCount() const;

    const GridOptions& Options() const { return options_; }
    void SetOptions(const GridOptions& options);
    bool DefaultDrawing() const { return defaultDrawing_; }
    void SetDefaultDrawing(bool on);
    // Background of the scrolled cells and of the area after the last cell.
    TColor Color() const { return color_; }
    void SetColor(TColor c);
    TColor FixedColor() const { return fixedColor_; }
    void SetFixedColor(TColor c);
    // Colour of the cell texts (the canvas font's colour is reset to it for each cell).
    TColor FontColor() const { return fontColor_; }
    void SetFontColor(TColor c);
    // The text font of every cell; the same object as GetCanvas().Font.
    CanvasFont& Font() { return canvas_.Font; }
    // Tooltip, always shown as plain text.
    QString Hint() const { return hint_; }
    void SetHint(const QString& text);
    void SetScrollBars(bool horizontal, bool vertical);

    // The canvas the cells are drawn on; usable for measuring text at any time.
    Canvas& GetCanvas() { return canvas_; }
    // Draws the whole visible grid onto GetCanvas() (what a repaint shows).
    void Render();

    // Rectangle of a cell in the viewport, or an empty one when it is not shown.
    Rect CellRect(int col, int row) const;
    // The cell at a viewport point; false when there is none.
    bool MouseToCell(int x, int y, int& col, int& row) const;

    std::function<void(int col, int row, bool& canSelect)> OnSelectCell;
    std::function<void()> OnTopLeftChanged;
    std::function<void()> OnClick;
    std::function<void()> OnDblClick;
    std::function<void(QKeyEvent* event, bool& handled)> OnKeyDown;
    std::function<void(const QString& text)> OnKeyPress;
    std::function<void(int col, int row, const Rect& rect, const GridDrawState& state)> OnDrawCell;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Moves the current cell after asking OnSelectCell; brings it into view.
    bool MoveCurrent(int col, int row);
    void ScrollInView(int col, int row);
    void SetTopLeft(int col, int row);
    int MaxTopRow() const;
    int MaxLeftCol() const;
    void Adjust(); // after a count or size change: clamp, scroll bars, repaint
    void UpdateScrollBars();
    int FixedHeight() const;
    int FixedWidth() const;
    int RowExtent(int row) const { return RowHeight(row) + lineWidth_; }
    int ColExtent(int col) const { return ColWidth(col) + lineWidth_; }
    void DrawOneCell(int col, int row, const Rect& r);

    ImageCanvas canvas_;
    // Texts by row, then column. Rows are added up to the last row given a text, a row's
    // cells up to ColCount or the column set, and neither shrinks: filling costs the
    // same per cell at any size, and texts outside the counts stay.
    std::vector<std::vector<QString>> cells_;
    std::vector<int> colWidths_;
    std::vector<int> rowHeights_;
    int colCount_ = 5;
    int rowCount_ = 5;
    int fixedCols_ = 1;
    int fixedRows_ = 1;
    int defaultColWidth_ = 64;
    int defaultRowHeight_ = 24;
    int lineWidth_ = 1;
    int col_ = 1;
    int row_ = 1;
    int topRow_ = 1;
    int leftCol_ = 1;
    GridOptions options_;
    bool defaultDrawing_ = true;
    TColor color_ = 0xFFFFFF;
    TColor fixedColor_ = 0xC0C0C0;
    TColor fontColor_ = 0x000000;
    QString hint_;
    bool syncingBars_ = false;
    bool pressedOnCell_ = false;
    int sizingCol_ = -1; // column whose edge is being dragged
    int sizingLeft_ = 0;
    // The column whose right edge lies under x in a fixed row, or -1.
    int ColumnEdgeAt(int x, int y) const;
};
