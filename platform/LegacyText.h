#pragma once
// The server's text bytes and the shown text. Names, messages and list
// payloads stay in the market's two-byte encoding (Big5 in Taiwan, GB2312 in
// China); they become QString only where they are shown, and UTF-8 source
// literals become legacy bytes only where they are compared with server bytes
// or sent. Decoding uses the Windows supersets (CP950 for Big5, GBK for
// GB2312) as the server's own machines do.
//
// Decoding never fails: a byte pair with no character becomes U+FFFD and the
// byte after a bad lead byte is read again, so a name cut in the middle of a
// two-byte character (fields are cut by bytes) keeps all the text before it
// and anything after it.
#include <QByteArray>
#include <QString>
#include <cstddef>

enum class LegacyEncoding { Big5, Gbk };

// Big5 in the Taiwan market, GBK in the China market.
constexpr LegacyEncoding LegacyEncodingFor(bool chinaMarket)
{
    return chinaMarket ? LegacyEncoding::Gbk : LegacyEncoding::Big5;
}
// A font charset number: 134 (GB2312) gives GBK, anything else Big5 (136).
constexpr LegacyEncoding LegacyEncodingForCharset(int charset)
{
    return charset == 134 ? LegacyEncoding::Gbk : LegacyEncoding::Big5;
}

// Decodes exactly `length` bytes (NUL bytes included) for display.
QString DecodeLegacy(const char* bytes, std::size_t length, LegacyEncoding encoding);
QString DecodeLegacy(const QByteArray& bytes, LegacyEncoding encoding);
// Decodes a NUL-terminated field of `size` bytes; without a NUL it stops at size.
QString DecodeLegacyField(const char* field, std::size_t size, LegacyEncoding encoding);
// Decodes a NUL-terminated text.
QString DecodeLegacyText(const char* text, LegacyEncoding encoding);

// Encodes into the market's bytes; a character the encoding lacks becomes '?'.
// The literal overload reads its argument as UTF-8.
QByteArray EncodeLegacy(const QString& text, LegacyEncoding encoding);
QByteArray EncodeLegacy(const char* utf8, LegacyEncoding encoding);

// Length of a NUL-terminated field held in `size` bytes (size when no NUL).
std::size_t FieldLength(const char* field, std::size_t size);
// True when bytes[0..length) begin with the legacy form of the UTF-8 literal.
bool StartsWithLegacy(const char* bytes, std::size_t length, const char* utf8Literal,
                      LegacyEncoding encoding);
// The legacy convention: a byte of 0x80 or more starts a two-byte character.
constexpr bool IsLeadByte(unsigned char byte) { return byte >= 0x80; }
// Where to cut text[0..length) to keep at most maxBytes: length when it fits,
// else the largest n <= maxBytes that does not end inside a two-byte character
// (counting characters from the start).
std::size_t CutLegacy(const char* text, std::size_t length, std::size_t maxBytes);

// Decodes and encodes through glibc iconv even where Qt has the code pages,
// so that the two ways can be compared; false restores the usual choice.
void SetLegacyTextUseIconv(bool on);
