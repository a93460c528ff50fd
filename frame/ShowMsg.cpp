/*
 * Presents a message in one of two views, a label for a single line or a memo for longer text;
 * filling one hides the other. The constructor fixes the language of the buttons, while showEvent
 * runs FormShow on each show to fit the buttons to QuestionMode, so that flag must be set before
 * the dialog opens.
 */
#include "frame/ShowMsg.h"

#include "forms/FormFont.h"
#include "platform/MessageService.h"

TOKBottomDlgShowMsg::TOKBottomDlgShowMsg(QWidget* owner) : QDialog(owner)
{
    ui.setupUi(this);
    ui.Bind(this, this);
    ApplyFormFont(this, ModeFlags);
    GbButtons = 0;
    if (UsesGb(TextRule::G))
        setWindowTitle(QString::fromUtf8(ShowMsgForm::Caption.cn));
    // Kept because FormShow sets the OK caption again on each show and picks its language by this
    // flag.
    GbButtons = UsesGb(TextRule::A) ? 1 : 0;
    if (GbButtons) {
        ui.OKBtn->setText(QString::fromUtf8(ShowMsgForm::OkText.cn));
        ui.CancelBtn->setText(QString::fromUtf8(ShowMsgForm::CancelText.cn));
        ui.CheckBoxDisableShow->setText(QString::fromUtf8(ShowMsgForm::DisableShowText.cn));
    }
}

void TOKBottomDlgShowMsg::Clear()
{
    ui.LabelMessage->hide();
    ui.LabelMessage->clear();
    ui.MemoMessage->hide();
    ui.MemoMessage->clear();
}

void TOKBottomDlgShowMsg::ShowLine(const QString& text)
{
    ui.MemoMessage->hide();
    ui.LabelMessage->setText(text);
    ui.LabelMessage->show();
}

void TOKBottomDlgShowMsg::ShowText(const QString& text)
{
    ui.LabelMessage->hide();
    ui.MemoMessage->show();
    QString lines = text;
    // The pair goes first: with lone CRs replaced first, "a\r\nb" would end up with two line
    // breaks instead of one.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Appends to what the memo already holds; Clear is what empties it.
    ui.MemoMessage->appendPlainText(lines);
}

int TOKBottomDlgShowMsg::ShowModalOnce()
{
    if (isVisible())
        return mrNone;
    return RunModal(this);
}

void TOKBottomDlgShowMsg::OKBtnClick() { hide(); }

void TOKBottomDlgShowMsg::FormShow()
{
    ui.CheckBoxDisableShow->hide();
    ui.CancelBtn->hide();
    const BiText& ok = QuestionMode ? ShowMsgForm::OkQuestionText : ShowMsgForm::OkText;
    if (QuestionMode) {
        ui.CheckBoxDisableShow->setChecked(false);
        ui.CheckBoxDisableShow->show();
        ui.CancelBtn->show();
    }
    ui.OKBtn->setText(QString::fromUtf8(GbButtons ? ok.cn : ok.tw));
}

void TOKBottomDlgShowMsg::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}
