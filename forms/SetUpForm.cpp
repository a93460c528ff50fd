/*
 * Builds the settings dialog: tabs for colours, quote columns and the save folder, with OK and
 * Cancel below them. Small local helpers create the repeated labels, buttons and pages. setupUi
 * fills everything with traditional Chinese text, using the same fill methods that can later
 * reload the lists in the other script. Those methods write to widgets created by setupUi, so they
 * cannot run before it.
 */
#include "forms/SetUpForm.h"

#include <QStringList>

namespace {
// Only the position is set, so the label's size is left to Qt. Plain text format keeps Qt from
// reading the caption as markup.
QLabel* MakeLabel(QWidget* parent, const char* name, int x, int y, const char* text)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->move(x, y);
    return label;
}

QToolButton* MakeSpeedButton(QWidget* parent, const char* name, int x, int y, int w, int h, const char* text)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(QString::fromUtf8(text));
    button->setGeometry(x, y, w, h);
    return button;
}

// The page has no parent yet; addTab takes ownership, so a page that is never added would leak.
QWidget* MakePage(const char* name)
{
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    return page;
}
} // namespace

QString SetUpForm::MemoHelpText(bool gb)
{
    QStringList lines;
    for (const BiText& line : MemoLines)
        lines << QString::fromUtf8(gb ? line.cn : line.tw);
    // Joining puts breaks only between lines, so the text does not end with an empty line.
    return lines.join(QLatin1Char('\n'));
}

void SetUpForm::FillColorItems(bool gb)
{
    // Clearing also drops the current row, so a caller that wants to keep the selection must save
    // it and set it again.
    ListBoxColorItem->clear();
    for (const BiText& item : ColorItems) {
        // Passing the list as parent already appends the entry, so no addItem call is needed.
        auto* entry = new QListWidgetItem(QString::fromUtf8(gb ? item.cn : item.tw), ListBoxColorItem);
        entry->setSizeHint(QSize(0, ItemHeight));
    }
}

void SetUpForm::FillQuoteItems(bool gb)
{
    // Refilling loses the user's choice: the index falls to -1 and becomes 0 once the first item
    // is added.
    ComboBoxQuoteItem->clear();
    for (const BiText& item : QuoteItems) {
        ComboBoxQuoteItem->addItem(QString::fromUtf8(gb ? item.cn : item.tw));
        // count() - 1 is the item just added: after the third one, count is 3 and the index is 2.
        // The hint sets the row height in the drop-down list.
        ComboBoxQuoteItem->setItemData(ComboBoxQuoteItem->count() - 1, QSize(0, ItemHeight), Qt::SizeHintRole);
    }
}

// colorGrid is created by the caller and may be null, in which case the colour page is built
// without it.
void SetUpForm::setupUi(QDialog* form, QWidget* colorGrid)
{
    form->setObjectName(QStringLiteral("UserSetup"));
    form->setFixedSize(ClientWidth, ClientHeight);
    form->setWindowTitle(QString::fromUtf8(Caption.tw));

    PageControlSetup = new QTabWidget(form);
    PageControlSetup->setObjectName(QStringLiteral("PageControlSetup"));
    PageControlSetup->setGeometry(8, 8, 321, 321);
    PageControlSetup->tabBar()->setAttribute(Qt::WA_Hover, true);
    TabSheetColor = MakePage("TabSheetColor");
    TabSheetQuote = MakePage("TabSheetQuote");
    TabSheetOther = MakePage("TabSheetOther");
    PageControlSetup->addTab(TabSheetColor, QString::fromUtf8(TabColorText.tw));
    PageControlSetup->addTab(TabSheetQuote, QString::fromUtf8(TabQuoteText.tw));
    PageControlSetup->addTab(TabSheetOther, QString::fromUtf8(TabOtherText.tw));

    // Colour page.
    GroupBoxColor = new QGroupBox(QString::fromUtf8(GroupColorText.tw), TabSheetColor);
    GroupBoxColor->setObjectName(QStringLiteral("GroupBoxColor"));
    GroupBoxColor->setGeometry(8, 8, 297, 281);
    CColorGrid = colorGrid;
    if (CColorGrid != nullptr) {
        // From here on the group box owns the grid and deletes it with the dialog. The geometry
        // below is relative to the group box.
        CColorGrid->setParent(GroupBoxColor);
        CColorGrid->setObjectName(QStringLiteral("CColorGrid"));
        CColorGrid->setGeometry(8, 16, 280, 48);
    }
    ListBoxColorItem = new QListWidget(GroupBoxColor);
    ListBoxColorItem->setObjectName(QStringLiteral("ListBoxColorItem"));
    ListBoxColorItem->setGeometry(8, 72, 281, 177);
    ListBoxColorItem->setUniformItemSizes(true);
    // Needs ListBoxColorItem, so it must come after the list is created.
    FillColorItems(false);
    SpeedButtonDefault = MakeSpeedButton(GroupBoxColor, "SpeedButtonDefault", 8, 256, 105, 22, DefaultText.tw);
    SpeedButtonApply = MakeSpeedButton(GroupBoxColor, "SpeedButtonApply", 176, 256, 113, 22, ApplyText.tw);

    // Quote column page.
    Label1 = MakeLabel(TabSheetQuote, "Label1", 0, 8, Label1Text.tw);
    StringGridQuoteItem = new StringGrid(TabSheetQuote);
    StringGridQuoteItem->setObjectName(QStringLiteral("StringGridQuoteItem"));
    StringGridQuoteItem->setGeometry(0, 24, 313, 49);
    StringGridQuoteItem->SetRowCount(QuoteGridRows);
    // With no fixed rows or columns, no cells are set apart as headers.
    StringGridQuoteItem->SetFixedRows(0);
    StringGridQuoteItem->SetFixedCols(0);
    StringGridQuoteItem->SetDefaultColWidth(QuoteColWidth);
    StringGridQuoteItem->SetDefaultRowHeight(QuoteRowHeight);
    StringGridQuoteItem->SetScrollBars(false, false);
    // Only the two line options are set; the others keep the defaults of GridOptions.
    GridOptions options;
    options.VertLine = true;
    options.HorzLine = true;
    StringGridQuoteItem->SetOptions(options);
    Label2 = MakeLabel(TabSheetQuote, "Label2", 0, 90, Label2Text.tw);
    ComboBoxQuoteItem = new QComboBox(TabSheetQuote);
    ComboBoxQuoteItem->setObjectName(QStringLiteral("ComboBoxQuoteItem"));
    // The height comes from the combo box itself, so it suits the desktop style and font.
    ComboBoxQuoteItem->setGeometry(64, 86, 177, ComboBoxQuoteItem->sizeHint().height());
    ComboBoxQuoteItem->setEditable(false);
    ComboBoxQuoteItem->setMaxVisibleItems(10);
    FillQuoteItems(false);
    MemoQuoteHelp = new QPlainTextEdit(TabSheetQuote);
    MemoQuoteHelp->setObjectName(QStringLiteral("MemoQuoteHelp"));
    MemoQuoteHelp->setGeometry(0, 126, 313, 129);
    MemoQuoteHelp->setReadOnly(true);
    MemoQuoteHelp->setLineWrapMode(QPlainTextEdit::NoWrap);
    MemoQuoteHelp->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MemoQuoteHelp->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MemoQuoteHelp->setEnabled(false);
    // A disabled memo is drawn with the Disabled colours, whose background is grey in many styles.
    // Setting Base to white there too keeps the help text on white.
    QPalette pal = MemoQuoteHelp->palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Disabled, QPalette::Base, Qt::white);
    MemoQuoteHelp->setPalette(pal);
    MemoQuoteHelp->setPlainText(MemoHelpText(false));
    SpeedButtonQuoteDefault = MakeSpeedButton(TabSheetQuote, "SpeedButtonQuoteDefault", 0, 264, 105, 22, DefaultText.tw);

    // Other page.
    GroupBoxDir = new QGroupBox(QString::fromUtf8(GroupDirText.tw), TabSheetOther);
    GroupBoxDir->setObjectName(QStringLiteral("GroupBoxDir"));
    GroupBoxDir->setGeometry(16, 8, 281, 105);
    Label3 = MakeLabel(GroupBoxDir, "Label3", 8, 16, Label3Text.tw);
    Label4 = MakeLabel(GroupBoxDir, "Label4", 8, 32, Label4Text.tw);
    EditSaveDir = new QLineEdit(GroupBoxDir);
    EditSaveDir->setObjectName(QStringLiteral("EditSaveDir"));
    EditSaveDir->setGeometry(72, 32, 201, 21);

    // OK and Cancel belong to the form, not to a page, so they stay visible on every tab. The tab
    // control ends at 8 + 321 = 329, and the buttons start below it at 340.
    OKBtn = new QPushButton(QString::fromUtf8(OkText.tw), form);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setGeometry(47, 340, 75, 25);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QString::fromUtf8(CancelText.tw), form);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(215, 340, 75, 25);
}
