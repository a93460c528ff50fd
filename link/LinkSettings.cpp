/*
 * Chooses the server and port for each connection attempt and checks the address a redirect names.
 * LoadLinkSettings overlays registry values on the defaults, and ServerTarget turns an attempt
 * number and those settings into "name:port". Redirects and the dotted-address test share
 * ParseDottedQuad, so both accept the same addresses.
 */
#include "link/LinkSettings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "store/Register.h"

namespace {
int PortValue(const std::optional<std::string>& text)
{
    // Five digits reach at most 99999, so the sum below cannot overflow an int. Zero stands for
    // "not set", which ServerTarget replaces with a default port.
    if (!text || text->empty() || text->size() > 5)
        return 0;
    int v = 0;
    for (char c : *text) {
        if (c < '0' || c > '9')
            return 0;
        v = v * 10 + (c - '0');
    }
    return v >= 1 && v <= 65535 ? v : 0;
}

std::string WithRotation(const std::string& name, bool chinaMarket, int digit)
{
    // An address has no label to vary, so it gets neither the market letter nor a digit.
    if (IsDottedQuad(name))
        return name;
    std::string result = chinaMarket ? "C" + name : name;
    // The digit goes before the first dot: "quote.ostrand.invalid" with digit 2 in the China
    // market becomes "Cquote2.ostrand.invalid". A name without a dot gets it at the end.
    if (digit > 0) {
        const std::size_t dot = result.find('.');
        const char d[2] = {char('0' + digit), '\0'};
        if (dot == std::string::npos)
            result += d;
        else
            result.insert(dot, d);
    }
    return result;
}
} // namespace

LinkSettings LoadLinkSettings()
{
    LinkSettings s;
    C_REGISTER key(LINK_SETTINGS_KEY);
    if (!key.IsOpened())
        return s;
    // An empty value counts as missing and keeps the default name.
    if (auto v = key.ReadText("FirstServer"); v && !v->empty())
        s.FirstServer = *v;
    if (auto v = key.ReadText("SecondServer"); v && !v->empty())
        s.SecondServer = *v;
    s.FirstPort = PortValue(key.ReadText("FirstPort"));
    s.SecondPort = PortValue(key.ReadText("SecondPort"));
    return s;
}

std::string ServerTarget(std::uint16_t attempt, bool chinaMarket, const LinkSettings& settings)
{
    // Attempt 7 is odd, so it takes the second server, with digit 7 / 2 = 3. With default settings
    // outside the China market that gives "quote23.ostrand.invalid:12584".
    const bool second = (attempt % 2) != 0;
    const int digit = (attempt % ROTATION_ATTEMPTS) / 2;
    int port;
    if (second)
        port = settings.SecondPort > 0 ? settings.SecondPort
                                       : (chinaMarket ? SECOND_SERVER_PORT_CHINA : SECOND_SERVER_PORT_TAIWAN);
    else
        port = settings.FirstPort > 0 ? settings.FirstPort : FIRST_SERVER_PORT;
    const std::string name = WithRotation(second ? settings.SecondServer : settings.FirstServer, chinaMarket, digit);
    return name + ":" + std::to_string(port);
}

bool IsDottedQuad(const std::string& text)
{
    std::uint32_t unused = 0;
    return ParseDottedQuad(text, &unused);
}

bool ParseDottedQuad(const std::string& text, std::uint32_t* hostOrder)
{
    std::uint32_t value = 0;
    int parts = 0;
    std::size_t i = 0;
    while (true) {
        int digits = 0;
        std::uint32_t octet = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            octet = octet * 10 + std::uint32_t(text[i] - '0');
            // The limit of three digits also keeps octet from overflowing.
            if (++digits > 3)
                return false;
            ++i;
        }
        if (digits == 0 || octet > 255)
            return false;
        value = (value << 8) | octet;
        if (++parts == 4) {
            // Text after the fourth octet makes the whole address invalid.
            if (i != text.size())
                return false;
            if (hostOrder != nullptr)
                *hostOrder = value;
            return true;
        }
        if (i >= text.size() || text[i] != '.')
            return false;
        ++i;
    }
}

std::string DottedQuadText(std::uint32_t a)
{
    char text[16];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", unsigned((a >> 24) & 0xFF), unsigned((a >> 16) & 0xFF),
                  unsigned((a >> 8) & 0xFF), unsigned(a & 0xFF));
    return text;
}

bool ParseRedirect(const char* text, std::size_t length, std::string* address, int* port)
{
    if (text == nullptr)
        return false;
    // Stops at a NUL or at length, so the text needs no terminator.
    length = strnlen(text, length);
    if (length == 0 || length > std::size_t(REDIRECT_TEXT_MAX))
        return false;
    const std::string whole(text, length);
    const std::size_t colon = whole.find(':');
    if (colon == std::string::npos)
        return false;
    const std::string host = whole.substr(0, colon);
    // A second colon would land in this part and fail the digit check.
    const std::string portText = whole.substr(colon + 1);
    std::uint32_t checked = 0;
    if (!ParseDottedQuad(host, &checked) || portText.empty() || portText.size() > 5)
        return false;
    int p = 0;
    for (char c : portText) {
        if (c < '0' || c > '9')
            return false;
        p = p * 10 + (c - '0');
    }
    if (p < 1 || p > 65535)
        return false;
    // The outputs are written only after every check has passed; either pointer may be null.
    if (address != nullptr)
        *address = DottedQuadText(checked);
    if (port != nullptr)
        *port = p;
    return true;
}
