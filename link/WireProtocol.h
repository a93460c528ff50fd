#pragma once
// What travels between the client and the quote server: frame layouts,
// request commands, reply types, page kinds and the two byte scramblers.
//
// Request frame (client -> server), before scrambling:
//   [7][command][length: text bytes, 8 bits][text, no NUL]
// Hello frame, once per connection:
//   [6][23][length: 16 bits little-endian = 12]["Client login"]
// Reply frame (server -> client), after unscrambling:
//   [8][reply type + 24, mod 256][length low][length high][payload, 1..59999 bytes]
// Every byte of every frame is scrambled, header included.
#include <cstddef>
#include <cstdint>

#include "link/WireScramble.h"
#include "store/Common.h"

// ---- frames ----
inline constexpr std::uint8_t REQUEST_START = 7;
inline constexpr std::uint8_t HELLO_START = 6;
inline constexpr std::uint8_t REPLY_START = 8;
inline constexpr int REQUEST_HEADER_BYTES = 3;
inline constexpr int HELLO_HEADER_BYTES = 4;
inline constexpr int REPLY_HEADER_BYTES = 4;
// REQUEST_TEXT_MAX (store/Common.h): a text longer than the length byte
// holds cannot be framed.
// The reply type travels as type + 24 (mod 256).
inline constexpr std::uint8_t REPLY_TYPE_OFFSET = 24;
// Longest reply payload the parser takes (the receive buffers are 60000 bytes).
inline constexpr int REPLY_PAYLOAD_MAX = 59999;

inline constexpr const char* HELLO_TEXT = "Client login";
// The client's version: the text of every keep-alive, and what the newest
// version a login reply announces is compared with.
inline constexpr const char* OWN_VERSION = "1.17";

// ---- request commands ----
enum : std::uint8_t {
    REQ_HELLO = 23,
    REQ_LOGIN = 24,
    REQ_USER_STOCKS = 25,
    REQ_DAY_DATA = 26,
    REQ_ALL_STOCK = 27,
    REQ_KEEP_ALIVE = 29,
    REQ_MINUTE_DATA = 30,
    REQ_REAL_ENERGY = 31,
    REQ_BUY_SELL = 32,
    REQ_GAIN_MONEY = 34,
    REQ_GAIN_PERCENT = 35,
    REQ_PICK_STOCK = 36,
    REQ_STOCK_MSG = 37,
    REQ_TICK = 38,
    REQ_QUOTE = 39,
    REQ_CLEAR_CONTENT = 255,
};

// The login text of a second-group account starts with this.
inline constexpr const char* SECOND_GROUP_PREFIX = "kaLV";
// Fixed request texts.
inline constexpr const char* ALL_STOCK_TEXT = "AllStock";
inline constexpr const char* REAL_ENERGY_TEXT = "Request realtime energy";
inline constexpr const char* BUY_SELL_TEXT = "Request BS";
inline constexpr const char* GAIN_MONEY_TEXT = "Request gain money list";
inline constexpr const char* GAIN_PERCENT_TEXT = "Request gain percent list";
inline constexpr const char* PICK_STOCK_TEXT = "Request select stock";
inline constexpr const char* CLEAR_CONTENT_TEXT = "ClearContent";
// The pick-list words travel as Big5 bytes in both markets: 盤後 (after close)
// and 即時 (realtime).
inline constexpr const char* PICK_AFTER_CLOSE_BIG5 = "\xBD\x4C\xAB\xE1";
inline constexpr const char* PICK_REALTIME_BIG5 = "\xA7\x59\xAE\xC9";

// ---- reply types ----
enum : std::uint8_t {
    REPLY_LOGIN = 0,
    REPLY_STOCK_MSG = 1,
    REPLY_DAY_DATA = 2,
    REPLY_STOCK_LIST = 3,
    REPLY_DAY_ENERGY = 4,
    REPLY_KEEP_ALIVE = 5,
    REPLY_REAL_ENERGY = 7,
    REPLY_BUY_SELL = 8,
    REPLY_PROFIT = 9,
    REPLY_GAIN_MONEY = 10,
    REPLY_GAIN_PERCENT = 11,
    REPLY_WEIGHT_INDEX = 13,
    REPLY_FLOW = 14,
    REPLY_PICK_STOCK = 15,
    REPLY_MIN10_DATA = 16,
    REPLY_MIN20_DATA = 17,
    REPLY_MIN10_FLOW = 18,
    REPLY_MIN20_FLOW = 19,
    REPLY_TICK = 20,
    REPLY_QUOTE = 21,
    REPLY_DAY_UPDATE = 105,
    REPLY_MIN10_UPDATE = 106,
    REPLY_MIN20_UPDATE = 107,
    REPLY_SERVER_LINE = 240,
    REPLY_SERVER_TEXT = 241,
    REPLY_REDIRECT = 255,
};

// True for the reply types whose payload is a zlib stream.
bool IsInflatedReply(std::uint8_t type);

// ---- page kinds: a stock window's page, in requests and UM_PAGE_DATA ----
enum PAGE_KIND : int {
    PAGE_DAY = 0,        // day decision chart and the decision record page
    PAGE_MIN10 = 1,
    PAGE_MIN20 = 2,
    PAGE_STOCK_MSG = 3,  // decision information page
    PAGE_TICK = 4,
    PAGE_QUOTE = 5,
    PAGE_DAY_UPDATE = 6, // replies only
    PAGE_MIN10_UPDATE = 7,
    PAGE_MIN20_UPDATE = 8,
};
inline constexpr int PAGE_KIND_LAST_REQUEST = PAGE_QUOTE;

// ---- scramblers (constants in link/WireScramble.h) ----
// Request direction: b -> (b + addend) XOR mask.
std::uint8_t ScrambleRequestByte(std::uint8_t b);
void ScrambleRequest(void* bytes, std::size_t n);
// Reply direction: x -> (x XOR mask) - subtrahend. Inline: the reader runs
// it over every received byte.
inline std::uint8_t UnscrambleReplyByte(std::uint8_t x)
{
    return std::uint8_t(std::uint8_t(x ^ kReplyMask) - kReplySubtrahend);
}
