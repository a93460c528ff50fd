// Sending a frame over a socket that takes it in parts or not at all, and
// the steps of the connect handler.
#include "LinkTestSupport.h"

#include <functional>

namespace {

// A fake socket that takes at most Take bytes per send and can run a step
// (the peer going away) inside a send.
class PartialSocket : public FakeClientSocket {
public:
    // Notes the count on offer before cutting it, then hands at most Take bytes to the fake and
    // returns its result, so the link sees a short send. onSend runs before the bytes are handed
    // on, so a Close in it strikes the send in progress.
    int SendBuf(const void* buffer, int count) override
    {
        offered.push_back(count);
        if (onSend)
            onSend();
        return FakeClientSocket::SendBuf(buffer, Take > 0 && count > Take ? Take : count);
    }
    // Zero means no limit.
    int Take = 0;
    std::vector<int> offered; // the count of every send as the link offered it
    std::function<void()> onSend;
};

class SendAndConnectTest : public ::testing::Test {
protected:
    // Pause only notes the time asked for, so no test sleeps, and Lookup fails at once, so no name
    // is really resolved.
    SendAndConnectTest()
    {
        link.Pause = [this](DWORD ms) { pauses.push_back(ms); };
        link.Lookup = [](const char*, std::uint32_t*) { return false; };
        socket.SetAddress("127.0.0.1");
        socket.SetPort(80);
    }
    void OpenAndConnect()
    {
        socket.Open();
        socket.Connect();
        // Drops what connecting itself sent and posted. The offered counts are kept, so a test
        // that checks them has to clear them first.
        socket.Sent.clear();
        socket.SendCalls.clear();
        host.posted.clear();
    }
    TestEnvironment env;
    RecordingHost host;
    PartialSocket socket;
    ServerLink link{host, socket};
    std::vector<DWORD> pauses;
};

TEST_F(SendAndConnectTest, SocketThatTakesPartOfAFrameIsOfferedTheRestAtOnce)
{
    OpenAndConnect();
    socket.Take = 4;
    socket.offered.clear();
    link.RequestStockData("2330", PAGE_DAY, 3, 0);
    bool clean = false;
    const auto frames = DecodeClientStream(socket.Sent, &clean);
    ASSERT_TRUE(clean);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].text, "2330;3;");
    // 10 bytes: 4, then the 6 left, then the 2 left; no pause between parts.
    EXPECT_EQ(socket.offered, (std::vector<int>{10, 6, 2}));
    EXPECT_TRUE(pauses.empty());
}

TEST_F(SendAndConnectTest, FrameTextTheLengthByteCannotHoldIsNotSent)
{
    OpenAndConnect();
    for (int text : {REQUEST_TEXT_MAX, REQUEST_TEXT_MAX + 1}) {
        socket.Sent.clear();
        socket.SendCalls.clear();
        std::vector<char> frame(std::size_t(REQUEST_HEADER_BYTES + text), 'x');
        // The rest of the header keeps its 'x' filler, so the length checked below has to be
        // written by SendPacket and not by its caller.
        frame[0] = char(REQUEST_START);
        frame[1] = char(REQ_KEEP_ALIVE);
        link.SendPacket(frame.data(), int(frame.size()));
        if (text == REQUEST_TEXT_MAX) {
            const auto frames = DecodeClientStream(socket.Sent);
            ASSERT_EQ(frames.size(), 1u);
            EXPECT_EQ(frames[0].length, REQUEST_TEXT_MAX);
        } else {
            EXPECT_TRUE(socket.SendCalls.empty()) << "an over-long text would desynchronise the server";
        }
    }
}

TEST_F(SendAndConnectTest, ConnectionGoneDuringTheConnectBurst)
{
    struct Case {
        const char* what;
        BYTE loggedIn;
        bool loginRequested;
        bool loginPosted;
    };
    for (const Case c : {Case{"not logged in: the login dialog comes back", 0, false, true},
                         Case{"logged in: the login exchange still runs", 1, true, false}}) {
        host.posted.clear();
        host.requestLogins = 0;
        LinkState(link).LoggedIn = c.loggedIn;
        // The step from the last round refers to that round's sends counter, which no longer
        // exists, so it is removed before the socket is used again.
        socket.onSend = nullptr;
        socket.Open();
        // The peer goes away while the hello is offered.
        int sends = 0;
        socket.onSend = [&] {
            // The first send still goes through; the second finds the socket closed under it, and
            // so do the connect steps that follow.
            if (++sends == 2)
                socket.Close();
        };
        socket.Connect();
        EXPECT_FALSE(socket.Active()) << c.what;
        // Exactly one of the two happens in each case: the host is asked to log in, or UM_LOGIN is
        // posted.
        EXPECT_EQ(host.requestLogins == 1, c.loginRequested) << c.what;
        EXPECT_EQ(std::count(host.posted.begin(), host.posted.end(), UINT(UM_LOGIN)) == 1, c.loginPosted) << c.what;
        EXPECT_EQ(host.LastStatus(), "已與服務器連結.") << c.what;
    }
}

TEST_F(SendAndConnectTest, ConnectDropsUnreadBytesAndResetsTheParserWhileTheReaderIsSuspended)
{
    link.CreateReader();
    link.Reader()->Resume();
    bool suspendedDuringLogin = false;
    // Reads the flag from inside the login request, because by the time Connect returns the reader
    // has been resumed.
    host.onRequestLogin = [&] { suspendedDuringLogin = link.Reader()->Suspended(); };
    // Leftovers of an earlier connection: a parser that is not at -1, and ring positions that
    // differ, so bytes count as unread.
    LinkState(link).ParserState = 3;
    ServerLinkTestAccess::PlaceRing(link.Ring(), 123, 7);
    LinkState(link).LoggedIn = 1;
    socket.Open();
    socket.Connect();
    EXPECT_EQ(host.requestLogins, 1);
    EXPECT_TRUE(suspendedDuringLogin);
    EXPECT_EQ(link.Ring().RingRead(), link.Ring().RingWrite());
    EXPECT_EQ(link.ParserState(), -1);
    EXPECT_FALSE(link.Reader()->Suspended());
}

} // namespace
