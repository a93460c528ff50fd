/*
 * Builds the four pages of the installation dialog and the three buttons that stay in view below
 * them. setupUi fills everything with the traditional texts, while the Memo functions return
 * either script, so a caller can replace the memo texts later. The small helpers at the top give
 * labels, pictures and memos the same settings throughout. Directory lists and pictures are
 * created empty.
 */
#include "forms/FormInstallForm.h"

namespace {
// Plain text format keeps a text from being read as markup. Only the position is set, not a size.
QLabel* MakeLabel(QWidget* page, const char* name, int x, int y, const char* text)
{
    auto* label = new QLabel(QString::fromUtf8(text), page);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->move(x, y);
    return label;
}

// An empty label of fixed place and size, ready to take a picture.
QLabel* MakeImage(QWidget* page, const char* name, int x, int y, int w, int h)
{
    auto* image = new QLabel(page);
    image->setObjectName(QString::fromLatin1(name));
    image->setGeometry(x, y, w, h);
    return image;
}

// A memo serves as a text block, not as an input: it is read-only, cannot take the focus and has
// the colour of a button face.
QPlainTextEdit* MakeMemo(QWidget* page, const char* name, int x, int y, int w, int h)
{
    auto* memo = new QPlainTextEdit(page);
    memo->setObjectName(QString::fromLatin1(name));
    memo->setGeometry(x, y, w, h);
    memo->setReadOnly(true);
    memo->setFocusPolicy(Qt::NoFocus);
    // The texts bring their own line breaks, so wrapping is off; a line wider than the memo has to
    // be scrolled.
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    QPalette pal = memo->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::Button));
    memo->setPalette(pal);
    return memo;
}

// Joins the pieces with line breaks and puts none at the end. An empty piece gives a blank line:
// "a", "" and "b" become three lines with the middle one blank.
QString Lines(std::initializer_list<const char*> lines)
{
    QStringList out;
    for (const char* l : lines)
        out << QString::fromUtf8(l);
    return out.join(QLatin1Char('\n'));
}
} // namespace

// Both scripts break at the same places and give seven lines. The five leading spaces mark a line
// that continues the one above, since the memo does not wrap; an edited text needs its breaks set
// by hand again.
QString FormInstallForm::Memo1Text(bool gb)
{
    return gb ? Lines({"优点:", "不占硬盘空间，可将软件放於桌面上", "     ，方便使用。", "", "缺点:",
                       "无法在离线状况下，提供查询股票资", "     料。"})
              : Lines({"優點:", "不佔硬碟空間，可將程式放於桌面上", "     ，方便使用。", "", "缺點:",
                       "無法在離線狀況下，提供查詢股票資", "     料。"});
}

QString FormInstallForm::Memo2Text(bool gb)
{
    return gb ? Lines({"优点:", "可在离线状况下查询曾经看过的股票", "     资料及项目。", "", "缺点:",
                       "须占硬盘空间，所占硬盘空间的大小", "     与查询的股票数量及项目而定。"})
              : Lines({"優點:", "可在離線狀況下查詢曾經看過的股票", "     資料及項目。", "", "缺點:",
                       "須佔硬碟空間，所佔硬碟空間的大小", "     與查詢的股票數量及項目而定。"});
}

// Nine lines in either script, broken by hand like the other two memos.
QString FormInstallForm::Memo3Text(bool gb)
{
    return gb ? Lines({"您已完成设置，请按完成按钮执行首次运行。", "", "首次运行时请以您的帐号及密码登录，",
                       "     系统即会载入股票名称及各项列表。", "", "如有任何问题，欢迎来信询问:",
                       "     service@z7q3.example.com", "", "霽禾资讯股份有限公司 敬上"})
              : Lines({"您已完成設置，請按完成按鈕執行首次運行。", "", "首次運行時請以您的帳號及密碼登入，",
                       "     系統即會載入股票名稱及各項列表。", "", "如有任何問題，歡迎來信詢問:",
                       "     service@z7q3.example.com", "", "霽禾資訊股份有限公司 敬上"});
}

// Needs to run before any of the widget pointers are used. The size is fixed because positions are
// absolute and nothing here reacts to resizing.
void FormInstallForm::setupUi(QDialog* form)
{
    form->setObjectName(QStringLiteral("FormInstall"));
    form->setFixedSize(592, 370);
    form->setWindowTitle(QString::fromUtf8(Caption.tw));

    // The page tabs are not shown: the pages change through the buttons only.
    PageControlInstall = new QStackedWidget(form);
    PageControlInstall->setObjectName(QStringLiteral("PageControlInstall"));
    PageControlInstall->setGeometry(0, 0, 592, 370);
    // The pages start without a parent; addWidget below makes the stack their owner.
    TabSheet1 = new QWidget;
    TabSheet2 = new QWidget;
    TabSheet3 = new QWidget;
    TabSheet4 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
    TabSheet4->setObjectName(QStringLiteral("TabSheet4"));
    // The order here sets the page index: TabSheet1 is 0 and TabSheet4 is 3. The first page added
    // is the one shown at the start.
    for (QWidget* page : {TabSheet1, TabSheet2, TabSheet3, TabSheet4})
        PageControlInstall->addWidget(page);

    Label1 = MakeLabel(TabSheet1, "Label1", 8, 0, Label1Text.tw);
    Label2 = MakeLabel(TabSheet1, "Label2", 8, 24, Label2Text.tw);
    Label3 = MakeLabel(TabSheet1, "Label3", 8, 48, Label3Text.tw);
    Image1 = MakeImage(TabSheet1, "Image1", 8, 72, 300, 250);
    RadioButton1 = new QRadioButton(QString::fromUtf8(Radio1Text.tw), TabSheet1);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton1->setGeometry(328, 8, 225, 17);
    // Both radio buttons are children of TabSheet1, and Qt makes such siblings exclusive, so
    // checking RadioButton2 clears this one. Moving one to another parent would end that.
    RadioButton1->setChecked(true);
    Memo1 = MakeMemo(TabSheet1, "Memo1", 336, 24, 241, 129);
    Memo1->setPlainText(Memo1Text(false));
    RadioButton2 = new QRadioButton(QString::fromUtf8(Radio2Text.tw), TabSheet1);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton2->setGeometry(328, 176, 225, 17);
    Memo2 = MakeMemo(TabSheet1, "Memo2", 336, 192, 241, 129);
    Memo2->setPlainText(Memo2Text(false));

    Label4 = MakeLabel(TabSheet2, "Label4", 8, 0, Label4Text.tw);
    Label5 = MakeLabel(TabSheet2, "Label5", 8, 24, Label5Text.tw);
    Label6 = MakeLabel(TabSheet2, "Label6", 8, 48, Label6Text.tw);
    Image2 = MakeImage(TabSheet2, "Image2", 8, 64, 300, 244);
    LabelDirectory = MakeLabel(TabSheet2, "LabelDirectory", 320, 8, LabelDirectoryText.tw);
    EditDirectory = new QLineEdit(TabSheet2);
    EditDirectory->setObjectName(QStringLiteral("EditDirectory"));
    EditDirectory->setGeometry(320, 24, 249, 21);
    // The drive box and the directory list get no entries here.
    DriveComboBox1 = new QComboBox(TabSheet2);
    DriveComboBox1->setObjectName(QStringLiteral("DriveComboBox1"));
    DriveComboBox1->setGeometry(320, 48, 249, 19);
    DirectoryListBox1 = new QListWidget(TabSheet2);
    DirectoryListBox1->setObjectName(QStringLiteral("DirectoryListBox1"));
    DirectoryListBox1->setGeometry(320, 72, 249, 233);

    Image3 = MakeImage(TabSheet3, "Image3", 0, 0, 292, 345);
    LabelTabSheet3_1 = MakeLabel(TabSheet3, "LabelTabSheet3_1", 296, 24, LabelTabSheet3_1Text.tw);
    // Starts empty, indented between two fixed lines of text.
    LabelSelectDirectory = MakeLabel(TabSheet3, "LabelSelectDirectory", 312, 48, "");
    LabelTabSheet3_2 = MakeLabel(TabSheet3, "LabelTabSheet3_2", 296, 72, LabelTabSheet3_2Text.tw);
    LabelTabSheet3_3 = MakeLabel(TabSheet3, "LabelTabSheet3_3", 296, 96, LabelTabSheet3_3Text.tw);

    Image4 = MakeImage(TabSheet4, "Image4", 0, 16, 290, 280);
    Memo3 = MakeMemo(TabSheet4, "Memo3", 312, 16, 257, 281);
    Memo3->setPlainText(Memo3Text(false));

    // The buttons belong to the form, not to a page, so they stay while pages change. The stack
    // covers the whole form, and they are created after it so that they lie on top; created
    // earlier, they would be hidden beneath. Page content at their x range has to end above y 337,
    // as Memo2 does at 321.
    ButtonPrev = new QPushButton(QString::fromUtf8(PrevText.tw), form);
    ButtonPrev->setObjectName(QStringLiteral("ButtonPrev"));
    ButtonPrev->setGeometry(319, 337, 82, 25);
    // The first page has none before it.
    ButtonPrev->setEnabled(false);
    ButtonNext = new QPushButton(QString::fromUtf8(NextText.tw), form);
    ButtonNext->setObjectName(QStringLiteral("ButtonNext"));
    ButtonNext->setGeometry(415, 337, 82, 25);
    // Enter presses this button.
    ButtonNext->setDefault(true);
    ButtonExit = new QPushButton(QString::fromUtf8(ExitText.tw), form);
    ButtonExit->setObjectName(QStringLiteral("ButtonExit"));
    ButtonExit->setGeometry(512, 337, 73, 25);
}
