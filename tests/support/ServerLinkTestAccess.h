#pragma once
// Sets a link up in a state that would take a long exchange to reach: a test
// writes the link's state or places the receive ring's indexes directly.
#include <cstdint>

#include "link/ServerLink.h"

// The link's state by the names the main window knows it.
struct ServerLinkState {
    BYTE& LoggedIn;
    BYTE& NoReconnect;
    BYTE& RedirectPending;
    BYTE& SocketFailed;
    char (&OwnVersion)[10];
    char (&RedirectAddress)[REDIRECT_TEXT_MAX + 1];
    std::int32_t& ParserState;
    std::int32_t& BytesReceived;
    std::int32_t& BytesExpected;
    std::uint16_t& AttemptCounter;
    std::int32_t& KeepAlivesLeft;
    Timer& TimerConnect;
    LinkSettings& Settings;
    char* MessageBuffer;
};

class ServerLinkTestAccess {
public:
    static ServerLinkState State(ServerLink& l)
    {
        return {l.loggedIn_,      l.noReconnect_,   l.redirectPending_, l.socketFailed_,   l.ownVersion_,
                l.redirectAddress_, l.parserState_, l.bytesReceived_, l.bytesExpected_, l.attemptCounter_,
                l.keepAlivesLeft_, l.timerConnect_, l.settings_,      l.MessageBuffer.get()};
    }
    static void PlaceRing(RECEIVE_RING& ring, std::int32_t write, std::int32_t read)
    {
        ring.write_ = write;
        ring.read_ = read;
    }
    static std::uint8_t RingByte(const RECEIVE_RING& ring, int at) { return ring.bytes_[at]; }
};

inline ServerLinkState LinkState(ServerLink& link) { return ServerLinkTestAccess::State(link); }
