#pragma once
// Form description of the settings dialog TUserSetup (client 338 x 370): the
// page control PageControlSetup with the colour page (colour grid, colour
// item list, Default and Apply), the quote column page (the ten chosen
// columns, the item list, the help memo, Default) and the other page (the
// data folder), and the OK and Cancel buttons below it.
//
// The 16-colour grid is a widget of the dialogs layer: the dialog makes it
// and hands it to setupUi, which places it in GroupBoxColor.
#include "platform/MessageService.h"
#include "platform/StringGrid.h"
#include "store/Common.h"

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

struct SetUpForm {
    static constexpr int ClientWidth = 338;
    static constexpr int ClientHeight = 370;

    static constexpr BiText Caption{"設置", "设置"};                             // rule G
    static constexpr BiText OkText{"確定更改 &Y", "确定更改 &Y"};                // rule C
    static constexpr BiText CancelText{"放棄 &C", "放弃 &C"};                    // rule C
    static constexpr BiText TabColorText{"顏色設置", "颜色设置"};                // rule G
    static constexpr BiText TabQuoteText{"報價欄位設置", "报价栏位设置"};        // rule G
    static constexpr BiText TabOtherText{"其他設置", "其他设置"};                // rule G
    // The rest by rule M.
    static constexpr BiText GroupColorText{"指定項目, 更換顏色", "指定项目, 更换颜色"};
    static constexpr BiText DefaultText{"預設值 &Default", "缺省配置 &Default"};
    static constexpr BiText ApplyText{"運用/測試 &Apply", "运用/测试 &Apply"};
    static constexpr BiText Label1Text{"目前報價顯示項目:", "目前报价显示项目:"};
    static constexpr BiText Label2Text{"項目列表:", "项目列表:"};
    static constexpr BiText GroupDirText{"目錄管理", "目录管理"};
    static constexpr BiText Label3Text{"資料儲存位置(供盤後查詢使用):", "资料储存位置(供盘後查询使用):"};
    static constexpr BiText Label4Text{"目前位置:", "目前位置:"};

    // The editable chart colours, in the colour record's order (its tenth,
    // the text background, has no item).
    static constexpr int ColorItemCount = 9;
    static constexpr BiText ColorItems[ColorItemCount] = {
        {"K線圖形背景", "K线图形背景"}, {"K陽線", "K阳线"},           {"K陰線", "K阴线"},
        {"K十字線", "K十字线"},         {"參考買進箭頭", "参考买进箭头"}, {"參考賣出箭頭", "参考卖出箭头"},
        {"決策價線", "决策价线"},       {"導航陽線", "导航阳线"},     {"導航陰線", "导航阴线"},
    };

    // The quote items 1..21 in catalogue order (entry i is item i + 1). The
    // names are right-aligned in three characters.
    static constexpr int QuoteItemCount = 21;
    static constexpr BiText QuoteItems[QuoteItemCount] = {
        {"  現價", "  现价"},   {"  漲跌", "  涨跌"},   {"  現量", "  现量"},   {" 成交量", " 成交量"},
        {"  最高", "  最高"},   {"  最低", "  最低"},   {"  開盤", "  开盘"},   {"  昨收", "  昨收"},
        {"  買一", "  买一"},   {"  賣一", "  卖一"},   {"  金額", "  金额"},   {" 買一量", " 买一量"},
        {"  買二", "  买二"},   {" 買二量", " 买二量"}, {"  買三", "  买三"},   {" 買三量", " 买三量"},
        {" 賣一量", " 卖一量"}, {"  賣二", "  卖二"},   {" 賣二量", " 卖二量"}, {"  賣三", "  卖三"},
        {" 賣三量", " 卖三量"},
    };

    static constexpr int MemoLineCount = 8;
    static constexpr BiText MemoLines[MemoLineCount] = {
        {"說明:", "说明:"},
        {"    1.請先在'目前報價顯示項目'內點選要變更的項目", "    1.请先在'目前报价显示项目'内点选要变更的项目"},
        {"    2.選擇項目列表內要查看的項目,此時報價顯示項", "    2.选择项目列表内要查看的项目,此时报价显示项"},
        {"      目會被改成您指定的項目", "      目会被改成您指定的项目"},
        {"    3.確認無誤後請按下'確定更改'按鈕", "    3.确认无误後请按下'确定更改'按钮"},
        {"    4.放棄更換請按下'放棄'按鈕", "    4.放弃更换请按下'放弃'按钮"},
        {"    5.要使用系統預設報價項目及順序時,請按下", "    5.要使用缺省配置报价项目及顺序时,请按下"},
        {"      '預設值'按鈕,完成後再按下'確定更改'按鈕", "      '缺省配置'按钮,完成後再按下'确定更改'按钮"},
    };
    // The help as one text, lines joined by line breaks.
    static QString MemoHelpText(bool gb);

    // Item heights of the owner-drawn colour list and item list.
    static constexpr int ItemHeight = 16;
    // The quote grid: two rows of 57 x 20 cells.
    static constexpr int QuoteGridRows = 2;
    static constexpr int QuoteColWidth = 57;
    static constexpr int QuoteRowHeight = 20;

    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QTabWidget* PageControlSetup = nullptr;
    QWidget* TabSheetColor = nullptr;
    QGroupBox* GroupBoxColor = nullptr;
    QWidget* CColorGrid = nullptr;
    QListWidget* ListBoxColorItem = nullptr;
    QToolButton* SpeedButtonDefault = nullptr;
    QToolButton* SpeedButtonApply = nullptr;
    QWidget* TabSheetQuote = nullptr;
    QLabel* Label1 = nullptr;
    StringGrid* StringGridQuoteItem = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* ComboBoxQuoteItem = nullptr;
    QPlainTextEdit* MemoQuoteHelp = nullptr;
    QToolButton* SpeedButtonQuoteDefault = nullptr;
    QWidget* TabSheetOther = nullptr;
    QGroupBox* GroupBoxDir = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* EditSaveDir = nullptr;

    // colorGrid: the 16-colour grid, placed in GroupBoxColor and kept as CColorGrid.
    void setupUi(QDialog* form, QWidget* colorGrid);

    // Clear the list and add the items in one script.
    void FillColorItems(bool gb);
    void FillQuoteItems(bool gb);

    // The widgets' own signals; the dialog binds the grid's click itself.
    // Code that sets the colour list's index blocks its signals, so the
    // list's handler runs for the user's changes only, as the combo's does.
    template <class Handler>
    void Bind(QDialog* form, Handler* h)
    {
        QObject::connect(OKBtn, &QPushButton::clicked, form, [form, h, this] {
            // A refused data folder keeps the dialog open with nothing saved.
            if (!h->FolderAccepted())
                return;
            h->OKBtnClick(OKBtn);
            form->done(mrOk);
        });
        QObject::connect(SpeedButtonApply, &QToolButton::clicked, form, [h, this] { h->OKBtnClick(SpeedButtonApply); });
        QObject::connect(CancelBtn, &QPushButton::clicked, form, [form, h] {
            h->CancelBtnClick();
            form->done(mrCancel);
        });
        QObject::connect(SpeedButtonDefault, &QToolButton::clicked, form,
                         [h, this] { h->SpeedButtonDefaultClick(SpeedButtonDefault); });
        QObject::connect(SpeedButtonQuoteDefault, &QToolButton::clicked, form,
                         [h, this] { h->SpeedButtonDefaultClick(SpeedButtonQuoteDefault); });
        QObject::connect(ListBoxColorItem, &QListWidget::currentRowChanged, form,
                         [h, this](int) { h->CColorGridClick(ListBoxColorItem); });
        QObject::connect(ComboBoxQuoteItem, &QComboBox::activated, form, [h](int) { h->ComboBoxQuoteItemChange(); });
    }
};
