#pragma once
// W_TCP_Client: the small address class the main window resolves server
// names with. Only name resolution is used; the socket handle and the close
// operations are kept because the class owns one when it is used on its own.
#include <cstdint>
#include <functional>

// The name lookup behind Resolve: the first IPv4 address of a host name in
// host byte order. Empty: the system's lookup.
using W_TCP_Lookup = std::function<bool(const char* name, std::uint32_t* hostOrderAddress)>;

// IPv4 socket address: family, port in network order, address in network order.
struct W_TCP_ADDRESS {
    std::uint16_t family;
    std::uint16_t port;
    std::uint32_t address;
};

class W_TCP_IO {
public:
    virtual ~W_TCP_IO() = default;
    // Nothing when handle is -1; otherwise (after 10 ms when sleepFirst)
    // closes the socket and sets handle to -1.
    static void CloseSocket(int& handle, bool sleepFirst);
};

class W_TCP_Client : public W_TCP_IO {
public:
    explicit W_TCP_Client(W_TCP_Lookup lookup = {});
    ~W_TCP_Client() override;

    void Reset();
    void Close();
    void CloseAndReset();

    // text: a host name or dotted address, optionally ":" and a decimal port
    // (taken modulo 65536; 80 without a colon). 1 and the address (host byte
    // order) and port on success, 0 when the host has no address.
    int Resolve(const char* text, std::uint32_t* address, std::uint16_t* port);
    // "%d.%d.%d.%d" of a host-order address, most significant byte first.
    const char* AddressText(std::uint32_t address);

    int socket = -1;
    std::uint8_t closed = 1;
    volatile std::uint8_t busy = 0;
    char addressText[67] = {};
    W_TCP_ADDRESS localAddress{};
    W_TCP_ADDRESS remoteAddress{};

private:
    W_TCP_Lookup lookup_;
};
