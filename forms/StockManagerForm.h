#pragma once
// Form description of the user stock manager TUserStockManager (client 243 x 242).
#include "store/Common.h"

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <functional>

// An up-down control: two arrow buttons over a position within Min..Max.
// The top arrow asks for Position + Increment, the bottom one for
// Position - Increment; OnChangingEx decides whether the position moves.
class UpDownControl : public QWidget {
    Q_OBJECT
public:
    enum class Direction { Up, Down };
    explicit UpDownControl(QWidget* parent = nullptr);
    int Min = 0;
    int Max = 0;
    int Position = 0;
    int Increment = 1;
    bool Wrap = false;
    // allow (true on entry), the new position and the arrow.
    std::function<void(bool& allow, int newValue, Direction direction)> OnChangingEx;
    // An arrow press, as a click on it makes it.
    void Press(Direction direction);
    QToolButton* UpButton() const { return up_; }
    QToolButton* DownButton() const { return down_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QToolButton* up_;
    QToolButton* down_;
};

struct StockManagerForm {
    static constexpr BiText Caption{"自選股管理", "自选股管理"};        // rule G
    static constexpr BiText Label1Text{"位置變換:", "位置变换:"};       // rule M
    static constexpr BiText AddText{"新增 &Add", "新增 &Add"};          // rule M
    static constexpr BiText DeleteText{"刪除 &Del", "删除 &Del"};       // rule M
    static constexpr BiText OkText{"確定更改 &Y", "确定更改 &Y"};       // rule C
    static constexpr BiText CancelText{"放棄 &C", "放弃 &C"};           // rule C

    QFrame* Bevel1 = nullptr;
    QListWidget* ListBoxStock = nullptr;
    QLabel* Label1 = nullptr;
    UpDownControl* UpDownStockList = nullptr;
    QToolButton* SpeedButtonAdd = nullptr;
    QToolButton* SpeedButtonDelete = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    void setupUi(QDialog* form);
    // Texts by the rules of flags.
    void ApplyTexts(const MODE_FLAGS& flags);
};
