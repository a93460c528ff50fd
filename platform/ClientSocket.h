#pragma once
// The non-blocking client socket the link talks to, behind an interface so
// that tests drive the link with a fake.
//
// Lifecycle, for every implementation:
//   Open()  -> Active() is true from here, connecting included; OnConnecting fires
//              inside Open; later OnConnect (connected) or OnError then OnDisconnect.
//   Close() -> when active: Active() becomes false and OnDisconnect fires at once,
//              inside Close. Closing an inactive socket does nothing.
//   OnError -> the handler may zero the error code; the socket then closes itself
//              (if the handler has not) and OnDisconnect follows, also when the
//              connection never came up.
//   OnReadyRead -> bytes are waiting to be read (also when a closed peer's
//              last bytes are kept for the reader); fired again only when
//              more come, so a reader that leaves some asks again by itself.
//   A peer that closes the connection gives OnDisconnect only. Bytes it sent
//   before closing stay readable first: the socket counts as connected until
//   a ReceiveLength after the last of them has been read (or until
//   kPeerCloseDrainMs of the tick clock pass without any of them being read),
//   and OnDisconnect is queued behind what the reader posted for them.
//   Open() on a socket whose previous connection has not gone yet drops that
//   connection first: there is never more than one.
// Events are delivered on the thread that owns the socket; nothing throws.
#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Timer.h"

class QTcpSocket;

class ClientSocketInterface {
public:
    virtual ~ClientSocketInterface() = default;

    // Dotted IPv4 address used when Host is empty.
    virtual void SetAddress(const std::string& address) = 0;
    virtual std::string Address() const = 0;
    virtual void SetPort(int port) = 0;
    virtual int Port() const = 0;
    // Host name looked up by the socket itself; empty: connect to Address.
    virtual void SetHost(const std::string& host) = 0;
    virtual std::string Host() const = 0;

    virtual bool Active() const = 0;    // from Open until closed, connecting included
    virtual bool Connected() const = 0; // the connection is up

    // Starts connecting. False (and no event, still inactive) when the target
    // cannot be used at all: no host and an address that is not dotted IPv4,
    // or a port outside 1..65535.
    virtual bool Open() = 0;
    virtual void Close() = 0;

    // Bytes waiting to be read; -1 on error.
    virtual int ReceiveLength() = 0;
    // Reads up to count bytes; returns the number read (0 when none), -1 on error.
    virtual int ReceiveBuf(void* buffer, int count) = 0;
    // Offers count bytes; returns the number taken (0 once the peer has
    // closed), or -1 when it would block or the socket is not connected.
    virtual int SendBuf(const void* buffer, int count) = 0;

    std::function<void()> OnConnecting;
    std::function<void()> OnConnect;
    std::function<void()> OnDisconnect;
    std::function<void()> OnReadyRead;
    // errorCode: the socket's error number; a handler that sets it to 0 has
    // dealt with the error.
    std::function<void(int& errorCode)> OnError;
};

// The real socket, on QTcpSocket.
class ClientSocket : public QObject, public ClientSocketInterface {
    Q_OBJECT
public:
    explicit ClientSocket(QObject* parent = nullptr);
    ~ClientSocket() override;

    void SetAddress(const std::string& address) override { address_ = address; }
    std::string Address() const override { return address_; }
    void SetPort(int port) override { port_ = port; }
    int Port() const override { return port_; }
    void SetHost(const std::string& host) override { host_ = host; }
    std::string Host() const override { return host_; }

    bool Active() const override { return active_; }
    bool Connected() const override;
    bool Open() override;
    void Close() override;
    int ReceiveLength() override;
    int ReceiveBuf(void* buffer, int count) override;
    int SendBuf(const void* buffer, int count) override;

    // The peer has closed; its last bytes are still kept for the reader.
    bool PeerClosed() const { return active_ && draining_; }
    // What the socket layer holds unread (a bound of kReadBufferBytes while
    // connected, so that a peer faster than the reader is paced by TCP).
    std::int64_t BytesHeld() const;

private:
    void HandleConnected();
    void HandleDisconnected();
    void HandleError(int qtError);
    void FinishPeerClose();
    void ArmDrainTimeout();
    void QueuePeerClose();
    void Shut(); // drops the connection without any event

    QTcpSocket* socket_;
    std::string address_;
    std::string host_;
    int port_ = 0;
    bool active_ = false;
    bool draining_ = false;   // the peer has closed; tail_ holds its last bytes
    std::vector<char> tail_;
    std::size_t tailAtArm_ = 0; // tail_'s size when the drain time-out was armed
    TickTimer drainTimeout_;
    unsigned generation_ = 0; // tells a stale queued close from the current one
};

// The most the socket layer keeps unread for the reader: about the receive
// ring's size, the most one read step can take.
inline constexpr std::int64_t kReadBufferBytes = 64 * 1024;

// How long the last bytes of a closed peer wait while none of them is read.
inline constexpr int kPeerCloseDrainMs = 1000;

// The system's host lookup: the first IPv4 address of name, in host byte
// order. Blocks while the lookup runs. False when there is none.
bool LookupHostIPv4(const char* name, std::uint32_t* hostOrderAddress);
