#pragma once
// A table page engine's table over a window's string grid: the grid is
// watched, so once it is destroyed the table reads as absent.
#include "charts/TableView.h"

#include <QPointer>

class StringGrid;

class StringGridTable final : public TableView {
public:
    explicit StringGridTable(StringGrid& grid);
    StringGridTable(const StringGridTable&) = delete;
    StringGridTable& operator=(const StringGridTable&) = delete;

    // The grid itself, for the page's widgets (null once it is gone).
    StringGrid* Grid() const { return grid_.data(); }

    bool Present() const override { return !grid_.isNull(); }
    int ColCount() const override;
    void SetColCount(int n) override;
    void SetRowCount(int n) override;
    void SetFixedCols(int n) override;
    void SetFixedRows(int n) override;
    QString Cell(int col, int row) const override;
    void SetCell(int col, int row, const QString& text) override;
    void ClearRow(int row) override;
    void SetDefaultRowHeight(int h) override;
    void SetColWidth(int col, int w) override;
    int ClientHeight() const override;
    int Row() const override;
    bool SetRow(int row) override;
    int TopRow() const override;
    void SetOptions(const GridOptions& options) override;
    TColor Color() const override;
    void SetColor(TColor c) override;
    CanvasFont& Font() override;
    void SetHint(const QString& text) override;
    Canvas& GetCanvas() override;
    void SetOnDrawCell(std::function<void(int col, int row, const Rect& rect, const GridDrawState& state)> draw) override;

private:
    QPointer<StringGrid> grid_;
};
