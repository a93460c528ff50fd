#pragma once
// The login sequence's rules that need no window: the input checks, the
// permission word, the permission reply's cut and the server host override.
#include "link/LinkSettings.h"
#include "store/Common.h"

#include <QByteArray>
#include <string>

// Account name and password are measured in the market's bytes, as they travel.
inline constexpr int kMaxLoginBytes = 15;
enum class LoginInputCheck { Ok, TooLong, BadNameCharacter };
LoginInputCheck CheckLoginInput(const QByteArray& name, const QByteArray& password);

// The word that grants a login, compared in the market's bytes.
inline constexpr const char* PERMISSION_WORD = "使用中";
bool IsLoginGranted(const char* token, std::size_t length, bool chinaMarket);

// The permission reply cut at its first ";": the first token and, when there
// was a ";", the tail after it (up to the payload's end).
struct PermissionReply {
    std::string token;
    bool hasTail = false;
    std::string tail;
};
PermissionReply SplitPermissionReply(const char* payload, int length);

// OST_SERVER_HOSTS: "host[:port][,host[:port]]" replaces the servers (one
// entry serves as both, port included; no port: the usual ports); an
// unusable entry leaves the settings as they were.
inline constexpr const char* SERVER_HOSTS_VARIABLE = "OST_SERVER_HOSTS";
bool ApplyServerHostOverride(const char* value, LinkSettings& settings);
