/*
 * Edits chart colours, quote columns and the working folder in a modal dialog. The constructor
 * lays the stored settings over the defaults; each opening then takes the colours into
 * ColorsAtOpen, the set to go back to, and EditedColors, the one the colour grid changes. Applying
 * makes EditedColors the live set and posts UM_SETUP_APPLIED; OK also writes all settings to the
 * store, and closing without it puts ColorsAtOpen back. Quote cells hold item names as plain text,
 * turned into QuoteColumnMap numbers only when saving.
 */
#include "dialogs/AP_SetUp.h"

#include "forms/FormFont.h"
#include "platform/MessageService.h"
#include "platform/Monitors.h"
#include "store/Register.h"

#include <QKeyEvent>
#include <QSignalBlocker>
#include <cstdio>

TUserSetup* UserSetup = nullptr;

namespace {
// The position in this table is also the row in the dialog's colour list and the index into
// CHART_COLOR_NAMES, so the orders must agree or a colour is stored under another's name. A
// missing entry would leave a null member pointer at the end.
constexpr TColor CHART_COLORS::* kColorFields[CHART_COLOR_COUNT] = {
    &CHART_COLORS::K_BackColor,    &CHART_COLORS::K_UpColor,     &CHART_COLORS::K_DownColor,
    &CHART_COLORS::K_CenterColor,  &CHART_COLORS::BuyArrowColor, &CHART_COLORS::SellArrowColor,
    &CHART_COLORS::DecisionColor,  &CHART_COLORS::TrendUpColor,  &CHART_COLORS::TrendDownColor,
    &CHART_COLORS::TextBackColor,
};

// The quote cells: columns 1..10 in two rows of five.
constexpr int kChosenColumns = QUOTE_COLUMN_COUNT - 1;
constexpr int kCellsPerRow = kChosenColumns / 2;
// Cells are numbered from 1 along the rows: k = 7 gives column 6 % 5 = 1 and row 6 / 5 = 1, both
// counted from 0.
constexpr int CellCol(int k) { return (k - 1) % kCellsPerRow; }
constexpr int CellRow(int k) { return (k - 1) / kCellsPerRow; }

bool IsCatalogueItem(std::int32_t item) { return item >= QUOTE_ITEM_FIRST && item <= QUOTE_ITEM_LAST; }
} // namespace

// An index outside the table falls back to the last entry, so a bad k still lands on a real colour
// and not past the array.
TColor& SetupColorAt(CHART_COLORS& colors, int k)
{
    return colors.*kColorFields[k >= 0 && k < CHART_COLOR_COUNT ? k : CHART_COLOR_COUNT - 1];
}

TColor SetupColorAt(const CHART_COLORS& colors, int k)
{
    return colors.*kColorFields[k >= 0 && k < CHART_COLOR_COUNT ? k : CHART_COLOR_COUNT - 1];
}

TUserSetup::TUserSetup(CHART_COLORS& colors, QWidget* owner) : QDialog(owner), colors_(colors)
{
    CColorGrid = new ColorGrid;
    ui.setupUi(this, CColorGrid);
    ui.Bind(this, this);
    CColorGrid->OnClick = [this] { CColorGridClick(CColorGrid); };

    ApplyFormFont(this, ModeFlags, 9);
    ui.StringGridQuoteItem->Font().Name = FormFont(ModeFlags, 9).family();
    ui.StringGridQuoteItem->Font().Size = 9;

    // The form holds the traditional texts; the simplified ones replace them by rule.
    setWindowTitle(QString::fromUtf8(Pick(TextRule::G, SetUpForm::Caption)));
    ui.OKBtn->setText(QString::fromUtf8(Pick(TextRule::C, SetUpForm::OkText)));
    ui.CancelBtn->setText(QString::fromUtf8(Pick(TextRule::C, SetUpForm::CancelText)));
    ui.PageControlSetup->setTabText(ui.PageControlSetup->indexOf(ui.TabSheetColor),
                                    QString::fromUtf8(Pick(TextRule::G, SetUpForm::TabColorText)));
    ui.PageControlSetup->setTabText(ui.PageControlSetup->indexOf(ui.TabSheetQuote),
                                    QString::fromUtf8(Pick(TextRule::G, SetUpForm::TabQuoteText)));
    ui.PageControlSetup->setTabText(ui.PageControlSetup->indexOf(ui.TabSheetOther),
                                    QString::fromUtf8(Pick(TextRule::G, SetUpForm::TabOtherText)));
    ui.GroupBoxColor->setTitle(QString::fromUtf8(Pick(TextRule::M, SetUpForm::GroupColorText)));
    ui.SpeedButtonDefault->setText(QString::fromUtf8(Pick(TextRule::M, SetUpForm::DefaultText)));
    ui.SpeedButtonApply->setText(QString::fromUtf8(Pick(TextRule::M, SetUpForm::ApplyText)));
    ui.Label1->setText(QString::fromUtf8(Pick(TextRule::M, SetUpForm::Label1Text)));
    ui.Label2->setText(QString::fromUtf8(Pick(TextRule::M, SetUpForm::Label2Text)));
    ui.SpeedButtonQuoteDefault->setText(QString::fromUtf8(Pick(TextRule::M, SetUpForm::DefaultText)));
    ui.GroupBoxDir->setTitle(QString::fromUtf8(Pick(TextRule::M, SetUpForm::GroupDirText)));
    ui.Label3->setText(QString::fromUtf8(Pick(TextRule::M, SetUpForm::Label3Text)));
    ui.Label4->setText(QString::fromUtf8(Pick(TextRule::M, SetUpForm::Label4Text)));
    for (QLabel* label : {ui.Label1, ui.Label2, ui.Label3, ui.Label4})
        label->adjustSize();
    if (UsesGb(TextRule::M)) {
        QSignalBlocker blockList(ui.ListBoxColorItem);
        ui.FillColorItems(true);
        ui.FillQuoteItems(true);
        ui.MemoQuoteHelp->setPlainText(SetUpForm::MemoHelpText(true));
    }

    CentreOnScreen(this);

    // The palette as the grid holds it.
    for (int index = 0; index < COLOR_GRID_COLORS; ++index) {
        // The colours are read by selecting each index in turn, which leaves the grid on the last
        // one; FormShow later moves it to the colour of row 0.
        CColorGrid->SetForegroundIndex(index);
        Palette[index] = CColorGrid->ForegroundColor();
    }
    SelectColorItem(0);
    ui.ComboBoxQuoteItem->setCurrentIndex(0);

    // Defaults come first, so that a value absent from the store keeps its default. They are
    // forced because otherwise only the page in front would be reset.
    SetDefaults(true);
    LoadSettings();
    UserSetup = this;
}

TUserSetup::~TUserSetup()
{
    if (UserSetup == this)
        UserSetup = nullptr;
}

void TUserSetup::SetMainHandle(QObject* window) { NotifyWindow = window; }

int TUserSetup::ShowPage(QWidget* page)
{
    if (page != nullptr && ui.PageControlSetup->indexOf(page) >= 0)
        ui.PageControlSetup->setCurrentWidget(page);
    return RunModal(this);
}

void TUserSetup::SetDefaults(bool forced)
{
    QWidget* active = ui.PageControlSetup->currentWidget();
    if (forced || active == ui.TabSheetColor)
        colors_ = DefaultChartColors();
    if (forced || active == ui.TabSheetQuote) {
        ui.StringGridQuoteItem->SetColCount(kCellsPerRow);
        for (int k = 1; k <= kChosenColumns; ++k) {
            QuoteColumnMap.ColumnItem[k] = k;
            SetQuoteCell(k, k);
        }
    }
}

void TUserSetup::LoadSettings()
{
    C_REGISTER setup(REG_KEY_SETUP);
    for (int k = 0; k < CHART_COLOR_COUNT; ++k)
        if (const auto value = setup.ReadText(CHART_COLOR_NAMES[k]))
            SetupColorAt(colors_, k) = static_cast<TColor>(SettingTextToInt(value->c_str()));
    if (const auto value = setup.ReadText(QUOTE_ITEM_VALUE))
        ParseQuoteItems(value->c_str());
}

void TUserSetup::ParseQuoteItems(const char* text)
{
    // An over-long text leaves the map as it was, and so the cells.
    if (!::ParseQuoteItems(text, QuoteColumnMap))
        return;
    for (int k = 1; k <= kChosenColumns; ++k)
        SetQuoteCell(k, QuoteColumnMap.ColumnItem[k]);
}

void TUserSetup::SaveSettings()
{
    C_REGISTER setup(REG_KEY_SETUP);
    for (int k = 0; k < CHART_COLOR_COUNT; ++k) {
        char text[16];
        // Stored as signed decimal text, 0x0000FF as "255"; the longest, "-2147483648", takes 12
        // bytes with its NUL.
        std::snprintf(text, sizeof text, "%d", static_cast<int>(static_cast<std::int32_t>(SetupColorAt(colors_, k))));
        setup.WriteString(CHART_COLOR_NAMES[k], text);
    }
    for (int k = 1; k <= kChosenColumns; ++k) {
        // The cell's text is looked up in the combo box, whose index counts from 0 while items
        // count from 1: index 4 is item 5. The match is exact, so cell texts must come from the
        // combo's own list.
        const int index = ui.ComboBoxQuoteItem->findText(QuoteCell(k), Qt::MatchExactly | Qt::MatchCaseSensitive);
        // A cell that names no item keeps the column's item: the map holds
        // catalogue items only.
        if (index >= 0)
            QuoteColumnMap.ColumnItem[k] = index + 1;
    }
    setup.WriteString(QUOTE_ITEM_VALUE, FormatQuoteItems(QuoteColumnMap).c_str());

    C_REGISTER program(REG_KEY_PROGRAM);
    program.WriteString(WORK_DIR_VALUE, ui.EditSaveDir->text().toUtf8().constData());
    // The folder the user typed becomes the working folder, against which
    // every cache file is read and written. Only its last level is created.
    if (const auto stored = program.ReadText(WORK_DIR_VALUE))
        EnterDataFolder(QString::fromUtf8(stored->c_str()));
}

// Exact match only: a colour the palette lacks is shown as index 0, and of equal palette entries
// the first wins.
int TUserSetup::FindPaletteIndex(TColor color) const
{
    for (int index = 0; index < COLOR_GRID_COLORS; ++index)
        if (Palette[index] == color)
            return index;
    return 0;
}

void TUserSetup::FormShow()
{
    SavedByOk = 0;
    GetColors(ColorsAtOpen);
    GetColors(EditedColors);
    SelectColorItem(0);
    // SelectColorItem blocks the list's signals, so this direct call, with the list as Sender,
    // brings the grid in line.
    CColorGridClick(ui.ListBoxColorItem);
    // Rewritten from the map, which drops cell changes left over from a visit that ended without
    // OK.
    for (int k = 1; k <= kChosenColumns; ++k)
        SetQuoteCell(k, QuoteColumnMap.ColumnItem[k]);
    C_REGISTER program(REG_KEY_PROGRAM);
    const auto workDir = program.ReadText(WORK_DIR_VALUE);
    ui.EditSaveDir->setText(workDir ? QString::fromUtf8(workDir->c_str()) : QString());
}

void TUserSetup::OKBtnClick(QObject* Sender)
{
    // SetColors comes before SaveSettings, which writes colors_ and not EditedColors. Senders
    // other than OK apply without saving, so SavedByOk stays 0 and closing still undoes the
    // colours.
    SetColors(EditedColors);
    if (Sender == ui.OKBtn) {
        SavedByOk = 1;
        SaveSettings();
    }
    PostApplied();
}

bool TUserSetup::FolderAccepted()
{
    // The wizard's check: a folder the data cannot live in is not stored,
    // since later starts could not enter it either.
    const QString folder = ui.EditSaveDir->text();
    if (CheckDataFolder(folder) == FolderProblem::None)
        return true;
    ui.PageControlSetup->setCurrentWidget(ui.TabSheetOther);
    ShowMessageBox(this, QString::fromUtf8(Pick(TextRule::G, DATA_FOLDER_REFUSED_TEXT)).arg(folder), windowTitle(),
                   MsgButtons::Ok, MsgIcon::Warning);
    ui.EditSaveDir->setFocus();
    return false;
}

void TUserSetup::CancelBtnClick()
{
    SetColors(ColorsAtOpen);
    PostApplied();
}

// Runs on the hide of the dialog, so after Cancel the same colours are set and posted a second
// time. The quote columns need no undo, as the buttons and the combo box change only cell texts
// before OK.
void TUserSetup::FormClose()
{
    if (SavedByOk == 1)
        return;
    SetColors(ColorsAtOpen);
    PostApplied();
}

// Works on the page in front; on the Other page nothing happens. The colour branch resets colors_
// at once and then brings the list and the grid back to row 0.
void TUserSetup::SpeedButtonDefaultClick(QObject*)
{
    QWidget* active = ui.PageControlSetup->currentWidget();
    if (active == ui.TabSheetColor) {
        SetDefaults(false);
        GetColors(ColorsAtOpen);
        GetColors(EditedColors);
        SelectColorItem(0);
        CColorGridClick(ui.ListBoxColorItem);
    } else if (active == ui.TabSheetQuote) {
        // The map itself changes only on OK.
        for (int k = 1; k <= kChosenColumns; ++k)
            SetQuoteCell(k, k);
    }
}

// Sender gives the direction: from the list, the grid moves to the row's colour; from the grid,
// the colour goes into EditedColors. With row 2 selected, a grid click changes K_DownColor there,
// and colors_ stays as it is until applied.
void TUserSetup::CColorGridClick(QObject* Sender)
{
    const int i = ui.ListBoxColorItem->currentRow();
    if (i < 0 || i >= SetUpForm::ColorItemCount)
        return;
    if (Sender == ui.ListBoxColorItem)
        CColorGrid->SetForegroundIndex(FindPaletteIndex(SetupColorAt(EditedColors, i)));
    else if (Sender == CColorGrid)
        SetupColorAt(EditedColors, i) = CColorGrid->ForegroundColor();
}

void TUserSetup::ComboBoxQuoteItemChange()
{
    StringGrid* grid = ui.StringGridQuoteItem;
    grid->SetCell(grid->Col(), grid->Row(), ui.ComboBoxQuoteItem->currentText());
}

QString TUserSetup::QuoteCell(int k) const
{
    if (k < 1 || k > kChosenColumns)
        return {};
    return ui.StringGridQuoteItem->Cell(CellCol(k), CellRow(k));
}

// For k = 8 and item 3 the text at combo index 2 goes to column 2, row 1. An item outside the
// catalogue blanks the cell.
void TUserSetup::SetQuoteCell(int k, std::int32_t item)
{
    const QString text = IsCatalogueItem(item) ? ui.ComboBoxQuoteItem->itemText(item - 1) : QString();
    ui.StringGridQuoteItem->SetCell(CellCol(k), CellRow(k), text);
}

void TUserSetup::SelectColorItem(int index)
{
    QSignalBlocker block(ui.ListBoxColorItem);
    ui.ListBoxColorItem->setCurrentRow(index);
}

void TUserSetup::PostApplied() { PostMessageTo(NotifyWindow.data(), UM_SETUP_APPLIED, 0, 0); }

void TUserSetup::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A restore after minimising is a spontaneous show; running FormShow for it would overwrite
    // EditedColors and lose the user's changes. showing_ pairs one FormShow with one FormClose.
    if (event->spontaneous() || showing_)
        return;
    showing_ = true;
    FormShow();
}

void TUserSetup::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    // Every way of closing hides the dialog (OK, Cancel, Esc, the title bar's
    // close); a minimised window's hide is the window system's own.
    if (event->spontaneous() || !showing_)
        return;
    showing_ = false;
    FormClose();
}

void TUserSetup::keyPressEvent(QKeyEvent* event)
{
    // Esc presses Cancel, so its handler runs before the close.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        ui.CancelBtn->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

// done() hides the dialog, which leads to FormClose through hideEvent, and gives mrCancel as the
// modal result in place of QDialog's own Rejected.
void TUserSetup::reject() { done(mrCancel); }
