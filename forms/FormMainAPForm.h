#pragma once
// Form description of the MDI main window TFormMainAP (640 x 476): menu
// MainMenuAP, the trend chart panel under a splitter, the start-up notice
// panel and the three-panel status bar.
#include "platform/ImageWidget.h"
#include "platform/WrappingMenuBar.h"
#include "store/Common.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <map>
#include <string>

// One menu item: its parent (nullptr for the menu bar), whether a separator
// stands before it, and its captions. A null cn means Big5 only.
struct MenuItemText {
    const char* name;
    const char* parent;
    bool separatorBefore;
    const char* tw;
    const char* cn;
};

// The owner-drawn reception progress panel (status panel 1). It draws from
// the state it was last given, on every paint.
class ProgressPanel : public QWidget {
public:
    explicit ProgressPanel(QWidget* parent = nullptr);
    void SetProgress(int received, int expected);
    int Received() const { return received_; }
    int Expected() const { return expected_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int received_ = 0;
    int expected_ = 0;
};

// A panel with a centred caption, as the form's panels show one.
class CaptionPanel : public QFrame {
public:
    explicit CaptionPanel(QWidget* parent = nullptr);
    void SetCaption(const QString& text);
    QString Caption() const { return caption_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString caption_;
};

struct FormMainAPForm {
    static const MenuItemText kMenuItems[35];
    static constexpr BiText Panel1Caption{"大盤多空趨勢線圖", "大盘多空趋势线图"};                 // rule M
    static constexpr BiText PanelStartMsgCaption{"初始信息載入中,請稍後...", "初始信息载入中,请稍後..."}; // rule M
    static constexpr int kStatusTextWidth = 150;
    static constexpr int kProgressWidth = 50;
    static constexpr int kTokenWidth = 50;

    // The menus (MainMenuAP holds them) as they are shown, in wrapping rows.
    WrappingMenuBar* MenuRows = nullptr;
    QMenuBar* MainMenuAP = nullptr;
    std::map<std::string, QMenu*> menus;     // items with children
    std::map<std::string, QAction*> actions; // every item (a menu's own action for a menu)
    QSplitter* Splitter1 = nullptr;
    QMdiArea* MdiArea = nullptr;
    CaptionPanel* Panel1 = nullptr;
    ImageWidget* ImageWeight = nullptr;
    QLabel* PanelStartMsg = nullptr;
    QStatusBar* StatusBarMsg = nullptr;
    QLabel* StatusPanel0 = nullptr;
    ProgressPanel* StatusPanel1 = nullptr;
    QLabel* StatusPanel2 = nullptr;

    QAction* Item(const char* name) const;
    QMenu* Menu(const char* name) const;

    void setupUi(QMainWindow* form);
    // Captions of the menu items by rule G (Big5-only items keep their text).
    void ApplyMenuTexts(bool gb);
};
