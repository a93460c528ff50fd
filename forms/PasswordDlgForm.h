#pragma once
// Form description of the login dialog TPasswordDlg (client 235 x 270).
#include "platform/Timer.h"
#include "forms/FormBinding.h"
#include "store/Common.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <vector>

// The address shown in the login notice for questions about an account.
inline constexpr const char* kServiceMailAddress = "service@z7q3.example.com";

struct PasswordDlgForm {
    static constexpr BiText Caption{"帳號確認", "帐号确认"};              // rule G
    static constexpr BiText OkText{"確認(&Y)", "确认(&Y)"};               // rule A
    static constexpr BiText CancelText{"放棄(&C)", "放弃(&C)"};           // rule A
    static constexpr BiText SaveInfoText{"保存輸入", "保存口令"};         // rule A
    static constexpr BiText LabelGroupText{"客戶群:", "客户群:"};          // rule M
    static constexpr BiText LabelNameText{"帳號名稱:", "帐号名称:"};       // rule M
    static constexpr BiText LabelPasswordText{"密碼:", "密码:"};           // rule M
    static constexpr BiText OffLineText{"離線查看 &Off line lookup", "离线查看 &Off line lookup"}; // rule M
    static constexpr const char* GroupItemsTw[2] = {"青岱網用戶 (Z7Q3 KDL)", "嵐石網用戶 (Kalvisa)"};
    static constexpr const char* GroupItemCn = "青岱网用户 (Z7Q3 KDL)";
    static constexpr int kMaxInput = 15;
    static constexpr int kFirstInterval = 5000;

    // The notice lines; the mail line gets kServiceMailAddress appended.
    static std::vector<QString> NoticeLines(bool china);

    QLabel* LabelGroup = nullptr;
    QComboBox* ComboBoxGroupName = nullptr;
    QLabel* LabelName = nullptr;
    QLineEdit* EditName = nullptr;
    QLabel* LabelPassword = nullptr;
    QLineEdit* Password = nullptr;
    QCheckBox* CheckBoxSaveInfo = nullptr;
    QToolButton* SpeedButtonOffLine = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QFrame* Bevel1 = nullptr;
    QFrame* Panel1 = nullptr;
    QPlainTextEdit* MemoMsg = nullptr;
    Timer* TimerMoveMsg = nullptr;

    void setupUi(QDialog* form);

    template <class Handler>
    void Bind(QDialog* form, Handler* h)
    {
        BindOkCancel(form, OKBtn, CancelBtn, h);
        QObject::connect(CheckBoxSaveInfo, &QCheckBox::clicked, form, [h] { h->CheckBoxSaveInfoClick(); });
        QObject::connect(SpeedButtonOffLine, &QToolButton::clicked, form, [h] { h->SpeedButtonOffLineClick(); });
        TimerMoveMsg->OnTimer = [h] { h->TimerMoveMsgTimer(); };
    }
};
