/*
 * Plays a connection by hand: Open, Connect, Feed, Fail and Close move two flags and a queue of
 * incoming bytes, and raise the matching event after the state has changed.
 */
#include "support/FakeClientSocket.h"

#include <algorithm>

bool FakeClientSocket::Open()
{
    if (active_)
        return true;
    ++OpenCount;
    if (FailOpen)
        return false;
    active_ = true;
    connected_ = false;
    if (OnConnecting)
        OnConnecting();
    return true;
}

void FakeClientSocket::Close()
{
    if (!active_)
        return;
    ++CloseCount;
    // State is cleared before OnDisconnect, so a handler sees a closed socket and a nested Close
    // returns early.
    active_ = false;
    connected_ = false;
    pending_.clear();
    if (OnDisconnect)
        OnDisconnect();
}

void FakeClientSocket::Connect()
{
    if (!active_ || connected_)
        return;
    connected_ = true;
    if (OnConnect)
        OnConnect();
}

void FakeClientSocket::Fail(int errorCode)
{
    if (!active_)
        return;
    int code = errorCode;
    if (OnError)
        OnError(code);
    // Keeps whatever the handler left in code. If the handler already closed the socket, the Close
    // below does nothing.
    LastErrorCode = code;
    Close();
}

void FakeClientSocket::PeerClose() { Close(); }

void FakeClientSocket::Feed(const void* bytes, int count)
{
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    // Bytes fed while closed are queued without an event; a negative count adds none.
    pending_.insert(pending_.end(), p, p + std::max(count, 0));
    if (active_ && count > 0 && OnReadyRead)
        OnReadyRead();
}

int FakeClientSocket::ReceiveLength()
{
    if (ReceiveLengthOverride >= -1)
        return ReceiveLengthOverride;
    return active_ ? int(pending_.size()) : -1;
}

int FakeClientSocket::ReceiveBuf(void* buffer, int count)
{
    if (!active_ || buffer == nullptr || count < 0)
        return -1;
    // With 3 bytes pending and a count of 10, 3 are handed out and removed.
    const int n = std::min<int>(count, int(pending_.size()));
    std::copy_n(pending_.begin(), n, static_cast<std::uint8_t*>(buffer));
    pending_.erase(pending_.begin(), pending_.begin() + n);
    return n;
}

int FakeClientSocket::SendBuf(const void* buffer, int count)
{
    // Refused calls are recorded too.
    SendCalls.push_back(count);
    if (!connected_ || buffer == nullptr || count < 0)
        return -1;
    if (SendBusyCount > 0) {
        --SendBusyCount;
        return -1;
    }
    const auto* p = static_cast<const std::uint8_t*>(buffer);
    Sent.insert(Sent.end(), p, p + count);
    return count;
}
