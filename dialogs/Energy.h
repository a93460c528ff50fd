#pragma once
// TOKBottomDlgEnergy: the modeless list dialog of the energy rankings and the
// pick lists, with the plus grid (positive energy, strong stocks) above the
// minus grid. Beside the grids it keeps the code and name of every listed
// stock per grid, from which the stock windows build their name lists.
//
// The entry arrays have room for ModeFlags.StockCount entries each (set at
// ResetLists); rows beyond that room are shown but not kept.
#include "dialogs/SlotChooser.h"
#include "forms/EnergyForm.h"
#include "link/ListTargets.h"
#include "store/Common.h"

#include <QDialog>
#include <QPointer>
#include <vector>

// Column 2 of a pick list: the class 1 to 4 as text.
inline constexpr const char* kStrengthTexts[4] = {"可能弱勢股", "弱勢股", "可能強勢股", "強勢股"};
// Classes from this one up are strong (plus grid).
inline constexpr int STRONG_CLASS = 3;

class TOKBottomDlgEnergy : public QDialog, public EnergyListTarget {
    Q_OBJECT
public:
    // centreOn: the main window, which owns the dialog (it stays above it) and
    // on which it is centred when first shown.
    explicit TOKBottomDlgEnergy(QWidget* centreOn = nullptr);

    // ---- row operations (the list loaders) ----
    void ResetLists() override;
    void SetListCaption(const char* utf8) override;
    void AddEnergyRow(const EnergyTexts& texts, int index, bool realtime) override;
    void AddStrengthRow(const std::string& code, const std::string& name, const std::string& cls) override;
    void KeepSubHeaderRows() override;

    // ---- the menu commands' preparation ----
    void SetColumnCount(int n);
    void FitWidthToColumns(int n);
    void SetHeaderCell(int column, const char* utf8);

    // ---- what the stock windows read ----
    int GetCount(bool plus) const { return plus ? PlusCount : MinusCount; }
    // Null while the arrays are absent (no all-stock table at the last reset).
    const STOCK_ENTRY* GetList(bool plus) const;

    // ---- handlers ----
    void FormResize();
    void StringGridEnergyDblClick();
    void StringGridMinusEnergyDblClick();
    void SpeedButtonOKClick();

    int ColumnWidth() const { return columnWidth_; }
    int MinimumClientWidth() const { return 2 * columnWidth_ + 20; }

    EnergyForm ui;
    std::vector<STOCK_ENTRY> PlusList;  // capacity entries, zero-filled; empty: absent
    std::vector<STOCK_ENTRY> MinusList;
    std::int32_t PlusCount = 0;
    std::int32_t MinusCount = 0;
    std::int32_t LastPlusRow = -1;
    // The chooser a double click offers its code to; null: the auto-created one.
    SlotChooser* Chooser = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void OfferRow(StringGrid* grid);
    void Store(std::vector<STOCK_ENTRY>& list, std::int32_t& count, const std::string& code, const std::string& name);
    int columnWidth_ = 0;
    bool laying_ = false;
    bool placed_ = false;
    QPointer<QWidget> centreOn_;
};
