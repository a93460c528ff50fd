#pragma once
// TFormMainAP: the MDI main window. It sets up the mode record, runs the
// first-run wizard, owns the link to the quote servers and the login
// sequence, and holds the market's stock tables.
#include "charts/C_WEIGHT_INDEX.h"
#include "forms/FormMainAPForm.h"
#include "link/ListLoaders.h"
#include "link/ServerLink.h"
#include "link/StockList.h"
#include "platform/ClientSocket.h"
#include "platform/Messages.h"
#include "store/Common.h"
#include "windows/ImageWidgetView.h"

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <memory>
#include <string>
#include <vector>

class TPasswordDlg;
class TOKBottomDlgContract;
class TOKBottomDlgShowMsg;
class TOKBottomDlgChoiceStock;
class TOKBottomDlgBSInfo;
class TOKBottomDlgEnergy;
class TDlgUserSelectStock;
class TUserStockManager;
class TUserSetup;
class QAction;

inline constexpr int kMaxStockWindows = 5;
// VCL's fpFixed, the pitch the forms' font carries.
inline constexpr BYTE kFixedPitch = 2;

inline constexpr BiText kVersionLabel{"版號:", "版号:"};

// The window caption: title, two blanks, version label, version.
QString MainCaption(const MODE_FLAGS& flags, const char* version);

class TFormMainAP : public QMainWindow, public MessageHandler, public ServerLinkHost {
    Q_OBJECT
public:
    // arguments: the start arguments after the program name.
    explicit TFormMainAP(const std::vector<std::string>& arguments, QWidget* parent = nullptr);
    ~TFormMainAP() override;

    // The auto-created dialogs the login sequence uses (created after the main window).
    void SetDialogs(TPasswordDlg* login, TOKBottomDlgContract* contract, TOKBottomDlgShowMsg* message);
    // The slot chooser: it shows the user stock slots and edits them.
    void SetSlotChooser(TOKBottomDlgChoiceStock* chooser);

    // MainWndProc.
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

    // The login sequence.
    void StartLogin();
    void RequestLogin() override;
    void OnPermissionReply(char* payload, int length) override;
    void ShowUpdateNotice();

    // The lists this window keeps (in Lists) and their loaders.
    void LoadStockNames(char* payload, int length) override;
    void LoadEnergyList(char* payload, int length, int which) override;
    void LoadBuySellList(char* payload, int length) override;
    void LoadGainList(int which, char* payload, int length) override;
    void LoadPickStockList(char* payload, int length, int which) override;
    bool FindStockName(const char* code, char* name) override { return Lists.FindStockName(code, name); }
    const STOCK_ENTRY* UserStocks() override { return Lists.UserStocks(); }
    bool IsStockListLoaded() const { return Lists.IsStockListLoaded(); }
    const std::vector<STOCK_ENTRY>& StockTable() const { return Lists.StockTable(); }

    // ServerLinkHost.
    void LinkStateChanged(const char* text) override { ShowStatusText(STATUS_PANEL_LINK, text); }
    // A status-bar panel's text (UTF-8), shown and repainted at once.
    void ShowStatusText(int panel, const char* text);
    void DataArrived() override { PostMessageTo(this, UM_DATA_ARRIVED); }
    void ConnectDue() override { PostMessageTo(this, UM_CONNECT); }
    void LoginDue() override { PostMessageTo(this, UM_LOGIN); }
    void ServerMessageDue() override { PostMessageTo(this, UM_SHOW_SERVER_MESSAGE); }
    void ProgressChanged(int received, int expected) override;
    void SendToClients(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void SetStockListLoaded(bool loaded) override;
    void LinkDown() override;
    void ShowServerMessage(bool asText, char* payload, int length) override;
    void ReceiveWeightPacket(char* payload, int length) override;
    void PostToClients(UINT msg);

    // Offline: every list from its cache file.
    void ShowOffline();

    // The menu commands and the main window's side of the stock windows.
    void BindMenuCommands();
    void MenuNewClick();
    void RestoreChildren();
    void MenuHorizClick();
    void MenuVerticalClick();
    void MenuCascadeClick();
    void MenuBuyListClick();
    void MenuSellListClick();
    void MenuMoneyListClick(QAction* sender);
    void MenuDayEnergyClick();
    void MenuRealEnergyClick();
    void MenuDayPickStockClick();
    void MenuRealPickStockClick();
    void MenuCloseWeightClick();
    void MenuWeightPositionClick();
    void MenuUserStockClick();
    void MenuGraphicsClick();
    void MenuQuoteSetupClick();
    void MenuOtherSetupClick();
    void MenuStockNameRightClick();
    void MenuMultiMonitorClick();
    void MenuSaveInfoClick();
    void MenuRelinkClick();
    void MenuQuitClick();
    void MenuUpdateClick();
    void MenuUserHelpClick();
    void MenuAboutClick();
    void MenuCenterClick();

    // The desktop session ends (a signal, the session manager): the client
    // closes as Main, Quit closes it, once; open dialogs are cancelled first.
    void CloseForSessionEnd();

    void FormDestroy();
    bool ConstructionCompleted() const { return constructed_; }
    QString StatusText(int panel) const;

    // Tests count the monitors through platform/Monitors.h.
    FormMainAPForm ui;
    ClientSocket ClientSocketReal;
    ServerLink Link;

    StockList Lists;
    ListLoaders Loaders{Lists};
    // Buy, sell, gain amount, gain rate; day energy, realtime energy,
    // after-close picks, realtime picks.
    std::array<std::unique_ptr<TOKBottomDlgBSInfo>, 4> ListDialogs;
    std::array<std::unique_ptr<TOKBottomDlgEnergy>, 4> EnergyDialogs;
    // The market trend chart in the trend panel, for the whole run, and the panel's image as it sees it.
    std::unique_ptr<ImageWidgetView> WeightView;
    std::unique_ptr<C_WEIGHT_INDEX> WeightChart;
    std::int32_t TopLevelCount = 0;
    std::array<QPointer<QWidget>, kMaxStockWindows> TopLevelWindows{};

    QPointer<TPasswordDlg> PasswordDlg;
    QPointer<TOKBottomDlgContract> ContractDlg;
    QPointer<TOKBottomDlgShowMsg> ShowMsgDlg;
    QPointer<TOKBottomDlgChoiceStock> ChoiceStockDlg;
    QPointer<TDlgUserSelectStock> StockPickerDlg;
    QPointer<TUserStockManager> StockManagerDlg;
    QPointer<TUserSetup> SetupDlg;

signals:
    // The main window has closed: the program ends.
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowStartMessage();
    void CloseStockWindows();
    bool destroyed_ = false;
    bool sessionEnding_ = false;
    // The counters the progress panel was last given: the reader's idle
    // repaint every 300 ms changes nothing on screen and is not sent.
    int shownReceived_ = -1;
    int shownExpected_ = -1;
    bool constructed_ = false;
};
