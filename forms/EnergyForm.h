#pragma once
// Form description of the energy and pick list dialog TOKBottomDlgEnergy: a
// resizable tool window with the plus grid above the minus grid and a close
// button below. Every text of these lists is Big5 only.
#include "platform/StringGrid.h"
#include "store/Common.h"

#include <QDialog>
#include <QToolButton>

struct EnergyForm {
    static constexpr const char* CloseText = "關閉/回主頁(&R)";
    static constexpr const char* GridHint = "雙擊反白列,加入自選股";
    static constexpr const char* FontName = "細明體";
    static constexpr int FontPixels = 12;
    static constexpr int ButtonWidth = 89;
    static constexpr int ButtonHeight = 22;
    static constexpr int Columns = 8;
    static constexpr TColor PlusColor = 0x5F5FFF;  // light red
    static constexpr TColor MinusColor = 0x00FF00; // lime
    static constexpr const char* Headers[Columns] = {"股票代號", "股票名稱", "  排名", "力道能量",
                                                     "  散戶",   "  實戶",   "  大戶", "  主力"};

    QToolButton* SpeedButtonOK = nullptr;
    StringGrid* StringGridEnergy = nullptr;
    StringGrid* StringGridMinusEnergy = nullptr;

    void setupUi(QDialog* form);

    template <class Handler>
    void Bind(Handler* h)
    {
        QObject::connect(SpeedButtonOK, &QToolButton::clicked, SpeedButtonOK, [h] { h->SpeedButtonOKClick(); });
        StringGridEnergy->OnDblClick = [h] { h->StringGridEnergyDblClick(); };
        StringGridMinusEnergy->OnDblClick = [h] { h->StringGridMinusEnergyDblClick(); };
    }
};
