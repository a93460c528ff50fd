#pragma once
// TOKBottomDlgChoiceStock: the modal slot chooser through which one stock is
// put into the 20-slot user list. The main window keeps its slots in step
// (SetSlot) and receives the edited slots through SetUserStocks.
#include "dialogs/SlotChooser.h"
#include "forms/ChoiceStockForm.h"
#include "platform/MessageService.h"
#include "store/Common.h"

#include <QDialog>
#include <functional>

inline constexpr int CHOICE_SLOTS = 20;

inline constexpr BiText kCodeInListText{"您所選的股名已在自選單內,!!! 不需加入 !!!",
                                        "您所选的股名已在自选单内,!!! 不需加入 !!!"}; // rule G
inline constexpr BiText kNoSlotText{"您未選擇取代位置,!!! 請重新選擇一遍 !!!",
                                    "您未选择取代位置,!!! 请重新选择一遍 !!!"}; // rule G
inline constexpr BiText kChooserMessageTitle{"訊息", "讯息"};                  // rule G

class TOKBottomDlgChoiceStock : public QDialog, public SlotChooser {
    Q_OBJECT
public:
    explicit TOKBottomDlgChoiceStock(QWidget* owner = nullptr);
    ~TOKBottomDlgChoiceStock() override;

    // Slot n (0..19) := code and name (texts of at most 15 bytes); n >= 20 is ignored.
    void SetSlot(const char* code, const char* name, int n);
    bool PrepareAdd(const char* code) override;
    int ShowChooser() override;
    void OKBtnClick();

    // The chosen radio item, -1 for none.
    int ItemIndex() const;
    void SetItemIndex(int index);
    QString ItemText(int index) const;

    // TFormMainAP::SetUserStocks (entries, count).
    std::function<void(const STOCK_ENTRY* entries, int count)> SetUserStocks;

    ChoiceStockForm ui;
    STOCK_ENTRY Slots[CHOICE_SLOTS] = {};
    char PendingCode[16] = {};
    char CaptionText[100] = {};
    // What OKBtnClick decided: mrOk, or mrCancel without a chosen slot.
    int ModalResultValue = mrNone;

protected:
    void reject() override;
};

// The auto-created chooser (null before it is made and after it is gone).
extern TOKBottomDlgChoiceStock* OKBottomDlgChoiceStock;
