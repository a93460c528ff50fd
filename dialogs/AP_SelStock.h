#pragma once
// TDlgUserSelectStock: the modeless type-ahead stock picker. The user types a
// code or the beginning of a name; Enter or a double click hides the picker
// and hands the chosen entry to its owner as UM_STOCK_PICKED. Auto-created at
// start; a stock window and the user stock manager open it.
#include "forms/SelStockForm.h"
#include "platform/Messages.h"
#include "store/Common.h"

#include <QDialog>
#include <QPointer>
#include <cstdint>
#include <vector>

// Posts UM_STOCK_PICKED to owner with its own copy of the entry: the owner's
// handler gets wParam = the copy's address, valid while the handler runs.
bool PostStockPicked(QObject* owner, const STOCK_ENTRY& entry);

// The texts the picker lists and matches, without a window (tests use it).
// True when entry matches the typed text (UTF-8 from the edit) in the market
// of china: an empty text matches everything; else the name without blanks
// begins with the text without blanks (market bytes), or the code (from its
// second character in the China market) does, ignoring ASCII case.
bool StockMatches(const STOCK_ENTRY& entry, const QByteArray& typedBytesWithoutBlanks, bool china);
// "code name", or in the China market "market code-without-class name".
QString StockItemText(const STOCK_ENTRY& entry, bool china);

class TDlgUserSelectStock : public QDialog {
    Q_OBJECT
public:
    explicit TDlgUserSelectStock(QWidget* owner = nullptr);
    ~TDlgUserSelectStock() override;

    // A longer typed text lists nothing.
    static constexpr int kMaxTypedChars = 15;

    void SetStockList(QObject* ownerWindow, const STOCK_ENTRY* entries, std::int32_t count);
    void FormShow();
    void EditUserStockChange();
    // key: a Qt key; fromList when it arrived at the list.
    void EditUserStockKeyDown(int key, bool fromList);
    void ListBoxAllStockDblClick();
    void ListBoxAllStockClick();

    const std::vector<STOCK_ENTRY>& MatchList() const { return MatchList_; }
    const std::vector<STOCK_ENTRY>& SourceList() const { return SourceList_; }
    QObject* OwnerWindow() const { return OwnerWindow_.data(); }

    SelStockForm ui;
    std::int32_t SourceCount = 0;
    BYTE FillOnShow = 1;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPointer<QObject> OwnerWindow_;
    std::vector<STOCK_ENTRY> SourceList_;
    std::vector<STOCK_ENTRY> MatchList_;
};
