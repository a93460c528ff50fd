/*
 * Builds a fixed-size dialog with numbered radio buttons in two columns and OK and Cancel buttons
 * below. It only creates and places the widgets and connects no signals.
 */
#include "forms/ChoiceStockForm.h"

void ChoiceStockForm::setupUi(QDialog* form)
{
    form->setObjectName(QStringLiteral("OKBottomDlgChoiceStock"));
    form->setFixedSize(436, 295);
    form->setWindowTitle(QString::fromUtf8(Caption.tw));

    RadioGroupStock = new QGroupBox(QString::fromUtf8(GroupText.tw), form);
    RadioGroupStock->setObjectName(QStringLiteral("RadioGroupStock"));
    RadioGroupStock->setGeometry(8, 8, 420, 245);
    RadioGroupButtons = new QButtonGroup(form);
    RadioGroupButtons->setExclusive(true);
    constexpr int kLeft = 10, kTop = 20, kColumnWidth = 205, kItemHeight = 22;
    for (int i = 0; i < Items; ++i) {
        auto* item = new QRadioButton(QString::number(i + 1), RadioGroupStock);
        // Positions are relative to the group box. The first item of the second column has i equal
        // to ItemsPerColumn and lies at x = 10 + 205 = 215, y = 20.
        item->setObjectName(QStringLiteral("RadioItem%1").arg(i));
        // Down the first column, then the second.
        item->setGeometry(kLeft + (i / ItemsPerColumn) * kColumnWidth, kTop + (i % ItemsPerColumn) * kItemHeight,
                          kColumnWidth - 8, kItemHeight);
        // The button id is the zero-based index, while the label shows i + 1, so the item labelled
        // 1 has id 0.
        RadioGroupButtons->addButton(item, i);
        RadioItems[static_cast<std::size_t>(i)] = item;
    }

    OKBtn = new QPushButton(QString::fromUtf8(OkText.tw), form);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setGeometry(132, 262, 75, 25);
    // Enter presses this button unless another auto-default button has the focus.
    OKBtn->setDefault(true);

    CancelBtn = new QPushButton(QString::fromUtf8(CancelText.tw), form);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(228, 262, 75, 25);
}
