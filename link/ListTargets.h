#pragma once
// What the list loaders need of the list dialogs. The energy and pick list
// dialog and the reference and ranking list dialog implement these; tests
// give recorders. Texts are the payload's bytes (market encoding), at most
// 99 bytes each; codes are already in the client's form and checked.
#include <array>
#include <string>

inline constexpr int ENERGY_FIELDS = 8; // code, name, rank, energy and four investor classes
inline constexpr int PRICE_FIELDS = 6;  // code, name, open, high, low, close

using EnergyTexts = std::array<std::string, ENERGY_FIELDS>;
using PriceTexts = std::array<std::string, PRICE_FIELDS>;

// The energy rankings and the pick lists (two grids: plus and minus).
class EnergyListTarget {
public:
    virtual ~EnergyListTarget() = default;
    virtual void ResetLists() = 0;
    // A UTF-8 literal (these lists are Big5 only).
    virtual void SetListCaption(const char* utf8) = 0;
    // index: the record's place in its list (0 is the day list's sub-header).
    virtual void AddEnergyRow(const EnergyTexts& texts, int index, bool realtime) = 0;
    virtual void AddStrengthRow(const std::string& code, const std::string& name, const std::string& cls) = 0;
    // After a whole day list: at least 3 rows and 2 fixed rows in both grids,
    // so that the sub-header stays in view.
    virtual void KeepSubHeaderRows() = 0;
};

// The buy and sell reference lists and the gain rankings (one grid).
class PriceListTarget {
public:
    virtual ~PriceListTarget() = default;
    virtual void ResetList() = 0;
    virtual void AddPriceRow(const PriceTexts& texts, int row) = 0;
    virtual void SetTextCell(const std::string& text, int column, int row) = 0;
    // title: a UTF-8 literal.
    virtual void SetTitleCount(const char* title, int count) = 0;
};
