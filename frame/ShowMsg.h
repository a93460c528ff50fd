#pragma once
// TOKBottomDlgShowMsg: the client's message dialog (server messages, the
// update notice) and, in question mode, the multi-monitor question.
#include "forms/ShowMsgForm.h"

#include <QDialog>

class TOKBottomDlgShowMsg : public QDialog {
    Q_OBJECT
public:
    explicit TOKBottomDlgShowMsg(QWidget* owner = nullptr);

    void Clear();
    void ShowLine(const QString& text);
    void ShowText(const QString& text);
    // Shows the dialog modally unless it is already open: a message that
    // arrives while it is open only replaces the text. The modal result, or
    // mrNone when it was already open.
    int ShowModalOnce();

    void OKBtnClick();
    void FormShow();

    ShowMsgForm ui;
    BYTE GbButtons = 0;
    BYTE QuestionMode = 0;

protected:
    void showEvent(QShowEvent* event) override;
};
