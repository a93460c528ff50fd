#pragma once
// Form description of the stock picker TDlgUserSelectStock (client 196 x 204).
#include "store/Common.h"

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

struct SelStockForm {
    static constexpr BiText Caption{"股名表列", "股名表列"};                  // rule G
    static constexpr BiText Label1Text{"股票代號(名稱):", "股票代号(名称):"}; // rule M

    QFrame* Bevel1 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* EditUserStock = nullptr;
    QListWidget* ListBoxAllStock = nullptr;

    void setupUi(QDialog* form);
};
