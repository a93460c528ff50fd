/*
 * Carries both directions of the wire: scrambled client bytes become requests, and reply types and
 * payloads become frames. SimRequestDecoder unscrambles each byte itself, so it must be given raw
 * bytes; running SimUnscrambleRequest first would undo the scramble twice. SimReplyReader is the
 * opposite and expects bytes that already went through SimUnscrambleReply. A reply is compressed
 * where its type needs it, framed, and scrambled last, header included, because the frame builders
 * return plain bytes.
 */
#include "tools/quote-sim/SimWire.h"

#include "link/WireScramble.h"

#include <zlib.h>

#include <algorithm>

// Undoes SimScrambleRequestByte in reverse order: that one adds and then XORs, so this XORs first
// and subtracts second. The cast wraps a negative difference modulo 256, as the addition wrapped.
std::uint8_t SimUnscrambleRequestByte(std::uint8_t x)
{
    return static_cast<std::uint8_t>((x ^ kRequestMask) - kRequestAddend);
}

std::uint8_t SimScrambleReplyByte(std::uint8_t y)
{
    return static_cast<std::uint8_t>(static_cast<std::uint8_t>(y + kReplySubtrahend) ^ kReplyMask);
}

std::uint8_t SimScrambleRequestByte(std::uint8_t b)
{
    return static_cast<std::uint8_t>(static_cast<std::uint8_t>(b + kRequestAddend) ^ kRequestMask);
}

std::uint8_t SimUnscrambleReplyByte(std::uint8_t x)
{
    return static_cast<std::uint8_t>((x ^ kReplyMask) - kReplySubtrahend);
}

namespace {
// Works in place and keeps the length. The detour through uint8_t matters because char may be
// signed.
template <std::uint8_t (*F)(std::uint8_t)>
void Apply(std::string& bytes)
{
    for (char& c : bytes)
        c = static_cast<char>(F(static_cast<std::uint8_t>(c)));
}
} // namespace

void SimScrambleReply(std::string& bytes) { Apply<SimScrambleReplyByte>(bytes); }
void SimUnscrambleRequest(std::string& bytes) { Apply<SimUnscrambleRequestByte>(bytes); }
void SimScrambleRequest(std::string& bytes) { Apply<SimScrambleRequestByte>(bytes); }
void SimUnscrambleReply(std::string& bytes) { Apply<SimUnscrambleReplyByte>(bytes); }

std::string SimRequestName(const SimRequest& r)
{
    // The start byte decides before the command does: 23 after start byte 6 is HELLO, but after 7
    // it falls to the default and reads CMD23.
    if (r.start == kSimHelloStart)
        return r.command == kCmdHello ? "HELLO" : "HELLO?" + std::to_string(r.command);
    switch (r.command) {
    case kCmdLogin: return "LOGIN";
    case kCmdUserStocks: return "USER_STOCKS";
    case kCmdDayData: return "DAY";
    case kCmdAllStock: return "ALL_STOCK";
    case kCmdKeepAlive: return "KA";
    case kCmdMinuteData: return "MINUTE";
    case kCmdRealEnergy: return "REAL_ENERGY";
    case kCmdBuySell: return "BUY_SELL";
    case kCmdGainMoney: return "GAIN_MONEY";
    case kCmdGainPercent: return "GAIN_PERCENT";
    case kCmdPickStock: return "PICK";
    case kCmdStockMsg: return "STOCK_MSG";
    case kCmdTick: return "TICK";
    case kCmdQuote: return "QUOTE";
    case kCmdClearContent: return "CLEAR";
    default: return "CMD" + std::to_string(r.command);
    }
}

// Abandons a half-read frame but leaves both counters running, so they cover the decoder's whole
// life.
void SimRequestDecoder::Reset()
{
    state_ = State::Start;
    cur_ = SimRequest{};
    want_ = 0;
}

// A moved-from string has no guaranteed content, so cur_ is replaced before reuse. want_ can stay,
// since the next length byte overwrites it.
void SimRequestDecoder::Finish(std::vector<SimRequest>& out)
{
    out.push_back(std::move(cur_));
    cur_ = SimRequest{};
    state_ = State::Start;
}

void SimRequestDecoder::Feed(const std::uint8_t* data, std::size_t len, std::vector<SimRequest>& out)
{
    for (std::size_t i = 0; i < len; ++i) {
        const std::uint8_t b = SimUnscrambleRequestByte(data[i]);
        switch (state_) {
        case State::Start:
            if (b == kSimRequestStart || b == kSimHelloStart) {
                cur_ = SimRequest{};
                cur_.start = b;
                state_ = State::Command;
            } else {
                // Resynchronises one byte at a time: a stray byte that happens to be 6 or 7 is
                // still taken as a start.
                ++skipped_;
            }
            break;
        case State::Command:
            cur_.command = b;
            state_ = cur_.start == kSimHelloStart ? State::Len16Lo : State::Len8;
            break;
        case State::Len8:
            want_ = b;
            // Finished here because the Text state runs only when another byte arrives, which
            // would hold the request back until then.
            if (want_ == 0)
                Finish(out); // an empty text is still a request (a wrapped length shows as one)
            else
                state_ = State::Text;
            break;
        case State::Len16Lo:
            want_ = b;
            state_ = State::Len16Hi;
            break;
        case State::Len16Hi:
            want_ |= static_cast<std::size_t>(b) << 8;
            // Bytes 1 and 4 give 1025 and are dropped. Only the header goes: the text behind it is
            // read from the Start state again.
            if (want_ > kSimMaxHelloText) {
                ++droppedHeaders_;
                state_ = State::Start;
            } else if (want_ == 0) {
                Finish(out);
            } else {
                state_ = State::Text;
            }
            break;
        case State::Text: {
            // Take as much of the text as this piece holds in one go.
            const std::size_t take = std::min(want_ - cur_.text.size(), len - i);
            // Decodes data[i] again instead of using b, so the first text byte is appended once.
            for (std::size_t k = 0; k < take; ++k)
                cur_.text.push_back(static_cast<char>(SimUnscrambleRequestByte(data[i + k])));
            // take is at least 1 here, so this cannot wrap; the loop's own ++i covers the last
            // byte. With 5 wanted, 2 held and 10 left, take is 3 and i ends on the next frame's
            // first byte.
            i += take - 1;
            if (cur_.text.size() == want_)
                Finish(out);
            break;
        }
        }
    }
}

bool SimIsPlainType(int type)
{
    return type == kReplyLogin || type == kReplyKeepAlive || type == kReplyRedirect;
}

// The buffer starts at zlib's worst case, and compress2 puts the real size into cap. Even empty
// data gives a non-empty stream, so an empty result can only mean failure.
std::string SimCompress(const std::string& data)
{
    uLongf cap = compressBound(static_cast<uLong>(data.size()));
    std::string out(cap, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &cap, reinterpret_cast<const Bytef*>(data.data()),
                  static_cast<uLong>(data.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
        return {};
    out.resize(cap);
    return out;
}

// uncompress needs its room up front, hence the fill to maxOut. A stream that inflates to more
// than that fails as a whole and leaves out empty, not cut short.
bool SimInflate(const std::string& stream, std::string& out, std::size_t maxOut)
{
    out.assign(maxOut, '\0');
    uLongf outLen = static_cast<uLongf>(maxOut);
    const int rc = uncompress(reinterpret_cast<Bytef*>(out.data()), &outLen,
                              reinterpret_cast<const Bytef*>(stream.data()), static_cast<uLong>(stream.size()));
    if (rc != Z_OK) {
        out.clear();
        return false;
    }
    out.resize(outLen);
    return true;
}

std::string SimReplyHeader(int type, std::size_t length)
{
    std::string h(4, '\0');
    h[0] = static_cast<char>(kSimReplyStart);
    // Wraps for high types: 255 + 24 is sent as 23. Type 240 becomes 8, the same value as the
    // start byte, so a reader must go by position.
    h[1] = static_cast<char>(static_cast<std::uint8_t>(type + kSimReplyTypeOffset));
    // 59999 is 0xEA5F and goes out as 5F, EA. Only the low 16 bits are kept, so 65536 would be
    // written as 0.
    h[2] = static_cast<char>(length & 0xFF);
    h[3] = static_cast<char>((length >> 8) & 0xFF);
    return h;
}

std::string SimReplyFrame(int type, const std::string& wirePayload)
{
    return SimReplyHeader(type, wirePayload.size()) + wirePayload;
}

// state_ is the position in the frame: -1 hunts for a start byte, 0 expects the type, 1 and 2 the
// length bytes, 3 the payload. It outlasts the call, so a frame may be split anywhere.
void SimReplyReader::Feed(const std::string& unscrambled, std::vector<SimReply>& out)
{
    for (char c : unscrambled) {
        const std::uint8_t b = static_cast<std::uint8_t>(c);
        switch (state_) {
        case -1:
            if (b == kSimReplyStart)
                state_ = 0;
            break;
        case 0:
            cur_ = SimReply{};
            cur_.type = static_cast<std::uint8_t>(b - kSimReplyTypeOffset);
            state_ = 1;
            break;
        case 1:
            len_ = b;
            state_ = 2;
            break;
        case 2:
            len_ |= static_cast<std::size_t>(b) << 8;
            // A refused length sends the reader back to hunting without skipping any payload, so a
            // later 8 inside that payload would start a frame.
            state_ = (len_ == 0 || len_ > kSimMaxReplyLength) ? -1 : 3;
            break;
        default:
            cur_.payload.push_back(c);
            if (cur_.payload.size() == len_) {
                out.push_back(std::move(cur_));
                cur_ = SimReply{};
                state_ = -1;
            }
            break;
        }
    }
}
