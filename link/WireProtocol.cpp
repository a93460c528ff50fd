#include "link/WireProtocol.h"

#include "link/WireScramble.h"

bool IsInflatedReply(std::uint8_t type)
{
    switch (type) {
    case REPLY_STOCK_MSG: case REPLY_DAY_DATA: case REPLY_STOCK_LIST: case REPLY_DAY_ENERGY:
    case REPLY_REAL_ENERGY: case REPLY_BUY_SELL: case REPLY_PROFIT: case REPLY_GAIN_MONEY:
    case REPLY_GAIN_PERCENT: case REPLY_WEIGHT_INDEX: case REPLY_FLOW: case REPLY_PICK_STOCK:
    case REPLY_MIN10_DATA: case REPLY_MIN20_DATA: case REPLY_MIN10_FLOW: case REPLY_MIN20_FLOW:
    case REPLY_TICK: case REPLY_QUOTE: case REPLY_DAY_UPDATE: case REPLY_MIN10_UPDATE:
    case REPLY_MIN20_UPDATE: case REPLY_SERVER_LINE: case REPLY_SERVER_TEXT:
        return true;
    // Login, keep-alive, redirect and unlisted types count as not compressed.
    default:
        return false;
    }
}

std::uint8_t ScrambleRequestByte(std::uint8_t b)
{
    return std::uint8_t(std::uint8_t(b + kRequestAddend) ^ kRequestMask);
}

void ScrambleRequest(void* bytes, std::size_t n)
{
    auto* p = static_cast<std::uint8_t*>(bytes);
    // Works in place, so a second pass would scramble the bytes again.
    for (std::size_t i = 0; i < n; ++i)
        p[i] = ScrambleRequestByte(p[i]);
}

