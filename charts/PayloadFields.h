#pragma once
// Field readers of the page payloads: little-endian numbers at a byte
// position, ';'-ended tokens and items, integer texts, and the code token that
// starts the day, minute, tick and information payloads. Numbers take a
// pointer the caller has bounds-checked; the rest take a pointer and a length
// and stay inside it.
#include <cstddef>
#include <cstdint>

#include "platform/Numbers.h"
#include "store/Common.h"

// The little-endian number at p (8 or 4 bytes from p). A double that is NaN
// or infinite reads as 0, the value of a missing figure.
double ReadPayloadDouble(const char* p);
std::int32_t ReadPayloadInt32(const char* p);
std::uint32_t ReadPayloadUInt32(const char* p);

// Copies at most size - 1 bytes of text[0..length) into a fixed field, cut so
// that no two-byte character is split, and NUL-fills the rest.
void CopyPayloadText(char* field, std::size_t size, const char* text, std::size_t length);

// The one tokeniser of the text payloads: the token at pos, the bytes up to
// the next separator (';' ends items and records, ',' fields) or the end of
// the payload. Returns its length (0 when pos is at or past the end); sets
// found when a separator ends it.
std::size_t PayloadTokenLength(const char* payload, std::size_t length, std::size_t pos, bool& found,
                               char separator = ';');

// The atoi meaning of text[0..length) in 64 bits (totals and amounts pass the
// 32-bit range): blanks and tabs, a sign, then the digits up to the first other byte.
double PayloadInteger(const char* text, std::size_t length);

// Reads the code token that starts a day, minute, tick or information
// payload, ended by ';', into out (zeroed first) and converts it to the
// internal form; next is the position after the ';'. False when there is no ';' or the code is
// longer than a code field holds (no window shows such a code).
bool ReadPayloadCode(const char* payload, std::size_t length, char out[16], std::size_t& next,
                     const MODE_FLAGS& flags);

// The four ';'-ended texts that end a day or a minute bar record, from pos:
// value, decision, navigation and signal (Bar is K_DAY_BAR or K_MIN_BAR). An
// empty text leaves its field; a decision sets closeMinusDecision too. pos
// moves past the texts read, never past length.
template <class Bar>
void ReadBarTexts(const char* payload, std::size_t length, std::size_t& pos, Bar& bar)
{
    for (int field = 0; field < 4 && pos < length; ++field) {
        bool found = false;
        const std::size_t n = PayloadTokenLength(payload, length, pos, found);
        const char* t = payload + pos;
        if (n > 0) {
            switch (field) {
            case 0:
                CopyPayloadText(bar.valueText, sizeof bar.valueText, t, n);
                break;
            case 1:
                bar.decision = AtoF(t, n);
                bar.closeMinusDecision = bar.close - bar.decision;
                break;
            case 2:
                bar.navigation = AtoF(t, n);
                break;
            default:
                CopyPayloadText(bar.serverSignal, sizeof bar.serverSignal, t, n);
                break;
            }
        }
        pos += n + (found ? 1 : 0);
    }
}
