#include "platform/Canvas.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

QRgb ToRgb(TColor c)
{
    return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

TColor FromRgb(QRgb p)
{
    return TColor(qRed(p)) | (TColor(qGreen(p)) << 8) | (TColor(qBlue(p)) << 16);
}

Rect Intersect(const Rect& a, const Rect& b)
{
    Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    if (r.right < r.left)
        r.right = r.left;
    if (r.bottom < r.top)
        r.bottom = r.top;
    return r;
}

// On/off run lengths of the styled 1-pixel pens, starting with "on".
const std::vector<int>& StylePattern(PenStyle style)
{
    static const std::vector<int> none;
    static const std::vector<int> dash{18, 6};
    static const std::vector<int> dot{3, 3};
    static const std::vector<int> dashDot{9, 6, 3, 6};
    static const std::vector<int> dashDotDot{9, 3, 3, 3, 3, 3};
    switch (style) {
    case PenStyle::Dash: return dash;
    case PenStyle::Dot: return dot;
    case PenStyle::DashDot: return dashDot;
    case PenStyle::DashDotDot: return dashDotDot;
    default: return none;
    }
}

// Whether the n-th pixel of a styled line is drawn.
bool StyleOn(const std::vector<int>& pattern, long n)
{
    if (pattern.empty())
        return true;
    int period = 0;
    for (int len : pattern)
        period += len;
    long k = n % period;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (k < pattern[i])
            return i % 2 == 0;
        k -= pattern[i];
    }
    return true;
}

// Inside test of the ellipse inscribed in a box, sampled at the pixel centre.
bool InEllipse(double cx, double cy, double a, double b, int x, int y)
{
    if (a <= 0 || b <= 0)
        return false;
    const double dx = (x + 0.5 - cx) / a;
    const double dy = (y + 0.5 - cy) / b;
    return dx * dx + dy * dy <= 1.0;
}

QFont MakeFont(const CanvasFont& f)
{
    QFont font(CanvasFontFamily(f.Name));
    font.setPixelSize(std::max(1, FontPixelSize(f.Size)));
    font.setBold(f.Bold);
    font.setStyleHint(QFont::TypeWriter, QFont::NoAntialias);
    font.setStyleStrategy(QFont::NoAntialias);
    font.setKerning(false);
    return font;
}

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

Rect Rect::Normalised() const
{
    return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

int FontPixelSize(int points)
{
    // Rounded half away from zero, as MulDiv(points, 96, 72).
    const long num = long(points) * kCanvasDpi;
    return int(num >= 0 ? (num + 36) / 72 : -((-num + 36) / 72));
}

QString CanvasFontFamily(const QString& face)
{
    if (face != QStringLiteral("細明體") && face != QStringLiteral("宋体") && face != QStringLiteral("新細明體")
        && face != QStringLiteral("新宋体"))
        return face;
    static const QString cjk = [] {
        const QString wanted = QStringLiteral("WenQuanYi Zen Hei Mono");
        if (QFontDatabase::families().contains(wanted))
            return wanted;
        return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    }();
    return cjk;
}

// ---------------------------------------------------------------------------
// Canvas

void Canvas::MoveTo(int x, int y)
{
    penPos_ = {x, y};
    MovedTo(penPos_);
}

void Canvas::LineTo(int x, int y)
{
    const Point from = penPos_;
    penPos_ = {x, y};
    DrawLine(from, penPos_);
}

void Canvas::Polyline(const std::vector<Point>& points)
{
    if (points.empty())
        return;
    if (points.size() == 1) {
        MoveTo(points[0].x, points[0].y);
        return;
    }
    DrawPolyline(points);
    penPos_ = points.back();
}

void Canvas::DrawPolyline(const std::vector<Point>& points)
{
    for (size_t i = 1; i < points.size(); ++i)
        DrawLine(points[i - 1], points[i]);
}

void Canvas::Draw(int x, int y, const Canvas& source)
{
    const int w = source.Width();
    const int h = source.Height();
    CopyRect({x, y, x + w, y + h}, source, {0, 0, w, h});
}

// ---------------------------------------------------------------------------
// ImageCanvas

ImageCanvas::ImageCanvas(int width, int height)
    : image_(std::max(0, width), std::max(0, height), QImage::Format_RGB32)
{
    image_.fill(ToRgb(Brush.Color));
}

int ImageCanvas::Width() const { return image_.width(); }
int ImageCanvas::Height() const { return image_.height(); }

void ImageCanvas::Resize(int width, int height)
{
    width = std::max(0, width);
    height = std::max(0, height);
    if (width == image_.width() && height == image_.height())
        return;
    QImage next(width, height, QImage::Format_RGB32);
    next.fill(ToRgb(Brush.Color));
    const int cw = std::min(width, image_.width());
    const int ch = std::min(height, image_.height());
    for (int y = 0; y < ch; ++y) {
        const QRgb* src = reinterpret_cast<const QRgb*>(image_.constScanLine(y));
        QRgb* dst = reinterpret_cast<QRgb*>(next.scanLine(y));
        std::copy(src, src + cw, dst);
    }
    image_ = std::move(next);
    Changed();
}

Rect ImageCanvas::Bounds() const
{
    const Rect all{0, 0, image_.width(), image_.height()};
    return clipped_ ? Intersect(all, clip_) : all;
}

void ImageCanvas::Changed()
{
    if (OnChange)
        OnChange();
}

void ImageCanvas::SetClipRect(const Rect& r)
{
    clip_ = r.Normalised();
    clipped_ = true;
}

void ImageCanvas::ClearClipRect() { clipped_ = false; }

namespace {

// Writes one pen pixel; the caller has checked the bounds.
inline void PlotPen(QImage& image, int x, int y, QRgb penRgb, PenMode mode)
{
    QRgb* p = reinterpret_cast<QRgb*>(image.scanLine(y)) + x;
    switch (mode) {
    case PenMode::Copy: *p = penRgb; break;
    case PenMode::Xor: *p = 0xFF000000u | ((*p ^ penRgb) & 0x00FFFFFFu); break;
    case PenMode::NotXor: *p = 0xFF000000u | (~(*p ^ penRgb) & 0x00FFFFFFu); break;
    }
}

// Applies the pen to every set pixel of a coverage mask whose (0, 0) lies at origin.
void ApplyMask(QImage& image, const QImage& mask, Point origin, const Rect& bounds, QRgb penRgb, PenMode mode)
{
    for (int my = 0; my < mask.height(); ++my) {
        const int y = origin.y + my;
        if (y < bounds.top || y >= bounds.bottom)
            continue;
        const uchar* row = mask.constScanLine(my);
        for (int mx = 0; mx < mask.width(); ++mx) {
            const int x = origin.x + mx;
            if (row[mx] && x >= bounds.left && x < bounds.right)
                PlotPen(image, x, y, penRgb, mode);
        }
    }
}

} // namespace

void ImageCanvas::DrawLine(Point from, Point to)
{
    if (Pen.Style == PenStyle::Clear)
        return;
    if (Pen.Width > 1) {
        DrawPolyline({from, to});
        return;
    }
    // Bresenham from `from`, stopping before `to`.
    const Rect b = Bounds();
    const QRgb rgb = ToRgb(Pen.Color);
    const std::vector<int>& pattern = StylePattern(Pen.Style);
    const int dx = std::abs(to.x - from.x);
    const int dy = -std::abs(to.y - from.y);
    const int sx = from.x < to.x ? 1 : -1;
    const int sy = from.y < to.y ? 1 : -1;
    int err = dx + dy;
    int x = from.x;
    int y = from.y;
    long n = 0;
    bool any = false;
    while (x != to.x || y != to.y) {
        if (StyleOn(pattern, n) && b.Contains(x, y)) {
            PlotPen(image_, x, y, rgb, Pen.Mode);
            any = true;
        }
        ++n;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
    if (any)
        Changed();
}

void ImageCanvas::DrawPolyline(const std::vector<Point>& points)
{
    if (Pen.Style == PenStyle::Clear)
        return;
    if (Pen.Width <= 1) {
        Canvas::DrawPolyline(points);
        return;
    }
    // A wide pen: rasterise the whole stroke as one shape, so that in the XOR
    // modes the joints of a polyline are not inverted twice.
    const int w = Pen.Width;
    int minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (const Point& p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const int pad = w / 2 + 2;
    const Rect area = Intersect({minX - pad, minY - pad, maxX + pad + 1, maxY + pad + 1}, Bounds());
    if (area.Width() <= 0 || area.Height() <= 0)
        return;
    QImage mask(area.Width(), area.Height(), QImage::Format_Grayscale8);
    mask.fill(0);
    {
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(QColor(255, 255, 255), w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // Stroke centred on the pixel centres.
        painter.translate(0.5 - area.left, 0.5 - area.top);
        QPolygonF poly;
        for (const Point& p : points)
            poly << QPointF(p.x, p.y);
        painter.drawPolyline(poly);
    }
    ApplyMask(image_, mask, {area.left, area.top}, Bounds(), ToRgb(Pen.Color), Pen.Mode);
    Changed();
}

void ImageCanvas::FillRect(int left, int top, int right, int bottom)
{
    if (Brush.Style == BrushStyle::Clear)
        return;
    const Rect r = Intersect(Rect{left, top, right, bottom}.Normalised(), Bounds());
    if (r.Width() <= 0 || r.Height() <= 0)
        return;
    const QRgb rgb = ToRgb(Brush.Color);
    for (int y = r.top; y < r.bottom; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image_.scanLine(y));
        std::fill(row + r.left, row + r.right, rgb);
    }
    Changed();
}

void ImageCanvas::Rectangle(int left, int top, int right, int bottom)
{
    const Rect box = Rect{left, top, right, bottom}.Normalised();
    if (box.Width() <= 0 || box.Height() <= 0)
        return;
    const bool outline = Pen.Style != PenStyle::Clear;
    // The outline lies inside the box, Pen.Width pixels thick.
    const int pw = outline ? std::max(1, Pen.Width) : 0;
    {
        // The interior is filled without calling OnChange twice.
        auto notify = std::move(OnChange);
        OnChange = nullptr;
        FillRect(box.left + pw, box.top + pw, std::max(box.left + pw, box.right - pw),
                 std::max(box.top + pw, box.bottom - pw));
        if (outline) {
            const Rect b = Bounds();
            const QRgb rgb = ToRgb(Pen.Color);
            const std::vector<int>& pattern = StylePattern(pw == 1 ? Pen.Style : PenStyle::Solid);
            long n = 0;
            auto plot = [&](int x, int y) {
                if (StyleOn(pattern, n++) && b.Contains(x, y))
                    PlotPen(image_, x, y, rgb, Pen.Mode);
            };
            for (int ring = 0; ring < pw; ++ring) {
                const int l = box.left + ring, t = box.top + ring;
                const int r = box.right - 1 - ring, btm = box.bottom - 1 - ring;
                if (l > r || t > btm)
                    break;
                if (l == r || t == btm) { // a line one pixel thin
                    for (int y = t; y <= btm; ++y)
                        for (int x = l; x <= r; ++x)
                            plot(x, y);
                    continue;
                }
                // Clockwise, each corner once.
                for (int x = l; x < r; ++x) plot(x, t);
                for (int y = t; y < btm; ++y) plot(r, y);
                for (int x = r; x > l; --x) plot(x, btm);
                for (int y = btm; y > t; --y) plot(l, y);
            }
        }
        OnChange = std::move(notify);
    }
    Changed();
}

void ImageCanvas::Ellipse(int left, int top, int right, int bottom)
{
    const Rect box = Rect{left, top, right, bottom}.Normalised();
    if (box.Width() <= 0 || box.Height() <= 0)
        return;
    const double cx = (box.left + box.right) / 2.0;
    const double cy = (box.top + box.bottom) / 2.0;
    const double a = box.Width() / 2.0;
    const double b = box.Height() / 2.0;
    const bool outline = Pen.Style != PenStyle::Clear;
    const int pw = std::max(1, Pen.Width);
    const bool fill = Brush.Style != BrushStyle::Clear;
    const Rect bounds = Intersect(box, Bounds());
    const QRgb penRgb = ToRgb(Pen.Color);
    const QRgb brushRgb = ToRgb(Brush.Color);
    for (int y = bounds.top; y < bounds.bottom; ++y) {
        for (int x = bounds.left; x < bounds.right; ++x) {
            if (!InEllipse(cx, cy, a, b, x, y))
                continue;
            bool edge;
            if (pw == 1)
                edge = !InEllipse(cx, cy, a, b, x - 1, y) || !InEllipse(cx, cy, a, b, x + 1, y)
                       || !InEllipse(cx, cy, a, b, x, y - 1) || !InEllipse(cx, cy, a, b, x, y + 1);
            else
                edge = !InEllipse(cx, cy, a - pw, b - pw, x, y);
            if (edge && outline)
                PlotPen(image_, x, y, penRgb, Pen.Mode);
            else if (fill)
                reinterpret_cast<QRgb*>(image_.scanLine(y))[x] = brushRgb;
        }
    }
    Changed();
}

void ImageCanvas::Polygon(const std::vector<Point>& points)
{
    if (points.size() < 2)
        return;
    if (Brush.Style != BrushStyle::Clear && points.size() >= 3) {
        const Rect b = Bounds();
        if (b.Width() > 0 && b.Height() > 0) {
            QImage mask(b.Width(), b.Height(), QImage::Format_Grayscale8);
            mask.fill(0);
            {
                QPainter painter(&mask);
                painter.setRenderHint(QPainter::Antialiasing, false);
                painter.setPen(Qt::NoPen);
                painter.setBrush(QColor(255, 255, 255));
                painter.translate(-b.left, -b.top);
                QPolygon poly;
                for (const Point& p : points)
                    poly << QPoint(p.x, p.y);
                painter.drawPolygon(poly, Qt::OddEvenFill);
            }
            ApplyMask(image_, mask, {b.left, b.top}, b, ToRgb(Brush.Color), PenMode::Copy);
        }
    }
    std::vector<Point> closed = points;
    if (!(closed.front() == closed.back()))
        closed.push_back(closed.front());
    auto notify = std::move(OnChange);
    OnChange = nullptr;
    DrawPolyline(closed);
    OnChange = std::move(notify);
    Changed();
}

void ImageCanvas::TextOut(int x, int y, const QString& text)
{
    const QFont font = MakeFont(Font);
    const QFontMetrics fm(font);
    const int w = fm.horizontalAdvance(text);
    const int h = fm.height();
    const Rect b = Bounds();
    if (b.Width() <= 0 || b.Height() <= 0)
        return;
    {
        QPainter painter(&image_);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setClipRect(QRect(b.left, b.top, b.Width(), b.Height()));
        if (Brush.Style != BrushStyle::Clear)
            painter.fillRect(QRect(x, y, w, h), QColor::fromRgb(ToRgb(Brush.Color)));
        painter.setFont(font);
        painter.setPen(QColor::fromRgb(ToRgb(Font.Color)));
        painter.drawText(QPoint(x, y + fm.ascent()), text);
    }
    Changed();
}

int ImageCanvas::TextWidth(const QString& text) { return QFontMetrics(MakeFont(Font)).horizontalAdvance(text); }

int ImageCanvas::TextHeight(const QString&) { return QFontMetrics(MakeFont(Font)).height(); }

TColor ImageCanvas::Pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height())
        return 0;
    return FromRgb(reinterpret_cast<const QRgb*>(image_.constScanLine(y))[x]);
}

void ImageCanvas::SetPixel(int x, int y, TColor color)
{
    if (!Bounds().Contains(x, y))
        return;
    reinterpret_cast<QRgb*>(image_.scanLine(y))[x] = ToRgb(color);
    Changed();
}

void ImageCanvas::CopyRect(const Rect& dstRect, const Canvas& source, const Rect& srcRect)
{
    const QImage* src = source.Image();
    if (!src)
        return;
    const Rect d = dstRect.Normalised();
    const Rect s = srcRect.Normalised();
    if (d.Width() <= 0 || d.Height() <= 0 || s.Width() <= 0 || s.Height() <= 0)
        return;
    // A private copy of the source part: the source may be this canvas.
    QImage part = src->copy(QRect(s.left, s.top, s.Width(), s.Height())).convertToFormat(QImage::Format_RGB32);
    if (part.width() != d.Width() || part.height() != d.Height())
        part = part.scaled(d.Width(), d.Height(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const Rect r = Intersect(d, Bounds());
    for (int y = r.top; y < r.bottom; ++y) {
        const QRgb* from = reinterpret_cast<const QRgb*>(part.constScanLine(y - d.top)) + (r.left - d.left);
        QRgb* to = reinterpret_cast<QRgb*>(image_.scanLine(y));
        for (int x = r.left; x < r.right; ++x)
            to[x] = 0xFF000000u | *from++;
    }
    Changed();
}

// ---------------------------------------------------------------------------
// RecordingCanvas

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
