/*
 * Shows a stock list in a grid and keeps the code and name of row i + 1 in EntryList[i]; grid row
 * 0 holds the headers. A loader calls ResetList first, which sizes EntryList, then fills rows with
 * AddPriceRow or SetTextCell. Both pass through PrepareRow, which turns away rows that have no
 * entry. A double click offers the row's code to a slot chooser and hides the dialog once a slot
 * was taken. The close button only hides the dialog, so the entries stay readable afterwards.
 */
#include "dialogs/BSinfo.h"

#include "dialogs/ChoiceStock.h"
#include "dialogs/ListCells.h"
#include "forms/FormFont.h"
#include "link/ListText.h"
#include "platform/MessageService.h"
#include "platform/Monitors.h"

#include <QFontMetrics>
#include <QResizeEvent>
#include <algorithm>
#include <cstdio>

namespace {
// The column width is that of five full-width characters (any give the same
// width in the fixed-pitch face).
const char* const kFiveWide = "代號名稱開";
// Text columns: "%9s".
constexpr std::size_t kTextWidth = 9;
} // namespace

TOKBottomDlgBSInfo::TOKBottomDlgBSInfo(QWidget* owner) : QDialog(owner)
{
    ui.setupUi(this);
    ui.Bind(this);
    // Measured in the form's own 12-pixel font, before the user-interface font applies.
    StringGrid* grid = ui.StringGridBSInfo;
    grid->SetDefaultRowHeight(BSInfoForm::FontPixels + 3);
    // If the five characters measure 60 pixels, a column is 62 wide and MinimumClientWidth() gives
    // 144.
    columnWidth_ = QFontMetrics(font()).horizontalAdvance(QString::fromUtf8(kFiveWide)) + 2;
    grid->SetDefaultColWidth(columnWidth_);
    grid->resize(BSInfoForm::Columns * columnWidth_, grid->height());
    setMinimumWidth(MinimumClientWidth());
    resize(BSInfoForm::Columns * columnWidth_ + 30, height());

    ApplyFormFont(this, ModeFlags, 9);
    // The grid has a font of its own, so name and size are set on it besides the form's font.
    CanvasFont cellFont = grid->Font();
    cellFont.Name = FormFont(ModeFlags, 9).family();
    cellFont.Size = 9;
    grid->Font() = cellFont;
    for (int c = 0; c < BSInfoForm::Columns; ++c)
        grid->SetCell(c, 0, QString::fromUtf8(Pick(TextRule::M, BSInfoForm::Headers[c])));
    ui.SpeedButtonOK->setText(QString::fromUtf8(Pick(TextRule::M, BSInfoForm::CloseText)));
    grid->SetHint(QString::fromUtf8(Pick(TextRule::D, BSInfoForm::GridHint)));
    KeptRow = 1;
    EntryCount = 0;
    CentreOnScreen(this);
}

void TOKBottomDlgBSInfo::ResetList()
{
    StringGrid* grid = ui.StringGridBSInfo;
    // Read before the row count drops to 2; AddPriceRow puts the selection back on this row.
    KeptRow = grid->Row();
    grid->SetRowCount(2);
    grid->ClearRow(1);
    EntryList.clear();
    // With no stocks EntryList stays empty: PrepareRow then refuses every row and GetList()
    // returns null.
    if (ModeFlags.StockCount > 0)
        EntryList.assign(static_cast<std::size_t>(ModeFlags.StockCount), STOCK_ENTRY{});
    EntryCount = 0;
}

// Sets the grid to end at row i, header included: i = 4 gives 6 rows, even if there were more
// before. Rows therefore have to arrive in ascending order.
bool TOKBottomDlgBSInfo::PrepareRow(int i)
{
    // A row beyond the entries' room would be shown without a stock behind it.
    if (EntryList.empty() || i < 0 || static_cast<std::size_t>(i) >= EntryList.size())
        return false;
    StringGrid* grid = ui.StringGridBSInfo;
    const int old = grid->RowCount();
    grid->SetRowCount(i + 2);
    // Only newly added rows are cleared, so SetTextCell can fill one row column by column over
    // several calls.
    for (int r = old; r < grid->RowCount(); ++r)
        grid->ClearRow(r);
    return true;
}

void TOKBottomDlgBSInfo::AddPriceRow(const PriceTexts& texts, int i)
{
    if (!PrepareRow(i))
        return;
    StringGrid* grid = ui.StringGridBSInfo;
    const std::string& code = texts[0];
    grid->SetCell(0, i + 1, ListCodeText(code));
    grid->SetCell(1, i + 1, ShowMarketText(PadLeft(texts[1], kTextWidth)));
    STOCK_ENTRY& e = EntryList[static_cast<std::size_t>(i)];
    // The whole entry is emptied first, so nothing of an earlier stock stays in it.
    e = STOCK_ENTRY{};
    CopyField(e.code, code);
    CopyField(e.name, texts[1]);
    for (int c = 2; c < PRICE_FIELDS; ++c)
        grid->SetCell(c, i + 1, ListPriceText(texts[static_cast<std::size_t>(c)], code));
    // The kept row can be selected only once it exists: with KeptRow 7 that is from i = 6 on, when
    // the grid has 8 rows. A shorter list leaves the selection alone.
    if (KeptRow < grid->RowCount())
        grid->SetRow(KeptRow);
    EntryCount = i + 1;
}

// Column 0 also sets the entry's code and column 1 its name; other columns are display only. The
// entry takes the text as received, while the cell shows a formatted form.
void TOKBottomDlgBSInfo::SetTextCell(const std::string& text, int column, int i)
{
    if (column < 0 || !PrepareRow(i))
        return;
    StringGrid* grid = ui.StringGridBSInfo;
    STOCK_ENTRY& e = EntryList[static_cast<std::size_t>(i)];
    if (column == 0) {
        grid->SetCell(0, i + 1, ListCodeText(text));
        CopyField(e.code, text);
    } else {
        grid->SetCell(column, i + 1, ShowMarketText(PadLeft(text, kTextWidth)));
        if (column == 1)
            CopyField(e.name, text);
    }
    EntryCount = i + 1;
}

void TOKBottomDlgBSInfo::SetTitleCount(const char* title, int count)
{
    char caption[256];
    // A null title counts as empty, and a caption longer than 255 bytes is cut off.
    std::snprintf(caption, sizeof caption, kTitleCountFormat, title != nullptr ? title : "", count);
    setWindowTitle(QString::fromUtf8(caption));
}

void TOKBottomDlgBSInfo::SetHeaderCell(int column, const char* utf8)
{
    ui.StringGridBSInfo->SetCell(column, 0, QString::fromUtf8(utf8));
}

void TOKBottomDlgBSInfo::SetColumnCount(int n) { ui.StringGridBSInfo->SetColCount(std::max(n, 2)); }

void TOKBottomDlgBSInfo::FitWidthToColumns(int n)
{
    // Uses the same 30 extra pixels as the constructor: 6 columns of 62 pixels give a width of
    // 402.
    resize(n * ui.StringGridBSInfo->DefaultColWidth() + 30, height());
}

void TOKBottomDlgBSInfo::SetGridColor(TColor color) { ui.StringGridBSInfo->SetColor(color); }

void TOKBottomDlgBSInfo::FormResize()
{
    // The resize() below can send a resize event that calls this method again; the flag ends that
    // inner call at once.
    if (laying_)
        return;
    laying_ = true;
    if (width() < MinimumClientWidth())
        resize(MinimumClientWidth(), height());
    const int clientWidth = width();
    const int clientHeight = height();
    QToolButton* button = ui.SpeedButtonOK;
    StringGrid* grid = ui.StringGridBSInfo;
    // With a client height of 400 and a 25-pixel button, the grid ends at 371 and the button spans
    // 373 to 398, which leaves 2 pixels above and below it.
    grid->setGeometry(grid->x(), grid->y(), clientWidth,
                      std::max(0, clientHeight - button->height() - grid->y() - 4));
    int left = button->x();
    int top = button->y();
    // In a window too small for the button, the coordinate concerned stays as it was.
    if (clientWidth >= button->width())
        left = (clientWidth - button->width()) / 2;
    if (clientHeight >= button->height() + 4)
        top = clientHeight - button->height() - 2;
    button->move(left, top);
    laying_ = false;
}

// PrepareAdd has to come before ShowChooser, since it hands over the code and may refuse it.
// ShowChooser returns when the choice is made; any result but mrOk leaves this list open.
void TOKBottomDlgBSInfo::StringGridBSInfoDblClick()
{
    if (EntryList.empty())
        return;
    SlotChooser* chooser = Chooser != nullptr ? Chooser : OKBottomDlgChoiceStock;
    if (chooser == nullptr)
        return;
    // Only filled entries are read: a row past them offers an empty code.
    const int k = ui.StringGridBSInfo->Row() - 1;
    const char* code = k >= 0 && k < EntryCount ? EntryList[static_cast<std::size_t>(k)].code : "";
    if (!chooser->PrepareAdd(code))
        return;
    if (chooser->ShowChooser() == mrOk)
        hide();
}

void TOKBottomDlgBSInfo::SpeedButtonOKClick() { hide(); }

void TOKBottomDlgBSInfo::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    FormResize();
}
