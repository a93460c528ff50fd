#pragma once
// TOKBottomDlgBSInfo: the modeless list dialog of the buy and sell reference
// lists and the gain rankings: one grid, and the code and name of every row
// in EntryList (entry k for grid row k + 1), from which the stock windows
// build their name lists.
//
// EntryList has room for ModeFlags.StockCount entries (set at ResetList);
// rows beyond that room are dropped, so every shown row has its entry.
#include "dialogs/SlotChooser.h"
#include "forms/BSInfoForm.h"
#include "link/ListTargets.h"
#include "store/Common.h"

#include <QDialog>
#include <vector>

inline constexpr const char* kTitleCountFormat = "%s [共有 %d ]"; // the same glyphs in both scripts

class TOKBottomDlgBSInfo : public QDialog, public PriceListTarget {
    Q_OBJECT
public:
    // owner: the window the dialog stays above (the main window).
    explicit TOKBottomDlgBSInfo(QWidget* owner = nullptr);

    // ---- row operations (the list loaders) ----
    void ResetList() override;
    void AddPriceRow(const PriceTexts& texts, int row) override;
    void SetTextCell(const std::string& text, int column, int row) override;
    void SetTitleCount(const char* title, int count) override;

    // ---- the menu commands' preparation ----
    void SetHeaderCell(int column, const char* utf8);
    void SetColumnCount(int n); // at least 2
    void FitWidthToColumns(int n);
    void SetGridColor(TColor color);

    // ---- what the stock windows read ----
    int GetCount() const { return EntryCount; }
    // Null while EntryList is absent (no all-stock table at the last reset).
    const STOCK_ENTRY* GetList() const { return EntryList.empty() ? nullptr : EntryList.data(); }

    // ---- handlers ----
    void FormResize();
    void StringGridBSInfoDblClick();
    void SpeedButtonOKClick();

    int ColumnWidth() const { return columnWidth_; }
    int MinimumClientWidth() const { return 2 * columnWidth_ + 20; }

    BSInfoForm ui;
    std::vector<STOCK_ENTRY> EntryList; // capacity entries, zero-filled; empty: absent
    std::int32_t EntryCount = 0;
    std::int32_t KeptRow = 1;
    // The chooser a double click offers its code to; null: the auto-created one.
    SlotChooser* Chooser = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Raises the row count to i + 2; false when row i has no room in EntryList.
    bool PrepareRow(int i);
    int columnWidth_ = 0;
    bool laying_ = false;
};
