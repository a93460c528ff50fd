// The login sequence of TFormMainAP: the questions and dialogs before a
// login, the login exchange on every connection and the permission reply.
#include "frame/Contract.h"
#include "frame/LoginChecks.h"
#include "frame/MainAP.h"
#include "frame/RegistryKeys.h"
#include "frame/ShowMsg.h"
#include "frame/UserLogin.h"
#include "link/ClientRead.h"
#include "platform/LegacyText.h"
#include "platform/MessageService.h"
#include "platform/Monitors.h"
#include "store/CacheStore.h"
#include "store/Register.h"

#include <QMdiSubWindow>

namespace {
constexpr BiText kErrorCaption{"錯誤", "错误"};                                                       // G
constexpr BiText kTooLong{"*** 帳號名稱或密碼必須少於15個字 ***", "*** 帐号名称或密码必须少於15个字 ***"}; // G
constexpr BiText kBadCharacter{"*** 帳號名稱必須是介於 a~z , A~Z , 0~9 ,或 '_' '-' 等字符,請重新輸入 ***",
                               "*** 帐号名称必须是介於 a~z , A~Z , 0~9 ,或 '_' '-' 等字符,请重新输入 ***"}; // G
// The multi-monitor question, one line per call (rule M).
constexpr BiText kMonitorsFound{"目前發現有 %1 個螢幕可供使用\n", "目前发现有 %1 个显屏可供使用\n"};
constexpr BiText kMonitorLines[] = {
    {"請以下列步驟操作:", "请以下列步骤操作:"},
    {"1.選擇'運行',即可使用多螢幕功能", "1.选择'运行',即可使用多屏幕功能"},
    {"2.選擇左上角選單'主功能'", "2.选择左上角菜单'主功能'"},
    {"3.選擇'新建功能視窗',即可將新視窗放入多螢幕上", "3.选择'新建功能视窗',即可将新视窗放入多屏幕上"},
};
constexpr int kStartMessagePoints = 13;
// Status panel 0 (rule B).
constexpr BiText kChecking{"權限檢查中...", "权限检查中..."};
constexpr BiText kGranted{"權限檢查完成", "权限检查完成"};
constexpr BiText kRefused{"權限檢查有誤", "权限检查有误"};
// The update notice (rule M).
constexpr BiText kUpdateNotice{"目前網頁上已有更新版(%1),請至'主功能'選單內選擇'程式更新換版'",
                               "目前网页上已有更新版(%1),请至'主功能'菜单内选择'软件更新换版'"};

QByteArray MarketBytes(const QString& text) { return EncodeLegacy(text, LegacyEncodingFor(ModeFlags.ChinaMarket != 0)); }
} // namespace

void TFormMainAP::StartLogin()
{
    C_REGISTER makerKey(MAKER_KEY);
    // The multi-monitor question, only where there is more than one monitor.
    const int monitors = MonitorCount();
    if (monitors < 2) {
        ui.Item("MenuMultiMonitor")->setEnabled(false);
    } else {
        C_REGISTER programKey(PROGRAM_KEY);
        if (!programKey.ReadText(UNSHOW_MULTI_MONITOR_VALUE) && ShowMsgDlg && !ShowMsgDlg->isVisible()) {
            ShowMsgDlg->QuestionMode = 1;
            ShowMsgDlg->Clear();
            ShowMsgDlg->ShowText(QString::fromUtf8(Pick(TextRule::M, kMonitorsFound)).arg(monitors));
            for (const BiText& line : kMonitorLines)
                ShowMsgDlg->ShowText(QString::fromUtf8(Pick(TextRule::M, line)));
            const int answer = RunModal(ShowMsgDlg);
            programKey.WriteString(USE_MULTI_MONITOR_VALUE, answer == mrOk ? "1" : "0");
            if (ShowMsgDlg->ui.CheckBoxDisableShow->isChecked())
                programKey.WriteString(UNSHOW_MULTI_MONITOR_VALUE, "1");
            ShowMsgDlg->QuestionMode = 0;
        }
        const auto use = programKey.ReadText(USE_MULTI_MONITOR_VALUE);
        if (use && *use == "1")
            ModeFlags.MultiMonitor = 1;
    }
    if (!PasswordDlg || PasswordDlg->isVisible())
        return;
    // The agreement, until it has been accepted once.
    const auto contract = makerKey.ReadText(CONTRACT_VALUE);
    if (!contract || *contract != "1") {
        if (!ContractDlg || ContractDlg->isVisible())
            return;
        if (RunModal(ContractDlg) != mrOk) {
            close();
            return;
        }
    }
    ui.Item("MenuMultiMonitor")->setChecked(ModeFlags.MultiMonitor != 0);
    // The menu tick and the caching flag never disagree: both follow SaveInfo,
    // which the caching command stores whenever the user changes it.
    const auto caching = makerKey.ReadText(CACHING_VALUE);
    const bool cachingOn = caching && *caching == "1";
    ui.Item("MenuSaveInfo")->setChecked(cachingOn);
    ModeFlags.SaveCaches = cachingOn ? 1 : 0;

    if (RunModal(PasswordDlg) != mrOk) {
        close();
        return;
    }
    ui.StatusBarMsg->update();
    const LoginInputCheck check = CheckLoginInput(MarketBytes(PasswordDlg->NameText()),
                                                  MarketBytes(PasswordDlg->PasswordText()));
    if (check != LoginInputCheck::Ok) {
        const BiText& text = check == LoginInputCheck::TooLong ? kTooLong : kBadCharacter;
        ShowMessageBox(this, QString::fromUtf8(Pick(TextRule::G, text)),
                       QString::fromUtf8(Pick(TextRule::G, kErrorCaption)), MsgButtons::Ok, MsgIcon::Error);
        PostMessageTo(this, UM_LOGIN);
        return;
    }
    Link.CreateReader();
    if (ModeFlags.Offline) {
        ModeFlags.SaveCaches = 0;
        ShowOffline();
    } else {
        Link.Start();
        if (ui.MdiArea->subWindowList().isEmpty())
            ShowStartMessage();
    }
}

void TFormMainAP::ShowStartMessage()
{
    QFont font = ui.PanelStartMsg->font();
    font.setPointSize(kStartMessagePoints);
    ui.PanelStartMsg->setFont(font);
    QWidget* client = ui.MdiArea;
    ui.PanelStartMsg->move((client->width() - ui.PanelStartMsg->width()) / 2,
                           (client->height() - ui.PanelStartMsg->height()) / 2);
    ui.PanelStartMsg->show();
    ui.PanelStartMsg->raise();
}

// The start message says the first lists are on their way; once the link
// has gone without them, the link panel says what happened instead.
void TFormMainAP::LinkDown()
{
    if (!IsStockListLoaded())
        ui.PanelStartMsg->hide();
}

void TFormMainAP::RequestLogin()
{
    Link.SendKeepAlive();
    Link.ClearReceiveRing();
    Lists.EmptyUserSlots();
    if (!Link.Socket().Active() || !PasswordDlg)
        return;
    ShowStatusText(STATUS_PANEL_LINK, Pick(TextRule::B, kChecking));
    Link.SendLoginRequest(MarketBytes(PasswordDlg->NameText()).constData(),
                          MarketBytes(PasswordDlg->PasswordText()).constData());
    Link.SendKeepAlive();
}

void TFormMainAP::OnPermissionReply(char* payload, int length)
{
    const PermissionReply reply = SplitPermissionReply(payload, length);
    if (reply.hasTail) {
        if (ModeFlags.SaveCaches)
            WriteScrambledFile(ListCacheFileName(ListCache::UserStock),
                               reply.tail.data(), static_cast<std::int32_t>(reply.tail.size()));
        Lists.LoadUserStocks(reply.tail.c_str(), static_cast<int>(reply.tail.size()));
    }
    const QString token = DecodeLegacy(reply.token.data(), reply.token.size(),
                                       LegacyEncodingFor(ModeFlags.ChinaMarket != 0));
    ui.StatusPanel2->setText(token);
    if (IsLoginGranted(reply.token.data(), reply.token.size(), ModeFlags.ChinaMarket != 0)) {
        ShowStatusText(STATUS_PANEL_LINK, Pick(TextRule::B, kGranted));
        Link.LoginGranted();
        return;
    }
    // The link closes the connection, which reports it as offline, so the
    // refusal is shown after it and stays in the panel.
    Link.LoginRefused();
    ShowStatusText(STATUS_PANEL_LINK, Pick(TextRule::B, kRefused));
    PostMessageTo(this, UM_LOGIN);
}

void TFormMainAP::ShowUpdateNotice()
{
    if (!ShowMsgDlg)
        return;
    ShowMsgDlg->Clear();
    // The version comes from the server: a text in the market's script.
    const QString version = DecodeLegacyField(Lists.NewestVersion, sizeof Lists.NewestVersion,
                                              LegacyEncodingFor(ModeFlags.ChinaMarket != 0));
    ShowMsgDlg->ShowLine(QString::fromUtf8(Pick(TextRule::M, kUpdateNotice)).arg(version));
    ShowMsgDlg->ShowModalOnce();
}
