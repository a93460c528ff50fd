#pragma once
// TUserSetup: the modal settings dialog. It owns three process-wide settings
// and their storage: the ten chart colours, the quote table's column choice
// (QuoteColumnMap) and the data folder WorkDir. Made once at start, after the
// other auto-created forms, so the stored colours and columns are in force
// before any stock window exists; it lives until exit.
//
// The main window opens it on one page:
//     UserSetup->SetMainHandle(mainWindow);
//     UserSetup->ShowPage(UserSetup->ui.TabSheetColor);   // or TabSheetQuote, TabSheetOther
// Every change of the colours in force is announced by posting
// UM_SETUP_APPLIED (0, 0) to the window given to SetMainHandle.
//
// Registry, all values text: under "Software\霽禾\Ostrand\Setup" the ten
// colour names (signed decimal) and QuoteItem ("%d," per column 1..10),
// read at construction and written on OK; under "Software\霽禾\Ostrand"
// WorkDir, read at every showing and written on OK.
#include "store/ChartColorSettings.h"
#include "dialogs/ColorGrid.h"
#include "dialogs/QuoteColumns.h"
#include "forms/SetUpForm.h"
#include "platform/Messages.h"
#include "store/Common.h"
#include "store/DataFolder.h"

#include <QDialog>
#include <QPointer>

// The registry value names of the colours, in the colour record's order.
inline constexpr const char* CHART_COLOR_NAMES[CHART_COLOR_COUNT] = {
    "K_BackColor",    "K_UpColor",     "K_DownColor",  "K_CenterColor",  "BuyArrowColor",
    "SellArrowColor", "DecisionColor", "TrendUpColor", "TrendDownColor", "TextBackColor",
};
// Colour k (0..9, the record's order) of a colour set; k outside gives TextBackColor.
TColor& SetupColorAt(CHART_COLORS& colors, int k);
TColor SetupColorAt(const CHART_COLORS& colors, int k);

class TUserSetup : public QDialog {
    Q_OBJECT
public:
    // colors: the process's chart colour record, which the charts read.
    explicit TUserSetup(CHART_COLORS& colors, QWidget* owner = nullptr);
    ~TUserSetup() override;

    // The window that receives UM_SETUP_APPLIED.
    void SetMainHandle(QObject* window);
    // Makes page (one of ui.TabSheetColor, TabSheetQuote, TabSheetOther) the
    // active page and shows the dialog modally; the modal result.
    int ShowPage(QWidget* page);

    void SetDefaults(bool forced);
    void LoadSettings();
    // A stored QuoteItem text into the column map and the cells.
    void ParseQuoteItems(const char* text);
    void SaveSettings();
    // The first palette index holding the colour, else 0.
    int FindPaletteIndex(TColor color) const;
    void GetColors(CHART_COLORS& set) const { set = colors_; }
    void SetColors(const CHART_COLORS& set) { colors_ = set; }

    // ---- handlers ----
    void FormShow();
    // Sender: ui.OKBtn (applies, saves) or ui.SpeedButtonApply (applies only).
    void OKBtnClick(QObject* Sender);
    // Before OK: false, with a message and the folder's page shown, for a
    // folder text the data cannot live in (CheckDataFolder), an empty one too.
    bool FolderAccepted();
    void CancelBtnClick();
    void FormClose();
    // Works on the active page, whichever of the two buttons was pressed.
    void SpeedButtonDefaultClick(QObject* Sender);
    // Sender: the grid (stores its colour) or ui.ListBoxColorItem (shows the item's colour).
    void CColorGridClick(QObject* Sender);
    void ComboBoxQuoteItemChange();

    // The cell of quote column k (1..10): column (k - 1) mod 5, row (k - 1) div 5.
    QString QuoteCell(int k) const;

    SetUpForm ui;
    ColorGrid* CColorGrid = nullptr;
    BYTE SavedByOk = 0;
    QPointer<QObject> NotifyWindow;
    TColor Palette[COLOR_GRID_COLORS] = {};
    CHART_COLORS ColorsAtOpen{};
    CHART_COLORS EditedColors{};

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    // Cell of column k := combo item (item - 1); empty for an item outside 1..21.
    void SetQuoteCell(int k, std::int32_t item);
    void SelectColorItem(int index);
    void PostApplied();
    CHART_COLORS& colors_;
    bool showing_ = false;
};

// The settings dialog by its other class name.
using TOKBottomDlgSetUp = TUserSetup;

// The auto-created dialog (null before it is made and after it is gone).
extern TUserSetup* UserSetup;
