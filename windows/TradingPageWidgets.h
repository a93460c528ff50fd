#pragma once
// The decision-record page as a stock window shows it: its engine over the
// page's grid, and the page's other controls (the method choice, its label,
// the stock's name) driven from what the engine says. The user's choice of
// method goes to the engine; when the back-test filled the table, the table
// asks for the keys through the stock window's focus helper.
#include "charts/C_K_TRADING.h"
#include "windows/StringGridTable.h"

#include <QMetaObject>
#include <QPointer>

#include <functional>

class QComboBox;
class QLabel;
class QWidget;
class StringGrid;

class TradingPageWidgets {
public:
    // The controls lie on page; the grid below the choice fills the rest of it.
    TradingPageWidgets(StringGrid& grid, QComboBox& methodCombo, QLabel& stockLabel, QLabel& methodLabel,
                       QWidget& page, TradingServices services = {});
    ~TradingPageWidgets();
    TradingPageWidgets(const TradingPageWidgets&) = delete;
    TradingPageWidgets& operator=(const TradingPageWidgets&) = delete;

    C_K_TRADING& Engine() { return engine; }
    // The stock window's one way of moving the input focus to a control of the page.
    void SetFocusHelper(std::function<void(QWidget*)> helper) { focusHelper = std::move(helper); }

private:
    // The controls' fonts, texts and places for the engine's font size.
    void Layout();
    void ShowStock();
    void OfferKeys();

    StringGridTable table;
    C_K_TRADING engine;
    QPointer<QComboBox> methodCombo;
    QPointer<QLabel> stockLabel;
    QPointer<QLabel> methodLabel;
    QPointer<QWidget> page;
    // The combo outlives the page in tests and may be handed to a new page.
    QMetaObject::Connection comboChange;
    std::function<void(QWidget*)> focusHelper;
};
