#pragma once
// Form description of the slot chooser TOKBottomDlgChoiceStock (client
// 436 x 295): the 20 user slots as radio items in two columns, filled down
// the first column and then the second, and the OK and Cancel buttons.
#include "platform/MessageService.h"
#include "store/Common.h"

#include <QButtonGroup>
#include <QDialog>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <array>

struct ChoiceStockForm {
    static constexpr BiText Caption{"選擇要更換或加入的位置", "选择要更换或加入的位置"}; // rule G
    static constexpr BiText OkText{"確認 &Y", "确认 &Y"};                                 // rule C
    static constexpr BiText CancelText{"放棄 &C", "放弃 &C"};                             // rule C
    static constexpr BiText GroupText{"目前自選股列表", "目前自选股列表"};                // rule M
    static constexpr int Items = 20;
    static constexpr int ItemsPerColumn = 10;

    QGroupBox* RadioGroupStock = nullptr;
    QButtonGroup* RadioGroupButtons = nullptr;
    std::array<QRadioButton*, Items> RadioItems{};
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    void setupUi(QDialog* form);

    // OKBtn runs OKBtnClick and ends a modal showing with the result it
    // decided (OK, or Cancel when no slot was chosen); CancelBtn ends it as
    // cancelled.
    template <class Handler>
    void Bind(QDialog* form, Handler* h)
    {
        QObject::connect(OKBtn, &QPushButton::clicked, form, [form, h] {
            h->OKBtnClick();
            form->done(h->ModalResultValue);
        });
        QObject::connect(CancelBtn, &QPushButton::clicked, form, [form] { form->done(mrCancel); });
    }
};
