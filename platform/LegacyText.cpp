#include "platform/LegacyText.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <string>

namespace {

// The Windows code pages by their ICU names: "windows-950" is CP950 (Big5 with
// the euro sign and the ETEN extensions), "windows-936" is GBK. Plain "CP950"
// names a different IBM table in ICU, so it is not used with Qt.
const char* QtName(LegacyEncoding e) { return e == LegacyEncoding::Gbk ? "windows-936" : "windows-950"; }
const char* IconvName(LegacyEncoding e) { return e == LegacyEncoding::Gbk ? "GBK" : "CP950"; }

bool& ForceIconv()
{
    static bool force = false;
    return force;
}

QStringDecoder* QtDecoder(LegacyEncoding e)
{
    thread_local QStringDecoder big5(QtName(LegacyEncoding::Big5));
    thread_local QStringDecoder gbk(QtName(LegacyEncoding::Gbk));
    QStringDecoder* d = e == LegacyEncoding::Gbk ? &gbk : &big5;
    return d->isValid() ? d : nullptr;
}

QStringEncoder* QtEncoder(LegacyEncoding e)
{
    thread_local QStringEncoder big5(QtName(LegacyEncoding::Big5));
    thread_local QStringEncoder gbk(QtName(LegacyEncoding::Gbk));
    QStringEncoder* c = e == LegacyEncoding::Gbk ? &gbk : &big5;
    return c->isValid() ? c : nullptr;
}

QString DecodeWithQt(QStringDecoder& d, const char* bytes, std::size_t length)
{
    // The converter keeps a lead byte at the very end as pending state and
    // drops it. A NUL after the text ends any such pair as invalid (U+FFFD)
    // and is itself taken back off.
    QByteArray buffer(bytes, static_cast<qsizetype>(length));
    buffer.append('\0');
    d.resetState();
    QString text = d(buffer);
    d.resetState();
    if (!text.isEmpty() && text.back() == QChar(u'\0'))
        text.chop(1);
    return text;
}

QString DecodeWithIconv(LegacyEncoding e, const char* bytes, std::size_t length)
{
    iconv_t cd = iconv_open("UTF-8", IconvName(e));
    if (cd == reinterpret_cast<iconv_t>(-1))
        return QString::fromLatin1(bytes, static_cast<qsizetype>(length));
    std::string out;
    char chunk[256];
    char* in = const_cast<char*>(bytes);
    std::size_t inLeft = length;
    while (inLeft > 0) {
        char* o = chunk;
        std::size_t oLeft = sizeof chunk;
        std::size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
        out.append(chunk, static_cast<std::size_t>(o - chunk));
        if (r != static_cast<std::size_t>(-1))
            break;
        if (errno == E2BIG)
            continue;
        // EILSEQ: no character here; EINVAL: a lead byte cut at the end.
        // Either way one byte is replaced and the next one is read again.
        out.append("\xEF\xBF\xBD");
        ++in;
        --inLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
    return QString::fromUtf8(out.data(), static_cast<qsizetype>(out.size()));
}

QByteArray EncodeWithIconv(LegacyEncoding e, const QByteArray& utf8)
{
    QByteArray out;
    iconv_t cd = iconv_open(IconvName(e), "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return out;
    char chunk[256];
    char* in = const_cast<char*>(utf8.constData());
    std::size_t inLeft = static_cast<std::size_t>(utf8.size());
    while (inLeft > 0) {
        char* o = chunk;
        std::size_t oLeft = sizeof chunk;
        std::size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
        out.append(chunk, static_cast<qsizetype>(o - chunk));
        if (r != static_cast<std::size_t>(-1))
            break;
        if (errno == E2BIG)
            continue;
        // A character the code page lacks (or a broken UTF-8 sequence): '?'
        // for it, skipping its UTF-8 continuation bytes.
        out.append('?');
        do {
            ++in;
            --inLeft;
        } while (inLeft > 0 && (static_cast<unsigned char>(*in) & 0xC0) == 0x80);
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
    return out;
}

} // namespace

void SetLegacyTextUseIconv(bool on) { ForceIconv() = on; }

QString DecodeLegacy(const char* bytes, std::size_t length, LegacyEncoding encoding)
{
    if (bytes == nullptr || length == 0)
        return QString();
    if (!ForceIconv())
        if (QStringDecoder* d = QtDecoder(encoding))
            return DecodeWithQt(*d, bytes, length);
    return DecodeWithIconv(encoding, bytes, length);
}

QString DecodeLegacy(const QByteArray& bytes, LegacyEncoding encoding)
{
    return DecodeLegacy(bytes.constData(), static_cast<std::size_t>(bytes.size()), encoding);
}

QString DecodeLegacyField(const char* field, std::size_t size, LegacyEncoding encoding)
{
    return DecodeLegacy(field, FieldLength(field, size), encoding);
}

QString DecodeLegacyText(const char* text, LegacyEncoding encoding)
{
    return text == nullptr ? QString() : DecodeLegacy(text, std::strlen(text), encoding);
}

QByteArray EncodeLegacy(const QString& text, LegacyEncoding encoding)
{
    if (text.isEmpty())
        return QByteArray();
    if (!ForceIconv())
        if (QStringEncoder* c = QtEncoder(encoding)) {
            // The converter writes '?' for a character the code page lacks.
            c->resetState();
            QByteArray out = (*c)(text);
            c->resetState();
            return out;
        }
    return EncodeWithIconv(encoding, text.toUtf8());
}

QByteArray EncodeLegacy(const char* utf8, LegacyEncoding encoding)
{
    return utf8 == nullptr ? QByteArray() : EncodeLegacy(QString::fromUtf8(utf8), encoding);
}

std::size_t FieldLength(const char* field, std::size_t size)
{
    if (field == nullptr)
        return 0;
    const void* nul = std::memchr(field, '\0', size);
    return nul == nullptr ? size : static_cast<std::size_t>(static_cast<const char*>(nul) - field);
}

bool StartsWithLegacy(const char* bytes, std::size_t length, const char* utf8Literal,
                      LegacyEncoding encoding)
{
    const QByteArray prefix = EncodeLegacy(utf8Literal, encoding);
    if (bytes == nullptr)
        return prefix.isEmpty();
    return static_cast<std::size_t>(prefix.size()) <= length
           && std::memcmp(bytes, prefix.constData(), static_cast<std::size_t>(prefix.size())) == 0;
}

std::size_t CutLegacy(const char* text, std::size_t length, std::size_t maxBytes)
{
    if (text == nullptr)
        return 0;
    if (length <= maxBytes)
        return length;
    const std::size_t limit = maxBytes;
    std::size_t i = 0;
    while (i < limit) {
        const std::size_t step = IsLeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1;
        if (i + step > limit)
            break;
        i += step;
    }
    return i;
}
