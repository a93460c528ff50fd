/*
 * Passes a table engine's calls on to the window's string grid, without keeping any cell or layout
 * data of its own. The grid belongs to the form and is held through a QPointer, which turns null
 * when the grid is destroyed. Except for the draw handler's setter, the forwarding methods use
 * that pointer unchecked, so Present() must hold before they are called.
 */
#include "windows/StringGridTable.h"

#include "platform/StringGrid.h"

// The engines ask only while Present() holds; the grid is then there.

StringGridTable::StringGridTable(StringGrid& grid) : grid_(&grid) {}

int StringGridTable::ColCount() const { return grid_->ColCount(); }

void StringGridTable::SetColCount(int n) { grid_->SetColCount(n); }

void StringGridTable::SetRowCount(int n) { grid_->SetRowCount(n); }

void StringGridTable::SetFixedCols(int n) { grid_->SetFixedCols(n); }

void StringGridTable::SetFixedRows(int n) { grid_->SetFixedRows(n); }

QString StringGridTable::Cell(int col, int row) const { return grid_->Cell(col, row); }

void StringGridTable::SetCell(int col, int row, const QString& text) { grid_->SetCell(col, row, text); }

void StringGridTable::ClearRow(int row) { grid_->ClearRow(row); }

void StringGridTable::SetDefaultRowHeight(int h) { grid_->SetDefaultRowHeight(h); }

void StringGridTable::SetColWidth(int col, int w) { grid_->SetColWidth(col, w); }

int StringGridTable::ClientHeight() const { return grid_->ClientHeight(); }

int StringGridTable::Row() const { return grid_->Row(); }

bool StringGridTable::SetRow(int row) { return grid_->SetRow(row); }

int StringGridTable::TopRow() const { return grid_->TopRow(); }

void StringGridTable::SetOptions(const GridOptions& options) { grid_->SetOptions(options); }

TColor StringGridTable::Color() const { return grid_->Color(); }

void StringGridTable::SetColor(TColor c) { grid_->SetColor(c); }

CanvasFont& StringGridTable::Font() { return grid_->Font(); }

void StringGridTable::SetHint(const QString& text) { grid_->SetHint(text); }

Canvas& StringGridTable::GetCanvas() { return grid_->GetCanvas(); }

// Checks the pointer itself, so a handler can be set or cleared after the grid is gone, with no
// effect. The new handler replaces the one before it, and an empty function removes it.
void StringGridTable::SetOnDrawCell(
    std::function<void(int col, int row, const Rect& rect, const GridDrawState& state)> draw)
{
    if (grid_)
        grid_->OnDrawCell = std::move(draw);
}
