#pragma once
// Form description of the reference and ranking list dialog TOKBottomDlgBSInfo:
// a resizable tool window with one grid and a close button below.
#include "platform/StringGrid.h"
#include "store/Common.h"

#include <QDialog>
#include <QToolButton>

struct BSInfoForm {
    static constexpr const char* Caption = "Dialog";
    static constexpr BiText CloseText{"關閉/回主頁(&R)", "关闭/回主页(&R)"};          // rule M
    static constexpr BiText GridHint{"雙擊反白列,加入自選股", "双击反白列,加入自选股"}; // rule D
    static constexpr const char* FontName = "細明體";
    static constexpr int FontPixels = 12;
    static constexpr int ButtonWidth = 97;
    static constexpr int ButtonHeight = 22;
    static constexpr int Columns = 6;
    // Headers by rule M.
    static constexpr BiText Headers[Columns] = {{"  代號", "  代号"}, {"  名稱", "  名称"}, {"   開", "   开"},
                                                {"   高", "   高"},   {"   低", "   低"},   {"   收", "   收"}};

    QToolButton* SpeedButtonOK = nullptr;
    StringGrid* StringGridBSInfo = nullptr;

    void setupUi(QDialog* form);

    template <class Handler>
    void Bind(Handler* h)
    {
        QObject::connect(SpeedButtonOK, &QToolButton::clicked, SpeedButtonOK, [h] { h->SpeedButtonOKClick(); });
        StringGridBSInfo->OnDblClick = [h] { h->StringGridBSInfoDblClick(); };
    }
};
