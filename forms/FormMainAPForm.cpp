/*
 * Builds the main window's menus, client area and status bar, and paints its two custom panels.
 * setupUi walks the menu table once, makes a menu or an action for each row and files it by name
 * in two maps. Item, Menu and ApplyMenuTexts read those maps, so they find nothing until setupUi
 * has run. The panels store the last value given to them and paint from it, so a repaint needs no
 * caller.
 */
#include "forms/FormMainAPForm.h"

#include "store/ProgressBar.h"

#include <QPainter>
#include <algorithm>
#include <QVBoxLayout>

// Row order matters twice: it is the display order, and a parent must stand before its children
// because setupUi looks the parent up while building and uses the result unchecked. Names are the
// map keys, so they must be unique. The array size is fixed at 35 here and in the header, and a
// missing row would leave a null name that setupUi cannot handle.
const MenuItemText FormMainAPForm::kMenuItems[35] = {
    {"MenuMain", nullptr, false, "主功能 &MainMenu", "主功能 &MainMenu"},
    {"MenuNew", "MenuMain", false, "新建功能視窗 &New", "新建功能视窗 &New"},
    {"MenuCenter", "MenuMain", false, "股票表列視窗位置還原 Restore&Position", "股票表列视窗位置还原 Restore&Position"},
    {"MenuSaveInfo", "MenuMain", false, "開啟離線查看功能 &SaveInfo", "开启离线查看功能 &SaveInfo"},
    {"MenuMultiMonitor", "MenuMain", false, "開啟多屏幕操作功能 &MultiMonitor", "开启多屏幕操作功能 &MultiMonitor"},
    {"MenuRelink", "MenuMain", true, "重新連線 &Relink", "重新连线 &Relink"},
    {"MenuUpdate", "MenuMain", true, "程式更新換版 &Update", "软件更新换版 &Update"},
    {"MenuQuit", "MenuMain", true, "離開 &Quit", "离开 &Quit"},
    {"MenuEnergy", nullptr, false, "力道能量 &Energy", nullptr},
    {"MenuDayEnergy", "MenuEnergy", false, "近日力道能量 &DayEnergy", nullptr},
    {"MenuRealEnergy", "MenuEnergy", false, "即時力道能量 &RealEnergy", nullptr},
    {"MenuPickStock", nullptr, false, "選股 &PickStock", nullptr},
    {"MenuDayPickStock", "MenuPickStock", false, "日線盤後選股 &EndPickStock", nullptr},
    {"MenuRealPickStock", "MenuPickStock", false, "日線即時選股 &RealPickStock", nullptr},
    {"MenuBuySellList", nullptr, false, "參考買賣表列 &List", "参考买卖表列 &List"},
    {"MenuBuyList", "MenuBuySellList", false, "參考買進 &BuyList", "参考买进 &BuyList"},
    {"MenuSellList", "MenuBuySellList", false, "參考賣出 &SellList", "参考卖出 &SellList"},
    {"MenuGainList", nullptr, false, "獲利排名 &GainList", "获利排名 &GainList"},
    {"MenuMoneyList", "MenuGainList", false, "獲利金額 &MoneyList", "获利金额 &MoneyList"},
    {"MenuPercentList", "MenuGainList", false, "獲利比率 &PercentList", "获利比率 &PercentList"},
    {"MenuSetup", nullptr, false, "設置 &Setup", "设置 &Setup"},
    {"MenuUserStock", "MenuSetup", false, "自選股管理 &UserStock", "自选股管理 &UserStock"},
    {"MenuGraphics", "MenuSetup", false, "圖形設置 &Graphics ", "图形设置 &Graphics "},
    {"MenuQuoteSetup", "MenuSetup", false, "報價項目設置 &Quote", "报价项目设置 &Quote"},
    {"MenuOtherSetup", "MenuSetup", false, "其他設置 &Other", "其他设置 &Other"},
    {"MenuStockNameRight", "MenuSetup", true, "股名表右邊顯示 StockName &Right", "股名表右边显示 StockName &Right"},
    {"MenuWindow", nullptr, false, "視窗 &Windows", "视窗 &Windows"},
    {"MenuHoriz", "MenuWindow", false, "水平並列 &Horiz", "水平并列 &Horiz"},
    {"MenuVertical", "MenuWindow", false, "垂直並列 &Vertical", "垂直并列 &Vertical"},
    {"MenuCascade", "MenuWindow", false, "疊層 &Cascade", "叠层 &Cascade"},
    {"MenuWeightPosition", "MenuWindow", false, "大盤多空趨勢圖上層顯示 Weight Index &Top", "大盘多空趋势图上层显示 Weight Index &Top"},
    {"MenuCloseWeight", "MenuWindow", false, "關閉大盤多空趨勢圖 Close &Weight Index", "关闭大盘多空趋势图 Close &Weight Index"},
    {"MenuHelp", nullptr, false, "說明 &Help", "说明 &Help"},
    {"MenuUserHelp", "MenuHelp", false, "操作說明 &UserHelp", "操作说明 &UserHelp"},
    {"MenuAbout", "MenuHelp", false, "關於... &About...", "关於... &About..."},
};

ProgressPanel::ProgressPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("StatusBarMsgPanel1"));
}

// Only stores the counts and requests a repaint; several calls before the event loop runs can
// merge into one paint showing the last values.
void ProgressPanel::SetProgress(int received, int expected)
{
    received_ = received;
    expected_ = expected;
    update();
}

void ProgressPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect cell = rect();
    // Clearing the whole cell first erases a longer bar left from an earlier reply.
    p.fillRect(cell, palette().color(QPalette::Button));
    // A complete reply leaves the cell empty; a reply in progress grows a blue bar.
    if (ProgressBarCleared(received_, expected_))
        return;
    // The result is used as an x coordinate, so the bar's width is right minus left. In a cell 50
    // wide starting at 0, a right of 25 fills half.
    const int right = ProgressBarRight(cell.left(), cell.width(), received_, expected_);
    p.fillRect(QRect(cell.left(), cell.top(), right - cell.left(), cell.height()), QColor(0, 0, 255));
}

CaptionPanel::CaptionPanel(QWidget* parent) : QFrame(parent) {}

void CaptionPanel::SetCaption(const QString& text)
{
    caption_ = text;
    update();
}

void CaptionPanel::paintEvent(QPaintEvent* event)
{
    // The frame is drawn first, and the caption then stays inside it through contentsRect. Child
    // widgets paint after this, so they cover the caption wherever they are opaque.
    QFrame::paintEvent(event);
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(contentsRect(), Qt::AlignCenter, caption_);
}

// Returns null for an unknown name. Using find keeps a failed lookup from inserting an empty
// entry.
QAction* FormMainAPForm::Item(const char* name) const
{
    auto it = actions.find(name);
    return it == actions.end() ? nullptr : it->second;
}

// Also null for a leaf item: Menu("MenuNew") finds nothing, while Item("MenuNew") returns its
// action.
QMenu* FormMainAPForm::Menu(const char* name) const
{
    auto it = menus.find(name);
    return it == menus.end() ? nullptr : it->second;
}

// The widgets belong to the form through their Qt parents, so the pointers kept here do not own
// them and are valid only while the form lives.
void FormMainAPForm::setupUi(QMainWindow* form)
{
    form->setObjectName(QStringLiteral("FormMainAP"));
    form->resize(640, 476);

    // The menus wrap onto a second row when the window is narrow.
    MenuRows = new WrappingMenuBar(form);
    MenuRows->setObjectName(QStringLiteral("MenuRows"));
    MainMenuAP = MenuRows->Model();
    MainMenuAP->setObjectName(QStringLiteral("MainMenuAP"));
    form->setMenuWidget(MenuRows);
    for (const MenuItemText& item : kMenuItems) {
        // A top-level row is a menu even without children; any other row is one only if some row
        // names it as parent. MenuQuit has a parent and no children, so it becomes a plain action.
        const bool isMenu = item.parent == nullptr
                            || std::any_of(std::begin(kMenuItems), std::end(kMenuItems), [&](const MenuItemText& other) {
                                   return other.parent != nullptr && std::string(other.parent) == item.name;
                               });
        QWidget* owner = item.parent == nullptr ? static_cast<QWidget*>(MainMenuAP) : Menu(item.parent);
        // Added before the item itself, so the line lands above it: MenuRelink gets one between
        // MenuMultiMonitor and itself.
        if (item.separatorBefore && item.parent != nullptr)
            Menu(item.parent)->addSeparator();
        if (isMenu) {
            auto* menu = new QMenu(QString::fromUtf8(item.tw), owner);
            menu->setObjectName(QString::fromLatin1(item.name));
            menu->menuAction()->setObjectName(QString::fromLatin1(item.name));
            if (item.parent == nullptr)
                MainMenuAP->addMenu(menu);
            else
                Menu(item.parent)->addMenu(menu);
            // Filed at once, so that the child rows that follow can find their parent.
            menus[item.name] = menu;
            // Storing the menu's own action lets ApplyMenuTexts retitle menus and leaf items in
            // the same way.
            actions[item.name] = menu->menuAction();
        } else {
            auto* action = new QAction(QString::fromUtf8(item.tw), form);
            action->setObjectName(QString::fromLatin1(item.name));
            Menu(item.parent)->addAction(action);
            actions[item.name] = action;
        }
    }
    // Items with a check mark; the handlers set the mark themselves.
    for (const char* name : {"MenuSaveInfo", "MenuMultiMonitor", "MenuStockNameRight", "MenuWeightPosition", "MenuCloseWeight"})
        Item(name)->setCheckable(true);

    auto* central = new QWidget(form);
    central->setObjectName(QStringLiteral("ClientArea"));
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Splitter1 = new QSplitter(Qt::Vertical, central);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setHandleWidth(3);
    // Together with the minimum heights of 64, this stops the user from dragging either pane away.
    Splitter1->setChildrenCollapsible(false);
    MdiArea = new QMdiArea(Splitter1);
    MdiArea->setObjectName(QStringLiteral("MdiArea"));
    MdiArea->setMinimumHeight(64);
    Panel1 = new CaptionPanel(Splitter1);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Panel1->setMinimumHeight(64);
    Panel1->SetCaption(QString::fromUtf8(Panel1Caption.tw));
    auto* panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(1, 1, 1, 1);
    ImageWeight = new ImageWidget(Panel1);
    ImageWeight->setObjectName(QStringLiteral("ImageWeight"));
    panelLayout->addWidget(ImageWeight);
    // Fixes the pane order that the stretch factors and sizes below index: 0 is the MDI area, 1
    // the chart panel.
    Splitter1->addWidget(MdiArea);
    Splitter1->addWidget(Panel1);
    // Extra height goes to the MDI area when the window grows, and the chart panel keeps its own.
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 0);
    // The split is 406 to 70. The menu and status bar also take height from the window, so the
    // splitter adjusts these figures to the space it really has.
    Splitter1->setSizes({476 - 70, 70});
    layout->addWidget(Splitter1);
    form->setCentralWidget(central);

    // A child of the MDI area outside any layout, so it floats at a fixed position and does not
    // follow a resize.
    PanelStartMsg = new QLabel(QString::fromUtf8(PanelStartMsgCaption.tw), MdiArea);
    PanelStartMsg->setObjectName(QStringLiteral("PanelStartMsg"));
    PanelStartMsg->setGeometry(192, 120, 225, 73);
    PanelStartMsg->setAlignment(Qt::AlignCenter);
    PanelStartMsg->setTextFormat(Qt::PlainText);
    PanelStartMsg->setFrameStyle(QFrame::Panel | QFrame::Raised);
    // A label does not fill its background by default, and what lies behind would show through the
    // notice.
    PanelStartMsg->setAutoFillBackground(true);
    PanelStartMsg->hide();

    StatusBarMsg = new QStatusBar(form);
    StatusBarMsg->setObjectName(QStringLiteral("StatusBarMsg"));
    StatusBarMsg->setFixedHeight(19);
    StatusBarMsg->setSizeGripEnabled(false);
    StatusPanel0 = new QLabel(StatusBarMsg);
    StatusPanel0->setObjectName(QStringLiteral("StatusBarMsgPanel0"));
    StatusPanel0->setFixedWidth(kStatusTextWidth);
    StatusPanel0->setTextFormat(Qt::PlainText);
    StatusPanel1 = new ProgressPanel(StatusBarMsg);
    StatusPanel1->setFixedWidth(kProgressWidth);
    StatusPanel2 = new QLabel(StatusBarMsg);
    StatusPanel2->setObjectName(QStringLiteral("StatusBarMsgPanel2"));
    StatusPanel2->setMinimumWidth(kTokenWidth);
    StatusPanel2->setTextFormat(Qt::PlainText);
    StatusBarMsg->addWidget(StatusPanel0);
    StatusBarMsg->addWidget(StatusPanel1);
    // The stretch of 1 gives this panel all the width the two fixed ones leave: at 640 wide, a
    // little under 440.
    StatusBarMsg->addWidget(StatusPanel2, 1);
    form->setStatusBar(StatusBarMsg);
}

// Texts come from the table and not from the current captions, so this can be called repeatedly
// and in either direction. Check marks and connections are untouched.
void FormMainAPForm::ApplyMenuTexts(bool gb)
{
    for (const MenuItemText& item : kMenuItems) {
        QAction* action = Item(item.name);
        if (action == nullptr)
            continue;
        // A null cn falls back to tw: MenuEnergy keeps its caption even when gb is true.
        action->setText(QString::fromUtf8(gb && item.cn != nullptr ? item.cn : item.tw));
    }
}
