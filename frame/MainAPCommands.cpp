// The commands of the main window's menu: stock windows and their
// arrangement, the list dialogs, the trend chart panel, the settings, the
// caching switch, relinking, the service's web pages and the window reset;
// and the main window's side of the stock windows (StockWindowHost).
#include "frame/MainAP.h"

#include "dialogs/AP_SelStock.h"
#include "dialogs/AP_SetUp.h"
#include "dialogs/AP_StockManager.h"
#include "dialogs/BSinfo.h"
#include "dialogs/ChoiceStock.h"
#include "dialogs/Energy.h"
#include "frame/RegistryKeys.h"
#include "platform/FormShowing.h"
#include "platform/MessageService.h"
#include "platform/Monitors.h"
#include "store/Register.h"
#include "windows/ClientAP.h"
#include "windows/StockWindowSlots.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QMdiSubWindow>
#include <QShortcut>
#include <QStyle>
#include <QUrl>

namespace {

// The number 5 is written into both texts, so it has to change together with kMaxStockWindows,
// which sets the real limit in MenuNewClick.
constexpr BiText kTooManyWindows{"抱歉您最多只能開啟 5 個功能視窗.", "抱歉您最多只能开启 5 个功能视窗."}; // G
constexpr BiText kGainMoneyCaption{"獲利(金額)排名列表(100名)", "获利(金额)排名列表(100名)"};        // G
constexpr BiText kGainPercentCaption{"獲利(比率)排名列表(100名)", "获利(比率)排名列表(100名)"};      // G
// Picked by rule M, while the captions above are picked by rule G, so caption and headers can come
// out in different scripts.
constexpr BiText kGainHeaders[4] = {{"  代號", "  代号"}, {"  名稱", "  名称"}, {"獲利金額", "获利金额"},
                                    {"獲利比率", "获利比率"}}; // M
// One plain string, not a BiText: the main window hides the pick menu in the China market, so no
// second script is offered here.
constexpr const char* kDayPickCaption = "日線盤後參考選股";  // Big5 only
constexpr const char* kRealPickCaption = "日線即時參考選股"; // Big5 only
constexpr const char* kPickStateHeader = "狀態";             // Big5 only
constexpr BiText kCachingOff{"您已關閉了資料檔儲存的功能，如要開啟請再選此功能一次。",
                             "您已关闭了资料档储存的功能，如要开启请再选此功能一次。"}; // G
constexpr BiText kQuestionCaption{"詢問", "询问"};                                       // G
// %1 takes the stored data folder, filled in by MenuSaveInfoClick.
constexpr BiText kCachingQuestion{"注意，開啟此功能會產生資料檔在( %1 )", "注意，开启此功能会产生资料档在( %1 )"}; // G
constexpr BiText kUpdateCaption{"程式更新", "软件更新"};                                   // G
constexpr BiText kUpdateQuestion{"選擇 '是' 將結束本程式,進入下載程式畫面", "选择 '是' 将结束本程序,进入下载软件画面"}; // G
constexpr BiText kPageNotOpened{"無法開啟網頁，請以瀏覽器前往:\n%1", "无法打开网页，请以浏览器前往:\n%1"}; // G
constexpr BiText kCentreCaption{"說明", "说明"};                                           // G
constexpr BiText kCentred{"所有功能畫面已還原到螢幕中心", "所有功能画面已还原到萤幕中心"}; // G

// The gain lists' request numbers and the list dialogs' places.
constexpr int kBuyDialog = 0;
// For the buy, sell and two gain lists the place in ListDialogs is also the number given to
// Link.RequestList (0 to 3). Reordering them changes what is asked of the server.
constexpr int kSellDialog = 1;
constexpr int kGainMoneyDialog = 2;
constexpr int kGainPercentDialog = 3;
constexpr int kDayEnergyDialog = 0;
// The energy dialogs' places are not their request numbers: realtime energy sits at place 1 and is
// requested as 4, the day picks at place 2 are requested as 6, the realtime picks at place 3 as 5.
constexpr int kRealEnergyDialog = 1;
constexpr int kDayPickDialog = 2;
constexpr int kRealPickDialog = 3;
constexpr int kRequestRealEnergy = 4;
constexpr int kRequestRealPicks = 5;
constexpr int kRequestDayPicks = 6;
// TColor keeps blue in the high byte and red in the low one: 0x9696FF is blue 96, green 96, red
// FF. Written the usual RRGGBB way it would be a light blue.
constexpr TColor kBuyGridColor = 0x9696FF;  // light red
constexpr TColor kSellGridColor = 0x5FFF5F; // light green

// The service's web pages: settings of the program key, never a command line.
constexpr const char* kDownloadPageValue = "DownloadPage";
constexpr const char* kHelpPageTaiwanValue = "HelpPageTaiwan";
constexpr const char* kHelpPageChinaValue = "HelpPageChina";
constexpr const char* kHomePageValue = "HomePage";
// The defaults must be https addresses themselves, because WebPage returns them without the check
// it makes on a stored value.
constexpr const char* kDownloadPageDefault = "https://download.ostrand.invalid/";
constexpr const char* kHelpPageTaiwanDefault = "https://help.ostrand.invalid/taiwan/";
constexpr const char* kHelpPageChinaDefault = "https://help.ostrand.invalid/china/";
constexpr const char* kHomePageDefault = "https://www.ostrand.invalid/";

QString T(TextRule rule, const BiText& text) { return QString::fromUtf8(Pick(rule, text)); }

// Reads the address on each call, so a changed setting counts at the next click. A missing value
// takes the fallback, and so does a stored one that is malformed or has another scheme, such as
// http or file.
QUrl WebPage(const char* value, const char* fallback)
{
    C_REGISTER program(PROGRAM_KEY);
    const auto stored = program.ReadText(value);
    const QUrl url(QString::fromStdString(stored.value_or(fallback)));
    // Only a web address is ever handed to the desktop.
    if (url.isValid() && url.scheme() == QLatin1String("https"))
        return url;
    return QUrl(QString::fromLatin1(fallback));
}

// Hands a page of the service to the desktop's browser; when none takes it,
// the user is told where the page is. True when a browser took it.
bool OpenWebPage(QWidget* owner, const QUrl& url)
{
    // True means that the desktop accepted the request, not that the page has loaded.
    // MenuUpdateClick ends the program on this result, so a failure must not be reported as true.
    if (QDesktopServices::openUrl(url))
        return true;
    ShowMessageBox(owner, T(TextRule::G, kPageNotOpened).arg(url.toString()), QString::fromUtf8(ApplicationTitleText()), MsgButtons::Ok,
                   MsgIcon::Warning);
    return false;
}

// The main window as the stock windows see it; one per stock window, freed with it.
class MainStockHost : public QObject, public StockWindowHost {
public:
    // Keeps a plain reference, so the main window must outlive each host. CloseStockWindows
    // deletes the stock windows, and their hosts with them, while the main window is still whole.
    explicit MainStockHost(TFormMainAP& main) : main_(main) {}

    void RequestStockData(const char* text, int kind, int windowNumber, int minutes) override
    {
        main_.Link.RequestStockData(text, kind, windowNumber, minutes);
    }
    void SendClearContent(int windowNumber) override { main_.Link.SendClearContent(windowNumber); }
    void ClientClosed(QWidget* window) override
    {
        // The pointer travels as a number and HandleMessage compares it with the entries of
        // TopLevelWindows. A top-level window's slot is cleared and TopLevelCount drops by one; an
        // MDI child matches no slot and changes nothing.
        SendMessageTo(&main_, UM_CLIENT_CLOSED, reinterpret_cast<WPARAM>(window), 0);
    }
    bool IsStockListLoaded() const override { return main_.IsStockListLoaded(); }
    const STOCK_ENTRY* StockTable() const override
    {
        // An empty vector's data() need not be null, so the empty case is spelled out and agrees
        // with a StockCount of 0. The pointer leads into the main window's own vector and holds
        // only until that vector changes.
        return main_.StockTable().empty() ? nullptr : main_.StockTable().data();
    }
    std::int32_t StockCount() const override { return static_cast<std::int32_t>(main_.StockTable().size()); }
    const STOCK_ENTRY* UserStocks() const override { return main_.Lists.UserStocks(); }
    bool FindStockName(const char* code, char name[16]) const override { return main_.Lists.FindStockName(code, name); }
    std::int32_t ListCount(StockListSource source) const override
    {
        // The two lookups know different sources, so at most one finds a dialog. A source that
        // neither knows counts 0 here and gives null in ListEntries.
        if (const TOKBottomDlgBSInfo* d = ListDialog(source))
            return d->GetCount();
        bool plus = false;
        if (const TOKBottomDlgEnergy* d = EnergyDialog(source, plus))
            return d->GetCount(plus);
        return 0;
    }
    const STOCK_ENTRY* ListEntries(StockListSource source) const override
    {
        // Looks the source up in the same way as ListCount, so that the pointer and the count come
        // from the same dialog and the same side of it.
        if (const TOKBottomDlgBSInfo* d = ListDialog(source))
            return d->GetList();
        bool plus = false;
        if (const TOKBottomDlgEnergy* d = EnergyDialog(source, plus))
            return d->GetList(plus);
        return nullptr;
    }
    void AddToUserStocks(const char* code) override
    {
        // The chooser comes up only when PrepareAdd accepts the code. ChoiceStockDlg is a QPointer
        // and reads as null once the dialog has been deleted.
        if (main_.ChoiceStockDlg && main_.ChoiceStockDlg->PrepareAdd(code))
            main_.ChoiceStockDlg->ShowChooser();
    }
    // Null until a picker has been set and after it is deleted, so the caller has to test it.
    TDlgUserSelectStock* StockPicker() override { return main_.StockPickerDlg.data(); }

private:
    const TOKBottomDlgBSInfo* ListDialog(StockListSource source) const
    {
        // The -1 never reaches the array: each case sets a place, and the default returns first.
        int i = -1;
        switch (source) {
        case StockListSource::BuyReference: i = kBuyDialog; break;
        case StockListSource::SellReference: i = kSellDialog; break;
        case StockListSource::GainMoney: i = kGainMoneyDialog; break;
        case StockListSource::GainPercent: i = kGainPercentDialog; break;
        default: return nullptr;
        }
        // Null when the slot has no dialog yet. The main window's constructor returns before
        // making them if the first-run wizard is cancelled.
        return main_.ListDialogs[static_cast<std::size_t>(i)].get();
    }
    // Each energy dialog holds two lists, so eight sources fall on four dialogs and plus tells
    // which side is meant. DayPickMinus, for example, gives the dialog at place 2 with plus false,
    // and ListCount then calls GetCount(false). For an unknown source plus is left as it was,
    // which is why the callers set it first.
    const TOKBottomDlgEnergy* EnergyDialog(StockListSource source, bool& plus) const
    {
        int i = -1;
        switch (source) {
        case StockListSource::DayEnergyPlus: i = kDayEnergyDialog; plus = true; break;
        case StockListSource::DayEnergyMinus: i = kDayEnergyDialog; plus = false; break;
        case StockListSource::RealEnergyPlus: i = kRealEnergyDialog; plus = true; break;
        case StockListSource::RealEnergyMinus: i = kRealEnergyDialog; plus = false; break;
        case StockListSource::DayPickPlus: i = kDayPickDialog; plus = true; break;
        case StockListSource::DayPickMinus: i = kDayPickDialog; plus = false; break;
        case StockListSource::RealPickPlus: i = kRealPickDialog; plus = true; break;
        case StockListSource::RealPickMinus: i = kRealPickDialog; plus = false; break;
        default: return nullptr;
        }
        return main_.EnergyDialogs[static_cast<std::size_t>(i)].get();
    }

    TFormMainAP& main_;
};

// Gives null for a null widget as well as for one of another class, so the loops in MenuNewClick
// can pass empty top-level slots straight in.
TFormClient* ClientOf(QWidget* w) { return qobject_cast<TFormClient*>(w); }

// One cascade step: the height of a child's title bar with its frame.
int CascadeStep(const QWidget* child)
{
    // Measured with the child's own style, so the title bars stay readable in a cascade: a 24
    // pixel bar with a 4 pixel frame gives steps of 28.
    const QStyle* style = child->style();
    return style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, child)
           + style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, child);
}

} // namespace

// ---- menu wiring ----

void TFormMainAP::BindMenuCommands()
{
    // A name the menu does not have is skipped without a word, so a misspelt one shows up as an
    // item that does nothing. The window is the context object, which ends the connection when it
    // is destroyed.
    auto bind = [this](const char* name, void (TFormMainAP::*handler)()) {
        if (QAction* action = ui.Item(name))
            connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    };
    // A checked item's handler toggles the mark itself, from the state before the click.
    auto bindToggle = [this](const char* name, void (TFormMainAP::*handler)()) {
        if (QAction* action = ui.Item(name))
            connect(action, &QAction::triggered, this, [this, action, handler] {
                // Qt flips a checkable item before it emits triggered, so the mark is put back for
                // the handler to flip. An unchecked MenuCloseWeight arrives checked, is unchecked
                // here, and the handler checks it and hides the panel. Without this line the two
                // flips would cancel out. setChecked does not emit triggered, so nothing runs
                // twice.
                action->setChecked(!action->isChecked());
                (this->*handler)();
            });
    };
    bind("MenuNew", &TFormMainAP::MenuNewClick);
    bind("MenuCenter", &TFormMainAP::MenuCenterClick);
    bindToggle("MenuSaveInfo", &TFormMainAP::MenuSaveInfoClick);
    bindToggle("MenuMultiMonitor", &TFormMainAP::MenuMultiMonitorClick);
    bind("MenuRelink", &TFormMainAP::MenuRelinkClick);
    bind("MenuUpdate", &TFormMainAP::MenuUpdateClick);
    bind("MenuQuit", &TFormMainAP::MenuQuitClick);
    bind("MenuDayEnergy", &TFormMainAP::MenuDayEnergyClick);
    bind("MenuRealEnergy", &TFormMainAP::MenuRealEnergyClick);
    bind("MenuDayPickStock", &TFormMainAP::MenuDayPickStockClick);
    bind("MenuRealPickStock", &TFormMainAP::MenuRealPickStockClick);
    bind("MenuBuyList", &TFormMainAP::MenuBuyListClick);
    bind("MenuSellList", &TFormMainAP::MenuSellListClick);
    // Both gain items share one handler, which tells them apart by the action, so the action is
    // captured and passed along.
    for (const char* name : {"MenuMoneyList", "MenuPercentList"})
        if (QAction* action = ui.Item(name))
            connect(action, &QAction::triggered, this, [this, action] { MenuMoneyListClick(action); });
    bind("MenuUserStock", &TFormMainAP::MenuUserStockClick);
    bind("MenuGraphics", &TFormMainAP::MenuGraphicsClick);
    bind("MenuQuoteSetup", &TFormMainAP::MenuQuoteSetupClick);
    bind("MenuOtherSetup", &TFormMainAP::MenuOtherSetupClick);
    bindToggle("MenuStockNameRight", &TFormMainAP::MenuStockNameRightClick);
    bind("MenuHoriz", &TFormMainAP::MenuHorizClick);
    bind("MenuVertical", &TFormMainAP::MenuVerticalClick);
    bind("MenuCascade", &TFormMainAP::MenuCascadeClick);
    bindToggle("MenuWeightPosition", &TFormMainAP::MenuWeightPositionClick);
    bindToggle("MenuCloseWeight", &TFormMainAP::MenuCloseWeightClick);
    bind("MenuUserHelp", &TFormMainAP::MenuUserHelpClick);
    // The MDI keys: Ctrl+F6 and Ctrl+Tab go to the next stock window (Ctrl+F4,
    // closing the active one, is the close command of its window menu, see
    // MenuNewClick).
    auto mdiKey = [this](QKeySequence keys, void (QMdiArea::*step)()) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, ui.MdiArea, step);
    };
    mdiKey(QKeySequence(Qt::CTRL | Qt::Key_F6), &QMdiArea::activateNextSubWindow);
    mdiKey(QKeySequence(Qt::CTRL | Qt::Key_Tab), &QMdiArea::activateNextSubWindow);
    bind("MenuAbout", &TFormMainAP::MenuAboutClick);
    // The window menu lists the MDI children under its own items, as they are
    // when it opens (top-level stock windows are not listed).
    if (QMenu* windows = ui.Menu("MenuWindow"))
        connect(windows, &QMenu::aboutToShow, this, [this, windows] {
            // actions() returns a copy of the list, so deleting while walking it is fine; a
            // deleted action leaves the menu by itself. The test is whether the property exists,
            // not its value, since the first child carries 0.
            for (QAction* action : windows->actions())
                if (action->property("childWindow").isValid())
                    delete action;
            const QList<QMdiSubWindow*> children = ui.MdiArea->subWindowList();
            for (int i = 0; i < children.size(); ++i) {
                QMdiSubWindow* sub = children[i];
                QAction* action = windows->addAction(sub->windowTitle());
                action->setProperty("childWindow", i);
                // The separator gets the same mark as the entries, so that it is removed with them
                // at the next opening. With no children there is no separator either.
                if (i == 0)
                    windows->insertSeparator(action)->setProperty("childWindow", i);
                action->setCheckable(true);
                action->setChecked(sub == ui.MdiArea->activeSubWindow());
                // The entry may outlive its window, which can close while the menu is open. The
                // QPointer turns null then and the click does nothing.
                QPointer<QMdiSubWindow> target(sub);
                connect(action, &QAction::triggered, this, [this, target] {
                    if (target)
                        ui.MdiArea->setActiveSubWindow(target);
                });
            }
        });
}

// ---- stock windows ----

void TFormMainAP::MenuNewClick()
{
    // The start message goes at the first click, whether or not a window opens.
    ui.PanelStartMsg->hide();
    // Without the stock list no window opens. When the list arrives, the StockListReady hook calls
    // this method itself if the MDI area is still empty.
    if (!IsStockListLoaded())
        return;
    const QList<QMdiSubWindow*> children = ui.MdiArea->subWindowList();
    // Both kinds of window count towards the limit: three MDI children and two top-level windows
    // make 5, and a sixth is refused.
    if (children.size() + TopLevelCount >= kMaxStockWindows) {
        ShowMessageBox(this, T(TextRule::G, kTooManyWindows), QString::fromUtf8(ApplicationTitleText()));
        return;
    }
    // The lowest window number no open stock window holds, MDI or top-level.
    std::vector<int> used;
    for (QMdiSubWindow* sub : children)
        if (TFormClient* c = ClientOf(sub->widget()))
            used.push_back(c->Tag);
    for (const auto& w : TopLevelWindows)
        if (TFormClient* c = ClientOf(w.data()))
            used.push_back(c->Tag);
    // With numbers 0 and 2 in use the new window gets 1 and the title "2". The number is also the
    // index into TopLevelWindows, so it must stay below kMaxStockWindows.
    const int number = LowestFreeWindowNumber(used);
    if (number < 0)
        return;
    // The window's constructor needs the host, so the host is made first and handed to the window
    // as a child afterwards. Child objects are deleted after the window's own destructor has run,
    // so the window can still use its host there.
    auto* host = new MainStockHost(*this);
    auto* window = new TFormClient(*host);
    host->setParent(window);
    window->Tag = number;
    window->setWindowTitle(QString::number(number + 1));
    // With several monitors a new window takes a monitor of its own while one is free.
    const bool topLevel =
        OpensTopLevel(ModeFlags.MultiMonitor != 0, TopLevelCount, MonitorCount(), static_cast<int>(children.size()));
    if (topLevel) {
        window->setWindowFlag(Qt::Window, true);
        // The slot's QPointer clears itself on deletion, but TopLevelCount drops only through
        // UM_CLIENT_CLOSED, and HandleMessage looks for a slot that is still set. The window
        // therefore has to report its closing before it is deleted, or the count stays too high.
        window->setAttribute(Qt::WA_DeleteOnClose, true);
        std::vector<int> taken;
        // A window belongs to the monitor under the centre of its frame, so one that reaches over
        // an edge counts once.
        for (const auto& w : TopLevelWindows)
            if (w)
                taken.push_back(MonitorAt(w->frameGeometry().center()));
        const int monitor = FreeMonitorFor(MonitorRects(), MonitorAt(frameGeometry().center()), taken);
        // Moved before it is shown, because showMaximized fills the monitor the window is on. With
        // no free monitor it stays where it is.
        if (monitor >= 0)
            window->move(MonitorRect(monitor).topLeft());
        // The slot is free: each top-level window sits at the index of its Tag, and this number is
        // held by no open window.
        TopLevelWindows[static_cast<std::size_t>(number)] = window;
        ++TopLevelCount;
    }
    window->LoadWindowSettings();
    if (topLevel) {
        window->showMaximized();
    } else {
        // The MDI area wraps the window in a sub-window that owns it. Delete-on-close is set on
        // that wrapper, so closing it frees the wrapper, the stock window and its host together.
        QMdiSubWindow* sub = ui.MdiArea->addSubWindow(window);
        sub->setAttribute(Qt::WA_DeleteOnClose, true);
        // Ctrl+F4 closes it, whatever close key the desktop's key scheme has.
        if (QMenu* menu = sub->systemMenu())
            for (QAction* action : menu->actions())
                if (action->text() == QCoreApplication::translate("QMdiSubWindow", "&Close"))
                    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
        // Its place when it is restored: the next cascade place.
        const int count = static_cast<int>(children.size()) + 1;
        // With two children open the count is 3 and back() is the third place; the count is at
        // least 1, so back() has something to return. Set before showMaximized, this becomes the
        // size the child returns to.
        sub->setGeometry(CascadeRects(ui.MdiArea->viewport()->rect(), count, CascadeStep(sub)).back());
        sub->showMaximized();
    }
}

// The three arranging commands call this first, so that the places they give are applied to
// children in their normal state, not to maximized or minimized ones.
void TFormMainAP::RestoreChildren()
{
    const QList<QMdiSubWindow*> children = ui.MdiArea->subWindowList();
    for (int i = 0; i < children.size(); ++i) {
        QMdiSubWindow* sub = children[i];
        sub->showNormal();
        // A child that never had a normal size gets its cascade place.
        const QRect area = ui.MdiArea->viewport()->rect();
        // Judged by size alone, and one short side is enough: in an area of 1000 by 600, a child
        // of 400 by 500 is below half the width and goes to cascade place i.
        if (sub->width() < area.width() / 2 || sub->height() < area.height() / 2)
            sub->setGeometry(CascadeRects(area, static_cast<int>(children.size()), CascadeStep(sub))
                                 [static_cast<std::size_t>(i)]);
        // Lets the pending events of this child, such as its resizing and painting, run before the
        // next one is restored.
        QCoreApplication::processEvents();
    }
}

void TFormMainAP::MenuHorizClick()
{
    RestoreChildren();
    // Read after RestoreChildren, which processes events and may let a child close meanwhile.
    // Top-level stock windows are not in this list and keep their places.
    const QList<QMdiSubWindow*> children = ui.MdiArea->subWindowList();
    const std::vector<QRect> rects =
        TileRects(ui.MdiArea->viewport()->rect(), static_cast<int>(children.size()), true);
    for (int i = 0; i < children.size(); ++i)
        children[i]->setGeometry(rects[static_cast<std::size_t>(i)]);
}

// Differs from MenuHorizClick only in the false passed to TileRects, which chooses the other
// direction of the tiles.
void TFormMainAP::MenuVerticalClick()
{
    RestoreChildren();
    const QList<QMdiSubWindow*> children = ui.MdiArea->subWindowList();
    const std::vector<QRect> rects =
        TileRects(ui.MdiArea->viewport()->rect(), static_cast<int>(children.size()), false);
    for (int i = 0; i < children.size(); ++i)
        children[i]->setGeometry(rects[static_cast<std::size_t>(i)]);
}

void TFormMainAP::MenuCascadeClick()
{
    RestoreChildren();
    // The active child comes last, on top of the others, and stays active.
    QList<QMdiSubWindow*> children = ui.MdiArea->subWindowList();
    // Needed before children.front() below, which must not be called on an empty list.
    if (children.isEmpty())
        return;
    QMdiSubWindow* active = ui.MdiArea->activeSubWindow();
    // With A, B, C open and A active the order becomes B, C, A, so A gets the last place. With no
    // active child the order stays as it is.
    if (active != nullptr && children.removeOne(active))
        children.append(active);
    const std::vector<QRect> rects =
        CascadeRects(ui.MdiArea->viewport()->rect(), static_cast<int>(children.size()), CascadeStep(children.front()));
    for (int i = 0; i < children.size(); ++i) {
        children[i]->setGeometry(rects[static_cast<std::size_t>(i)]);
        // Each child is raised above those before it, so the stacking follows the order of the
        // list.
        children[i]->raise();
    }
}

// ---- list dialogs ----

void TFormMainAP::MenuBuyListClick()
{
    TOKBottomDlgBSInfo* dialog = ListDialogs[kBuyDialog].get();
    if (dialog == nullptr)
        return;
    // The 0 is the same number as kBuyDialog; the sell command uses 1 in the same way.
    Link.RequestList(0);
    dialog->SetGridColor(kBuyGridColor);
    ShowForm(dialog);
}

void TFormMainAP::MenuSellListClick()
{
    TOKBottomDlgBSInfo* dialog = ListDialogs[kSellDialog].get();
    if (dialog == nullptr)
        return;
    Link.RequestList(1);
    dialog->SetGridColor(kSellGridColor);
    ShowForm(dialog);
}

void TFormMainAP::MenuMoneyListClick(QAction* sender)
{
    // The value found serves twice, as place in ListDialogs and as request number. An action that
    // is neither of the two items leaves it at -1 and nothing is asked or shown.
    int which = -1;
    if (sender == ui.Item("MenuMoneyList"))
        which = kGainMoneyDialog;
    else if (sender == ui.Item("MenuPercentList"))
        which = kGainPercentDialog;
    if (which < 0)
        return;
    TOKBottomDlgBSInfo* dialog = ListDialogs[static_cast<std::size_t>(which)].get();
    if (dialog == nullptr)
        return;
    // The buy and sell lists use the same dialog class without this step. The gain lists carry
    // four columns, and the width is fitted after the count is set.
    dialog->SetColumnCount(4);
    dialog->FitWidthToColumns(4);
    for (int c = 0; c < 4; ++c)
        dialog->SetHeaderCell(c, Pick(TextRule::M, kGainHeaders[c]));
    // Offline the rows loaded from the cache stay.
    if (!ModeFlags.Offline)
        dialog->ResetList();
    // Sent after the list has been emptied. The reply is read later, from a posted
    // UM_DATA_ARRIVED, so its rows are not wiped by the reset.
    Link.RequestList(which);
    dialog->setWindowTitle(T(TextRule::G, which == kGainMoneyDialog ? kGainMoneyCaption : kGainPercentCaption));
    ShowForm(dialog);
}

void TFormMainAP::MenuDayEnergyClick()
{
    // Sends no request, unlike the other list commands: the dialog shows the day lists it already
    // holds.
    if (TOKBottomDlgEnergy* dialog = EnergyDialogs[kDayEnergyDialog].get())
        ShowForm(dialog);
}

void TFormMainAP::MenuRealEnergyClick()
{
    TOKBottomDlgEnergy* dialog = EnergyDialogs[kRealEnergyDialog].get();
    if (dialog == nullptr)
        return;
    Link.RequestList(kRequestRealEnergy);
    ShowForm(dialog);
}

namespace {

// Both pick commands go through here each time, so the dialog opens with empty lists and three
// columns. Only the third header (index 2) is set; the first two keep the dialog's own texts.
void PreparePickList(TOKBottomDlgEnergy& dialog, const char* caption)
{
    dialog.setWindowTitle(QString::fromUtf8(caption));
    dialog.ResetLists();
    dialog.SetColumnCount(3);
    dialog.FitWidthToColumns(3);
    dialog.SetHeaderCell(2, kPickStateHeader);
}

} // namespace

void TFormMainAP::MenuDayPickStockClick()
{
    TOKBottomDlgEnergy* dialog = EnergyDialogs[kDayPickDialog].get();
    if (dialog == nullptr)
        return;
    // The request goes out before the lists are cleared.
    Link.RequestList(kRequestDayPicks);
    PreparePickList(*dialog, kDayPickCaption);
    ShowForm(dialog);
}

void TFormMainAP::MenuRealPickStockClick()
{
    TOKBottomDlgEnergy* dialog = EnergyDialogs[kRealPickDialog].get();
    if (dialog == nullptr)
        return;
    Link.RequestList(kRequestRealPicks);
    PreparePickList(*dialog, kRealPickCaption);
    ShowForm(dialog);
}

// ---- trend chart panel ----

void TFormMainAP::MenuCloseWeightClick()
{
    // A checked item means a hidden panel, so the panel's visibility is the opposite of the mark
    // after the flip.
    QAction* item = ui.Item("MenuCloseWeight");
    item->setChecked(!item->isChecked());
    // The splitter's handle goes and comes with the panel.
    ui.Panel1->setVisible(!item->isChecked());
}

void TFormMainAP::MenuWeightPositionClick()
{
    // A hidden panel is brought back first, so that the move can be seen. The handler is called
    // directly, without bindToggle, and flips the mark from checked to unchecked itself.
    if (ui.Item("MenuCloseWeight")->isChecked())
        MenuCloseWeightClick();
    QAction* item = ui.Item("MenuWeightPosition");
    item->setChecked(!item->isChecked());
    // Sizes and index are taken before the move, because insertWidget shifts the panel and the
    // splitter then reports the new order.
    const QList<int> sizes = ui.Splitter1->sizes();
    const int panelIndex = ui.Splitter1->indexOf(ui.Panel1);
    ui.Splitter1->insertWidget(item->isChecked() ? 0 : 1, ui.Panel1);
    // The sizes belong to places, not to widgets. With the panel at place 0 and sizes 200 and 800,
    // moving it to place 1 sets 800 and 200, so the panel keeps its 200. If the place did not
    // change, swapping would give it the wrong size.
    if (sizes.size() == 2 && panelIndex >= 0 && ui.Splitter1->indexOf(ui.Panel1) != panelIndex)
        ui.Splitter1->setSizes({sizes[1], sizes[0]});
}

// ---- settings ----

void TFormMainAP::MenuUserStockClick()
{
    if (!IsStockListLoaded() || !StockManagerDlg)
        return;
    StockManagerDlg->LoadLists(StockTable().data(), static_cast<std::int32_t>(StockTable().size()), USER_STOCK_SLOTS,
                               Lists.UserStocks());
    // The slots are replaced as a whole, and only on OK; with any other result the edits stay in
    // the dialog and the main window's slots are untouched.
    if (RunModal(StockManagerDlg) == mrOk)
        Lists.SetUserStocks(StockManagerDlg->UserList(), USER_STOCK_SLOTS);
}

void TFormMainAP::MenuGraphicsClick()
{
    if (!SetupDlg)
        return;
    // The handle is set at each opening, before the page is shown. When UM_SETUP_APPLIED reaches
    // this window, HandleMessage has the stock windows redraw their pages.
    SetupDlg->SetMainHandle(this);
    SetupDlg->ShowPage(SetupDlg->ui.TabSheetColor);
}

void TFormMainAP::MenuQuoteSetupClick()
{
    if (!SetupDlg)
        return;
    SetupDlg->SetMainHandle(this);
    SetupDlg->ShowPage(SetupDlg->ui.TabSheetQuote);
}

void TFormMainAP::MenuOtherSetupClick()
{
    if (!SetupDlg)
        return;
    SetupDlg->SetMainHandle(this);
    SetupDlg->ShowPage(SetupDlg->ui.TabSheetOther);
}

void TFormMainAP::MenuStockNameRightClick()
{
    QAction* item = ui.Item("MenuStockNameRight");
    item->setChecked(!item->isChecked());
    C_REGISTER program(PROGRAM_KEY);
    // Stored as "1" or "0" because the constructor takes nothing but exactly "1" as names on the
    // right.
    program.WriteString(STOCK_NAME_RIGHT_VALUE, item->isChecked() ? "1" : "0");
    // Set before the message is posted, so that the stock windows find the new side when they
    // handle it.
    ModeFlags.NamesRight = item->isChecked() ? 1 : 0;
    // Each stock window lays out its name list again.
    PostToClients(WM_SIZE);
}

void TFormMainAP::MenuMultiMonitorClick()
{
    QAction* item = ui.Item("MenuMultiMonitor");
    item->setChecked(!item->isChecked());
    C_REGISTER program(PROGRAM_KEY);
    if (item->isChecked()) {
        program.WriteString(USE_MULTI_MONITOR_VALUE, "1");
        // Windows already open stay where they are; MenuNewClick reads the flag when it opens the
        // next one.
        ModeFlags.MultiMonitor = 1;
    } else {
        // Only top-level windows are closed, the MDI children stay. A window that reports its
        // closing has its slot cleared by HandleMessage during this loop, which does no harm since
        // the array has a fixed size.
        for (auto& w : TopLevelWindows)
            if (w)
                w->close();
        program.WriteString(USE_MULTI_MONITOR_VALUE, "0");
        ModeFlags.MultiMonitor = 0;
    }
}

void TFormMainAP::MenuSaveInfoClick()
{
    // The mark still shows the state before the click, put back by bindToggle. This handler does
    // not flip it at once: switching on needs a Yes first, and a No leaves the item unchecked.
    QAction* item = ui.Item("MenuSaveInfo");
    C_REGISTER program(PROGRAM_KEY);
    if (item->isChecked()) {
        ShowMessageBox(this, T(TextRule::G, kCachingOff), QString::fromUtf8(ApplicationTitleText()));
        item->setChecked(false);
    } else {
        // The data folder, one level created when it is missing.
        if (!program.ReadText(WORK_DIR_VALUE)) {
            const QString folder = DefaultDataFolder();
            program.WriteString(WORK_DIR_VALUE, folder.toUtf8().constData());
            // Caches are written in the current folder, so a newly chosen default folder is
            // entered right away instead of at the next start.
            EnterDataFolder(folder);
        }
        MessageBoxRequest question;
        question.caption = T(TextRule::G, kQuestionCaption);
        question.text = T(TextRule::G, kCachingQuestion)
                            .arg(QString::fromStdString(program.ReadText(WORK_DIR_VALUE).value_or(std::string())));
        question.buttons = MsgButtons::YesNo;
        question.icon = MsgIcon::Question;
        question.topmost = true;
        if (ShowMessageBox(this, question) == mrYes)
            item->setChecked(true);
    }
    // Stored now, so that the menu and the caching switch never part.
    ModeFlags.SaveCaches = item->isChecked() ? 1 : 0;
    C_REGISTER maker(MAKER_KEY);
    maker.WriteString(CACHING_VALUE, item->isChecked() ? "1" : "0");
}

void TFormMainAP::MenuRelinkClick()
{
    // Cleared before the link starts again. The login is posted, as in the constructor, so it
    // begins after this handler has returned.
    ModeFlags.Offline = 0;
    Link.Relink();
    PostMessageTo(this, UM_LOGIN);
}

void TFormMainAP::MenuQuitClick() { close(); }

void TFormMainAP::CloseForSessionEnd()
{
    // The first flag stops a repeated call while dialogs are still returning, the second a call
    // after the window has already closed.
    if (sessionEnding_ || destroyed_)
        return;
    sessionEnding_ = true;
    // A dialog's caller goes on after it returns: the close waits until every
    // dialog has returned, and none opens meanwhile.
    CancelOpenModals();
    // The window may be gone by the time the last dialog returns, so the callback holds a
    // QPointer. Dialogs are allowed again in either case, after the close, so the block does not
    // outlast it.
    WhenNoModalOpen([alive = QPointer<TFormMainAP>(this)] {
        if (alive)
            alive->MenuQuitClick();
        AllowModalsAgain();
    });
}

// ---- web pages ----

void TFormMainAP::MenuUpdateClick()
{
    MessageBoxRequest question;
    question.caption = T(TextRule::G, kUpdateCaption);
    question.text = T(TextRule::G, kUpdateQuestion);
    question.buttons = MsgButtons::YesNo;
    // No is the default, so a stray Enter does not end the program.
    question.defaultButton = mrNo;
    question.icon = MsgIcon::Question;
    question.topmost = true;
    if (ShowMessageBox(this, question) != mrYes)
        return;
    // The client ends only once the download page is in a browser.
    if (OpenWebPage(this, WebPage(kDownloadPageValue, kDownloadPageDefault)))
        close();
}

void TFormMainAP::MenuUserHelpClick()
{
    // The market decides which help page opens, not the language of the texts.
    if (ModeFlags.ChinaMarket)
        OpenWebPage(this, WebPage(kHelpPageChinaValue, kHelpPageChinaDefault));
    else
        OpenWebPage(this, WebPage(kHelpPageTaiwanValue, kHelpPageTaiwanDefault));
}

void TFormMainAP::MenuAboutClick() { OpenWebPage(this, WebPage(kHomePageValue, kHomePageDefault)); }

// ---- window reset ----

void TFormMainAP::MenuCenterClick()
{
    CentreOnScreen(this);
    // The list and energy dialogs are moved whether or not they are showing, so a hidden one that
    // had left the screen opens in the centre. Stock windows are not touched.
    for (auto& d : ListDialogs)
        CentreOnScreen(d.get());
    for (auto& d : EnergyDialogs)
        CentreOnScreen(d.get());
    MessageBoxRequest note;
    note.caption = T(TextRule::G, kCentreCaption);
    note.text = T(TextRule::G, kCentred);
    note.icon = MsgIcon::Information;
    note.topmost = true;
    ShowMessageBox(this, note);
}

