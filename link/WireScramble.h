#pragma once
// One-byte scrambler constants of the quote-server wire. Every byte of every
// frame is scrambled as a whole, header included; each direction has its own
// pair, and both pairs must equal the server's.
//
//   request direction (client writes):  x = ((b + kRequestAddend) mod 256) XOR kRequestMask
//   reply direction   (client reads):   y = ((x XOR kReplyMask) - kReplySubtrahend) mod 256
//
// So a server decodes a request byte with b = ((x XOR kRequestMask) - kRequestAddend)
// and encodes a reply byte with x = ((y + kReplySubtrahend) mod 256) XOR kReplyMask.
//
// This is obfuscation, not protection. Constants only: the client and the quote
// simulator each write their own coder from the formulas above.
#include <cstdint>

inline constexpr std::uint8_t kRequestAddend = 0x5B;
inline constexpr std::uint8_t kRequestMask = 0xA6;
inline constexpr std::uint8_t kReplyMask = 0x3C;
inline constexpr std::uint8_t kReplySubtrahend = 0xC9;
