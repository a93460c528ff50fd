#pragma once
// Form description of the member agreement dialog TOKBottomDlgContract (client 492 x 366).
#include "forms/FormBinding.h"
#include "store/Common.h"

#include <QDialog>
#include <QFrame>
#include <QPlainTextEdit>
#include <QPushButton>

struct ContractForm {
    static constexpr BiText Caption{"會員同意書", "会员同意书"};               // rule G
    static constexpr BiText OkText{"同意", "同意"};                            // rule G
    static constexpr BiText CancelText{"不同意(結束使用)", "不同意(结束使用)"}; // rule G

    QFrame* Bevel1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    void setupUi(QDialog* form);

    template <class Handler>
    void Bind(QDialog* form, Handler* h)
    {
        BindOkCancel(form, OKBtn, CancelBtn, h);
    }
};
