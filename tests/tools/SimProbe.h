#pragma once
// A minimal client of the simulator for its own tests: it frames and
// scrambles requests as the client does and reads replies with the client's
// acceptance rules, without any of the client's code.
#include "support/EventLoopWait.h"
#include "tools/quote-sim/SimWire.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QTcpSocket;

// The client's request frame, unscrambled: [7][command][len8][text].
std::string SimRequestFrame(std::uint8_t command, const std::string& text);
// The client's hello frame, unscrambled: [6][23][12][0]"Client login".
std::string SimHelloFrame();

class SimProbe {
public:
    SimProbe();
    ~SimProbe();
    SimProbe(const SimProbe&) = delete;
    SimProbe& operator=(const SimProbe&) = delete;

    // Connects to 127.0.0.1:port and waits for the connection to come up or fail.
    bool Connect(std::uint16_t port);
    // Only starts connecting; the event loop does not run.
    void StartConnect(std::uint16_t port);
    bool Connected() const;
    bool Disconnected() const { return disconnected_; }

    // Scrambles and writes unscrambled frame bytes in one write.
    void SendFrames(const std::string& unscrambled);
    void Send(std::uint8_t command, const std::string& text) { SendFrames(SimRequestFrame(command, text)); }
    // Keep-alive, hello, keep-alive, login, keep-alive: what a client writes on connect.
    void SendConnectSequence(const std::string& loginText);

    const std::vector<SimReply>& Replies() const { return replies_; }
    std::vector<int> ReplyTypes() const;
    // Waits until at least n replies have arrived.
    bool WaitReplies(std::size_t n);
    // Sends a keep-alive and waits for its answer. The server answers in
    // order, so whatever it was going to send before has arrived by then.
    bool RoundTrip();
    // Every byte received so far, unscrambled.
    const std::string& Raw() const { return raw_; }
    void Close();

private:
    void OnReadable();

    std::unique_ptr<QTcpSocket> socket_;
    SimReplyReader reader_;
    std::vector<SimReply> replies_;
    std::string raw_;
    bool disconnected_ = false;
};
