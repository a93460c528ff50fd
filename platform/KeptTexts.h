#pragma once
// The texts that the canvas keeps as pixel runs, with their widths.
//
// A text as the canvas's fonts draw it: without antialiasing every glyph pixel
// is the font colour and the rest is left alone, so the pixels drawn at (0, 0)
// are the pixels drawn anywhere else, moved. Shaping the text costs more than
// drawing it, and a page draws the same labels at every render.
#include "platform/Canvas.h"
#include "platform/KeptShapes.h"

#include <QFont>
#include <QFontMetrics>
#include <QString>

#include <cstddef>
#include <list>
#include <unordered_map>
#include <vector>

struct TextShape {
    int width = 0;
    int drawn = 0; // times drawn before its runs were made
    bool built = false;
    bool exact = false; // the runs reproduce the text; otherwise Qt draws it
    std::vector<MaskRun> runs;
};

class KeptTexts {
public:
    // When full, the text used longest ago goes: the labels a page draws at
    // every render stay while the prices under a moving pointer come and go.
    static constexpr std::size_t kMaxTexts = 1024;

    // The kept text in the face (its name, size and weight), measured with fm
    // when it is new; its runs are made by Build.
    TextShape& Shape(const CanvasFont& face, const QFontMetrics& fm, const QString& text);
    // Draws the text once, white on black, with room on every side, and keeps
    // its pixels as runs from the text's top left. A pixel that is neither
    // colour, or one on the edge of the room, leaves the text to Qt.
    static void Build(TextShape& shape, const QFont& font, const QFontMetrics& fm, const QString& text);
    // The room around a text's box in which its kept pixels were drawn.
    static int RoomPad(int lineHeight) { return lineHeight / 2 + 4; }

    // The number of texts kept.
    std::size_t Size() const { return map_.size(); }
    // Lets go of every kept text: the next drawing of each makes it afresh.
    void Flush();

    // Every text drawn by Qt in a font looked up for that call, without the
    // kept pixels or widths of texts drawn before.
    bool Reference = false;

private:
    struct Entry {
        TextShape shape;
        std::list<QString>::iterator use;
    };
    std::unordered_map<QString, Entry> map_;
    std::list<QString> uses_; // the least recently used first
    QString key_;             // the name looked up, reused to spare an allocation per call
};
