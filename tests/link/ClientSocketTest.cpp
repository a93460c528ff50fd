// The client socket on loopback: the order of its events and its data path.
#include <gtest/gtest.h>

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>
#include <memory>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/ClientSocket.h"
#include "platform/TickClock.h"
#include "support/ManualTickClock.h"
#include "support/EventLoopWait.h"
#include "support/FakeClientSocket.h"

namespace {

// A loopback port that refuses every connection for as long as this object
// lives: bound, so that no other program can take it, and never listening.
class RefusingPort {
public:
    RefusingPort() : fd_(::socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&a), n) == 0 &&
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n) == 0)
            port_ = ntohs(a.sin_port);
    }
    ~RefusingPort()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    int Port() const { return port_; }

private:
    int fd_;
    int port_ = 0;
};

// The socket connected to a local server; the server's side of the
// connection, or null when it did not come up.
std::unique_ptr<QTcpSocket> ConnectThroughLoopback(QTcpServer& server, ClientSocket& socket)
{
    if (!server.listen(QHostAddress::LocalHost, 0))
        return nullptr;
    socket.SetAddress("127.0.0.1");
    socket.SetPort(server.serverPort());
    if (!socket.Open() || !WaitUntil([&] { return socket.Connected() && server.hasPendingConnections(); }))
        return nullptr;
    return std::unique_ptr<QTcpSocket>(server.nextPendingConnection());
}

class ClientSocketTest : public ::testing::Test {
protected:
    ClientSocketTest()
    {
        socket.OnConnecting = [this] { events.push_back("connecting"); };
        socket.OnConnect = [this] { events.push_back("connect"); };
        socket.OnDisconnect = [this] { events.push_back("disconnect"); };
        socket.OnError = [this](int& code) {
            events.push_back("error");
            lastError = code;
            code = 0;
        };
    }
    void ListenAndOpen()
    {
        peer = ConnectThroughLoopback(server, socket);
        ASSERT_NE(peer, nullptr);
    }

    QTcpServer server;
    ClientSocket socket;
    std::unique_ptr<QTcpSocket> peer;
    std::vector<std::string> events;
    int lastError = 0;
};

TEST_F(ClientSocketTest, ConnectSendReceiveAndCloseAtOnce)
{
    ListenAndOpen();
    EXPECT_EQ(events, (std::vector<std::string>{"connecting", "connect"}));
    EXPECT_TRUE(socket.Active());
    EXPECT_EQ(socket.SendBuf("ping", 4), 4);
    ASSERT_TRUE(WaitUntil([&] { return peer->bytesAvailable() >= 4; }));
    EXPECT_EQ(peer->readAll(), QByteArray("ping"));
    peer->write("pong!");
    peer->flush();
    ASSERT_TRUE(WaitUntil([&] { return socket.ReceiveLength() >= 5; }));
    char buf[8] = {};
    EXPECT_EQ(socket.ReceiveBuf(buf, 3), 3);
    EXPECT_EQ(std::string(buf, 3), "pon");
    EXPECT_EQ(socket.ReceiveLength(), 2);
    socket.Close();
    // The disconnect comes inside Close, not later.
    EXPECT_EQ(events.back(), "disconnect");
    EXPECT_FALSE(socket.Active());
    EXPECT_FALSE(socket.Connected());
    EXPECT_EQ(socket.SendBuf("x", 1), -1);
    // The peer has seen the close by now, so anything the socket still had
    // to report has had its turn.
    ASSERT_TRUE(WaitUntil([&] { return peer->state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(events.size(), 3u); // nothing more after the close
}

TEST_F(ClientSocketTest, PeerCloseIsADisconnectWithoutError)
{
    ListenAndOpen();
    peer->close();
    ASSERT_TRUE(WaitUntil([&] { return !socket.Active(); }));
    EXPECT_EQ(events, (std::vector<std::string>{"connecting", "connect", "disconnect"}));
}

TEST_F(ClientSocketTest, PeerCloseKeepsItsLastBytesReadable)
{
    ListenAndOpen();
    peer->write("last words");
    peer->flush();
    peer->disconnectFromHost();
    // Read on every pass of the event loop, as the link's reader step does:
    // the bytes are taken in the pass after the one that saw the close.
    std::string got;
    ASSERT_TRUE(WaitUntil([&] {
        if (socket.Connected()) {
            const int n = socket.ReceiveLength();
            if (n > 0) {
                char b[64];
                const int r = socket.ReceiveBuf(b, std::min(n, 64));
                if (r > 0)
                    got.append(b, std::size_t(r));
            }
        }
        return !socket.Active();
    }));
    EXPECT_EQ(got, "last words");
    EXPECT_EQ(events, (std::vector<std::string>{"connecting", "connect", "disconnect"}));
}

// A reader that asks for the peer's last bytes but takes none of them (its
// ring full) must not keep a dead peer connected: the drain times out.
TEST_F(ClientSocketTest, PeerCloseDrainThatTakesNothingStillEndsInADisconnect)
{
    ManualTickClock clock(1000);
    ListenAndOpen();
    peer->write("redirect");
    peer->flush();
    peer->disconnectFromHost();
    ASSERT_TRUE(WaitUntil([&] { return socket.PeerClosed(); }));
    EXPECT_EQ(socket.ReceiveLength(), 8);
    clock.Advance(kPeerCloseDrainMs - 1);
    PumpEvents();
    EXPECT_TRUE(socket.Connected());
    clock.Advance(1);
    EXPECT_TRUE(socket.Active()) << "the disconnect waits behind what is already posted";
    PumpEvents();
    EXPECT_FALSE(socket.Active());
    EXPECT_EQ(events, (std::vector<std::string>{"connecting", "connect", "disconnect"}));
}

// The reader takes the closed peer's last bytes and posts their parse; the
// drain's time-out runs before the event loop gets to that parse. The
// disconnect must still come after the parse, or a refusal would be shown as
// a lost connection and a new one would start by itself.
TEST_F(ClientSocketTest, LastFrameOfAClosedPeerIsParsedBeforeTheDisconnect)
{
    ManualTickClock clock(1000);
    ListenAndOpen();
    int readyReads = 0;
    socket.OnReadyRead = [&] { ++readyReads; };
    peer->write("refused");
    peer->flush();
    peer->disconnectFromHost();
    ASSERT_TRUE(WaitUntil([&] { return socket.PeerClosed(); }));
    EXPECT_GE(readyReads, 1) << "a reader that missed the bytes is told again";
    QObject parser;
    char b[16];
    ASSERT_EQ(socket.ReceiveBuf(b, sizeof b), 7);
    QMetaObject::invokeMethod(&parser, [&] { events.push_back("parse"); }, Qt::QueuedConnection);
    clock.Advance(kPeerCloseDrainMs);
    PumpEvents();
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events[2], "parse");
    // The reader asks again after its parse: now the disconnect follows.
    EXPECT_EQ(socket.ReceiveLength(), 0);
    PumpEvents();
    EXPECT_EQ(events, (std::vector<std::string>{"connecting", "connect", "parse", "disconnect"}));
}

// Even a reader that never asks again does not hold the dead peer: one more
// drain period without a read ends it.
TEST_F(ClientSocketTest, EmptiedDrainEndsAfterOneMorePeriodWithoutReads)
{
    ManualTickClock clock(1000);
    ListenAndOpen();
    peer->write("bye");
    peer->flush();
    peer->disconnectFromHost();
    ASSERT_TRUE(WaitUntil([&] { return socket.PeerClosed(); }));
    char b[8];
    ASSERT_EQ(socket.ReceiveBuf(b, sizeof b), 3);
    clock.Advance(kPeerCloseDrainMs);
    PumpEvents();
    EXPECT_TRUE(socket.Active());
    clock.Advance(kPeerCloseDrainMs);
    PumpEvents();
    EXPECT_FALSE(socket.Active());
}

// A peer that sends without pause: what the socket holds never passes its
// bound while the reader leaves the bytes there, the rest waits in TCP (the
// sender is held back), and every byte still arrives, in order.
TEST_F(ClientSocketTest, FastPeerIsPacedByTcpInsteadOfFillingMemory)
{
    constexpr std::size_t kTotal = 8u << 20; // far beyond every buffer on the way
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&a), len), 0);
    ASSERT_EQ(::listen(listener, 1), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len), 0);
    std::atomic<std::size_t> sent{0};
    std::thread sender([&] {
        const int fd = ::accept(listener, nullptr, nullptr);
        if (fd < 0)
            return;
        std::vector<unsigned char> chunk(64 * 1024);
        while (sent < kTotal) {
            const std::size_t n0 = std::min(chunk.size(), kTotal - sent);
            for (std::size_t i = 0; i < n0; ++i)
                chunk[i] = static_cast<unsigned char>((sent + i) * 7);
            const ssize_t n = ::send(fd, chunk.data(), n0, MSG_NOSIGNAL);
            if (n <= 0)
                break;
            sent += std::size_t(n);
        }
        ::close(fd);
    });
    socket.SetAddress("127.0.0.1");
    socket.SetPort(ntohs(a.sin_port));
    ASSERT_TRUE(socket.Open());
    // The reader takes the bytes only once the socket holds its bound (or
    // the sender is done): without the bound the socket would hold megabytes.
    std::int64_t most = 0;
    std::size_t got = 0;
    bool inOrder = true;
    std::vector<char> b(static_cast<std::size_t>(kReadBufferBytes));
    ASSERT_TRUE(WaitUntil([&] {
        most = std::max(most, socket.BytesHeld());
        if (socket.Connected() && (socket.BytesHeld() >= kReadBufferBytes || sent == kTotal)) {
            const int n = socket.ReceiveBuf(b.data(), int(b.size()));
            for (int i = 0; i < n; ++i)
                inOrder = inOrder && b[std::size_t(i)] == char(static_cast<unsigned char>((got + std::size_t(i)) * 7));
            got += std::size_t(std::max(n, 0));
        }
        return got == kTotal || !socket.Active();
    }));
    sender.join();
    ::close(listener);
    EXPECT_EQ(got, kTotal);
    EXPECT_TRUE(inOrder);
    EXPECT_LE(most, kReadBufferBytes);
}

TEST_F(ClientSocketTest, RefusedConnectionGivesErrorThenDisconnect)
{
    RefusingPort refusing;
    ASSERT_NE(refusing.Port(), 0);
    socket.SetAddress("127.0.0.1");
    socket.SetPort(refusing.Port());
    ASSERT_TRUE(socket.Open());
    EXPECT_TRUE(socket.Active()); // connecting counts as active
    EXPECT_FALSE(socket.Connected());
    ASSERT_TRUE(WaitUntil([&] { return !socket.Active(); }));
    EXPECT_EQ(events, (std::vector<std::string>{"connecting", "error", "disconnect"}));
    EXPECT_NE(lastError, 0);
}

TEST_F(ClientSocketTest, UnusableTargetIsRefusedWithoutEvents)
{
    socket.SetAddress("not an address");
    socket.SetPort(80);
    EXPECT_FALSE(socket.Open());
    socket.SetAddress("127.0.0.1");
    socket.SetPort(0);
    EXPECT_FALSE(socket.Open());
    EXPECT_FALSE(socket.Active());
    EXPECT_TRUE(events.empty());
    socket.Close(); // closing an inactive socket does nothing
    EXPECT_TRUE(events.empty());
}

// The fake socket stands in for the real one in the link tests, so both must
// raise their events in the same order. One table of scenarios runs against
// the fake and against the real socket with a local server as its peer.
enum class SocketStep { OpenRefused, OpenAccepted, PeerSends, PeerCloses, ClientCloses };

struct SocketScenario {
    const char* name;
    std::vector<SocketStep> steps;
    std::vector<std::string> events;
};

// Records the events of either socket; repeated ready-read events in a row
// count as one (the real socket may tell a reader again).
class EventLog {
public:
    void Attach(ClientSocketInterface& s)
    {
        s.OnConnecting = [this] { Add("connecting"); };
        s.OnConnect = [this] { Add("connect"); };
        s.OnDisconnect = [this] { Add("disconnect"); };
        s.OnReadyRead = [this] { Add("read"); };
        s.OnError = [this](int& code) {
            Add("error");
            code = 0;
        };
    }
    void Add(const char* e)
    {
        if (!(e == std::string("read") && !events.empty() && events.back() == "read"))
            events.push_back(e);
    }
    std::vector<std::string> events;
};

// Takes whatever the socket holds, as the link's reader step does.
void Drain(ClientSocketInterface& s, std::string& got)
{
    if (!s.Connected())
        return;
    char b[64];
    const int n = s.ReceiveBuf(b, sizeof b);
    if (n > 0)
        got.append(b, std::size_t(n));
}

std::vector<std::string> RunOnFake(const SocketScenario& scenario)
{
    FakeClientSocket s;
    EventLog log;
    log.Attach(s);
    std::string got;
    for (SocketStep step : scenario.steps) {
        switch (step) {
        case SocketStep::OpenRefused:
            s.Open();
            s.Fail();
            break;
        case SocketStep::OpenAccepted:
            s.Open();
            s.Connect();
            break;
        case SocketStep::PeerSends:
            s.Feed("abc", 3);
            Drain(s, got);
            break;
        case SocketStep::PeerCloses: s.PeerClose(); break;
        case SocketStep::ClientCloses: s.Close(); break;
        }
    }
    return log.events;
}

std::vector<std::string> RunOnRealSocket(const SocketScenario& scenario)
{
    ClientSocket s;
    EventLog log;
    log.Attach(s);
    RefusingPort refusing;
    QTcpServer server;
    std::unique_ptr<QTcpSocket> peer;
    std::string got;
    for (SocketStep step : scenario.steps) {
        switch (step) {
        case SocketStep::OpenRefused:
            EXPECT_NE(refusing.Port(), 0);
            s.SetAddress("127.0.0.1");
            s.SetPort(refusing.Port());
            EXPECT_TRUE(s.Open());
            EXPECT_TRUE(WaitUntil([&] { return !s.Active(); }));
            break;
        case SocketStep::OpenAccepted:
            peer = ConnectThroughLoopback(server, s);
            if (peer == nullptr) {
                ADD_FAILURE() << "no loopback connection";
                return log.events;
            }
            break;
        case SocketStep::PeerSends:
            got.clear();
            peer->write("abc");
            peer->flush();
            EXPECT_TRUE(WaitUntil([&] {
                Drain(s, got);
                return got.size() >= 3;
            }));
            break;
        case SocketStep::PeerCloses:
            peer->disconnectFromHost();
            EXPECT_TRUE(WaitUntil([&] {
                Drain(s, got);
                return !s.Active();
            }));
            break;
        case SocketStep::ClientCloses:
            s.Close();
            // Once the peer has seen the close, anything the socket still had
            // to report has had its turn.
            EXPECT_TRUE(WaitUntil([&] { return peer->state() == QAbstractSocket::UnconnectedState; }));
            break;
        }
    }
    return log.events;
}

const SocketScenario kSocketScenarios[] = {
    {"refused", {SocketStep::OpenRefused}, {"connecting", "error", "disconnect"}},
    {"client closes", {SocketStep::OpenAccepted, SocketStep::ClientCloses}, {"connecting", "connect", "disconnect"}},
    {"peer closes", {SocketStep::OpenAccepted, SocketStep::PeerCloses}, {"connecting", "connect", "disconnect"}},
    {"data then client close",
     {SocketStep::OpenAccepted, SocketStep::PeerSends, SocketStep::ClientCloses},
     {"connecting", "connect", "read", "disconnect"}},
    {"data then peer close",
     {SocketStep::OpenAccepted, SocketStep::PeerSends, SocketStep::PeerCloses},
     {"connecting", "connect", "read", "disconnect"}},
};

TEST(FakeClientSocketTest, EventOrderMatchesTheRealSocket)
{
    for (const SocketScenario& scenario : kSocketScenarios) {
        const std::vector<std::string> real = RunOnRealSocket(scenario);
        EXPECT_EQ(real, scenario.events) << scenario.name;
        EXPECT_EQ(RunOnFake(scenario), real) << scenario.name;
    }
}

} // namespace
