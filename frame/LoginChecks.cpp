/*
 * Decides the login's questions on raw bytes, with no state kept between calls. StartLogin has the
 * typed name and password checked before it connects; the server's reply is later cut at its first
 * ';', and the token before it decides whether the login is granted. The server override stands
 * apart and is parsed completely before a setting changes.
 */
#include "frame/LoginChecks.h"

#include "platform/LegacyText.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

LoginInputCheck CheckLoginInput(const QByteArray& name, const QByteArray& password)
{
    if (name.size() > kMaxLoginBytes || password.size() > kMaxLoginBytes)
        return LoginInputCheck::TooLong;
    // Only the name is held to these characters; the password is limited in length alone.
    for (char ch : name) {
        const unsigned char c = static_cast<unsigned char>(ch);
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'
                        || c == '-';
        if (!ok)
            return LoginInputCheck::BadNameCharacter;
    }
    return LoginInputCheck::Ok;
}

bool IsLoginGranted(const char* token, std::size_t length, bool chinaMarket)
{
    return token != nullptr
           && StartsWithLegacy(token, length, PERMISSION_WORD, LegacyEncodingFor(chinaMarket));
}

PermissionReply SplitPermissionReply(const char* payload, int length)
{
    PermissionReply reply;
    if (payload == nullptr || length <= 0)
        return reply;
    const std::size_t n = static_cast<std::size_t>(length);
    const void* cut = std::memchr(payload, ';', n);
    if (cut == nullptr) {
        reply.token.assign(payload, n);
        return reply;
    }
    // "AB;C;D" gives the token "AB" and the tail "C;D"; "AB;" gives an empty tail with hasTail
    // set, which differs from no tail.
    const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(cut) - payload);
    reply.token.assign(payload, at);
    reply.hasTail = true;
    reply.tail.assign(payload + at + 1, n - at - 1);
    return reply;
}

namespace {
bool SplitHostPort(const std::string& entry, std::string* host, int* port)
{
    const std::size_t colon = entry.find(':');
    *host = entry.substr(0, colon);
    *port = 0;
    if (host->empty() || host->size() > 253)
        return false;
    for (char c : *host)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-'))
            return false;
    if (colon == std::string::npos)
        return true;
    const std::string digits = entry.substr(colon + 1);
    // At most five digits keep atoi within int: 99999 still converts and then fails the range
    // check.
    if (digits.empty() || digits.size() > 5)
        return false;
    for (char c : digits)
        if (c < '0' || c > '9')
            return false;
    *port = std::atoi(digits.c_str());
    return *port >= 1 && *port <= 65535;
}
} // namespace

bool ApplyServerHostOverride(const char* value, LinkSettings& settings)
{
    if (value == nullptr || *value == '\0')
        return false;
    const std::string text(value);
    const std::size_t comma = text.find(',');
    std::string firstHost, secondHost;
    int firstPort = 0, secondPort = 0;
    if (!SplitHostPort(text.substr(0, comma), &firstHost, &firstPort))
        return false;
    if (comma == std::string::npos) {
        // One server stands for both.
        secondHost = firstHost;
        secondPort = firstPort;
    } else if (!SplitHostPort(text.substr(comma + 1), &secondHost, &secondPort)) {
        // A third entry ends here too: "a,b,c" leaves "b,c", whose comma is no host character.
        return false;
    }
    // Reached only when the whole value parsed, so a bad second entry keeps the first server
    // unchanged as well. "h1:8000,h2" stores the ports 8000 and 0, where 0 means none was given.
    settings.FirstServer = firstHost;
    settings.SecondServer = secondHost;
    settings.FirstPort = firstPort;
    settings.SecondPort = secondPort;
    return true;
}
