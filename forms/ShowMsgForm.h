#pragma once
// Form description of the message dialog TOKBottomDlgShowMsg (client 400 x 150).
#include "forms/FormBinding.h"
#include "store/Common.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

struct ShowMsgForm {
    static constexpr BiText Caption{"---- 訊息 ----", "---- 讯息 ----"};     // rule G
    static constexpr BiText OkText{"已了解", "已了解"};                      // rule A
    static constexpr BiText OkQuestionText{"運行", "运行"};                  // rule A
    static constexpr BiText CancelText{"不運行", "不运行"};                  // rule A
    static constexpr BiText DisableShowText{"不要再顯示此詢問", "不要再显示此询问"}; // rule A

    QLabel* LabelMessage = nullptr;
    QPlainTextEdit* MemoMessage = nullptr;
    QPushButton* OKBtn = nullptr;
    QCheckBox* CheckBoxDisableShow = nullptr;
    QPushButton* CancelBtn = nullptr;

    void setupUi(QDialog* form);

    // OKBtn runs OKBtnClick; both buttons end a modal showing with their result.
    template <class Handler>
    void Bind(QDialog* form, Handler* h)
    {
        BindOkCancel(form, OKBtn, CancelBtn, h);
    }
};
