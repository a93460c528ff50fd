#pragma once
// The text table a table page fills, as its engine sees it: counts, cells,
// sizes, the current and top rows, the hint, the font and canvas its cells are
// measured and drawn with, and the hook that draws a cell. windows/ gives it
// over its grid; a table whose window is gone reads as absent (Present false)
// and the engine then leaves it alone.
#include "platform/Canvas.h"
#include "platform/GridTypes.h"

#include <QString>

#include <functional>

class TableView {
public:
    virtual ~TableView() = default;

    // False once the window that shows the table is gone.
    virtual bool Present() const = 0;

    virtual int ColCount() const = 0;
    virtual void SetColCount(int n) = 0;
    virtual void SetRowCount(int n) = 0;
    virtual void SetFixedCols(int n) = 0;
    virtual void SetFixedRows(int n) = 0;

    // Texts are kept by (column, row) even outside the counts: callers clear rows they reuse.
    virtual QString Cell(int col, int row) const = 0;
    virtual void SetCell(int col, int row, const QString& text) = 0;
    virtual void ClearRow(int row) = 0;

    virtual void SetDefaultRowHeight(int h) = 0;
    virtual void SetColWidth(int col, int w) = 0;
    // Height of the area the cells are shown in.
    virtual int ClientHeight() const = 0;

    // The current row, and the first scrolled row shown.
    virtual int Row() const = 0;
    virtual bool SetRow(int row) = 0;
    virtual int TopRow() const = 0;

    virtual void SetOptions(const GridOptions& options) = 0;
    // Background of the scrolled cells.
    virtual TColor Color() const = 0;
    virtual void SetColor(TColor c) = 0;
    // The text font of every cell; the same object as GetCanvas().Font.
    virtual CanvasFont& Font() = 0;
    virtual void SetHint(const QString& text) = 0;
    // The canvas the cells are drawn on; usable for measuring text at any time.
    virtual Canvas& GetCanvas() = 0;
    // Draws a cell on GetCanvas() after the table's own drawing of it; an empty function stops the calls.
    virtual void SetOnDrawCell(std::function<void(int col, int row, const Rect& rect, const GridDrawState& state)> draw) = 0;
};
