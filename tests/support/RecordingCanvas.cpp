#include "support/RecordingCanvas.h"

#include <cstdio>

namespace {
const char* OpName(CanvasOp op)
{
    switch (op) {
    case CanvasOp::MoveTo: return "MoveTo";
    case CanvasOp::LineTo: return "LineTo";
    case CanvasOp::Polyline: return "Polyline";
    case CanvasOp::Polygon: return "Polygon";
    case CanvasOp::Rectangle: return "Rectangle";
    case CanvasOp::FillRect: return "FillRect";
    case CanvasOp::Ellipse: return "Ellipse";
    case CanvasOp::TextOut: return "TextOut";
    case CanvasOp::SetPixel: return "SetPixel";
    case CanvasOp::CopyRect: return "CopyRect";
    }
    return "?";
}
} // namespace

RecordingCanvas::RecordingCanvas(int width, int height) : width_(width), height_(height) {}

CanvasCall RecordingCanvas::Make(CanvasOp op) const
{
    CanvasCall c;
    c.op = op;
    c.pen = Pen;
    c.brush = Brush;
    c.font = Font;
    return c;
}

void RecordingCanvas::MovedTo(Point p)
{
    CanvasCall c = Make(CanvasOp::MoveTo);
    c.points = {p};
    calls_.push_back(std::move(c));
}

void RecordingCanvas::DrawLine(Point from, Point to)
{
    CanvasCall c = Make(CanvasOp::LineTo);
    c.points = {from, to};
    calls_.push_back(std::move(c));
}

void RecordingCanvas::DrawPolyline(const std::vector<Point>& points)
{
    CanvasCall c = Make(CanvasOp::Polyline);
    c.points = points;
    calls_.push_back(std::move(c));
}

void RecordingCanvas::Polygon(const std::vector<Point>& points)
{
    CanvasCall c = Make(CanvasOp::Polygon);
    c.points = points;
    calls_.push_back(std::move(c));
}

void RecordingCanvas::Rectangle(int left, int top, int right, int bottom)
{
    CanvasCall c = Make(CanvasOp::Rectangle);
    c.rect = {left, top, right, bottom};
    calls_.push_back(std::move(c));
}

void RecordingCanvas::FillRect(int left, int top, int right, int bottom)
{
    CanvasCall c = Make(CanvasOp::FillRect);
    c.rect = {left, top, right, bottom};
    calls_.push_back(std::move(c));
}

void RecordingCanvas::Ellipse(int left, int top, int right, int bottom)
{
    CanvasCall c = Make(CanvasOp::Ellipse);
    c.rect = {left, top, right, bottom};
    calls_.push_back(std::move(c));
}

void RecordingCanvas::TextOut(int x, int y, const QString& text)
{
    CanvasCall c = Make(CanvasOp::TextOut);
    c.points = {{x, y}};
    c.rect = {x, y, x + TextWidth(text), y + TextHeight(text)};
    c.text = text;
    calls_.push_back(std::move(c));
}

int RecordingCanvas::TextWidth(const QString& text)
{
    int w = 0;
    for (char32_t ch : text.toUcs4())
        w += ch < 0x80 ? kHalfWidth : kFullWidth;
    return w;
}

int RecordingCanvas::TextHeight(const QString&) { return kLineHeight; }

TColor RecordingCanvas::Pixel(int, int) const { return 0; }

void RecordingCanvas::SetPixel(int x, int y, TColor color)
{
    CanvasCall c = Make(CanvasOp::SetPixel);
    c.points = {{x, y}};
    c.color = color;
    calls_.push_back(std::move(c));
}

void RecordingCanvas::CopyRect(const Rect& dstRect, const Canvas& source, const Rect& srcRect)
{
    CanvasCall c = Make(CanvasOp::CopyRect);
    c.rect = dstRect;
    c.sourceRect = srcRect;
    c.source = &source;
    calls_.push_back(std::move(c));
}

std::vector<CanvasCall> RecordingCanvas::CallsOf(CanvasOp op) const
{
    std::vector<CanvasCall> out;
    for (const CanvasCall& c : calls_)
        if (c.op == op)
            out.push_back(c);
    return out;
}

std::vector<QString> RecordingCanvas::Texts() const
{
    std::vector<QString> out;
    for (const CanvasCall& c : calls_)
        if (c.op == CanvasOp::TextOut)
            out.push_back(c.text);
    return out;
}

std::string CanvasCall::ToString() const
{
    char buf[160];
    std::string s = OpName(op);
    switch (op) {
    case CanvasOp::MoveTo:
    case CanvasOp::LineTo:
    case CanvasOp::Polyline:
    case CanvasOp::Polygon:
        for (const Point& p : points) {
            std::snprintf(buf, sizeof buf, " %d,%d", p.x, p.y);
            s += buf;
        }
        std::snprintf(buf, sizeof buf, " pen=0x%06X/%d", unsigned(pen.Color), pen.Width);
        s += buf;
        if (pen.Mode == PenMode::Xor)
            s += "/xor";
        else if (pen.Mode == PenMode::NotXor)
            s += "/notxor";
        if (op == CanvasOp::Polygon) {
            std::snprintf(buf, sizeof buf, " brush=0x%06X", unsigned(brush.Color));
            s += buf;
        }
        break;
    case CanvasOp::Rectangle:
    case CanvasOp::FillRect:
    case CanvasOp::Ellipse:
        std::snprintf(buf, sizeof buf, " %d,%d,%d,%d", rect.left, rect.top, rect.right, rect.bottom);
        s += buf;
        if (op != CanvasOp::FillRect) {
            std::snprintf(buf, sizeof buf, " pen=0x%06X/%d", unsigned(pen.Color), pen.Width);
            s += buf;
        }
        std::snprintf(buf, sizeof buf, " brush=0x%06X%s", unsigned(brush.Color),
                      brush.Style == BrushStyle::Clear ? "/clear" : "");
        s += buf;
        break;
    case CanvasOp::TextOut:
        std::snprintf(buf, sizeof buf, " %d,%d \"", points.empty() ? 0 : points[0].x, points.empty() ? 0 : points[0].y);
        s += buf;
        s += text.toStdString();
        std::snprintf(buf, sizeof buf, "\" font=0x%06X brush=0x%06X%s", unsigned(font.Color), unsigned(brush.Color),
                      brush.Style == BrushStyle::Clear ? "/clear" : "");
        s += buf;
        break;
    case CanvasOp::SetPixel:
        std::snprintf(buf, sizeof buf, " %d,%d 0x%06X", points.empty() ? 0 : points[0].x,
                      points.empty() ? 0 : points[0].y, unsigned(color));
        s += buf;
        break;
    case CanvasOp::CopyRect:
        std::snprintf(buf, sizeof buf, " %d,%d,%d,%d <- %d,%d,%d,%d", rect.left, rect.top, rect.right, rect.bottom,
                      sourceRect.left, sourceRect.top, sourceRect.right, sourceRect.bottom);
        s += buf;
        break;
    }
    return s;
}
