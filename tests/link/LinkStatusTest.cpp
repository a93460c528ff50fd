// What the link panel says after each way a connection ends, and the bound
// on redirects followed in a row.
#include "LinkTestSupport.h"

#include "platform/TickClock.h"
#include "support/ManualTickClock.h"

namespace {

class LinkStatusTest : public LinkTest {
protected:
    LinkStatusTest()
    {
        LinkState(link).NoReconnect = 0;
        link.Lookup = [](const char*, std::uint32_t* a) {
            *a = 0x7F000001u;
            return true;
        };
    }
    // Runs the connection the timer asks for, as the main window would.
    void RunReconnection()
    {
        clock.Advance(DWORD(link.TimerConnect().Interval()));
        for (UINT m : host.posted)
            if (m == UM_CONNECT)
                link.ConnectServer();
        host.posted.clear();
        socket.Connect();
    }
    ManualTickClock clock{1000};
};

TEST_F(LinkStatusTest, RedirectLoopBetweenTwoServersEndsAsAFailedConnection)
{
    ConnectNow();
    const int opensBefore = socket.OpenCount;
    int followed = 0;
    for (int i = 0; i < REDIRECTS_ALLOWED; ++i) {
        Receive(PlainReply(255, B(i % 2 ? "127.0.0.2:9001" : "127.0.0.3:9002")));
        ASSERT_EQ(link.RedirectPending(), 1) << i;
        ASSERT_EQ(link.TimerConnect().Interval(), REDIRECT_RECONNECT_MS) << i;
        RunReconnection();
        ASSERT_TRUE(socket.Connected()) << i;
        ++followed;
    }
    EXPECT_EQ(socket.OpenCount, opensBefore + followed);
    // One more: not followed, the link has failed and the rotation goes on
    // after the normal pause.
    Receive(PlainReply(255, B("127.0.0.2:9001")));
    EXPECT_FALSE(socket.Active());
    EXPECT_EQ(link.RedirectPending(), 0);
    EXPECT_EQ(host.LastStatus(), "連結有誤,重試中...");
    EXPECT_TRUE(link.TimerConnect().Enabled());
    EXPECT_EQ(link.TimerConnect().Interval(), RECONNECT_MS);
    RunReconnection();
    EXPECT_EQ(socket.Address(), "127.0.0.1") << "the rotation's server, not the redirect's";
}

TEST_F(LinkStatusTest, GrantedLoginStartsTheRedirectCountAfresh)
{
    ConnectNow();
    for (int i = 0; i < REDIRECTS_ALLOWED; ++i) {
        Receive(PlainReply(255, B("127.0.0.2:9001")));
        RunReconnection();
    }
    LinkState(link).LoggedIn = 1;
    link.RequestAfterLogin();
    Receive(PlainReply(255, B("127.0.0.4:9003")));
    EXPECT_EQ(link.RedirectPending(), 1);
    RunReconnection();
    EXPECT_EQ(socket.Address(), "127.0.0.4");
}

TEST_F(LinkStatusTest, SilentPeerIsAFailedLinkNotTheServersClose)
{
    LinkState(link).LoggedIn = 1;
    ConnectNow();
    LinkState(link).KeepAlivesLeft = 1;
    link.SendKeepAlive();
    EXPECT_FALSE(socket.Active());
    EXPECT_EQ(host.LastStatus(), "連結有誤,重試中...");
    EXPECT_EQ(link.SocketFailed(), 0);
    EXPECT_TRUE(link.TimerConnect().Enabled());
    // A server that does close its end is still reported as such.
    RunReconnection();
    socket.PeerClose();
    EXPECT_EQ(host.LastStatus(), "侍服器已終止連線...");
}

} // namespace
