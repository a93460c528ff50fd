#pragma once
// Sets a link up in a state that would take a long exchange to reach: a test
// places the receive ring's indexes or reads its bytes directly.
#include <cstdint>

#include "link/ServerLink.h"

class ServerLinkTestAccess {
public:
    static void PlaceRing(RECEIVE_RING& ring, std::int32_t write, std::int32_t read)
    {
        ring.write_ = write;
        ring.read_ = read;
    }
    static std::uint8_t RingByte(const RECEIVE_RING& ring, int at) { return ring.bytes_[at]; }
};
