#include "platform/KeptTexts.h"

#include <QColor>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

#include <cstdint>
#include <iterator>
#include <utility>

TextShape& KeptTexts::Shape(const CanvasFont& face, const QFontMetrics& fm, const QString& text)
{
    key_.clear();
    key_ += face.Name;
    key_ += QChar(0);
    key_ += QString::number(face.Size);
    key_ += face.Bold ? QLatin1Char('b') : QLatin1Char('n');
    key_ += QChar(0);
    key_ += text;
    auto it = map_.find(key_);
    if (it != map_.end()) {
        uses_.splice(uses_.end(), uses_, it->second.use);
        return it->second.shape;
    }
    if (map_.size() >= kMaxTexts) {
        map_.erase(uses_.front());
        uses_.pop_front();
    }
    TextShape shape;
    shape.width = fm.horizontalAdvance(text);
    uses_.push_back(key_);
    return map_.emplace(key_, Entry{std::move(shape), std::prev(uses_.end())}).first->second.shape;
}

void KeptTexts::Flush()
{
    map_.clear();
    uses_.clear();
}

namespace {

// Whether the boxes of the text's glyphs, from the text's top left, lie in room.
bool InkWithin(const QFont& font, const QString& text, const QRectF& room)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid())
        return true;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QRawFont raw = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> at = run.positions();
        for (qsizetype i = 0; i < glyphs.size() && i < at.size(); ++i) {
            const QRectF box = raw.boundingRect(glyphs[i]).translated(at[i]);
            if (!box.isEmpty() && !room.contains(box))
                return false;
        }
    }
    return true;
}

// A text's scratch drawing, room included, holds at most this many pixels.
constexpr std::int64_t kMaxTextPixels = KeptShapes::kMaxPixels * 4;

} // namespace

void KeptTexts::Build(TextShape& shape, const QFont& font, const QFontMetrics& fm, const QString& text)
{
    using i64 = std::int64_t;
    shape.built = true;
    const int h = fm.height();
    const int pad = RoomPad(h);
    const i64 width = i64(shape.width) + 2 * pad, height = i64(h) + 2 * pad;
    if (shape.width < 0 || width * height > kMaxTextPixels)
        return;
    const int W = int(width), H = int(height);
    // Ink beyond the room is lost from the scratch drawing without touching
    // its edge where it lies in separate pieces (marks stacked with gaps):
    // the glyph boxes must lie inside the room's inner part.
    if (!InkWithin(font, text, QRectF(1 - pad, 1 - pad, W - 2, H - 2)))
        return;
    QImage scratch(W, H, QImage::Format_RGB32);
    scratch.fill(0xFF000000u);
    {
        QPainter painter(&scratch);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setFont(font);
        painter.setPen(QColor(255, 255, 255));
        painter.drawText(QPoint(pad, pad + fm.ascent()), text);
    }
    constexpr QRgb kOff = 0xFF000000u, kOn = 0xFFFFFFFFu;
    std::vector<MaskRun> runs;
    for (int y = 0; y < H; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
        for (int x = 0; x < W;) {
            if (row[x] == kOff) {
                ++x;
                continue;
            }
            const int from = x;
            while (x < W && row[x] == kOn)
                ++x;
            // A blended pixel, or a glyph reaching the edge of the room.
            if (x == from || y == 0 || y == H - 1 || from == 0 || x == W)
                return;
            runs.push_back({y - pad, from - pad, x - pad});
        }
    }
    shape.runs = std::move(runs);
    shape.exact = true;
}
