/*
 * Builds the message dialog as children of the given form, in fixed positions and with the
 * Traditional texts. A message has two places to go, LabelMessage and MemoMessage, which overlap
 * and both start hidden, so the code that shows the dialog has to show the one it fills. setupUi
 * must run before Bind, which connects the buttons made here.
 */
#include "forms/ShowMsgForm.h"

void ShowMsgForm::setupUi(QDialog* form)
{
    form->setObjectName(QStringLiteral("OKBottomDlgShowMsg"));
    form->setFixedSize(400, 150);
    form->setWindowTitle(QString::fromUtf8(Caption.tw));

    LabelMessage = new QLabel(form);
    LabelMessage->setObjectName(QStringLiteral("LabelMessage"));
    LabelMessage->setGeometry(0, 48, 400, 12);
    LabelMessage->setAlignment(Qt::AlignCenter);
    // Server texts are shown as they are: never as rich text.
    LabelMessage->setTextFormat(Qt::PlainText);
    LabelMessage->hide();

    MemoMessage = new QPlainTextEdit(form);
    MemoMessage->setObjectName(QStringLiteral("MemoMessage"));
    MemoMessage->setGeometry(8, 8, 385, 105);
    MemoMessage->setReadOnly(true);
    MemoMessage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoMessage->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Long lines keep their length and are reached with the horizontal scroll bar.
    MemoMessage->setLineWrapMode(QPlainTextEdit::NoWrap);
    MemoMessage->hide();

    OKBtn = new QPushButton(QString::fromUtf8(OkText.tw), form);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setGeometry(162, 121, 75, 25);
    OKBtn->setDefault(true);

    CheckBoxDisableShow = new QCheckBox(QString::fromUtf8(DisableShowText.tw), form);
    CheckBoxDisableShow->setObjectName(QStringLiteral("CheckBoxDisableShow"));
    CheckBoxDisableShow->setGeometry(8, 120, 137, 17);

    CancelBtn = new QPushButton(QString::fromUtf8(CancelText.tw), form);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(320, 120, 75, 25);
}
