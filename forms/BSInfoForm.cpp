/*
 * Builds the widgets of a resizable list dialog: one grid and a close button. setupUi has to run
 * before Bind, which uses the two pointers it sets.
 */
#include "forms/BSInfoForm.h"

#include "forms/FormFont.h"

#include <QFont>

void BSInfoForm::setupUi(QDialog* form)
{
    form->setObjectName(QStringLiteral("OKBottomDlgBSInfo"));
    // Changing window flags hides a visible widget in Qt, so this belongs before the dialog is
    // shown.
    form->setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                         Qt::WindowCloseButtonHint);
    form->setSizeGripEnabled(true);
    form->setWindowTitle(QString::fromLatin1(Caption));
    // The form's own font, in which the grid is measured; the face is mapped
    // to an installed CJK face by the form font's substitutions.
    QFont font = FormFont(ModeFlags);
    font.setFamily(QString::fromUtf8(FontName));
    font.setPixelSize(FontPixels);
    form->setFont(font);
    form->resize(500, 400);

    // The form is the Qt parent and deletes the grid and the button. The grid is given no size
    // here and the button no position.
    StringGridBSInfo = new StringGrid(form);
    StringGridBSInfo->setObjectName(QStringLiteral("StringGridBSInfo"));
    StringGridBSInfo->move(0, 0);
    StringGridBSInfo->SetColCount(Columns);
    StringGridBSInfo->SetFixedCols(0);
    // Row 0 is the fixed header row, which leaves one row for data.
    StringGridBSInfo->SetRowCount(2);
    StringGridBSInfo->SetFixedRows(1);
    StringGridBSInfo->SetGridLineWidth(0);
    GridOptions options;
    options.FixedVertLine = true;
    options.FixedHorzLine = true;
    options.VertLine = false;
    options.HorzLine = true;
    options.DrawFocusSelected = true;
    options.RowSelect = true;
    StringGridBSInfo->SetOptions(options);
    StringGridBSInfo->SetHint(QString::fromUtf8(GridHint.tw));

    SpeedButtonOK = new QToolButton(form);
    SpeedButtonOK->setObjectName(QStringLiteral("SpeedButtonOK"));
    // The ampersand in the text makes R the button's Alt shortcut.
    SpeedButtonOK->setText(QString::fromUtf8(CloseText.tw));
    SpeedButtonOK->setAutoRaise(true);
    SpeedButtonOK->resize(ButtonWidth, ButtonHeight);
    SpeedButtonOK->setCursor(Qt::PointingHandCursor);
}
