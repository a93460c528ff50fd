/*
 * Builds the agreement dialog at a fixed size, with a framed read-only text above the OK and
 * Cancel buttons; the text itself is not filled in here.
 */
#include "forms/ContractForm.h"

void ContractForm::setupUi(QDialog* form)
{
    form->setObjectName(QStringLiteral("OKBottomDlgContract"));
    form->setFixedSize(492, 366);
    form->setWindowTitle(QString::fromUtf8(Caption.tw));

    // Created before Memo1 and therefore stacked beneath it. The memo lies 8 pixels inside the
    // frame on every side: the frame ends at x 481, the memo at 473.
    Bevel1 = new QFrame(form);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setGeometry(8, 8, 473, 321);
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);

    Memo1 = new QPlainTextEdit(form);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(16, 16, 457, 305);
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Lines keep their own breaks, so long ones are reached with the horizontal scroll bar.
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Button-face background, as a read-only text on the form itself.
    QPalette pal = Memo1->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::Button));
    Memo1->setPalette(pal);

    OKBtn = new QPushButton(QString::fromUtf8(OkText.tw), form);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setGeometry(199, 336, 75, 25);
    // Enter presses this button.
    OKBtn->setDefault(true);

    CancelBtn = new QPushButton(QString::fromUtf8(CancelText.tw), form);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(344, 336, 137, 25);
}
