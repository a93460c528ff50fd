// The legacy faces are drawn at 12 pixels from the bitmaps the mapped face
// keeps for that size, so that every stroke of a character shows: the pixels
// the canvas draws are the face's own bitmap, read here from its bitmap tables.
#include "platform/Canvas.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QRawFont>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

// Big-endian reads of a font table, 0 past its end.
struct Table {
    // The wider reads all go through U8, so its bounds check covers them. A table the font lacks
    // is empty and reads as zeros, which BitmapOf takes as no sizes at all.
    QByteArray bytes;
    // The cast to an unsigned byte comes first; where char is signed, 0xFF would otherwise widen
    // to 0xFFFFFFFF instead of 255.
    std::uint32_t U8(std::size_t at) const { return at < std::size_t(bytes.size()) ? std::uint8_t(bytes[at]) : 0; }
    // Bearings can be negative: 0xFE reads as -2.
    std::int32_t I8(std::size_t at) const { return std::int8_t(U8(at)); }
    std::uint32_t U16(std::size_t at) const { return U8(at) << 8 | U8(at + 1); }
    std::uint32_t U32(std::size_t at) const { return U16(at) << 16 | U16(at + 2); }
};

// One glyph of a bitmap strike: set pixels from the glyph's top left.
struct StrikeGlyph {
    // bearingX runs from the pen position right to the first column, bearingY from the baseline up
    // to the top row.
    int width = 0, height = 0, bearingX = 0, bearingY = 0;
    std::vector<bool> pixels; // row by row
};

// The glyph's bitmap in the strike of the given pixel size (EBLC / EBDT), or none.
std::optional<StrikeGlyph> BitmapOf(const Table& eblc, const Table& ebdt, std::uint32_t glyph, int ppem)
{
    // The search narrows in three steps: the size record for ppem, the index subtable whose range
    // holds the glyph, then the place and layout of its image in EBDT. An index or image format
    // not handled here ends it with none.
    const std::uint32_t sizes = eblc.U32(4);
    for (std::uint32_t s = 0; s < sizes; ++s) {
        const std::size_t size = 8 + 48 * std::size_t(s);
        // Byte 45 is the vertical pixel size and byte 46 the bit depth. Only depth 1 will do, as
        // the loop below reads one bit per pixel.
        if (int(eblc.U8(size + 45)) != ppem || eblc.U8(size + 46) != 1)
            continue;
        const std::uint32_t array = eblc.U32(size);
        const std::uint32_t subtables = eblc.U32(size + 8);
        for (std::uint32_t k = 0; k < subtables; ++k) {
            const std::size_t entry = array + 8 * std::size_t(k);
            const std::uint32_t first = eblc.U16(entry), last = eblc.U16(entry + 2);
            if (glyph < first || glyph > last)
                continue;
            // Subtable offsets count from the start of this array, not from the start of the
            // table.
            const std::size_t header = array + eblc.U32(entry + 4);
            const std::uint32_t indexFormat = eblc.U16(header), imageFormat = eblc.U16(header + 2);
            // So far this is where the subtable's images begin in EBDT; the index format decides
            // how the glyph's own offset is added.
            std::size_t image = eblc.U32(header + 4);
            std::size_t metrics = 0; // big metrics in the index (format 2)
            if (indexFormat == 1)
                image += eblc.U32(header + 8 + 4 * std::size_t(glyph - first));
            else if (indexFormat == 3)
                image += eblc.U16(header + 8 + 2 * std::size_t(glyph - first));
            else if (indexFormat == 2) {
                // All images of this format have one size, so the offset is a product: with 18
                // bytes each, the third glyph starts 36 bytes in. Their metrics are stored once,
                // behind that size.
                image += std::size_t(eblc.U32(header + 8)) * (glyph - first);
                metrics = header + 12;
            } else
                return std::nullopt;
            StrikeGlyph g;
            std::size_t data = image;
            bool bitAligned = false;
            // Big metrics have the same layout in the index and in front of an image, hence the
            // table as a parameter.
            auto big = [&](const Table& t, std::size_t at) {
                g.height = int(t.U8(at));
                g.width = int(t.U8(at + 1));
                g.bearingX = t.I8(at + 2);
                g.bearingY = t.I8(at + 3);
            };
            // The image format settles two things: how many bytes of metrics precede the pixels (5
            // small, 8 big, none for format 5) and whether rows are packed bit to bit or padded to
            // whole bytes.
            switch (imageFormat) {
            case 1:
            case 2:
                g.height = int(ebdt.U8(image));
                g.width = int(ebdt.U8(image + 1));
                g.bearingX = ebdt.I8(image + 2);
                g.bearingY = ebdt.I8(image + 3);
                data = image + 5;
                bitAligned = imageFormat == 2;
                break;
            case 5:
                // Format 5 has no metrics of its own, so it can be read only with those from index
                // format 2. Zero can stand for none because a real position is at least 12.
                if (metrics == 0)
                    return std::nullopt;
                big(eblc, metrics);
                bitAligned = true;
                break;
            case 6:
            case 7:
                big(ebdt, image);
                data = image + 8;
                bitAligned = imageFormat == 7;
                break;
            default: return std::nullopt;
            }
            // A glyph 11 pixels wide takes 11 bits per row when packed and 16 when padded.
            const std::size_t rowBits = bitAligned ? std::size_t(g.width) : (std::size_t(g.width) + 7) / 8 * 8;
            for (int y = 0; y < g.height; ++y)
                for (int x = 0; x < g.width; ++x) {
                    const std::size_t bit = std::size_t(y) * rowBits + std::size_t(x);
                    // The leftmost pixel is the highest bit. Bit 13, for one, is in byte 1 and is
                    // shifted down by 7 - 5 = 2.
                    g.pixels.push_back((ebdt.U8(data + bit / 8) >> (7 - bit % 8) & 1) != 0);
                }
            return g;
        }
    }
    return std::nullopt;
}

struct Script {
    const char* face;
    const char* text;
};
// Words of the lists, the read-outs and the information page.
const Script kScripts[] = {
    {"細明體", "電量縮整理總額開高低收成交張價買賣漲跌幅權證類股"},
    {"宋体", "电量缩整理总额开高低收成交张价买卖涨跌幅权证类股"},
};

TEST(CanvasBitmapFont, LegacyFacesAt12PixelsDrawTheFacesOwnBitmaps_FaultStrokesLostWithoutBitmaps)
{
    for (const Script& script : kScripts) {
        const QString legacy = QString::fromUtf8(script.face);
        // The legacy name may stand for another installed face, so tables and metrics are taken
        // from the family the canvas itself maps it to.
        QFont font(CanvasFontFamily(legacy));
        font.setPixelSize(12);
        font.setStyleStrategy(QFont::NoAntialias);
        const QRawFont raw = QRawFont::fromFont(font);
        const Table eblc{raw.fontTable("EBLC")}, ebdt{raw.fontTable("EBDT")};
        ASSERT_FALSE(eblc.bytes.isEmpty()) << script.face << " is drawn in " << font.family().toStdString()
                                           << ", which has no bitmaps";
        // TextOut is given the top of the text while bearings count from the baseline, which lies
        // one ascent lower.
        const int ascent = QFontMetrics(font).ascent();
        for (const QChar ch : QString::fromUtf8(script.text)) {
            const QList<quint32> glyphs = raw.glyphIndexesForString(QString(ch));
            ASSERT_EQ(glyphs.size(), 1);
            const std::optional<StrikeGlyph> bitmap = BitmapOf(eblc, ebdt, glyphs[0], 12);
            ASSERT_TRUE(bitmap.has_value()) << script.face << ": no 12-pixel bitmap of " << QString(ch).toStdString();
            int ink = 0;
            for (const bool on : bitmap->pixels)
                ink += on ? 1 : 0;
            // A nearly blank bitmap would match a canvas that draws next to nothing, so a minimum
            // of ink is required.
            ASSERT_GT(ink, 15) << script.face << " " << QString(ch).toStdString();
            constexpr int kAt = 6;
            // The expected picture is black on white. With an ascent of 10 and a bearingY of 9,
            // the glyph's top row lands at 6 + 10 - 9 = 7.
            QImage want(30, 30, QImage::Format_RGB32);
            want.fill(0xFFFFFFFFu);
            for (int y = 0; y < bitmap->height; ++y)
                for (int x = 0; x < bitmap->width; ++x)
                    if (bitmap->pixels[std::size_t(y * bitmap->width + x)])
                        want.setPixel(kAt + bitmap->bearingX + x, kAt + ascent - bitmap->bearingY + y, 0xFF000000u);
            // Drawn by Qt, then from the kept pixels.
            for (int drawing = 0; drawing < 3; ++drawing) {
                // The canvas is new for each drawing, but without caches of its own it uses the
                // shared ones, so later rounds can draw from what the first one kept.
                ImageCanvas canvas(30, 30);
                canvas.Font.Name = legacy;
                // 9 points are 12 pixels at 96 dots per inch, the size of the bitmaps read above.
                canvas.Font.Size = 9;
                canvas.Font.Color = 0x000000;
                // With a clear brush the text paints no box behind itself, and the ground stays as
                // it was.
                canvas.Brush.Style = BrushStyle::Clear;
                canvas.TextOut(kAt, kAt, QString(ch));
                // The whole image is compared, so a stray pixel outside the glyph fails as well as
                // a lost stroke.
                EXPECT_EQ(canvas.Pixels(), want) << script.face << " " << QString(ch).toStdString() << " drawing "
                                                 << drawing + 1;
            }
        }
    }
}

} // namespace
