#pragma once
// A table over an image canvas of its own, in place of a window's grid: it
// keeps the counts and the texts by (column, row), shows a client height the
// test sets, and keeps the current row inside the scrolled rows. The top row
// stays the first scrolled row (the table does not scroll by itself).
#include "charts/TableView.h"
#include "platform/Canvas.h"

#include <algorithm>
#include <functional>
#include <map>
#include <utility>

class TestTable final : public TableView {
public:
    explicit TestTable(int clientHeight = 600) : clientHeight(clientHeight) {}

    bool Present() const override { return present; }
    int ColCount() const override { return colCount; }
    void SetColCount(int n) override { colCount = std::max(1, n); }
    void SetRowCount(int n) override
    {
        rowCount = std::max(1, n);
        fixedRows = std::min(fixedRows, rowCount - 1);
        row = std::clamp(row, fixedRows, rowCount - 1);
    }
    void SetFixedCols(int n) override { fixedCols = n; }
    void SetFixedRows(int n) override
    {
        fixedRows = std::min(n, rowCount - 1);
        row = fixedRows;
    }
    QString Cell(int col, int r) const override
    {
        const auto it = cells.find({col, r});
        return it == cells.end() ? QString() : it->second;
    }
    void SetCell(int col, int r, const QString& text) override { cells[{col, r}] = text; }
    void ClearRow(int r) override
    {
        for (int c = 0; c < colCount; ++c)
            cells.erase({c, r});
    }
    void SetDefaultRowHeight(int h) override { rowHeight = h; }
    void SetColWidth(int col, int w) override { colWidths[col] = w; }
    int ClientHeight() const override { return clientHeight; }
    int Row() const override { return row; }
    bool SetRow(int r) override
    {
        if (r < fixedRows || r >= rowCount)
            return false;
        row = r;
        return true;
    }
    int TopRow() const override { return fixedRows; }
    void SetOptions(const GridOptions& o) override { options = o; }
    TColor Color() const override { return color; }
    void SetColor(TColor c) override { color = c; }
    CanvasFont& Font() override { return canvas.Font; }
    void SetHint(const QString& text) override { hint = text; }
    Canvas& GetCanvas() override { return canvas; }
    void SetOnDrawCell(std::function<void(int, int, const Rect&, const GridDrawState&)> draw) override
    {
        onDrawCell = std::move(draw);
    }

    bool present = true;
    int clientHeight = 600;
    int colCount = 5;
    int rowCount = 5;
    int fixedCols = 1;
    int fixedRows = 1;
    int row = 1;
    int rowHeight = 24;
    std::map<int, int> colWidths;
    std::map<std::pair<int, int>, QString> cells;
    GridOptions options;
    TColor color = 0xFFFFFF;
    QString hint;
    ImageCanvas canvas{64, 64};
    std::function<void(int, int, const Rect&, const GridDrawState&)> onDrawCell;
};
