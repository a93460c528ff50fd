// Renders the main window and the dialogs for a person to look at; the
// pictures land in frame-pictures/ beside the test program.
#include "FrameTestSupport.h"

#include "frame/Contract.h"
#include "frame/MainAP.h"
#include "frame/ShowMsg.h"
#include "frame/UserLogin.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Builds the main window, the login in two market layouts, the agreement and two forms of the
// message window, and saves a PNG of each through SaveWidgetPicture. A block's window is destroyed
// before the next block starts, while one FrameEnvironment holds the settings and mode flags for
// them all. The main window's picture is also checked to be a non-empty file; the others are just
// written.
TEST(DialogPictures, MainWindowAndDialogsForReview)
{
    FrameEnvironment env;
    env.SkipWizard();
    {
        TFormMainAP main({});
        main.show();
        main.ui.StatusPanel0->setText(QString::fromUtf8("網路連結中..."));
        main.ui.StatusPanel1->SetProgress(30, 100);
        // As the login shows it while the first lists load.
        QFont font = main.ui.PanelStartMsg->font();
        font.setPointSize(13);
        main.ui.PanelStartMsg->setFont(font);
        // Centres the panel, taken as 225 by 73 pixels: in an area 1000 wide the left edge is
        // (1000 - 225) / 2 = 387.
        main.ui.PanelStartMsg->move((main.ui.MdiArea->width() - 225) / 2, (main.ui.MdiArea->height() - 73) / 2);
        main.ui.PanelStartMsg->show();
        EXPECT_TRUE(QFileInfo(SaveWidgetPicture(&main, QStringLiteral("main-window-start"))).size() > 0);
        main.close();
    }
    {
        TPasswordDlg login;
        login.show();
        SaveWidgetPicture(&login, QStringLiteral("login-taiwan"));
    }
    {
        ModeFlags.ChinaMarket = 1;
        TPasswordDlg login;
        login.show();
        SaveWidgetPicture(&login, QStringLiteral("login-china"));
        // The flags are global, so without this reset the agreement below would be built with the
        // China setting.
        ModeFlags.ChinaMarket = 0;
    }
    {
        TOKBottomDlgContract contract;
        contract.show();
        SaveWidgetPicture(&contract, QStringLiteral("agreement-taiwan"));
    }
    {
        TOKBottomDlgShowMsg message;
        message.Clear();
        message.ShowLine(QString::fromUtf8("目前網頁上已有更新版(1.18),請至'主功能'選單內選擇'程式更新換版'"));
        message.show();
        SaveWidgetPicture(&message, QStringLiteral("message-line"));
        message.hide();
        message.QuestionMode = 1;
        message.Clear();
        message.ShowText(QString::fromUtf8("目前發現有 2 個螢幕可供使用\n"));
        message.ShowText(QString::fromUtf8("請以下列步驟操作:"));
        message.show();
        SaveWidgetPicture(&message, QStringLiteral("message-question"));
    }
}

} // namespace
