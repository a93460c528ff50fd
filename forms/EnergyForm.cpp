/*
 * Builds the resizable energy list window: two grids set up alike and a close button. Only the
 * upper grid is given a position here, and neither grid a size.
 */
#include "forms/EnergyForm.h"

#include "forms/FormFont.h"

#include <QFont>

namespace {
// Used for both grids, so their columns, lines, hint and font stay the same. Row 0 is the fixed
// heading, row 1 the first body row.
void SetUpGrid(StringGrid* grid, const char* name)
{
    grid->setObjectName(QString::fromLatin1(name));
    grid->SetColCount(EnergyForm::Columns);
    grid->SetFixedCols(0);
    grid->SetRowCount(2);
    grid->SetFixedRows(1);
    GridOptions options;
    options.FixedVertLine = true;
    options.FixedHorzLine = true;
    options.VertLine = false;
    options.HorzLine = true;
    options.DrawFocusSelected = true;
    options.RowSelect = true;
    grid->SetOptions(options);
    grid->SetHint(QString::fromUtf8(EnergyForm::GridHint));
    CanvasFont font;
    font.Name = QString::fromUtf8(EnergyForm::FontName);
    font.Size = 9; // 12 pixels at 96 dots per inch
    grid->Font() = font;
}
} // namespace

void EnergyForm::setupUi(QDialog* form)
{
    form->setObjectName(QStringLiteral("OKBottomDlgEnergy"));
    // Replaces the dialog's whole set of flags. Qt hides a visible window on this call, so it
    // belongs before showing.
    form->setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    form->setSizeGripEnabled(true);
    // The face is mapped to an installed CJK face by the form font's substitutions.
    QFont font = FormFont(ModeFlags);
    font.setFamily(QString::fromUtf8(FontName));
    // A pixel size replaces the 9 points set by FormFont, which keeps the text at 12 pixels
    // whatever the screen resolution.
    font.setPixelSize(FontPixels);
    form->setFont(font);
    form->resize(500, 400);

    StringGridEnergy = new StringGrid(form);
    SetUpGrid(StringGridEnergy, "StringGridEnergy");
    StringGridEnergy->move(0, 0);

    StringGridMinusEnergy = new StringGrid(form);
    SetUpGrid(StringGridMinusEnergy, "StringGridMinusEnergy");

    SpeedButtonOK = new QToolButton(form);
    SpeedButtonOK->setObjectName(QStringLiteral("SpeedButtonOK"));
    SpeedButtonOK->setText(QString::fromUtf8(CloseText));
    SpeedButtonOK->setAutoRaise(true);
    SpeedButtonOK->resize(ButtonWidth, ButtonHeight);
    SpeedButtonOK->setCursor(Qt::PointingHandCursor);
}
