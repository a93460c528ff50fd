// The real socket path: a loopback peer sends the server's bytes in pieces
// (and may close), the client's socket, reader, ring and parser take them
// through their own events. What the socket holds stays within its bound.
#include "FuzzSupport.h"
#include "support/EventLoopWait.h"

#include "link/ClientRead.h"
#include "link/ServerLink.h"
#include "platform/ClientSocket.h"
#include "store/Common.h"
#include "tools/quote-sim/SimWire.h"
#include "support/ServerLinkTestAccess.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

class CountingHost : public ServerLinkHost {
public:
    explicit CountingHost(ServerLink*& link) : link_(link) {}
    void DataArrived() override
    {
        ServerLink** link = &link_;
        QTimer::singleShot(0, [link] {
            if (*link)
                (*link)->ParseReceived();
        });
    }
    void SendToClients(UINT, WPARAM, LPARAM) override { ++replies; }
    void OnPermissionReply(char*, int) override { ++replies; }
    int replies = 0;

private:
    ServerLink*& link_;
};

// Runs the event loop until done() holds; the socket never holds more than held.
template <typename Done>
bool Pump(Done done, std::int64_t held, ClientSocket& socket)
{
    return WaitUntil([&] {
        if (socket.BytesHeld() > held)
            std::abort();
        return done();
    });
}

} // namespace

// Input: flags (bit 0: the peer closes after its last piece; bits 1..3: the
// number of pieces less one), then the unscrambled bytes the server sends.
int FuzzSocketPath(const std::uint8_t* data, std::size_t size, int)
{
    FuzzSetUp();
    ModeFlags = MODE_FLAGS{};
    FuzzInput in(data, size);
    const std::uint8_t flags = in.Byte();
    const bool peerCloses = (flags & 1) != 0;
    const std::size_t pieces = std::size_t((flags >> 1) & 7) + 1;
    std::string stream = in.Rest();
    SimScrambleReply(stream);

    static QTcpServer* server = nullptr;
    if (server == nullptr) {
        server = new QTcpServer;
        if (!server->listen(QHostAddress::LocalHost, 0))
            return 0;
    }
    ServerLink* linkRef = nullptr;
    CountingHost host(linkRef);
    ClientSocket socket;
    ServerLink link(host, socket);
    linkRef = &link;
    link.Pause = [](DWORD) {};
    link.Lookup = [](const char*, std::uint32_t*) { return false; };
    LinkState(link).NoReconnect = 1;
    link.CreateReader();
    link.Reader()->Resume();
    socket.SetAddress("127.0.0.1");
    socket.SetPort(server->serverPort());
    socket.Open();
    if (!Pump([&] { return server->hasPendingConnections() && socket.Connected(); }, 0, socket))
        return 0;
    std::unique_ptr<QTcpSocket> peer(server->nextPendingConnection());
    const std::size_t step = stream.size() / pieces + 1;
    for (std::size_t from = 0; from < stream.size(); from += step) {
        if (peer->state() != QAbstractSocket::ConnectedState)
            break; // the client has closed (a redirect, a stalled payload)
        peer->write(stream.data() + from, qint64(std::min(step, stream.size() - from)));
        peer->flush();
        PumpEvents(1);
    }
    if (peerCloses)
        peer->disconnectFromHost();
    // Done when the peer has handed everything over and the client has
    // taken and parsed it, or the connection has gone.
    Pump([&] {
        return !socket.Active() ||
               (peer->bytesToWrite() == 0 && socket.BytesHeld() == 0 && link.Ring().RingRead() == link.Ring().RingWrite() &&
                !peerCloses);
    }, kReadBufferBytes, socket);
    linkRef = nullptr;
    link.Shutdown();
    peer->abort();
    PumpEvents(1);
    return 0;
}
