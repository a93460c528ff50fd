#pragma once
// Form description of the stock window TFormClient: the tool bar ToolBarFunc
// (name list and add buttons, the fourteen list-selector buttons, the seven
// overlay buttons), the name list StringGridStockName, the page control
// PageControlFunc with its seven pages, and the market-class menu.
#include "platform/ImageWidget.h"
#include "platform/StringGrid.h"
#include "store/Common.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QWidget>
#include <array>
#include <functional>
#include <vector>

// A tool button with the states of the class library's tool button: Down (the
// check state, or pressed-in for a plain button) and Marked.
class FormToolButton : public QToolButton {
    Q_OBJECT
public:
    explicit FormToolButton(QWidget* parent = nullptr);
    bool Down() const { return isCheckable() ? isChecked() : down_; }
    // Sets the state without running the click handler.
    void SetDown(bool down);
    bool Marked() const { return marked_; }
    void SetMarked(bool marked);
    // The hint, shown as plain text.
    void SetHint(const QString& hint);
    QString Hint() const { return hint_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool down_ = false;
    bool marked_ = false;
    QString hint_;
};

// The tool bar: buttons of 27 x 26 in one row, wrapped onto further rows when
// the width does not hold them; its height follows the rows.
class FlowToolBar : public QWidget {
public:
    explicit FlowToolBar(QWidget* parent = nullptr);
    void AddButton(QWidget* button);
    void AddSeparator();
    // Places the visible buttons within width; returns the new height.
    int Arrange(int width);
    static constexpr int kButtonWidth = 27;
    static constexpr int kButtonHeight = 26;
    static constexpr int kSeparatorWidth = 8;

private:
    std::vector<QWidget*> items_; // nullptr for a separator
};

// A page control: tabs over a stack of pages. OnChanging and OnChange run for
// the user's changes (tab clicks, the arrow keys where allowed) only; a page
// set by code is silent. The control itself takes the keyboard focus.
class PageControl : public QWidget {
    Q_OBJECT
public:
    explicit PageControl(QWidget* parent = nullptr);
    void AddPage(QWidget* page, const QString& caption);
    void SetPageCaption(int index, const QString& caption);
    QString PageCaption(int index) const;
    int PageCount() const;
    QWidget* Page(int index) const;
    QWidget* ActivePage() const;
    int ActivePageIndex() const;
    // Silent: neither handler runs.
    void SetActivePage(QWidget* page);
    void SetActivePageIndex(int index);
    // The user's change to a page, as a tab click makes it.
    void UserSelect(int index);
    QTabBar* Tabs() const { return tabs_; }
    QStackedWidget* Stack() const { return stack_; }

    // Before a user change (leaving the active page); allow may be set false.
    std::function<void(bool& allow)> OnChanging;
    std::function<void()> OnChange;
    // Every resize, and every posted size message.
    std::function<void()> OnResize;
    // Decides whether the control's own arrow keys switch pages.
    std::function<bool()> OwnKeysAllowed;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTabBar* tabs_;
    QStackedWidget* stack_;
    bool silent_ = false;
};

struct ClientForm {
    // Page captions (rule G), in tab order.
    static constexpr BiText PageCaptions[7] = {
        {"報價-F2", "报价-F2"},       {"走勢-F7", "走势-F7"},         {"決策日-F5", "决策日-F5"},
        {"決策20分-F4", "决策20分-F4"}, {"決策10分-F3", "决策10分-F3"}, {"決策信息-F6", "决策信息-F6"},
        {"決策記錄-F8", "决策记录-F8"}};
    static constexpr BiText NameListHint{"雙擊此列,查看此股", "双击此列,查看此股"}; // rule G
    static constexpr const char* TradingMsgText = "選擇計算方式：";

    // The fourteen selector buttons, in tool-bar order.
    enum Selector {
        UserStock, BuyStock, SellStock, GainMoney, GainPercent, EnergyPlue, EnergyMinus, EnergyRealPlue,
        EnergyRealMinus, SelEndPlus, SelEndMinus, SelRealPlus, SelRealMinus, AllStock, kSelectorCount
    };
    // The seven overlay buttons, in tool-bar order.
    enum Overlay { PriceLine, BuySellMark, Decision, Trend, StorageMark, EnergyMark, BarTrend, kOverlayCount };
    static const char* const SelectorNames[kSelectorCount];
    static const char* const OverlayNames[kOverlayCount];

    // The market-class menu: the item names, captions (rule G) and the class
    // characters they select ('\0' for the separator N6).
    struct ClassItem {
        const char* name;
        BiText caption;
        char classChar;
    };
    static const ClassItem ClassItems[17];

    FlowToolBar* ToolBarFunc = nullptr;
    FormToolButton* ToolButtonNameList = nullptr;
    FormToolButton* ToolButtonAddUserStock = nullptr;
    std::array<FormToolButton*, kSelectorCount> Selectors{};
    std::array<FormToolButton*, kOverlayCount> Overlays{};
    StringGrid* StringGridStockName = nullptr;
    PageControl* PageControlFunc = nullptr;
    std::array<QWidget*, 7> Pages{}; // TabSheetQuote .. TabSheetTrading
    StringGrid* StringGridQuote = nullptr;
    ImageWidget* ImageTick = nullptr;
    ImageWidget* ImageDayK = nullptr;
    ImageWidget* Image20MinK = nullptr;
    ImageWidget* Image10MinK = nullptr;
    ImageWidget* ImageMsg = nullptr;
    QLabel* LabelTradingMsg = nullptr;
    QComboBox* ComboBoxTradingMethod = nullptr;
    QLabel* LabelTradingStockName = nullptr;
    StringGrid* StringGridTrading = nullptr;
    QMenu* PopupMenuAllStock = nullptr;
    std::array<QAction*, 17> ClassActions{}; // the items of ClassItems

    FormToolButton* Selector(int i) const { return Selectors[static_cast<std::size_t>(i)]; }
    FormToolButton* OverlayButton(int i) const { return Overlays[static_cast<std::size_t>(i)]; }

    void setupUi(QWidget* form);
    // Page captions, the name-list hint and the menu items by rule G.
    void ApplyTexts(bool gb);
};
