#pragma once
// TPasswordDlg: the login dialog. It remembers its entries in the user key;
// the password only in protected form (per-user key, platform/DataProtection.h).
#include "forms/PasswordDlgForm.h"

#include <QDialog>
#include <QString>

// The remembered password as stored: "v1:" and the hex of the protected blob.
QString ProtectPasswordText(const QString& password, bool* ok);
// The password back, or false (nothing usable) for any damaged or foreign text.
bool UnprotectPasswordText(const QString& stored, QString* password);
// The older masked forms: every character XORed with the form's one-byte mask.
inline constexpr unsigned kNewPasswordMask = 0x5A;
inline constexpr unsigned kOldPasswordMask = 0x3C;
QString UnmaskPassword(const QString& stored, unsigned mask);
QString MaskPassword(const QString& plain, unsigned mask); // only to prepare tests

// One step of the notice: the memo's new top, direction and the next interval.
struct NoticeStep {
    int top;
    int direction; // 0 up, 1 down
    int interval;  // ms
};
inline constexpr int kNoticeMoveInterval = 33;
inline constexpr int kNoticeRestInterval = 5000;
NoticeStep NextNoticeStep(int panelHeight, int memoHeight, int top, int direction);

class TPasswordDlg : public QDialog {
    Q_OBJECT
public:
    explicit TPasswordDlg(QWidget* owner = nullptr);

    void LoadSavedLogin();
    void FormShow();
    void OKBtnClick();
    void CheckBoxSaveInfoClick() {}
    void SpeedButtonOffLineClick();
    void TimerMoveMsgTimer();
    void MemoMsgClick();

    QString NameText() const { return ui.EditName->text(); }
    QString PasswordText() const { return ui.Password->text(); }

    PasswordDlgForm ui;
    BYTE ScrollDirection = 0;

    static constexpr BiText OfflineMessage{
        "注意，離線模式查股票功能必須在連線下查詢過的股票且在\n『主功能』選單內有選擇『開啟離線查看功能』，方可查看。",
        "注意，离线模式查股票功能必须在连线下查询过的股票且在\n『主功能』菜单有选择『开启离线查看功能』，方可查看。"}; // rule G

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool noticeWaitsForShow_ = false;
};
