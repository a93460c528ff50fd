/*
 * Fills two stacked grids with ranked stocks and keeps a parallel code and name entry for the
 * stocks listed, so other windows can read the lists without the grids. ResetLists must run before
 * a new list is loaded: it sizes the entry arrays and restarts the counts and LastPlusRow, from
 * which AddEnergyRow works out its minus rows. The row methods then write cells and pass each
 * stock to Store. A double click goes the other way, handing the row's code to a slot chooser and
 * hiding the dialog once a slot was replaced.
 */
#include "dialogs/Energy.h"

#include "dialogs/ChoiceStock.h"
#include "dialogs/ListCells.h"
#include "link/ListText.h"
#include "platform/MessageService.h"
#include "platform/Monitors.h"
#include "platform/Numbers.h"

#include <QFontMetrics>
#include <QResizeEvent>
#include <algorithm>

namespace {
// Raises a grid's row count to n, clearing the rows it adds (a grid keeps the
// texts of rows that a lower count hid).
void GrowTo(StringGrid* grid, int n)
{
    // The old count is read first because only rows from there on are cleared. An n below it
    // shortens the grid and clears nothing.
    const int old = grid->RowCount();
    grid->SetRowCount(n);
    for (int r = old; r < grid->RowCount(); ++r)
        grid->ClearRow(r);
}

void WriteRow(StringGrid* grid, int row, const EnergyTexts& texts)
{
    for (int c = 0; c < ENERGY_FIELDS; ++c)
        grid->SetCell(c, row, ShowMarketText(texts[static_cast<std::size_t>(c)]));
}

// Class 3 reads index 2. A class outside 1 to 4 gives an empty text, so the index stays inside the
// table.
const char* StrengthText(int cls) { return cls >= 1 && cls <= 4 ? kStrengthTexts[cls - 1] : ""; }
} // namespace

TOKBottomDlgEnergy::TOKBottomDlgEnergy(QWidget* centreOn) : QDialog(centreOn), centreOn_(centreOn)
{
    ui.setupUi(this);
    ui.Bind(this);
    const int rowHeight = EnergyForm::FontPixels + 3;
    // The first header sets the width of every column. The minimum width is derived from it, so it
    // must be measured before MinimumClientWidth is called: a column of 50 gives 2 * 50 + 20 =
    // 120.
    columnWidth_ = QFontMetrics(font()).horizontalAdvance(QString::fromUtf8(EnergyForm::Headers[0])) + 2;
    for (StringGrid* grid : {ui.StringGridEnergy, ui.StringGridMinusEnergy}) {
        grid->SetDefaultRowHeight(rowHeight);
        grid->SetDefaultColWidth(columnWidth_);
        grid->resize(EnergyForm::Columns * columnWidth_, grid->height());
        for (int c = 0; c < EnergyForm::Columns; ++c)
            grid->SetCell(c, 0, QString::fromUtf8(EnergyForm::Headers[c]));
    }
    ui.StringGridEnergy->SetColor(EnergyForm::PlusColor);
    ui.StringGridMinusEnergy->SetColor(EnergyForm::MinusColor);
    setMinimumWidth(MinimumClientWidth());
    resize(EnergyForm::Columns * columnWidth_ + 30, height());
    ui.StringGridMinusEnergy->move(0, ui.StringGridEnergy->y() + ui.StringGridEnergy->height() + 2);
}

void TOKBottomDlgEnergy::ResetLists()
{
    // Both grids go back to the header and one row. That row is emptied because AddStrengthRow
    // takes an empty last row as free and puts its first stock there.
    for (StringGrid* grid : {ui.StringGridEnergy, ui.StringGridMinusEnergy}) {
        grid->SetRowCount(2);
        grid->ClearRow(1);
    }
    PlusList.clear();
    MinusList.clear();
    // With no stocks the arrays stay empty, so GetList returns null and Store keeps nothing.
    if (ModeFlags.StockCount > 0) {
        PlusList.assign(static_cast<std::size_t>(ModeFlags.StockCount), STOCK_ENTRY{});
        MinusList.assign(static_cast<std::size_t>(ModeFlags.StockCount), STOCK_ENTRY{});
    }
    PlusCount = 0;
    MinusCount = 0;
    // With -1, a real-time list that has no plus records puts minus record 0 in row 0 - (-1) = 1,
    // just below the header.
    LastPlusRow = -1;
}

void TOKBottomDlgEnergy::SetListCaption(const char* utf8) { setWindowTitle(QString::fromUtf8(utf8)); }

void TOKBottomDlgEnergy::Store(std::vector<STOCK_ENTRY>& list, std::int32_t& count, const std::string& code,
                               const std::string& name)
{
    // The arrays have room for the all-stock count only: anything beyond is shown, not kept.
    if (count < 0 || static_cast<std::size_t>(count) >= list.size())
        return;
    // The count is also the index of the next free entry, so it is raised only after the entry is
    // filled.
    STOCK_ENTRY& e = list[static_cast<std::size_t>(count)];
    e = STOCK_ENTRY{};
    CopyField(e.code, code);
    CopyField(e.name, name);
    ++count;
}

void TOKBottomDlgEnergy::AddEnergyRow(const EnergyTexts& texts, int i, bool realtime)
{
    if (i < 0)
        return;
    StringGrid* plus = ui.StringGridEnergy;
    StringGrid* minus = ui.StringGridMinusEnergy;
    if (!realtime && i == 0) {
        // The day list's sub-header stands above both grids and is no stock.
        for (StringGrid* grid : {plus, minus}) {
            grid->SetRowCount(2);
            WriteRow(grid, 1, texts);
        }
        // Record 0 counts as the last plus record, so a day list with no plus stocks starts its
        // minus stocks at 1 - 0 + 1 = 2, below the sub-header.
        LastPlusRow = 0;
        return;
    }
    // Only a leading minus sign in field 3 sends a record to the lower grid; an empty field or a
    // zero counts as plus.
    const bool isMinus = !texts[3].empty() && texts[3][0] == '-';
    if (!isMinus) {
        GrowTo(plus, i + 2);
        WriteRow(plus, i + 1, texts);
        LastPlusRow = i;
        Store(PlusList, PlusCount, texts[0], texts[1]);
        return;
    }
    // Plus records come first, so the minus rows count from the last plus record.
    const int row = realtime ? i - LastPlusRow : i - LastPlusRow + 1;
    // After plus records up to index 3, minus record 4 lands in row 1 of a real-time list and in
    // row 2 of a day list. A result below 1 would hit the header, so such a record is neither
    // shown nor stored.
    if (row < 1)
        return;
    GrowTo(minus, row + 1);
    WriteRow(minus, row, texts);
    Store(MinusList, MinusCount, texts[0], texts[1]);
}

void TOKBottomDlgEnergy::AddStrengthRow(const std::string& code, const std::string& name, const std::string& cls)
{
    // The class number picks both the grid and the text: 2 goes to the minus grid, 3 to the plus
    // grid.
    const int value = AtoI(cls.c_str());
    const bool strong = value >= STRONG_CLASS;
    StringGrid* grid = strong ? ui.StringGridEnergy : ui.StringGridMinusEnergy;
    const QString cells[3] = {ShowMarketText(code), ShowMarketText(name), QString::fromUtf8(StrengthText(value))};
    for (int c = 0; c < 3; ++c) {
        int last = grid->RowCount() - 1;
        // A filled cell in the last row means the row is taken, so column 0 normally adds the row
        // and the other two columns find their cells empty in it.
        if (!grid->Cell(c, last).isEmpty()) {
            GrowTo(grid, last + 2);
            last = grid->RowCount() - 1;
        }
        grid->SetCell(c, last, cells[c]);
    }
    if (strong)
        Store(PlusList, PlusCount, code, name);
    else
        Store(MinusList, MinusCount, code, name);
}

void TOKBottomDlgEnergy::KeepSubHeaderRows()
{
    for (StringGrid* grid : {ui.StringGridEnergy, ui.StringGridMinusEnergy}) {
        // Three rows leave one ordinary row below the two fixed ones, even when the list brought
        // no stocks.
        if (grid->RowCount() < 3)
            GrowTo(grid, 3);
        grid->SetFixedRows(2);
    }
}

void TOKBottomDlgEnergy::SetColumnCount(int n)
{
    ui.StringGridEnergy->SetColCount(n);
    ui.StringGridMinusEnergy->SetColCount(n);
}

void TOKBottomDlgEnergy::FitWidthToColumns(int n) { resize(n * ui.StringGridEnergy->DefaultColWidth() + 30, height()); }

void TOKBottomDlgEnergy::SetHeaderCell(int column, const char* utf8)
{
    ui.StringGridEnergy->SetCell(column, 0, QString::fromUtf8(utf8));
    ui.StringGridMinusEnergy->SetCell(column, 0, QString::fromUtf8(utf8));
}

const STOCK_ENTRY* TOKBottomDlgEnergy::GetList(bool plus) const
{
    // The pointer leads into the vector itself and must not be kept across ResetLists, which
    // refills it. Entries from GetCount on are still zero.
    const std::vector<STOCK_ENTRY>& list = plus ? PlusList : MinusList;
    return list.empty() ? nullptr : list.data();
}

void TOKBottomDlgEnergy::FormResize()
{
    // The resize below can call resizeEvent and so this method again; the flag ends that inner
    // call.
    if (laying_)
        return;
    laying_ = true;
    if (width() < MinimumClientWidth())
        resize(MinimumClientWidth(), height());
    const int clientWidth = width();
    const int clientHeight = height();
    QToolButton* button = ui.SpeedButtonOK;
    const int buttonTop = clientHeight - button->height() - 2;
    button->move((clientWidth - button->width()) / 2, buttonTop);
    // With a height of 300 and a button of 22, buttonTop is 276 and h is 137: the grids take 136
    // each, at 0 and 138. The max keeps a very low window from giving negative heights.
    const int h = (buttonTop - 2) / 2;
    ui.StringGridEnergy->setGeometry(0, 0, clientWidth, std::max(0, h - 1));
    ui.StringGridMinusEnergy->setGeometry(0, h + 1, clientWidth, std::max(0, h - 1));
    laying_ = false;
}

void TOKBottomDlgEnergy::OfferRow(StringGrid* grid)
{
    SlotChooser* chooser = Chooser != nullptr ? Chooser : OKBottomDlgChoiceStock;
    if (chooser == nullptr)
        return;
    const std::string code = CellBytes(grid->Cell(0, grid->Row()), STOCK_TEXT_MAX);
    // A refused code ends here with the dialog still open, and so does a cancelled chooser.
    if (!chooser->PrepareAdd(code.c_str()))
        return;
    if (chooser->ShowChooser() == mrOk)
        hide();
}

void TOKBottomDlgEnergy::StringGridEnergyDblClick() { OfferRow(ui.StringGridEnergy); }
void TOKBottomDlgEnergy::StringGridMinusEnergyDblClick() { OfferRow(ui.StringGridMinusEnergy); }
void TOKBottomDlgEnergy::SpeedButtonOKClick() { hide(); }

void TOKBottomDlgEnergy::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    FormResize();
}

void TOKBottomDlgEnergy::showEvent(QShowEvent* event)
{
    // Only the first showing places the dialog, so a position the user chose later survives
    // hiding. The QPointer turns null if the main window is gone, and the screen is used instead.
    if (!placed_) {
        placed_ = true;
        if (centreOn_) {
            const QRect area = centreOn_->frameGeometry();
            move(area.center() - QPoint(width() / 2, height() / 2));
        } else {
            CentreOnScreen(this);
        }
    }
    QDialog::showEvent(event);
    FormResize();
}
