#pragma once
// The decision information page's engine: fifteen short texts of decision
// information per stock, drawn as a title and three titled sections of
// labelled, wrapped lines into a hidden image that is then copied onto the
// page's image, and kept in the STOCK_MSG cache (one file per stock) for the
// offline page. Main thread only.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QByteArray>
#include <QString>

#include "charts/ChartServices.h"
#include "charts/PageEngine.h"
#include "charts/WatchedView.h"
#include "platform/Canvas.h"
#include "store/Common.h"

class PageView;

constexpr std::int32_t STOCK_MSG_FIELDS = 15;
constexpr std::size_t STOCK_MSG_FIELD_SIZE = 200;
constexpr double STOCK_MSG_VERSION = 1.01;
// The file: the version, then the fifteen 200-byte fields.
constexpr std::size_t STOCK_MSG_FILE_SIZE = 8 + STOCK_MSG_FIELDS * STOCK_MSG_FIELD_SIZE;

// Pieces of a text (legacy bytes) cut into lines of at most `columns` bytes,
// never splitting a two-byte character: a piece whose last byte would start
// a two-byte character ends before it. A text of at most `columns` bytes is
// one line whatever its last byte. Empty for an empty text.
std::vector<QByteArray> WrapLegacyLines(const QByteArray& text, int columns);

class C_STOCK_MSG : public PageEngine {
public:
    // The page image shown by a view (the image is sized to the view's width at every
    // drawing, and to its height or the height all lines need, whichever is more: the
    // view is meant to lie in a scrolled area, and gets that height as its minimum).
    // The engine takes the view's resize calls while it lives, to draw again at a new size.
    explicit C_STOCK_MSG(PageView& target, ChartServices services = {});
    // Any canvas as the page image, at the canvas's own size (tests, tools);
    // drawing, when given, is drawn on in place of the hidden image (at its own size).
    explicit C_STOCK_MSG(Canvas& target, ChartServices services = {}, Canvas* drawing = nullptr);
    ~C_STOCK_MSG() override;
    C_STOCK_MSG(const C_STOCK_MSG&) = delete;
    C_STOCK_MSG& operator=(const C_STOCK_MSG&) = delete;

    // Page engine operations.
    void SetFontSize(std::int32_t size) override { fontSize = size; }
    void OnPageData(const char* payload, std::size_t length, const char* filterCode) override;
    void Refresh() override { Render(); }
    bool Clear() override;
    void LoadCache(const char* code) override;
    void PrepareForRequest() override {}

    void ClearCanvas();
    void DrawSectionBand(const QString& title, TColor colour, int y);
    // Draws a text (legacy bytes) wrapped to the page width; the number of lines it took.
    std::int32_t DrawWrapped(int x, int y, const QByteArray& text, int lineHeight);
    void Render();
    bool SaveCache();

    // State, for the stock window and the tests.
    const char* Code() const { return code; }
    const char* Name() const { return name; }
    const char* Field(std::int32_t i) const { return texts[i]; }
    std::int32_t FontSize() const { return fontSize; }
    TColor BackColor() const { return backColor; }
    const ImageCanvas& Offscreen() const { return *offscreen; }
    Canvas& TargetCanvas() { return *target; }

private:
    void Construct();
    int PageWidth() const;
    int PageHeight() const;
    // A text's lines wrapped to the page width; none when it is empty or the page too narrow.
    std::vector<QByteArray> WrappedLines(const QByteArray& text);
    // A field's label and text, in the legacy bytes.
    QByteArray FieldLine(int field) const;
    // Height of the title and the three sections with their lines.
    int LinesHeight(int lineHeight);
    QString Decode(const char* bytes, std::size_t size) const;

    char code[16] = {};
    char name[16] = {};
    std::int32_t fontSize = 9;
    char texts[STOCK_MSG_FIELDS][STOCK_MSG_FIELD_SIZE] = {};
    double version = STOCK_MSG_VERSION;
    std::unique_ptr<ImageCanvas> offscreen;
    Canvas* target = nullptr;
    Watched<PageView> view;
    Canvas& Drawing() { return drawing != nullptr ? *drawing : *offscreen; }
    TColor backColor = 0xF0F0F0;
    Canvas* drawing = nullptr;
    // Height the lines of a page shown by a view take (0 without a stock).
    int contentHeight = 0;
    ChartServices services;
};
