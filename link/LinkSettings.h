#pragma once
// Which quote server an attempt goes to, and how a redirect is checked.
//
// The two host names and their ports are settings, kept under the key
// "Software\霽禾\Ostrand\Link" (values FirstServer, SecondServer, FirstPort,
// SecondPort); a missing value means the default. The default names lie under
// the reserved ".invalid" domain, so an unconfigured build reaches nothing.
#include <cstdint>
#include <string>

inline constexpr const char* LINK_SETTINGS_KEY = "Software\\霽禾\\Ostrand\\Link";
inline constexpr const char* DEFAULT_FIRST_SERVER = "quote.ostrand.invalid";
inline constexpr const char* DEFAULT_SECOND_SERVER = "quote2.ostrand.invalid";
inline constexpr int FIRST_SERVER_PORT = 80;
inline constexpr int SECOND_SERVER_PORT_TAIWAN = 12584;
inline constexpr int SECOND_SERVER_PORT_CHINA = 14850;
// The rotation's digit runs over five steps of two attempts.
inline constexpr int ROTATION_ATTEMPTS = 10;

struct LinkSettings {
    std::string FirstServer = DEFAULT_FIRST_SERVER;
    std::string SecondServer = DEFAULT_SECOND_SERVER;
    int FirstPort = 0;  // 0: the default port (80)
    int SecondPort = 0; // 0: the default port of the market
};

// The settings from the registry; missing or unusable values give the defaults
// (a port outside 1..65535 counts as missing).
LinkSettings LoadLinkSettings();

// "name:port" for attempt c: even attempts the first server, odd the second;
// "C" in front of the name in the China market; the digit N = (c mod 10) div 2,
// when above 0, appended to the first label. A dotted IPv4 address in a
// setting is used as it is.
std::string ServerTarget(std::uint16_t attempt, bool chinaMarket, const LinkSettings& settings);

// A redirect is obeyed only as "d.d.d.d:port": four decimal octets 0..255, a
// colon and a decimal port 1..65535, at most 101 characters in all; a NUL
// ends the text. The address comes out in canonical form ("010.1.1.1" gives
// "10.1.1.1"): the socket must not read a leading zero as octal and connect
// elsewhere than the address that was checked.
inline constexpr int REDIRECT_TEXT_MAX = 101;
bool ParseRedirect(const char* text, std::size_t length, std::string* address, int* port);

// True when text is a dotted IPv4 address of four decimal octets 0..255.
bool IsDottedQuad(const std::string& text);
// The address of such a text in host order (leading zeros are decimal); false
// for any other text.
bool ParseDottedQuad(const std::string& text, std::uint32_t* hostOrder);
// "%u.%u.%u.%u" of a host-order address, most significant byte first.
std::string DottedQuadText(std::uint32_t hostOrder);
