#pragma once
// The whole program against the in-process quote simulator, driven the way a
// user drives it: every key and click goes to a top-level window, and Qt routes
// it through activation, focus and the event filters to whatever control it
// reaches. Nothing here calls a handler or chooses the control that receives
// the input; the tests only read the state that the input left behind.
#include "dialogs/AP_SelStock.h"
#include "dialogs/AP_StockManager.h"
#include "frame/Application.h"
#include "frame/FrameTestSupport.h"
#include "support/ProgramRun.h"
#include "frame/LoginChecks.h"
#include "frame/MainAP.h"
#include "frame/UserLogin.h"
#include "tools/quote-sim/QuoteSimServer.h"
#include "windows/ClientAP.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace userpath {

// Lets everything that the last input posted run (focus steps, layouts, redraws).
inline void Settle() { PumpEvents(20); }

// Makes a top-level window the active one, as a click on its frame would.
inline bool Activate(QWidget* top)
{
    top->raise();
    top->activateWindow();
    if (QWindow* w = top->windowHandle())
        w->requestActivate();
    return WaitUntil([top] { return top->isActiveWindow() && QGuiApplication::focusWindow() == top->windowHandle(); });
}

inline void KeyTo(QWidget* top, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(top->windowHandle(), key, modifiers);
    Settle();
}

inline void TypeTo(QWidget* top, const char* text)
{
    for (const char* c = text; *c != '\0'; ++c)
        QTest::keyClick(top->windowHandle(), *c);
    Settle();
}

// A point of a widget in the coordinates of its top-level window.
inline QPoint InWindow(const QWidget* widget, QPoint local)
{
    return widget->mapTo(widget->window(), local);
}

inline void ClickAt(const QWidget* widget, QPoint local)
{
    QTest::mouseClick(widget->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier, InWindow(widget, local));
    Settle();
}

inline void DoubleClickAt(const QWidget* widget, QPoint local)
{
    QTest::mouseDClick(widget->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier, InWindow(widget, local));
    Settle();
}

// The popup menu shown now (after Alt and a menu's letter).
inline QMenu* OpenMenu()
{
    QMenu* menu = nullptr;
    WaitUntil([&] {
        menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return menu != nullptr && menu->isVisible();
    });
    return menu;
}

// A menu command chosen by keyboard: Alt with the menu's letter, then the item's letter.
inline bool MenuByKeys(QWidget* main, Qt::Key menuKey, Qt::Key itemKey)
{
    QTest::keyClick(main->windowHandle(), menuKey, Qt::AltModifier);
    QMenu* menu = OpenMenu();
    if (menu == nullptr)
        return false;
    QTest::keyClick(menu->windowHandle(), itemKey);
    Settle();
    return true;
}

// The login dialog answered by typing into its window: name, Tab, password, Enter.
inline ModalAnswers::DialogStep TypedLogin(const char* name, const char* password)
{
    return [=](QDialog* d) {
        if (!Activate(d))
            return static_cast<int>(mrCancel);
        TypeTo(d, name);
        KeyTo(d, Qt::Key_Tab);
        TypeTo(d, password);
        KeyTo(d, Qt::Key_Return);
        return d->result() == QDialog::Accepted ? static_cast<int>(mrOk) : static_cast<int>(mrCancel);
    };
}

// Requests the simulator has received so far.
inline int Requests(const QuoteSimServer* sim) { return static_cast<int>(sim->Requests().size()); }

struct MarketCase {
    const char* label;
    SimMarketKind market;
    std::vector<std::string> arguments;
};

inline void PrintTo(const MarketCase& c, std::ostream* os) { *os << c.label; }
inline std::string MarketName(const testing::TestParamInfo<MarketCase>& info) { return info.param.label; }

// The program logged in as demo/demo, its main window active and its first
// stock window open with a name list.
class ProgramFixture : public ProgramRun {
public:
    void Start(const MarketCase& market)
    {
        ASSERT_NO_FATAL_FAILURE(Launch(market, TypedLogin("demo", "demo")));
        ASSERT_TRUE(WaitUntil([&] { return Main().IsStockListLoaded(); }));
        ASSERT_TRUE(WaitUntil([&] { return Windows().size() == 1; }));
        ASSERT_TRUE(WaitUntil([&] { return Windows()[0]->NameCount > 0; }));
        ASSERT_TRUE(Activate(&Main()));
        Settle();
    }
    // The program up to its login dialog, which login answers; the settings
    // and the data folder stay from an earlier launch of this fixture.
    void Launch(const MarketCase& market, ModalAnswers::DialogStep login)
    {
        ReturningUser();
        answers.steps.push_back(std::move(login));
        QuoteSimConfig config;
        config.market = market.market;
        ASSERT_TRUE(StartSimulator(config));
        ProgramRun::Launch(market.arguments);
        Main().resize(1000, 760);
        Main().show();
    }

    QWidget* Top() { return forms->FormMainAP.get(); }
    std::vector<TFormClient*> Windows()
    {
        std::vector<TFormClient*> out;
        for (QMdiSubWindow* sub : Main().ui.MdiArea->subWindowList())
            if (auto* w = qobject_cast<TFormClient*>(sub->widget()))
                out.push_back(w);
        return out;
    }
    TFormClient* ActiveWindow()
    {
        QMdiSubWindow* sub = Main().ui.MdiArea->activeSubWindow();
        return sub != nullptr ? qobject_cast<TFormClient*>(sub->widget()) : nullptr;
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { KeyTo(Top(), key, modifiers); }
};

} // namespace userpath
