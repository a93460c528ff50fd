/*
 * Lays out the fixed-size stock picker: a prompt, an edit field and a list inside a sunken frame.
 * The list is left empty and no signals are connected here.
 */
#include "forms/SelStockForm.h"

void SelStockForm::setupUi(QDialog* form)
{
    form->setObjectName(QStringLiteral("DlgUserSelectStock"));
    form->setWindowTitle(QString::fromUtf8(Caption.tw));
    form->setFixedSize(196, 204);

    // Created first so that the later widgets stack above the frame.
    Bevel1 = new QFrame(form);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setGeometry(3, 3, 190, 198);
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);

    Label1 = new QLabel(QString::fromUtf8(Label1Text.tw), form);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->move(11, 11);

    EditUserStock = new QLineEdit(form);
    EditUserStock->setObjectName(QStringLiteral("EditUserStock"));
    EditUserStock->setGeometry(11, 27, 174, 21);

    ListBoxAllStock = new QListWidget(form);
    ListBoxAllStock->setObjectName(QStringLiteral("ListBoxAllStock"));
    ListBoxAllStock->setGeometry(11, 51, 174, 140);
    // Fixed-height rows, drawn as plain text; no search by typed text.
    ListBoxAllStock->setUniformItemSizes(true);
    ListBoxAllStock->setSelectionMode(QAbstractItemView::SingleSelection);
    // Rows too long for the list are cut off at the edge instead of being shortened with dots.
    ListBoxAllStock->setTextElideMode(Qt::ElideNone);
}
