#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/ClientSocket.h"

// A socket for tests: records what is sent, hands out scripted bytes and
// raises the events when told. Open() succeeds (Active, OnConnecting) unless
// FailOpen is set; Connect() then completes the connection.
class FakeClientSocket : public ClientSocketInterface {
public:
    void SetAddress(const std::string& address) override { address_ = address; }
    std::string Address() const override { return address_; }
    void SetPort(int port) override { port_ = port; }
    int Port() const override { return port_; }
    void SetHost(const std::string& host) override { host_ = host; }
    std::string Host() const override { return host_; }

    bool Active() const override { return active_; }
    bool Connected() const override { return connected_; }
    bool Open() override;
    void Close() override;
    int ReceiveLength() override;
    int ReceiveBuf(void* buffer, int count) override;
    int SendBuf(const void* buffer, int count) override;

    // Test controls.
    void Connect();                 // connection comes up: OnConnect
    void Fail(int errorCode = 10061); // OnError, then closed with OnDisconnect
    void PeerClose();               // the server closes: OnDisconnect
    void Feed(const void* bytes, int count); // bytes waiting to be read; OnReadyRead
    void Feed(const std::vector<std::uint8_t>& bytes) { Feed(bytes.data(), int(bytes.size())); }

    bool FailOpen = false;    // Open() returns false
    int SendBusyCount = 0;    // the next n SendBuf calls return -1 (would block)
    int ReceiveLengthOverride = -2; // >= -1: ReceiveLength returns it
    std::vector<std::uint8_t> Sent;  // every byte taken by SendBuf, in order
    std::vector<int> SendCalls;      // the count of every SendBuf call
    int OpenCount = 0;
    int CloseCount = 0;
    int LastErrorCode = -1; // the error code after the OnError handler ran

private:
    std::string address_;
    std::string host_;
    int port_ = 0;
    bool active_ = false;
    bool connected_ = false;
    std::deque<std::uint8_t> pending_;
};
