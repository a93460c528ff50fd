#include "platform/ClientSocket.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <cstring>

namespace {
// Winsock's numbers for the errors a client socket reports most; others keep
// an offset so that the code is never 0 (0 means "handled").
int ErrorNumber(int qtError)
{
    switch (qtError) {
    case QAbstractSocket::ConnectionRefusedError: return 10061;
    case QAbstractSocket::HostNotFoundError: return 11001;
    case QAbstractSocket::SocketTimeoutError: return 10060;
    case QAbstractSocket::NetworkError: return 10050;
    default: return 10000 + (qtError < 0 ? 999 : qtError);
    }
}

bool IsDottedIPv4(const std::string& text)
{
    QHostAddress a;
    return a.setAddress(QString::fromStdString(text)) && a.protocol() == QAbstractSocket::IPv4Protocol;
}
} // namespace

ClientSocket::ClientSocket(QObject* parent) : QObject(parent), socket_(new QTcpSocket(this))
{
    // A peer that sends faster than the reader takes is held back by TCP
    // instead of filling memory.
    socket_->setReadBufferSize(kReadBufferBytes);
    drainTimeout_.OnExpire = [this] {
        // The time-out only ends a drain that no longer moves: while the
        // reader keeps taking bytes, however slowly a loaded machine lets it,
        // the rest waits for it. A reader that asks and takes nothing (its
        // ring full) cannot hold a dead peer.
        if (!draining_)
            return;
        if (tail_.size() < tailAtArm_) {
            ArmDrainTimeout();
            return;
        }
        QueuePeerClose();
    };
    connect(socket_, &QTcpSocket::readyRead, this, [this] {
        if (active_ && !draining_ && OnReadyRead)
            OnReadyRead();
    });
    connect(socket_, &QTcpSocket::connected, this, [this] { HandleConnected(); });
    connect(socket_, &QTcpSocket::disconnected, this, [this] { HandleDisconnected(); });
    connect(socket_, &QTcpSocket::errorOccurred, this,
            [this](QAbstractSocket::SocketError e) { HandleError(int(e)); });
}

ClientSocket::~ClientSocket()
{
    // No events while the owner is going away.
    OnConnecting = nullptr;
    OnConnect = nullptr;
    OnDisconnect = nullptr;
    OnError = nullptr;
    OnReadyRead = nullptr;
    Shut();
}

bool ClientSocket::Connected() const
{
    if (!active_)
        return false;
    if (draining_)
        return true; // until the reader has been told there is nothing more
    return socket_->state() == QAbstractSocket::ConnectedState;
}

bool ClientSocket::Open()
{
    if (active_)
        return true;
    if (port_ < 1 || port_ > 65535)
        return false;
    if (host_.empty() && !IsDottedIPv4(address_))
        return false;
    // Whatever is left of an earlier connection goes before the new one comes.
    if (socket_->state() != QAbstractSocket::UnconnectedState)
        Shut();
    active_ = true;
    if (OnConnecting)
        OnConnecting();
    if (!active_) // the handler closed it
        return true;
    if (!host_.empty())
        socket_->connectToHost(QString::fromStdString(host_), quint16(port_));
    else
        socket_->connectToHost(QHostAddress(QString::fromStdString(address_)), quint16(port_));
    return true;
}

void ClientSocket::Shut()
{
    ++generation_;
    draining_ = false;
    tail_.clear();
    drainTimeout_.Stop();
    const QSignalBlocker block(socket_);
    socket_->abort();
}

void ClientSocket::Close()
{
    if (!active_)
        return;
    active_ = false;
    Shut();
    if (OnDisconnect)
        OnDisconnect();
}

void ClientSocket::HandleConnected()
{
    if (active_ && OnConnect)
        OnConnect();
}

void ClientSocket::HandleDisconnected()
{
    if (!active_ || draining_)
        return;
    // The peer's last bytes (a refusal, a redirect) must still reach the reader.
    const QByteArray rest = socket_->readAll();
    if (!rest.isEmpty()) {
        draining_ = true;
        tail_.assign(rest.begin(), rest.end());
        ArmDrainTimeout();
        if (OnReadyRead)
            OnReadyRead();
        return;
    }
    FinishPeerClose();
}

void ClientSocket::ArmDrainTimeout()
{
    tailAtArm_ = tail_.size();
    drainTimeout_.Start(DWORD(kPeerCloseDrainMs));
}

// The disconnect goes behind everything already posted, so that the reader's
// notice for the bytes it has taken is parsed first.
void ClientSocket::QueuePeerClose()
{
    const unsigned generation = generation_;
    QMetaObject::invokeMethod(
        this,
        [this, generation] {
            if (generation == generation_)
                FinishPeerClose();
        },
        Qt::QueuedConnection);
}

void ClientSocket::FinishPeerClose()
{
    if (!active_)
        return;
    active_ = false;
    Shut();
    if (OnDisconnect)
        OnDisconnect();
}

void ClientSocket::HandleError(int qtError)
{
    if (!active_)
        return;
    // A server that closes its end is a disconnect, not an error.
    if (qtError == QAbstractSocket::RemoteHostClosedError) {
        HandleDisconnected();
        return;
    }
    int code = ErrorNumber(qtError);
    if (OnError)
        OnError(code);
    Close();
}

int ClientSocket::ReceiveLength()
{
    if (!active_)
        return -1;
    if (draining_) {
        if (tail_.empty()) {
            // The reader has taken the last bytes and asks again: the
            // disconnect follows, after whatever it posted for those bytes.
            QueuePeerClose();
        }
        return int(tail_.size());
    }
    const qint64 n = socket_->bytesAvailable();
    return int(std::min<qint64>(n, 0x7FFFFFFF));
}

int ClientSocket::ReceiveBuf(void* buffer, int count)
{
    if (!active_ || buffer == nullptr || count <= 0)
        return count == 0 ? 0 : -1;
    if (draining_) {
        const std::size_t n = std::min<std::size_t>(std::size_t(count), tail_.size());
        std::memcpy(buffer, tail_.data(), n);
        tail_.erase(tail_.begin(), tail_.begin() + std::ptrdiff_t(n));
        return int(n);
    }
    const qint64 n = socket_->read(static_cast<char*>(buffer), count);
    return n < 0 ? -1 : int(n);
}

int ClientSocket::SendBuf(const void* buffer, int count)
{
    if (!Connected() || buffer == nullptr || count < 0)
        return -1;
    if (draining_)
        return 0; // the peer has gone: nothing more is taken, and nothing waits for it
    const qint64 n = socket_->write(static_cast<const char*>(buffer), count);
    if (n < 0)
        return -1;
    socket_->flush();
    return int(n);
}

std::int64_t ClientSocket::BytesHeld() const
{
    return std::int64_t(socket_->bytesAvailable()) + std::int64_t(tail_.size());
}

bool LookupHostIPv4(const char* name, std::uint32_t* hostOrderAddress)
{
    if (name == nullptr || *name == '\0' || hostOrderAddress == nullptr)
        return false;
    const QHostInfo info = QHostInfo::fromName(QString::fromUtf8(name));
    if (info.error() != QHostInfo::NoError)
        return false;
    for (const QHostAddress& a : info.addresses()) {
        if (a.protocol() == QAbstractSocket::IPv4Protocol) {
            *hostOrderAddress = a.toIPv4Address();
            return true;
        }
    }
    return false;
}
