#pragma once
// W_TCP_Client: the small address class the main window resolves server
// names with. The socket itself is the client socket's; this class only
// turns a server text into an address and a port.
#include <cstdint>
#include <functional>

// The name lookup behind Resolve: the first IPv4 address of a host name in
// host byte order. Empty: the system's lookup.
using W_TCP_Lookup = std::function<bool(const char* name, std::uint32_t* hostOrderAddress)>;

class W_TCP_Client {
public:
    explicit W_TCP_Client(W_TCP_Lookup lookup = {});

    // text: a host name or dotted address, optionally ":" and a decimal port
    // (taken modulo 65536; 80 without a colon). 1 and the address (host byte
    // order) and port on success, 0 when the host has no address.
    int Resolve(const char* text, std::uint32_t* address, std::uint16_t* port);
    // "%d.%d.%d.%d" of a host-order address, most significant byte first.
    const char* AddressText(std::uint32_t address);

private:
    W_TCP_Lookup lookup_;
    char addressText_[67] = {};
};
