/*
 * Keeps the captions, widget pointers and signal wiring of a four-page wizard together, apart from
 * the code that runs it. Bind forwards page, drive and folder events to a handler object, while
 * Exit closes the dialog without asking that handler. Handler is a template parameter, so a type
 * with the four methods named in Bind will do. Bind and LargeLabels read the pointers as they
 * stand, so the widgets must exist first.
 */
#pragma once
// Form description of the first-run wizard TFormInstall (client 592 x 370).
#include "store/Common.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

struct FormInstallForm {
    // Each BiText gives the traditional Chinese text first and the simplified one second. In
    // button texts, "&" marks the shortcut letter.
    static constexpr BiText Caption{"澄峰決策系統安裝", "澄峰决策系统安装"};  // rule G
    // Buttons and radio items: rule C.
    static constexpr BiText PrevText{"上一步 &Prev", "上一步 &Prev"};
    static constexpr BiText NextText{"下一步 &Next", "下一步 &Next"};
    static constexpr BiText EndText{"完成 &End", "完成 &End"};
    static constexpr BiText ExitText{"離開 &Exit", "离开 &Exit"};
    static constexpr BiText Radio1Text{"安裝成連線查詢模式", "安装成连线查询模式"};
    static constexpr BiText Radio2Text{"安裝成可供離線查詢模式", "安装成可供离线查询模式"};
    // Labels and memos: rule M.
    static constexpr BiText Label1Text{"澄峰決策系統是目前市面上獨一無二", "澄峰决策系统是目前市面上独一无二"};
    static constexpr BiText Label2Text{"提供即時解盤分析系統，讓您今後不用再", "提供即时解盘分析系统，让您今後不用再"};
    static constexpr BiText Label3Text{"為何時該買或賣所苦。", "为何时该买或卖所苦。"};
    static constexpr BiText Label4Text{"提供多種的排名及分析，參考買進賣出列表", "提供多种的排名及分析，参考买进卖出列表"};
    static constexpr BiText Label5Text{"獲利(率)排名，大盤多空家數線圖分析等；", "获利(率)排名，大盘多空家数线图分析等；"};
    static constexpr BiText Label6Text{"以上皆可放入股票名稱表列內，方便查詢。", "以上皆可放入股票名称表列内，方便查询。"};
    static constexpr BiText LabelDirectoryText{"請選擇或填入資料夾名，資料將會存在此內:", "请选择或填入文件夹名，资料将会存在此内:"};
    static constexpr BiText LabelTabSheet3_1Text{"您目前選擇的資料夾名是: ", "您目前选择的文件夹名是:"};
    static constexpr BiText LabelTabSheet3_2Text{"確定無誤請按【下一步】     ", "确定无误请按【下一步】     "};
    static constexpr BiText LabelTabSheet3_3Text{"重新指定請按【上一步】     ", "重新指定请按【上一步】     "};
    static QString Memo1Text(bool gb);
    static QString Memo2Text(bool gb);
    static QString Memo3Text(bool gb);

    // The pointers start null, and this struct has no destructor, so it never frees the widgets.
    QStackedWidget* PageControlInstall = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    QWidget* TabSheet3 = nullptr;
    QWidget* TabSheet4 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Image1 = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QPlainTextEdit* Memo2 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Image2 = nullptr;
    QLabel* LabelDirectory = nullptr;
    QLineEdit* EditDirectory = nullptr;
    QComboBox* DriveComboBox1 = nullptr;
    QListWidget* DirectoryListBox1 = nullptr;
    QLabel* Image3 = nullptr;
    QLabel* LabelTabSheet3_1 = nullptr;
    QLabel* LabelSelectDirectory = nullptr;
    QLabel* LabelTabSheet3_2 = nullptr;
    QLabel* LabelTabSheet3_3 = nullptr;
    QLabel* Image4 = nullptr;
    QPlainTextEdit* Memo3 = nullptr;
    QPushButton* ButtonPrev = nullptr;
    QPushButton* ButtonNext = nullptr;
    QPushButton* ButtonExit = nullptr;

    // The nine labels shown at 11 points.
    std::vector<QLabel*> LargeLabels() const
    {
        // LabelDirectory and LabelSelectDirectory are left out, so they do not get the large font.
        // Before the labels are created this returns nine null pointers.
        return {Label1, Label2, Label3, Label4, Label5, Label6, LabelTabSheet3_1, LabelTabSheet3_2, LabelTabSheet3_3};
    }

    void setupUi(QDialog* form);

    // Call once: a second call would connect everything again and run the handler twice per click.
    // As form is the context object, Qt drops the connections when it is destroyed. h is kept as a
    // raw pointer and must stay valid until then.
    template <class Handler>
    void Bind(QDialog* form, Handler* h)
    {
        QObject::connect(ButtonNext, &QPushButton::clicked, form, [h] { h->ButtonNextClick(); });
        QObject::connect(ButtonPrev, &QPushButton::clicked, form, [h] { h->ButtonPrevClick(); });
        QObject::connect(ButtonExit, &QPushButton::clicked, form, [form] { form->done(QDialog::Rejected); });
        // This signal also fires when code changes the current row, and passes -1 when no row is
        // left, so the handler must cope with an empty selection.
        QObject::connect(DirectoryListBox1, &QListWidget::currentRowChanged, form, [h](int) { h->DirectoryListBox1Change(); });
        // Clicking the row that is already current does not change the row, so only this signal
        // reports it. A click on another row raises both signals and runs the handler twice.
        QObject::connect(DirectoryListBox1, &QListWidget::itemClicked, form, [h](QListWidgetItem*) { h->DirectoryListBox1Change(); });
        // activated fires on a choice by the user, even of the same drive, but not when code sets
        // the index.
        QObject::connect(DriveComboBox1, &QComboBox::activated, form, [h](int) { h->DriveComboBox1Change(); });
    }
};
