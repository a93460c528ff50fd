#pragma once
#include <QString>

#include <string>
#include <vector>

#include "platform/Canvas.h"

// The operations a RecordingCanvas keeps.
enum class CanvasOp { MoveTo, LineTo, Polyline, Polygon, Rectangle, FillRect, Ellipse, TextOut, SetPixel, CopyRect };

// One recorded call with the drawing state at that moment.
struct CanvasCall {
    CanvasOp op = CanvasOp::MoveTo;
    std::vector<Point> points; // MoveTo: the point; LineTo: from, to; Polyline, Polygon: the points
    Rect rect;                 // Rectangle, FillRect, Ellipse as given (not normalised); CopyRect: destination
    Rect sourceRect;           // CopyRect
    const Canvas* source = nullptr;
    QString text;              // TextOut
    TColor color = 0;          // SetPixel
    CanvasPen pen;
    CanvasBrush brush;
    CanvasFont font;
    // One line such as "TextOut 10,2 \"開\" font=0x0000FF brush=0x000000", for test messages.
    std::string ToString() const;
};

// A canvas that keeps a list of the calls made on it, with fixed metrics so that
// layout and text are checked exactly without fonts:
// TextWidth = 6 px per character below U+0080 and 12 px per other character (a CJK
// character counts as two half-width cells, as in the legacy double-byte forms);
// TextHeight = 12 px, whatever the text, face, size or boldness.
class RecordingCanvas : public Canvas {
public:
    static constexpr int kHalfWidth = 6;
    static constexpr int kFullWidth = 12;
    static constexpr int kLineHeight = 12;

    explicit RecordingCanvas(int width = 640, int height = 400);

    int Width() const override { return width_; }
    int Height() const override { return height_; }

    void Polygon(const std::vector<Point>& points) override;
    void Rectangle(int left, int top, int right, int bottom) override;
    void FillRect(int left, int top, int right, int bottom) override;
    void Ellipse(int left, int top, int right, int bottom) override;
    using Canvas::Ellipse;
    using Canvas::FillRect;
    using Canvas::Rectangle;

    void TextOut(int x, int y, const QString& text) override;
    int TextWidth(const QString& text) override;
    int TextHeight(const QString& text) override;

    TColor Pixel(int x, int y) const override;
    void SetPixel(int x, int y, TColor color) override;
    void CopyRect(const Rect& dstRect, const Canvas& source, const Rect& srcRect) override;
    void SetClipRect(const Rect&) override {}
    void ClearClipRect() override {}

    const std::vector<CanvasCall>& Calls() const { return calls_; }
    // The calls of one kind, in order.
    std::vector<CanvasCall> CallsOf(CanvasOp op) const;
    // The texts written, in order.
    std::vector<QString> Texts() const;
    void ClearCalls() { calls_.clear(); }

protected:
    void DrawLine(Point from, Point to) override;
    void DrawPolyline(const std::vector<Point>& points) override;
    void MovedTo(Point p) override;

private:
    CanvasCall Make(CanvasOp op) const;
    std::vector<CanvasCall> calls_;
    int width_;
    int height_;
};
