#pragma once
// TUserStockManager: the modal editor of the user's 20 stock slots. Stocks are
// added through the stock picker, deleted and moved up or down; OK hands the
// edited slots back to the main window, Cancel changes nothing.
#include "forms/StockManagerForm.h"
#include "platform/Messages.h"
#include "store/Common.h"

#include <QDialog>
#include <QPointer>
#include <cstdint>
#include <vector>

class TDlgUserSelectStock;

class TUserStockManager : public QDialog, public MessageHandler {
    Q_OBJECT
public:
    explicit TUserStockManager(QWidget* owner = nullptr);
    ~TUserStockManager() override;

    static constexpr BiText DuplicateText{"您選的股票代號,目前已在自選股內,不需增加.",
                                          "您选的股票代号,目前已在自选股内,不需增加."}; // rule G
    static constexpr BiText FullText{"自選股已滿,請先行刪除不需要的股票,再運行新增功能.",
                                     "自选股已满,请先行删除不需要的股票,再运行新增功能."}; // rule G

    // The auto-created picker the Add button opens.
    void SetStockPicker(TDlgUserSelectStock* picker) { picker_ = picker; }

    void LoadLists(const STOCK_ENTRY* all, std::int32_t allCount, std::int32_t capacity, const STOCK_ENTRY* userSlots);
    void AddStock(STOCK_ENTRY entry);
    // StockManagerWindowProc: UM_STOCK_PICKED adds the picked stock.
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    const STOCK_ENTRY* UserList() const { return UserList_.data(); }
    std::int32_t Capacity() const { return Capacity_; }
    std::int32_t AllCount() const { return AllCount_; }

    void SpeedButtonAddClick();
    void SpeedButtonDeleteClick();
    void ListBoxStockClick();
    void UpDownStockListChangingEx(bool& allowChange, int newValue, UpDownControl::Direction direction);
    // The selected item's index, -1 when none.
    int SelectedIndex() const;

    StockManagerForm ui;

    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Select(int index);
    std::int32_t Capacity_ = 0;
    std::int32_t AllCount_ = 0;
    std::vector<STOCK_ENTRY> UserList_;
    std::vector<STOCK_ENTRY> AllList_;
    QPointer<TDlgUserSelectStock> picker_;
    bool pickerBorrowed_ = false;
    QPointer<QWidget> pickerOwner_; // the picker's owner before it was borrowed
};
