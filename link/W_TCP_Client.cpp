/*
 * Turns a host name or dotted address, with an optional port, into an IPv4 address and port
 * number. Resolve tries the host part as a dotted quad first and falls back to a name lookup.
 * Callers receive host byte order, while remoteAddress keeps the same values in network order.
 */
#include "link/W_TCP_Client.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "link/LinkSettings.h"
#include "platform/ClientSocket.h"
#include "platform/TickClock.h"

namespace {
constexpr std::uint16_t kFamilyInet = 2; // AF_INET
constexpr std::uint16_t kDefaultPort = 80;

// Swaps unconditionally, which gives network order on a little-endian host: 80 (0x0050) becomes
// 0x5000.
std::uint16_t ToNetwork16(std::uint16_t v) { return std::uint16_t((v >> 8) | (v << 8)); }
std::uint32_t ToNetwork32(std::uint32_t v)
{
    return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}
} // namespace

void W_TCP_IO::CloseSocket(int& handle, bool sleepFirst)
{
    if (handle == -1)
        return;
    if (sleepFirst)
        Sleep(10);
    // The class never opens a socket of its own here; the handle is only forgotten.
    handle = -1;
}

W_TCP_Client::W_TCP_Client(W_TCP_Lookup lookup) : lookup_(std::move(lookup))
{
    busy = 0;
    closed = 1;
    Reset();
}

W_TCP_Client::~W_TCP_Client() { CloseAndReset(); }

void W_TCP_Client::Reset()
{
    socket = -1;
    localAddress = W_TCP_ADDRESS{kFamilyInet, 0, 0};
    remoteAddress = W_TCP_ADDRESS{kFamilyInet, 0, 0};
}

void W_TCP_Client::Close()
{
    // Bounded: an operation in progress gets at most about 5 s.
    for (int i = 0; busy && i < 500; ++i)
        Sleep(10);
    if (!closed) {
        CloseSocket(socket, false);
        closed = 1;
    }
}

void W_TCP_Client::CloseAndReset()
{
    // Close must run first, because Reset sets the handle to -1 and CloseSocket would then return
    // at once.
    Close();
    Reset();
}

int W_TCP_Client::Resolve(const char* text, std::uint32_t* address, std::uint16_t* port)
{
    if (text == nullptr)
        return 0;
    const std::string whole(text);
    const std::size_t colon = whole.find(':');
    const std::string hostPart = whole.substr(0, colon);

    std::uint16_t p = kDefaultPort;
    // A colon without digits after it gives port 0, not 80.
    if (colon != std::string::npos) {
        // Decimal digits after the colon, modulo 65536, as atoi would read them.
        unsigned long v = 0;
        for (std::size_t i = colon + 1; i < whole.size() && whole[i] >= '0' && whole[i] <= '9'; ++i)
            v = (v * 10 + unsigned(whole[i] - '0')) & 0xFFFFFFFFul;
        // Masking to 32 bits leaves the low 16 exact, so "host:65616" gives port 80.
        p = std::uint16_t(v & 0xFFFFu);
    }
    remoteAddress.family = kFamilyInet;
    // Stored before the host is resolved, so a failed call still changes both ports but leaves the
    // old address.
    remoteAddress.port = ToNetwork16(p);
    if (port != nullptr)
        *port = p;

    std::uint32_t hostOrder = 0;
    bool found = ParseDottedQuad(hostPart, &hostOrder);
    if (!found) {
        std::uint32_t looked = 0;
        const bool ok = lookup_ ? lookup_(hostPart.c_str(), &looked)
                                : LookupHostIPv4(hostPart.c_str(), &looked);
        if (ok) {
            hostOrder = looked;
            found = true;
        }
    }
    if (!found)
        return 0;
    remoteAddress.address = ToNetwork32(hostOrder);
    if (address != nullptr)
        *address = hostOrder;
    return 1;
}

const char* W_TCP_Client::AddressText(std::uint32_t a)
{
    std::snprintf(addressText, sizeof addressText, "%s", DottedQuadText(a).c_str());
    // The text lives in this object, and the next call overwrites it.
    return addressText;
}
