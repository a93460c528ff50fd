#include "link/W_TCP_Client.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "link/LinkSettings.h"
#include "platform/ClientSocket.h"

namespace {
constexpr std::uint16_t kDefaultPort = 80;
} // namespace

W_TCP_Client::W_TCP_Client(W_TCP_Lookup lookup) : lookup_(std::move(lookup)) {}

int W_TCP_Client::Resolve(const char* text, std::uint32_t* address, std::uint16_t* port)
{
    if (text == nullptr)
        return 0;
    const std::string whole(text);
    const std::size_t colon = whole.find(':');
    const std::string hostPart = whole.substr(0, colon);

    std::uint16_t p = kDefaultPort;
    if (colon != std::string::npos) {
        // Decimal digits after the colon, modulo 65536, as atoi would read them.
        unsigned long v = 0;
        for (std::size_t i = colon + 1; i < whole.size() && whole[i] >= '0' && whole[i] <= '9'; ++i)
            v = (v * 10 + unsigned(whole[i] - '0')) & 0xFFFFFFFFul;
        p = std::uint16_t(v & 0xFFFFu);
    }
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
    if (address != nullptr)
        *address = hostOrder;
    return 1;
}

const char* W_TCP_Client::AddressText(std::uint32_t a)
{
    std::snprintf(addressText_, sizeof addressText_, "%s", DottedQuadText(a).c_str());
    return addressText_;
}
