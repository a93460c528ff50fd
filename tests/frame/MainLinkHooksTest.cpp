// The main window's side of the link: the permission reply, and how replies
// and redraws reach the stock windows.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QHostAddress>
#include <QMdiSubWindow>
#include <QTcpServer>

#include <string>
#include <vector>

#include "FrameTestSupport.h"
#include "frame/MainAP.h"
#include "platform/LegacyText.h"
#include "platform/Messages.h"

namespace {

// A stock window stand-in that notes every message it is given.
class RecordingClient : public QWidget, public MessageHandler {
public:
    // The log is shared and not owned. All windows write to the same one, which is what makes the
    // order between them visible, and it must outlive them.
    RecordingClient(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {}
    LRESULT HandleMessage(UINT msg, WPARAM, LPARAM lParam) override
    {
        // An entry reads name:message:lParam, such as "top0:" followed by the message number and
        // ":42". The wParam is left out.
        log_->push_back(name_ + ":" + std::to_string(msg) + ":" + std::to_string(lParam));
        return 0;
    }

private:
    std::string name_;
    std::vector<std::string>* log_;
};

TEST(MainLinkHooks, GrantedLoginReplyWithoutSemicolonLogsInAndLoadsNoUserStocks)
{
    FixedDesktopEnvironment env;
    env.SkipWizard();
    TFormMainAP main({});
    QByteArray reply = EncodeLegacy(QString::fromUtf8("使用中"), LegacyEncodingFor(false));
    // The buffer ends in a zero byte, but the length passed below leaves it out, so the token is
    // exactly the permission word.
    reply.append('\0');
    main.Lists.UserStockSlots[0].code[0] = '\0';
    main.OnPermissionReply(reply.data(), int(reply.size() - 1));
    EXPECT_EQ(main.Link.LoggedIn(), 1);
    EXPECT_EQ(main.Link.NoReconnect(), 1) << "unchanged by a grant";
    EXPECT_EQ(main.StatusText(STATUS_PANEL_LINK), QString::fromUtf8("權限檢查完成"));
    EXPECT_EQ(main.StatusText(STATUS_PANEL_LOGIN), QString::fromUtf8("使用中"));
    EXPECT_EQ(main.Lists.UserStockSlots[0].code[0], '\0');
}

TEST(MainLinkHooks, RepliesReachMdiChildrenInOrderThenTopLevelWindowsByNumber)
{
    FixedDesktopEnvironment env;
    env.SkipWizard();
    TFormMainAP main({});
    std::vector<std::string> log;
    main.ui.MdiArea->addSubWindow(new RecordingClient("mdiA", &log));
    main.ui.MdiArea->addSubWindow(new RecordingClient("mdiB", &log));
    // Number 3 is declared and registered before number 0, so the expected order can only come
    // from walking the slots by number. The two MDI children belong to the area, while these live
    // on the stack.
    RecordingClient top3("top3", &log), top0("top0", &log);
    main.TopLevelWindows[3] = &top3;
    main.TopLevelWindows[0] = &top0;
    main.SendToClients(UM_PAGE_DATA, 0, 42);
    EXPECT_EQ(log, (std::vector<std::string>{"mdiA:" + std::to_string(UM_PAGE_DATA) + ":42",
                                             "mdiB:" + std::to_string(UM_PAGE_DATA) + ":42",
                                             "top0:" + std::to_string(UM_PAGE_DATA) + ":42",
                                             "top3:" + std::to_string(UM_PAGE_DATA) + ":42"}));
    main.TopLevelWindows = {};
}

TEST(MainLinkHooks, LoginMessageRedrawsEveryStockWindowAfterTheLogin)
{
    FixedDesktopEnvironment env;
    env.SkipWizard();
    TFormMainAP main({});
    PumpEvents(); // the window's own first login
    std::vector<std::string> log;
    main.ui.MdiArea->addSubWindow(new RecordingClient("mdi", &log));
    RecordingClient top("top", &log);
    main.TopLevelWindows[1] = &top;
    // The redraw must be only queued when this returns; the empty log proves it, and the pump then
    // delivers one redraw to each window.
    main.HandleMessage(UM_LOGIN, 0, 0);
    EXPECT_TRUE(log.empty()) << "posted, not sent";
    PumpEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"mdi:" + std::to_string(UM_REDRAW_PAGE) + ":0",
                                             "top:" + std::to_string(UM_REDRAW_PAGE) + ":0"}));
    main.TopLevelWindows = {};
}

} // namespace

namespace {

// Relink while the connection is still coming up: that connection must not
// log in behind the login dialog's back.
TEST(MainLinkHooks, RelinkWhileConnectingDropsTheConnectionThatIsComingUp)
{
    FixedDesktopEnvironment env;
    env.SkipWizard();
    ModalAnswers answers;
    TFormMainAP main({});
    QTcpServer server;
    // Port 0 lets the system pick a free port. The server only listens, and as no events run after
    // Open, the client stays in the connecting state.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    main.ClientSocketReal.SetHost("");
    main.ClientSocketReal.SetAddress("127.0.0.1");
    main.ClientSocketReal.SetPort(server.serverPort());
    ASSERT_TRUE(main.ClientSocketReal.Open());
    // No event has run: the socket is connecting, not connected.
    ASSERT_TRUE(main.ClientSocketReal.Active());
    ASSERT_FALSE(main.ClientSocketReal.Connected());
    // Kept for comparison, since the relink must not change the login state.
    const int logins = main.Link.LoggedIn();
    main.MenuRelinkClick();
    EXPECT_FALSE(main.ClientSocketReal.Active());
    EXPECT_EQ(main.StatusText(STATUS_PANEL_LINK), QString::fromUtf8("已離線."));
    EXPECT_EQ(main.Link.LoggedIn(), logins);
    // A running timer would open a connection again later, so dropping the socket alone would not
    // be enough.
    EXPECT_FALSE(main.Link.TimerConnect().Enabled());
}

} // namespace
