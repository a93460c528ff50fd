/*
 * Damages reply payloads and makes up frames out of one seeded random sequence. Mutate applies a
 * few random edits in turn, and two kinds of edit take their bytes from Piece; InjectedPayload
 * either draws raw bytes or hands a copy of a given payload to Mutate. All of them draw from
 * random_, so adding, dropping or reordering a single draw changes what a seed produces after it.
 */
#include "tools/quote-sim/SimCorrupt.h"

#include "tools/quote-sim/SimWire.h"

#include <algorithm>
#include <cstring>

namespace {

// Texts that reach the edges of the client's number readers and layouts.
const char* const kPieces[] = {
    "-", ";", ",", "0", "9", "-1", "1e308", "-1e308", "nan", "inf", "99999999999999999999", "-2147483649",
    "4294967296", "0.000000001", ";;;;", ",,,,", "\r\n", "%s%n", "\xA4\x40", "\xFF\xFF",
};

} // namespace

bool SimCorruptor::Roll(double rate)
{
    // A rate of 0 draws nothing and leaves the sequence where it was; at rate 1 the test below
    // always holds, since Unit stays under 1.
    if (rate <= 0)
        return false;
    return random_.Unit() < rate;
}

std::string SimCorruptor::Piece()
{
    switch (Below(4)) {
    case 0: return kPieces[Below(sizeof kPieces / sizeof kPieces[0])];
    case 1: {
        // A raw double or integer: binary payloads read these as they are.
        const double values[] = {1e300, -1e300, 1e12, -1e9, 0.0, -0.0, 5e-324, 1.0 / 0.0, -1.0 / 0.0, 0.0 / 0.0};
        const double v = values[Below(sizeof values / sizeof values[0])];
        std::string s(sizeof v, '\0');
        std::memcpy(s.data(), &v, sizeof v);
        return s;
    }
    case 2: {
        std::string s;
        const std::size_t n = 1 + Below(8);
        for (std::size_t i = 0; i < n; ++i)
            s.push_back(static_cast<char>(random_.Next()));
        return s;
    }
    default: {
        const std::int32_t values[] = {0, -1, 0x7FFFFFFF, INT32_MIN, 32767, -32768, 65535, 60000};
        const std::int32_t v = values[Below(sizeof values / sizeof values[0])];
        // The two-byte form takes the first two bytes in memory: on a little-endian machine 60000
        // (0xEA60) gives 60 EA, and 0x7FFFFFFF gives FF FF.
        std::string s(Below(2) == 0 ? 2 : 4, '\0');
        std::memcpy(s.data(), &v, s.size());
        return s;
    }
    }
}

void SimCorruptor::Mutate(std::string& bytes, std::size_t maxLength)
{
    const std::size_t edits = 1 + Below(4);
    for (std::size_t e = 0; e < edits; ++e) {
        // The offset may equal the size, so an insertion can also append; the edits that index or
        // erase must clamp it or skip.
        const std::size_t at = Below(bytes.size() + 1);
        switch (Below(6)) {
        case 0: // flip a bit
            if (!bytes.empty())
                bytes[std::min(at, bytes.size() - 1)] ^= static_cast<char>(1u << Below(8));
            break;
        case 1: // replace a byte
            if (!bytes.empty())
                bytes[std::min(at, bytes.size() - 1)] = static_cast<char>(random_.Next());
            break;
        case 2: // insert a piece
            bytes.insert(at, Piece());
            break;
        case 3: // overwrite with a piece
        {
            const std::string p = Piece();
            // The payload keeps its length: an 8-byte piece at offset 6 of 10 bytes writes 4 bytes
            // and drops the rest.
            for (std::size_t i = 0; i < p.size() && at + i < bytes.size(); ++i)
                bytes[at + i] = p[i];
            break;
        }
        case 4: // remove a stretch
            if (at < bytes.size())
                bytes.erase(at, 1 + Below(std::min<std::size_t>(bytes.size() - at, 64)));
            break;
        default: // repeat a stretch
            if (at < bytes.size()) {
                const std::string s = bytes.substr(at, 1 + Below(std::min<std::size_t>(bytes.size() - at, 64)));
                bytes.insert(at, s);
            }
            break;
        }
    }
    // Repeated stretches can add up to 4 x 64 = 256 bytes, so the length is cut here; removals can
    // use up a short payload, so one random byte then refills it.
    if (bytes.size() > maxLength)
        bytes.resize(maxLength);
    if (bytes.empty())
        bytes.push_back(static_cast<char>(random_.Next()));
}

int SimCorruptor::InjectedType()
{
    for (;;) {
        // Mostly the types the client knows, now and then any byte at all.
        static const int known[] = {kReplyLogin,       kReplyStockMsg,    kReplyDayData,     kReplyStockList,
                                    kReplyDayEnergy,   kReplyRealEnergy,  kReplyBuySell,     kReplyProfit,
                                    kReplyGainMoney,   kReplyGainPercent, kReplyWeightIndex, kReplyFlow,
                                    kReplyPickStock,   kReplyMin10Data,   kReplyMin20Data,   kReplyMin10Flow,
                                    kReplyMin20Flow,   kReplyTick,        kReplyQuote,       kReplyDayUpdate,
                                    kReplyMin10Update, kReplyMin20Update, kReplyServerLine,  kReplyServerText,
                                    kReplyRedirect};
        // One draw in eight takes any byte value, which may also be a known type; if it is the
        // keep-alive type, the loop draws again.
        const int type = Below(8) == 0 ? static_cast<int>(Below(256)) : known[Below(sizeof known / sizeof known[0])];
        if (type != kReplyKeepAlive)
            return type;
    }
}

std::string SimCorruptor::InjectedPayload(const std::string& like, std::size_t maxLength)
{
    std::string p;
    if (like.empty() || Below(4) == 0) {
        const std::size_t n = 1 + Below(std::min<std::size_t>(maxLength, 512));
        for (std::size_t i = 0; i < n; ++i)
            p.push_back(static_cast<char>(random_.Next()));
        return p;
    }
    p = like;
    Mutate(p, maxLength);
    return p;
}
