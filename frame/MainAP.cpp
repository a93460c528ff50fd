#include "frame/MainAP.h"

#include "forms/FormFont.h"
#include "frame/AP_Install.h"
#include "frame/Contract.h"
#include "frame/LoginChecks.h"
#include "frame/RegistryKeys.h"
#include "frame/ShowMsg.h"
#include "frame/UserLogin.h"
#include "dialogs/BSinfo.h"
#include "dialogs/ChoiceStock.h"
#include "dialogs/Energy.h"
#include "link/ClientRead.h"
#include "platform/LegacyText.h"
#include "platform/MessageService.h"
#include "platform/UserLanguage.h"
#include "store/CacheStore.h"
#include "store/CodeTables.h"
#include "store/DataFolder.h"
#include "store/Register.h"
#include "store/StartupChoice.h"

#include <QCloseEvent>
#include <QDir>
#include <QMdiSubWindow>
#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {
constexpr BiText kWizardCancelled{"您尚未完成初始設置，請重新執行本程序。", "您尚未完成初始设置，请重新执行本程序。"}; // G
// %1: the stored data folder.
constexpr BiText kDataFolderUnusable{
    "資料夾無法使用,離線資料無法存放:\n%1\n\n要重新選擇資料夾嗎?\n選「否」則本次執行不存離線資料。",
    "文件夹无法使用,离线资料无法存放:\n%1\n\n要重新选择文件夹吗?\n选「否」则本次执行不存离线资料。"}; // G
// %1: the data folder.
constexpr BiText kCachesNotWritten{"離線資料無法存入資料夾(磁碟已滿或無法寫入),已存的資料保持不變:\n%1",
                                   "离线资料无法存入文件夹(磁盘已满或无法写入),已存的资料保持不变:\n%1"}; // G

// The stored data folder, checked with the one data-folder check and entered
// (one missing level is made). One that cannot be used is said so: the user
// picks another in the wizard's folder step, or goes on without caches; no
// cache file is ever written in whatever folder the program was started from.
void EnterStoredDataFolder(QWidget* owner, C_REGISTER& programKey, QString folder)
{
    for (;;) {
        if (CheckDataFolder(folder) == FolderProblem::None && EnterDataFolder(folder))
            return;
        MessageBoxRequest question;
        question.caption = QString::fromUtf8(ApplicationTitleText());
        question.text = QString::fromUtf8(Pick(TextRule::G, kDataFolderUnusable)).arg(folder);
        question.buttons = MsgButtons::YesNo;
        question.icon = MsgIcon::Warning;
        if (ShowMessageBox(owner, question) == mrYes) {
            auto* wizard = new TFormInstall(nullptr);
            wizard->StartAtFolderStep();
            const int result = RunModal(wizard);
            const QString chosen = wizard->FolderText();
            delete wizard;
            if (result == mrOk) {
                programKey.WriteString(WORK_DIR_VALUE, chosen.toUtf8().constData());
                folder = chosen;
                continue;
            }
        }
        SetCacheWritingAllowed(false);
        return;
    }
}

// A settings store that cannot be opened, or takes no change, is said at once
// in a message box of its own (no owner window: it may come before any).
void ShowSettingsProblem(SettingsProblem problem, const QString& folder)
{
    if (problem == SettingsProblem::ReadOnly)
        ShowMessageBox(nullptr, QString::fromUtf8(Pick(TextRule::G, C_REGISTER::READ_ONLY_TEXT)).arg(folder),
                       QString::fromUtf8(ApplicationTitleText()), MsgButtons::Ok, MsgIcon::Warning);
    else
        ShowMessageBox(nullptr, QString::fromUtf8(C_REGISTER::OPEN_ERROR_TEXT),
                       QString::fromUtf8(C_REGISTER::OPEN_ERROR_CAPTION), MsgButtons::Ok, MsgIcon::Error);
}
} // namespace

QString MainCaption(const MODE_FLAGS& flags, const char* version)
{
    return QString::fromUtf8(Pick(TextRule::G, kApplicationTitle, flags)) + QStringLiteral("  ")
           + QString::fromUtf8(Pick(TextRule::G, kVersionLabel, flags)) + QString::fromLatin1(version);
}

TFormMainAP::TFormMainAP(const std::vector<std::string>& arguments, QWidget* parent)
    : QMainWindow(parent), Link(*this, ClientSocketReal)
{
    ui.setupUi(this);
    // Every key opened from here on says its problems to the user.
    SetSettingsProblemNotice(ShowSettingsProblem);
    // A new session of cache writing: on, and the first file that cannot be
    // written is told once, from the message loop (a write may come in the
    // middle of a reply or of a page's drawing).
    SetCacheWritingAllowed(true);
    SetCacheWriteNotice([this] {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!destroyed_)
                    ShowMessageBox(this, QString::fromUtf8(Pick(TextRule::G, kCachesNotWritten)).arg(QDir::currentPath()),
                                   QString::fromUtf8(ApplicationTitleText()), MsgButtons::Ok, MsgIcon::Warning);
            },
            Qt::QueuedConnection);
    });
    // Market and simplified texts from the language and the arguments, first:
    // a warning of the settings store already speaks the user's texts.
    ApplyStartupChoice(ChooseStartup(static_cast<int>(UserDefaultLanguage()), arguments), ModeFlags);
    // The program key stays open for the whole construction.
    C_REGISTER programKey(PROGRAM_KEY);
    // No old-system workarounds: that flag is always off.
    ModeFlags.Win9x = 0;
    // Sockets need no start-up on this system. The link starts with the
    // version sent with every keep-alive, a fresh keep-alive count and no
    // reconnection attempts yet.
    // The font follows the market; the China market has no energy or pick lists.
    if (ModeFlags.ChinaMarket) {
        ModeFlags.FontCharset = FONT_CHARSET_GB2312;
        std::snprintf(ModeFlags.FontName, sizeof ModeFlags.FontName, "%s", FONT_NAME_CHINA);
        ui.Menu("MenuEnergy")->menuAction()->setVisible(false);
        ui.Menu("MenuPickStock")->menuAction()->setVisible(false);
        ui.Panel1->SetCaption(QString::fromUtf8(FormMainAPForm::Panel1Caption.cn));
        ui.PanelStartMsg->setText(QString::fromUtf8(FormMainAPForm::PanelStartMsgCaption.cn));
    } else {
        ModeFlags.FontCharset = FONT_CHARSET_BIG5;
        std::snprintf(ModeFlags.FontName, sizeof ModeFlags.FontName, "%s", FONT_NAME_TAIWAN);
    }
    // Menu captions in the texts of the market and language.
    ui.ApplyMenuTexts(UsesGb(TextRule::G));
    // The caption: the title and this version.
    setWindowTitle(MainCaption(ModeFlags, Link.OwnVersion()));
    // The window takes the market's font at fixed pitch.
    ModeFlags.FontPitch = kFixedPitch;
    ApplyFormFont(this, ModeFlags);
    // Only exactly "1" puts the names on the right.
    const auto right = programKey.ReadText(STOCK_NAME_RIGHT_VALUE);
    ModeFlags.NamesRight = right && *right == "1" ? 1 : 0;
    ui.Item("MenuStockNameRight")->setChecked(ModeFlags.NamesRight != 0);
    // The version is written once.
    if (!programKey.ReadText(VERSION_VALUE))
        programKey.WriteString(VERSION_VALUE, Link.OwnVersion());
    // No data folder yet: the first-run wizard.
    if (!programKey.ReadText(WORK_DIR_VALUE)) {
        // Owned by the application: the main window is not shown yet.
        auto* wizard = new TFormInstall(nullptr);
        const int result = RunModal(wizard);
        const QString folder = wizard->FolderText();
        delete wizard;
        if (result == mrOk) {
            programKey.WriteString(WORK_DIR_VALUE, folder.toUtf8().constData());
        } else {
            ShowMessageBox(this, QString::fromUtf8(Pick(TextRule::G, kWizardCancelled)), QString::fromUtf8(ApplicationTitleText()));
            QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
            return;
        }
    }
    // Into the data folder; one level is created when it is missing.
    if (const auto work = programKey.ReadText(WORK_DIR_VALUE))
        EnterStoredDataFolder(this, programKey, QString::fromStdString(*work));
    // The link holds the zeroed receive ring and message buffer and
    // starts with its fields at their initial values.
    ModeFlags.MultiMonitor = 0;
    LinkSettings servers = LoadLinkSettings();
    ApplyServerHostOverride(std::getenv(SERVER_HOSTS_VARIABLE), servers);
    Link.SetSettings(servers);
    // The trend chart in the panel's image; it redraws when the panel changes size.
    WeightView = std::make_unique<ImageWidgetView>(*ui.ImageWeight);
    WeightChart = std::make_unique<C_WEIGHT_INDEX>(*WeightView);
    ui.ImageWeight->OnResize = [this](int, int) {
        if (WeightChart)
            WeightChart->Render();
    };
    Loaders.LoadTrendCache = [this] {
        if (WeightChart)
            WeightChart->LoadCache();
    };
    // The list dialogs stay above the main window while they are open.
    for (auto& dialog : ListDialogs)
        dialog = std::make_unique<TOKBottomDlgBSInfo>(this);
    for (auto& dialog : EnergyDialogs)
        dialog = std::make_unique<TOKBottomDlgEnergy>(this);
    for (int i = 0; i < 4; ++i) {
        Loaders.ListDialogs[i] = ListDialogs[static_cast<std::size_t>(i)].get();
        Loaders.EnergyDialogs[i] = EnergyDialogs[static_cast<std::size_t>(i)].get();
    }
    Lists.OwnVersion = Link.OwnVersion();
    Lists.hooks.PostToClients = [this](UINT msg) { PostToClients(msg); };
    Lists.hooks.PostToMainWindow = [this](UINT msg) { PostMessageTo(this, msg); };
    Lists.hooks.SendUserStocks = [this] { Link.SendUserStocks(); };
    Lists.hooks.StockListReady = [this] {
        if (ui.MdiArea->subWindowList().isEmpty()) {
            ui.PanelStartMsg->hide();
            MenuNewClick();
        }
    };
    Loaders.ShowStatusText = [this](int panel, const char* text) { ShowStatusText(panel, text); };
    BindMenuCommands();
    // The login starts from the message loop.
    constructed_ = true;
    PostMessageTo(this, UM_LOGIN);
}

TFormMainAP::~TFormMainAP()
{
    FormDestroy();
    SetCacheWriteNotice(nullptr);
}

void TFormMainAP::SetDialogs(TPasswordDlg* login, TOKBottomDlgContract* contract, TOKBottomDlgShowMsg* message)
{
    PasswordDlg = login;
    ContractDlg = contract;
    ShowMsgDlg = message;
}

void TFormMainAP::SetSlotChooser(TOKBottomDlgChoiceStock* chooser)
{
    ChoiceStockDlg = chooser;
    if (chooser == nullptr) {
        Lists.hooks.SetSlot = nullptr;
        return;
    }
    Lists.hooks.SetSlot = [this](const char* code, const char* name, int n) {
        if (ChoiceStockDlg)
            ChoiceStockDlg->SetSlot(code, name, n);
    };
    chooser->SetUserStocks = [this](const STOCK_ENTRY* entries, int count) { Lists.SetUserStocks(entries, count); };
}

LRESULT TFormMainAP::HandleMessage(UINT msg, WPARAM wParam, LPARAM)
{
    // Messages still queued when the window closed find the link shut down
    // and the stock windows gone: parsing or connecting now would open them
    // again after the program has ended.
    if (destroyed_)
        return 0;
    switch (msg) {
    case UM_CONNECT:
        Link.ConnectServer();
        return 0;
    case UM_DATA_ARRIVED:
        Link.ParseReceived();
        return 0;
    case UM_STATUSBAR_ALIGN:
        // The status bar of a main window always stays at the bottom.
        return 0;
    case UM_LOGIN:
        StartLogin();
        PostToClients(UM_REDRAW_PAGE);
        return 0;
    case UM_CLIENT_CLOSED:
        for (auto& window : TopLevelWindows)
            if (window && reinterpret_cast<WPARAM>(window.data()) == wParam) {
                window = nullptr;
                --TopLevelCount;
            }
        return 0;
    case UM_UPDATE_NOTICE:
        ShowUpdateNotice();
        return 0;
    case UM_SHOW_SERVER_MESSAGE:
        if (ShowMsgDlg)
            ShowMsgDlg->ShowModalOnce();
        return 0;
    case UM_SETUP_APPLIED:
        PostToClients(UM_REDRAW_PAGE);
        return 0;
    default:
        return 0;
    }
}

void TFormMainAP::ShowStatusText(int panel, const char* text)
{
    QLabel* label = panel == STATUS_PANEL_LINK ? ui.StatusPanel0 : panel == STATUS_PANEL_LOGIN ? ui.StatusPanel2 : nullptr;
    if (label == nullptr)
        return;
    label->setText(QString::fromUtf8(text != nullptr ? text : ""));
    label->repaint();
}

QString TFormMainAP::StatusText(int panel) const
{
    const QLabel* label = panel == STATUS_PANEL_LINK ? ui.StatusPanel0 : panel == STATUS_PANEL_LOGIN ? ui.StatusPanel2 : nullptr;
    return label != nullptr ? label->text() : QString();
}

void TFormMainAP::ProgressChanged(int received, int expected)
{
    // The panel paints itself from the link's counters.
    if (received == shownReceived_ && expected == shownExpected_)
        return;
    shownReceived_ = received;
    shownExpected_ = expected;
    ui.StatusPanel1->SetProgress(received, expected);
}

void TFormMainAP::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    PostMessageTo(this, UM_STATUSBAR_ALIGN);
}

void TFormMainAP::SendToClients(UINT msg, WPARAM wParam, LPARAM lParam)
{
    for (QMdiSubWindow* sub : ui.MdiArea->subWindowList())
        if (sub->widget() != nullptr)
            SendMessageTo(sub->widget(), msg, wParam, lParam);
    for (auto& window : TopLevelWindows)
        if (window)
            SendMessageTo(window.data(), msg, wParam, lParam);
}

void TFormMainAP::PostToClients(UINT msg)
{
    for (QMdiSubWindow* sub : ui.MdiArea->subWindowList())
        if (sub->widget() != nullptr)
            PostMessageTo(sub->widget(), msg);
    for (auto& window : TopLevelWindows)
        if (window)
            PostMessageTo(window.data(), msg);
}

void TFormMainAP::SetStockListLoaded(bool loaded) { Lists.StockListLoaded = loaded ? 1 : 0; }

void TFormMainAP::ShowServerMessage(bool asText, char* payload, int length)
{
    if (!ShowMsgDlg || payload == nullptr || length < 0)
        return;
    // The payload is a text: it ends at its first NUL, and never past its length.
    const QString text = DecodeLegacy(payload, strnlen(payload, static_cast<std::size_t>(length)),
                                      LegacyEncodingFor(ModeFlags.ChinaMarket != 0));
    ShowMsgDlg->Clear();
    if (asText)
        ShowMsgDlg->ShowText(text);
    else
        ShowMsgDlg->ShowLine(text);
}

void TFormMainAP::LoadStockNames(char* payload, int length) { Lists.LoadStockNames(payload, length); }
void TFormMainAP::LoadEnergyList(char* payload, int length, int which) { Loaders.LoadEnergyList(payload, length, which); }
void TFormMainAP::LoadBuySellList(char* payload, int length) { Loaders.LoadBuySellList(payload, length); }
void TFormMainAP::LoadGainList(int which, char* payload, int length) { Loaders.LoadGainList(which, payload, length); }
void TFormMainAP::LoadPickStockList(char* payload, int length, int which)
{
    Loaders.LoadPickStockList(payload, length, which);
}

void TFormMainAP::ShowOffline() { Loaders.ShowOffline(); }

void TFormMainAP::CloseStockWindows()
{
    // Stock windows write their caches and report their closing while the
    // main window and the data folder are still there.
    for (auto& window : TopLevelWindows) {
        if (window) {
            QWidget* w = window.data();
            w->close();
            delete w;
        }
        window = nullptr;
    }
    TopLevelCount = 0;
    for (QMdiSubWindow* sub : ui.MdiArea->subWindowList()) {
        sub->close();
        delete sub;
    }
}

void TFormMainAP::closeEvent(QCloseEvent* event)
{
    CloseStockWindows();
    FormDestroy();
    event->accept();
    emit Closed();
}

void TFormMainAP::FormDestroy()
{
    if (destroyed_)
        return;
    destroyed_ = true;
    {
        C_REGISTER makerKey(MAKER_KEY);
        makerKey.WriteString(CACHING_VALUE, ui.Item("MenuSaveInfo")->isChecked() ? "1" : "0");
    }
    // The reader stops before the link it drives goes away; the socket closes.
    Link.Shutdown();
    // The trend chart writes its file when caching is on.
    ui.ImageWeight->OnResize = nullptr;
    WeightChart.reset();
}

void TFormMainAP::ReceiveWeightPacket(char* payload, int length)
{
    if (WeightChart && payload != nullptr && length > 0)
        WeightChart->ReceivePacket(reinterpret_cast<const unsigned char*>(payload), static_cast<std::size_t>(length));
}
