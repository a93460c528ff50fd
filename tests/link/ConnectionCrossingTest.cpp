// The ways a new connection is started (the reconnection timer, a redirect,
// the keep-alive count, the login's own UM_CONNECT) crossing each other: in
// every order there is one connection and one login on it.
#include "LinkTestSupport.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/TickClock.h"
#include "support/ManualTickClock.h"

namespace {

class ConnectionCrossingTest : public LinkTest {
protected:
    // Runs every UM_CONNECT the link has posted, as the main window would,
    // completing the connection after the first open when asked to.
    void DeliverConnects(bool completeFirst)
    {
        while (true) {
            auto it = std::find(host.posted.begin(), host.posted.end(), UINT(UM_CONNECT));
            if (it == host.posted.end())
                return;
            host.posted.erase(it);
            const int opens = socket.OpenCount;
            link.ConnectServer();
            if (completeFirst && socket.OpenCount > opens)
                socket.Connect();
        }
    }
    int LoginsSent()
    {
        const auto frames = SentFrames();
        return int(std::count_if(frames.begin(), frames.end(),
                                 [](const DecodedFrame& f) { return f.command == REQ_LOGIN; }));
    }
};

TEST_F(ConnectionCrossingTest, EveryOrderOfTheReconnectionStartsOpensOneConnection)
{
    const std::vector<std::string> starts = {"timer", "keepalive", "login", "redirect"};
    std::vector<int> order = {0, 1, 2, 3};
    do {
        for (bool completeFirst : {false, true}) {
            ManualTickClock clock(1000);
            FakeClientSocket sock;
            RecordingHost h;
            ServerLink l{h, sock};
            l.Pause = [](DWORD) {};
            l.Lookup = [](const char*, std::uint32_t* a) {
                *a = 0x7F000001u;
                return true;
            };
            h.onRequestLogin = [&] { l.SendLoginRequest("demo", "demo"); };
            LinkState(l).LoggedIn = 1;
            LinkState(l).NoReconnect = 0;
            LinkState(l).TimerConnect.SetEnabled(true);
            std::string what;
            for (int i : order) {
                what += starts[std::size_t(i)] + " ";
                if (starts[std::size_t(i)] == "timer") {
                    clock.Advance(DWORD(l.TimerConnect().Interval()));
                } else if (starts[std::size_t(i)] == "keepalive") {
                    LinkState(l).KeepAlivesLeft = 1;
                    l.SendKeepAlive();
                } else if (starts[std::size_t(i)] == "login") {
                    h.PostToMainWindow(UM_CONNECT);
                } else {
                    // A redirect that comes while no connection is up only
                    // names the next target.
                    std::snprintf(LinkState(l).RedirectAddress, sizeof LinkState(l).RedirectAddress, "127.0.0.1:81");
                    LinkState(l).RedirectPending = 1;
                }
            }
            // Deliver what was posted, then everything a second round of
            // the timer and the count could add.
            for (int round = 0; round < 2; ++round) {
                while (std::find(h.posted.begin(), h.posted.end(), UINT(UM_CONNECT)) != h.posted.end()) {
                    auto it = std::find(h.posted.begin(), h.posted.end(), UINT(UM_CONNECT));
                    h.posted.erase(it);
                    const int opens = sock.OpenCount;
                    l.ConnectServer();
                    if (completeFirst && sock.OpenCount > opens)
                        sock.Connect();
                }
                clock.Advance(DWORD(RECONNECT_MS));
            }
            sock.Connect();
            EXPECT_EQ(sock.OpenCount, 1) << what << completeFirst;
            EXPECT_EQ(sock.CloseCount, 0) << what << completeFirst;
            EXPECT_EQ(h.requestLogins, 1) << what << completeFirst;
            EXPECT_FALSE(l.TimerConnect().Enabled()) << what << completeFirst;
        }
    } while (std::next_permutation(order.begin(), order.end()));
}

// A redirect on a live connection closes it; the keep-alive count running
// out at the same moment and the timer then start one new connection, on
// the redirect's target.
TEST_F(ConnectionCrossingTest, RedirectAndKeepAliveCountCrossingOpenOnlyTheRedirectTarget)
{
    ManualTickClock clock(1000);
    link.Lookup = [](const char*, std::uint32_t* a) {
        *a = 0x7F000001u;
        return true;
    };
    host.onRequestLogin = [&] { link.SendLoginRequest("demo", "demo"); };
    LinkState(link).NoReconnect = 0;
    LinkState(link).LoggedIn = 1;
    ConnectNow();
    const int opens = socket.OpenCount;
    Receive(PlainReply(255, B("127.0.0.9:8100")));
    EXPECT_FALSE(socket.Active());
    LinkState(link).KeepAlivesLeft = 1;
    link.SendKeepAlive(); // inactive and logged in: asks for a connection itself
    clock.Advance(REDIRECT_RECONNECT_MS);
    DeliverConnects(true);
    EXPECT_EQ(socket.OpenCount, opens + 1);
    EXPECT_EQ(socket.Address(), "127.0.0.9");
    EXPECT_EQ(socket.Port(), 8100);
    EXPECT_EQ(LoginsSent(), 1);
    clock.Advance(RECONNECT_MS * 2);
    DeliverConnects(true);
    EXPECT_EQ(socket.OpenCount, opens + 1);
}

} // namespace
