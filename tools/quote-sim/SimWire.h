#pragma once
// The quote simulator's own side of the wire: request decoding and reply
// encoding written from the frame layouts, independent of the client's
// framing code, so that a mistake made the same way on both sides (type
// offset, length byte order, scramble order) still shows up in a test.
// Only the four scrambler constants are shared with the client.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Request frame:  [7][command][len8][text]
// Hello frame:    [6][23][len16 little-endian][text]
// Reply frame:    [8][type + 24 mod 256][len lo][len hi][payload]
inline constexpr std::uint8_t kSimRequestStart = 7;
inline constexpr std::uint8_t kSimHelloStart = 6;
inline constexpr std::uint8_t kSimReplyStart = 8;
inline constexpr std::uint8_t kSimReplyTypeOffset = 24;
// The client accepts reply lengths 1..59999 and inflates into 60000 bytes.
inline constexpr std::size_t kSimMaxReplyLength = 59999;
inline constexpr std::size_t kSimMaxInflated = 60000;
// A hello text is 12 bytes; anything far longer is a broken header, not a
// hello, and is dropped rather than swallowing the stream behind it.
inline constexpr std::size_t kSimMaxHelloText = 1024;

// Request commands.
enum SimCommand : std::uint8_t {
    kCmdHello = 23,
    kCmdLogin = 24,
    kCmdUserStocks = 25,
    kCmdDayData = 26,
    kCmdAllStock = 27,
    kCmdKeepAlive = 29,
    kCmdMinuteData = 30,
    kCmdRealEnergy = 31,
    kCmdBuySell = 32,
    kCmdGainMoney = 34,
    kCmdGainPercent = 35,
    kCmdPickStock = 36,
    kCmdStockMsg = 37,
    kCmdTick = 38,
    kCmdQuote = 39,
    kCmdClearContent = 255,
};

// Reply types (before the +24 of the frame).
enum SimReplyType : int {
    kReplyLogin = 0,
    kReplyStockMsg = 1,
    kReplyDayData = 2,
    kReplyStockList = 3,
    kReplyDayEnergy = 4,
    kReplyKeepAlive = 5,
    kReplyRealEnergy = 7,
    kReplyBuySell = 8,
    kReplyProfit = 9,
    kReplyGainMoney = 10,
    kReplyGainPercent = 11,
    kReplyWeightIndex = 13,
    kReplyFlow = 14,
    kReplyPickStock = 15,
    kReplyMin10Data = 16,
    kReplyMin20Data = 17,
    kReplyMin10Flow = 18,
    kReplyMin20Flow = 19,
    kReplyTick = 20,
    kReplyQuote = 21,
    kReplyDayUpdate = 105,
    kReplyMin10Update = 106,
    kReplyMin20Update = 107,
    kReplyServerLine = 240,
    kReplyServerText = 241,
    kReplyRedirect = 255,
};

// The server's coders: it undoes the client's request scramble and applies
// the scramble that the client's reply unscrambler undoes.
std::uint8_t SimUnscrambleRequestByte(std::uint8_t x);
std::uint8_t SimScrambleReplyByte(std::uint8_t y);
// The client's side of the same formulas, so that tests can make frames as
// the client sends them and read replies as the client reads them.
std::uint8_t SimScrambleRequestByte(std::uint8_t b);
std::uint8_t SimUnscrambleReplyByte(std::uint8_t x);

void SimScrambleReply(std::string& bytes);
void SimUnscrambleRequest(std::string& bytes);
void SimScrambleRequest(std::string& bytes);
void SimUnscrambleReply(std::string& bytes);

// One decoded request: the start byte tells a hello (6) from the others (7).
struct SimRequest {
    std::uint8_t start = 0;
    std::uint8_t command = 0;
    std::string text; // raw bytes as sent (the market's script where not ASCII)
};

// Short name of a request for assertions and logs: "KA", "HELLO", "LOGIN", ...
std::string SimRequestName(const SimRequest& r);

// Stream decoder of scrambled client bytes. Bytes may arrive in any pieces;
// bytes that do not start a frame are counted and skipped.
class SimRequestDecoder {
public:
    // Appends every request completed by these bytes to out.
    void Feed(const std::uint8_t* data, std::size_t len, std::vector<SimRequest>& out);
    void Reset();
    std::size_t SkippedBytes() const { return skipped_; }
    std::size_t DroppedHeaders() const { return droppedHeaders_; }
    bool InFrame() const { return state_ != State::Start; }

private:
    enum class State { Start, Command, Len8, Len16Lo, Len16Hi, Text };
    void Finish(std::vector<SimRequest>& out);

    State state_ = State::Start;
    SimRequest cur_;
    std::size_t want_ = 0;
    std::size_t skipped_ = 0;
    std::size_t droppedHeaders_ = 0;
};

// Types whose payload travels as it is; every other type carries a zlib stream.
bool SimIsPlainType(int type);

// zlib stream (RFC 1950, what compress() makes). Empty on failure.
std::string SimCompress(const std::string& data);
// Inflates into at most maxOut bytes; false on any zlib error.
bool SimInflate(const std::string& stream, std::string& out, std::size_t maxOut = kSimMaxInflated);

// The unscrambled header of a reply frame; length is written as given (the
// fault injector asks for lengths the client must reject).
std::string SimReplyHeader(int type, std::size_t length);
// A whole unscrambled reply frame around an already encoded payload.
// The payload must be 1..59999 bytes; the caller checks.
std::string SimReplyFrame(int type, const std::string& wirePayload);

// Client-side view of a reply stream, for tests: unscrambled bytes in, frames
// out, with the client's acceptance rules (length 1..59999).
struct SimReply {
    int type = -1;
    std::string payload; // as on the wire (still compressed where compressed)
};
class SimReplyReader {
public:
    void Feed(const std::string& unscrambled, std::vector<SimReply>& out);

private:
    int state_ = -1;
    SimReply cur_;
    std::size_t len_ = 0;
};
