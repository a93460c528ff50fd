#include "platform/Canvas.h"

#include "platform/CanvasCaches.h"
#include "platform/LineRaster.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <span>
#include <string>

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

namespace {

QRgb ToRgb(TColor c)
{
    return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

TColor FromRgb(QRgb p)
{
    return TColor(qRed(p)) | (TColor(qGreen(p)) << 8) | (TColor(qBlue(p)) << 16);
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
bool StyleOn(const std::vector<int>& pattern, std::int64_t n)
{
    if (pattern.empty())
        return true;
    int period = 0;
    for (int len : pattern)
        period += len;
    std::int64_t k = n % period;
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

namespace {

// The first of the faces that is installed; the system's fixed-pitch face without any.
QString FirstInstalled(std::initializer_list<const char*> faces)
{
    const QStringList installed = QFontDatabase::families();
    for (const char* face : faces)
        if (installed.contains(QString::fromUtf8(face)))
            return QString::fromUtf8(face);
    return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
}

} // namespace

QString CanvasFontFamily(const QString& face)
{
    // The legacy faces are Ming faces with bitmaps at the sizes the forms use,
    // half-width Latin and full-width CJK cells. AR PL UMing keeps such bitmaps
    // from 11 to 16 pixels, so text drawn without antialiasing keeps every
    // stroke; a Hei face without bitmaps loses strokes at 12 pixels and is only
    // the stand-in where UMing is missing.
    const bool traditional = face == QStringLiteral("細明體") || face == QStringLiteral("新細明體");
    const bool simplified = face == QStringLiteral("宋体") || face == QStringLiteral("新宋体");
    if (!traditional && !simplified)
        return face;
    static const QString tw = FirstInstalled({"AR PL UMing TW", "WenQuanYi Zen Hei Mono"});
    static const QString cn = FirstInstalled({"AR PL UMing CN", "WenQuanYi Zen Hei Mono"});
    return traditional ? tw : cn;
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

namespace {

QImage NewPixels(int width, int height)
{
    return QImage(std::max(0, width), std::max(0, height), QImage::Format_RGB32);
}

} // namespace

ImageCanvas::ImageCanvas(int width, int height) : ImageCanvas(width, height, CanvasCaches::Shared()) {}

ImageCanvas::ImageCanvas(int width, int height, CanvasCaches& caches)
    : caches_(&caches), image_(NewPixels(width, height))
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
    QImage next = NewPixels(width, height);
    next.fill(ToRgb(Brush.Color));
    const int cw = std::min(width, image_.width());
    const int ch = std::min(height, image_.height());
    for (int y = 0; y < ch; ++y) {
        const QRgb* src = reinterpret_cast<const QRgb*>(image_.constScanLine(y));
        QRgb* dst = reinterpret_cast<QRgb*>(next.scanLine(y));
        std::copy(src, src + cw, dst);
    }
    image_ = std::move(next);
    Changed(Rect{0, 0, width, height});
}

Rect ImageCanvas::Bounds() const
{
    const Rect all{0, 0, image_.width(), image_.height()};
    return clipped_ ? Intersect(all, clip_) : all;
}

void ImageCanvas::Changed(const Rect& box)
{
    if (OnChange)
        OnChange(box);
}

void ImageCanvas::SetClipRect(const Rect& r)
{
    clip_ = r.Normalised();
    clipped_ = true;
}

void ImageCanvas::ClearClipRect() { clipped_ = false; }

namespace {

using i64 = std::int64_t;

// Shapes that reach further than this past the visible box are cut at this
// distance before Qt rasterises them: a stroke or a fill is then as costly as
// its visible part, and Qt never sees coordinates near the int range. Within
// the margin nothing is cut, so what lies on the canvas is drawn as before.
constexpr i64 kClipMargin = 1024;

// The rows of an RGB32 image for writing, detached once: QImage::scanLine
// checks for sharing at every call, which costs more than a pixel.
struct Rows {
    explicit Rows(QImage& image) : bits(image.bits()), stride(image.bytesPerLine()) {}
    QRgb* operator[](int y) const { return reinterpret_cast<QRgb*>(bits + stride * y); }
    uchar* bits;
    qsizetype stride;
};

// Stores of 8 and 16 bytes that cover a run of 2 to 8 pixels from both ends;
// they overlap in the middle. A column a few pixels wide is many such runs,
// and a vector fill's set-up costs more than its stores.
struct ShortRun {
    explicit ShortRun(QRgb rgb) : pattern{rgb, rgb, rgb, rgb} {}
    void Write(QRgb* at, int n) const
    {
        if (n >= 4) {
            std::memcpy(at, pattern, 16);
            std::memcpy(at + n - 4, pattern, 16);
        } else if (n >= 2) {
            std::memcpy(at, pattern, 8);
            std::memcpy(at + n - 2, pattern, 8);
        } else if (n == 1) {
            *at = pattern[0];
        }
    }
    QRgb pattern[4];
};
constexpr int kShortRun = 8;

// Sets the pixels [x0, x1) of one row to rgb.
inline void FillRun(QRgb* row, int x0, int x1, QRgb rgb)
{
    if (x1 - x0 <= kShortRun)
        ShortRun(rgb).Write(row + x0, x1 - x0);
    else
        std::fill(row + x0, row + x1, rgb);
}

// Writes the pen over the pixels [x0, x1) of one row; the caller has cut the run.
inline void PaintRun(QRgb* row, int x0, int x1, QRgb penRgb, PenMode mode)
{
    switch (mode) {
    case PenMode::Copy: FillRun(row, x0, x1, penRgb); break;
    case PenMode::Xor:
        for (int x = x0; x < x1; ++x)
            row[x] = 0xFF000000u | ((row[x] ^ penRgb) & 0x00FFFFFFu);
        break;
    case PenMode::NotXor:
        for (int x = x0; x < x1; ++x)
            row[x] = 0xFF000000u | (~(row[x] ^ penRgb) & 0x00FFFFFFu);
        break;
    }
}

// PaintRun called, not inlined, for the straight lines: a call per pixel of a
// column measures faster on the day page's one-pixel wicks than the inlined
// loop of stores (PagesBench, BM_DayPageRefresh at the most bars drawn).
[[gnu::noinline]] void PaintStraightRun(QRgb* row, int x0, int x1, QRgb penRgb, PenMode mode)
{
    PaintRun(row, x0, x1, penRgb, mode);
}

// Writes one pen pixel; the caller has checked the bounds.
inline void PlotPen(const Rows& rows, int x, int y, QRgb penRgb, PenMode mode)
{
    PaintRun(rows[y], x, x + 1, penRgb, mode);
}

// Applies the pen to every set pixel of a coverage mask whose (0, 0) lies at origin.
void ApplyMask(QImage& image, const QImage& mask, Point origin, const Rect& bounds, QRgb penRgb, PenMode mode)
{
    const Rows rows(image);
    for (int my = 0; my < mask.height(); ++my) {
        const int y = origin.y + my;
        if (y < bounds.top || y >= bounds.bottom)
            continue;
        const uchar* row = mask.constScanLine(my);
        for (int mx = 0; mx < mask.width(); ++mx) {
            const int x = origin.x + mx;
            if (row[mx] && x >= bounds.left && x < bounds.right)
                PlotPen(rows, x, y, penRgb, mode);
        }
    }
}

bool IsEmpty(const Rect& r) { return r.right <= r.left || r.bottom <= r.top; }

Box64 Grown(const Rect& r, i64 by) { return {r.left - by, r.top - by, i64(r.right) + by, i64(r.bottom) + by}; }
Box64 Grown(const Box64& r, i64 by) { return {r.left - by, r.top - by, r.right + by, r.bottom + by}; }

// The box of the pixels at the points (points not empty).
Box64 Hull(std::span<const Point> points)
{
    Box64 box{points[0].x, points[0].y, points[0].x, points[0].y};
    for (const Point& p : points) {
        box.left = std::min<i64>(box.left, p.x);
        box.right = std::max<i64>(box.right, p.x);
        box.top = std::min<i64>(box.top, p.y);
        box.bottom = std::max<i64>(box.bottom, p.y);
    }
    ++box.right;
    ++box.bottom;
    return box;
}

// The part of box inside bounds (an empty box when they do not meet).
Rect ClipBox(const Box64& box, const Rect& bounds)
{
    auto in = [](i64 v, int lo, int hi) { return int(std::clamp<i64>(v, lo, hi)); };
    Rect r{in(box.left, bounds.left, bounds.right), in(box.top, bounds.top, bounds.bottom),
           in(box.right, bounds.left, bounds.right), in(box.bottom, bounds.top, bounds.bottom)};
    if (r.right < r.left)
        r.right = r.left;
    if (r.bottom < r.top)
        r.bottom = r.top;
    return r;
}

// The visible part of the box of a line's ends, which holds all its pixels.
Rect LineBox(Point from, Point to, const Rect& bounds)
{
    const Point ends[2] = {from, to};
    return ClipBox(Hull(ends), bounds);
}

void FillRows(QImage& image, const Rect& r, QRgb rgb)
{
    if (IsEmpty(r))
        return;
    const Rows rows(image);
    const int n = r.right - r.left;
    if (n <= kShortRun) {
        const ShortRun run(rgb);
        for (int y = r.top; y < r.bottom; ++y)
            run.Write(rows[y] + r.left, n);
        return;
    }
    for (int y = r.top; y < r.bottom; ++y) {
        QRgb* row = rows[y];
        std::fill(row + r.left, row + r.right, rgb);
    }
}

// The coverage of a wide-pen stroke over runs of a polyline: Qt's round caps
// and joins, centred on the pixel centres, with the mask's (0, 0) at (left, top).
QImage StrokeMask(const std::vector<QPolygonF>& runs, int left, int top, int width, int height, int penWidth)
{
    QImage mask(width, height, QImage::Format_Grayscale8);
    mask.fill(0);
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor(255, 255, 255), penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.translate(0.5 - left, 0.5 - top);
    for (const QPolygonF& run : runs)
        painter.drawPolyline(run);
    return mask;
}

// The even-odd interior of a polygon, with the mask's (0, 0) at (left, top).
template <typename Poly> QImage FillMask(const Poly& poly, int left, int top, int width, int height)
{
    QImage mask(width, height, QImage::Format_Grayscale8);
    mask.fill(0);
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255));
    painter.translate(-left, -top);
    painter.drawPolygon(poly, Qt::OddEvenFill);
    return mask;
}

// The covered pixels of a mask whose (0, 0) lies at (ox, oy) from the anchor.
std::vector<MaskRun> RunsOf(const QImage& mask, int ox, int oy)
{
    std::vector<MaskRun> runs;
    for (int my = 0; my < mask.height(); ++my) {
        const uchar* row = mask.constScanLine(my);
        for (int mx = 0; mx < mask.width();) {
            if (!row[mx]) {
                ++mx;
                continue;
            }
            const int from = mx;
            while (mx < mask.width() && row[mx])
                ++mx;
            runs.push_back({oy + my, ox + from, ox + mx});
        }
    }
    return runs;
}

// Applies the pen to the runs of a shape anchored at (ax, ay), each pixel once.
void ApplyRuns(QImage& image, const std::vector<MaskRun>& runs, i64 ax, i64 ay, const Rect& bounds, QRgb penRgb,
               PenMode mode)
{
    const Rows rows(image);
    for (const MaskRun& run : runs) {
        const i64 y = ay + run.dy;
        if (y < bounds.top || y >= bounds.bottom)
            continue;
        const int x0 = int(std::max<i64>(ax + run.dx0, bounds.left));
        const int x1 = int(std::min<i64>(ax + run.dx1, bounds.right));
        if (x0 >= x1)
            continue;
        PaintRun(rows[int(y)], x0, x1, penRgb, mode);
    }
}

} // namespace

void ImageCanvas::DrawLine(Point from, Point to)
{
    if (Pen.Style == PenStyle::Clear)
        return;
    if (Pen.Width > 1) {
        const Point line[2] = {from, to};
        StrokeWide(line);
        return;
    }
    const QRgb rgb = ToRgb(Pen.Color);
    const std::vector<int>& pattern = StylePattern(Pen.Style);
    if (pattern.empty() && (from.x == to.x || from.y == to.y)) {
        // A solid straight line (a wick, a grid or zero line): its pixels are
        // the run from `from` up to the end pixel, left out as by the walk.
        if (DrawStraightRun(from, to, rgb))
            Changed(LineBox(from, to, Bounds()));
        return;
    }
    bool any = false;
    const Rows rows(image_);
    ForVisibleLinePixels(from, to, Bounds(), [&](int x, int y, i64 n) {
        if (StyleOn(pattern, n)) {
            PlotPen(rows, x, y, rgb, Pen.Mode);
            any = true;
        }
    });
    if (any)
        Changed(LineBox(from, to, Bounds()));
}

bool ImageCanvas::DrawStraightRun(Point from, Point to, QRgb rgb)
{
    const Rect b = Bounds();
    if (from == to || IsEmpty(b))
        return false;
    const bool horizontal = from.y == to.y;
    const i64 at = horizontal ? from.y : from.x;
    if (at < (horizontal ? b.top : b.left) || at >= (horizontal ? b.bottom : b.right))
        return false;
    const i64 start = horizontal ? from.x : from.y;
    const i64 end = horizontal ? to.x : to.y;
    // [lo, hi) along the line: the end pixel is not drawn.
    i64 lo = end > start ? start : end + 1;
    i64 hi = end > start ? end : start + 1;
    lo = std::max<i64>(lo, horizontal ? b.left : b.top);
    hi = std::min<i64>(hi, horizontal ? b.right : b.bottom);
    if (lo >= hi)
        return false;
    const Rows rows(image_);
    if (horizontal) {
        PaintStraightRun(rows[int(at)], int(lo), int(hi), rgb, Pen.Mode);
    } else {
        for (i64 y = lo; y < hi; ++y)
            PaintStraightRun(rows[int(y)], int(at), int(at) + 1, rgb, Pen.Mode);
    }
    return true;
}

void ImageCanvas::DrawPolyline(const std::vector<Point>& points)
{
    if (Pen.Style == PenStyle::Clear)
        return;
    if (Pen.Width <= 1) {
        Canvas::DrawPolyline(points);
        return;
    }
    StrokeWide(points);
}

void ImageCanvas::StrokeWide(std::span<const Point> points)
{
    // A wide pen: rasterise the whole stroke as one shape, so that in the XOR
    // modes the joints of a polyline are not inverted twice.
    const Rect bounds = Bounds();
    if (IsEmpty(bounds))
        return;
    const int w = Pen.Width;
    const i64 pad = w / 2 + 2;
    const Box64 near = Grown(bounds, pad + kClipMargin);
    const bool within =
        std::all_of(points.begin(), points.end(), [&](const Point& p) { return near.Contains(p.x, p.y); });
    KeptShapes& kept = caches_->Shapes;
    if (within && !kept.Reference) {
        const Box64 whole = Grown(Hull(points), pad);
        // A stroke the mask does not cut, drawn where it first appeared, covers
        // the same pixels shifted by whole pixels: Qt's stroker computes in
        // floating point near each point, and the shift rounds alike wherever
        // the values near a coordinate keep their power-of-two range.
        const i64 pixels = (whole.right - whole.left) * (whole.bottom - whole.top);
        if (whole.left >= bounds.left && whole.right <= bounds.right && whole.top >= bounds.top &&
            whole.bottom <= bounds.bottom && pixels <= KeptShapes::kMaxPixels &&
            points.size() <= ShapeKey::kMaxStrokePoints) {
            ShapeKey key;
            key.Append({w});
            for (const Point& p : points) {
                key.Append({int(i64(p.x) - points[0].x), int(i64(p.y) - points[0].y)});
                key.AppendRounding(p.x, pad + 2);
                key.AppendRounding(p.y, pad + 2);
            }
            const std::vector<MaskRun>* runs = kept.Find(KeptShapes::Kind::Stroke, key);
            if (!runs) {
                QPolygonF line;
                for (const Point& p : points)
                    line << QPointF(p.x, p.y);
                const int left = int(whole.left), top = int(whole.top);
                const QImage mask =
                    StrokeMask({line}, left, top, int(whole.right - whole.left), int(whole.bottom - whole.top), w);
                runs = &kept.Keep(KeptShapes::Kind::Stroke, key,
                                  RunsOf(mask, int(left - points[0].x), int(top - points[0].y)));
            }
            ApplyRuns(image_, *runs, points[0].x, points[0].y, bounds, ToRgb(Pen.Color), Pen.Mode);
            Changed(ClipBox(whole, bounds));
            return;
        }
    }
    const std::vector<QPolygonF> runs = ClipPolyline(points, near);
    if (runs.empty())
        return;
    double minX = runs[0][0].x(), maxX = minX, minY = runs[0][0].y(), maxY = minY;
    for (const QPolygonF& run : runs)
        for (const QPointF& p : run) {
            minX = std::min(minX, p.x());
            maxX = std::max(maxX, p.x());
            minY = std::min(minY, p.y());
            maxY = std::max(maxY, p.y());
        }
    const Rect area = ClipBox({i64(std::floor(minX)) - pad, i64(std::floor(minY)) - pad, i64(std::ceil(maxX)) + pad + 1,
                               i64(std::ceil(maxY)) + pad + 1},
                              bounds);
    if (IsEmpty(area))
        return;
    const QImage mask = StrokeMask(runs, area.left, area.top, area.Width(), area.Height(), w);
    ApplyMask(image_, mask, {area.left, area.top}, bounds, ToRgb(Pen.Color), Pen.Mode);
    Changed(area);
}

void ImageCanvas::FillRect(int left, int top, int right, int bottom)
{
    if (Brush.Style == BrushStyle::Clear)
        return;
    const Rect r = Intersect(Rect{left, top, right, bottom}.Normalised(), Bounds());
    if (IsEmpty(r))
        return;
    FillRows(image_, r, ToRgb(Brush.Color));
    Changed(r);
}

void ImageCanvas::Rectangle(int left, int top, int right, int bottom)
{
    const Rect box = Rect{left, top, right, bottom}.Normalised();
    if (IsEmpty(box))
        return;
    const bool outline = Pen.Style != PenStyle::Clear;
    // The outline lies inside the box, Pen.Width pixels thick.
    const i64 pw = outline ? std::max(1, Pen.Width) : 0;
    const Rect b = Bounds();
    if (Brush.Style != BrushStyle::Clear) {
        const Box64 interior{box.left + pw, box.top + pw, std::max(box.left + pw, box.right - pw),
                             std::max(box.top + pw, box.bottom - pw)};
        FillRows(image_, ClipBox(interior, b), ToRgb(Brush.Color));
    }
    if (outline) {
        const QRgb rgb = ToRgb(Pen.Color);
        const Rows rows(image_);
        const i64 l = box.left, t = box.top, r = i64(box.right) - 1, btm = i64(box.bottom) - 1;
        // Plots the visible pixels of a row (or column) from..to, both included;
        // pixel k of it has index first + k along the outline (or first - k
        // when the run goes backward, to < from).
        const std::vector<int>& pattern = StylePattern(pw == 1 ? Pen.Style : PenStyle::Solid);
        auto run = [&](bool horizontal, i64 at, i64 from, i64 to, i64 first) {
            const i64 lo = std::min(from, to), hi = std::max(from, to);
            const i64 atLo = horizontal ? b.top : b.left, atHi = horizontal ? b.bottom : b.right;
            if (at < atLo || at >= atHi)
                return;
            const i64 visLo = std::max(lo, i64(horizontal ? b.left : b.top));
            const i64 visHi = std::min(hi, i64(horizontal ? b.right : b.bottom) - 1);
            for (i64 v = visLo; v <= visHi; ++v) {
                const i64 n = to >= from ? first + (v - from) : first + (from - v);
                if (!StyleOn(pattern, n))
                    continue;
                PlotPen(rows, int(horizontal ? v : at), int(horizontal ? at : v), rgb, Pen.Mode);
            }
        };
        if (pw == 1) {
            if (l == r) {
                run(false, l, t, btm, 0); // a line one pixel thin
            } else if (t == btm) {
                run(true, t, l, r, 0);
            } else {
                // Clockwise from the top-left, each corner once.
                const i64 w = r - l, h = btm - t;
                run(true, t, l, r - 1, 0);
                run(false, r, t, btm - 1, w);
                run(true, btm, r, l + 1, w + h);
                run(false, l, btm, t + 1, 2 * w + h);
            }
        } else {
            // Rings of a solid pen cover the box less the box pw pixels inside it.
            const Box64 inner{l + pw, t + pw, i64(box.right) - pw, i64(box.bottom) - pw};
            const bool hollow = inner.right > inner.left && inner.bottom > inner.top;
            const Rect vis = ClipBox({l, t, i64(box.right), i64(box.bottom)}, b);
            auto span = [&](int y, i64 from, i64 to) {
                for (i64 x = std::max<i64>(from, vis.left); x < std::min<i64>(to, vis.right); ++x)
                    PlotPen(rows, int(x), y, rgb, Pen.Mode);
            };
            for (int y = vis.top; y < vis.bottom; ++y) {
                if (hollow && y >= inner.top && y < inner.bottom) {
                    span(y, l, inner.left);
                    span(y, inner.right, box.right);
                } else {
                    span(y, l, box.right);
                }
            }
        }
    }
    Changed(Intersect(box, b));
}

void ImageCanvas::Ellipse(int left, int top, int right, int bottom)
{
    const Rect box = Rect{left, top, right, bottom}.Normalised();
    if (IsEmpty(box))
        return;
    const double cx = (double(box.left) + box.right) / 2.0;
    const double cy = (double(box.top) + box.bottom) / 2.0;
    const double a = (double(box.right) - box.left) / 2.0;
    const double b = (double(box.bottom) - box.top) / 2.0;
    const bool outline = Pen.Style != PenStyle::Clear;
    const int pw = std::max(1, Pen.Width);
    const bool fill = Brush.Style != BrushStyle::Clear;
    const Rect bounds = Intersect(box, Bounds());
    const QRgb penRgb = ToRgb(Pen.Color);
    const QRgb brushRgb = ToRgb(Brush.Color);
    const Rows rows(image_);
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
                PlotPen(rows, x, y, penRgb, Pen.Mode);
            else if (fill)
                rows[y][x] = brushRgb;
        }
    }
    Changed(bounds);
}

void ImageCanvas::FillPolygon(const std::vector<Point>& points, const Rect& b)
{
    const QRgb rgb = ToRgb(Brush.Color);
    const Box64 near = Grown(b, kClipMargin);
    const bool within =
        std::all_of(points.begin(), points.end(), [&](const Point& p) { return near.Contains(p.x, p.y); });
    if (!within) {
        const QPolygonF poly = ClipPolygon(points, near);
        if (poly.size() >= 3)
            ApplyMask(image_, FillMask(poly, b.left, b.top, b.Width(), b.Height()), {b.left, b.top}, b, rgb,
                      PenMode::Copy);
        return;
    }
    // Pixels are sampled at their centres, so the interior lies inside the
    // points' box; one pixel of slack around it. Integer corners shift exactly.
    const Box64 whole = Grown(Hull(points), 1);
    const i64 pixels = (whole.right - whole.left) * (whole.bottom - whole.top);
    KeptShapes& kept = caches_->Shapes;
    if (kept.Reference || whole.left < b.left || whole.right > b.right || whole.top < b.top ||
        whole.bottom > b.bottom || pixels > KeptShapes::kMaxPixels || points.size() > ShapeKey::kMaxFillPoints) {
        QPolygon poly;
        for (const Point& p : points)
            poly << QPoint(p.x, p.y);
        ApplyMask(image_, FillMask(poly, b.left, b.top, b.Width(), b.Height()), {b.left, b.top}, b, rgb,
                  PenMode::Copy);
        return;
    }
    ShapeKey key;
    for (const Point& p : points)
        key.Append({int(i64(p.x) - points[0].x), int(i64(p.y) - points[0].y)});
    const std::vector<MaskRun>* runs = kept.Find(KeptShapes::Kind::Fill, key);
    if (!runs) {
        QPolygon poly;
        for (const Point& p : points)
            poly << QPoint(int(i64(p.x) - points[0].x), int(i64(p.y) - points[0].y));
        const int left = int(whole.left - points[0].x), top = int(whole.top - points[0].y);
        const QImage mask = FillMask(poly, left, top, int(whole.right - whole.left), int(whole.bottom - whole.top));
        runs = &kept.Keep(KeptShapes::Kind::Fill, key, RunsOf(mask, left, top));
    }
    ApplyRuns(image_, *runs, points[0].x, points[0].y, b, rgb, PenMode::Copy);
}

void ImageCanvas::Polygon(const std::vector<Point>& points)
{
    if (points.size() < 2)
        return;
    if (Brush.Style != BrushStyle::Clear && points.size() >= 3) {
        const Rect b = Bounds();
        if (!IsEmpty(b))
            FillPolygon(points, b);
    }
    std::vector<Point> closed = points;
    if (!(closed.front() == closed.back()))
        closed.push_back(closed.front());
    auto notify = std::move(OnChange);
    OnChange = nullptr;
    DrawPolyline(closed);
    OnChange = std::move(notify);
    // The interior lies in the points' box, the outline within half a pen of it.
    Changed(ClipBox(Grown(Hull(points), std::max(1, Pen.Width) / 2 + 2), Bounds()));
}

struct ImageCanvas::FontEntry {
    CanvasFont from;
    QFont font;
    QFontMetrics metrics;
};

namespace {

// The Qt font depends on the face, size and weight; the colour is the pen's.
bool SameFace(const CanvasFont& a, const CanvasFont& b)
{
    return a.Size == b.Size && a.Bold == b.Bold && a.Name == b.Name;
}

} // namespace

std::shared_ptr<const ImageCanvas::FontEntry> ImageCanvas::CurrentFont()
{
    // The reference form looks the face up at every call: it shares nothing
    // with the drawings it is compared with.
    if (caches_->Texts.Reference) {
        const QFont font = MakeFont(Font);
        return std::make_shared<const FontEntry>(FontEntry{Font, font, QFontMetrics(font)});
    }
    if (!font_ || !SameFace(font_->from, Font)) {
        const QFont font = MakeFont(Font);
        font_ = std::make_shared<const FontEntry>(FontEntry{Font, font, QFontMetrics(font)});
    }
    return font_;
}

void ImageCanvas::TextOut(int x, int y, const QString& text)
{
    const std::shared_ptr<const FontEntry> held = CurrentFont();
    const FontEntry& entry = *held;
    const QFont& font = entry.font;
    const QFontMetrics& fm = entry.metrics;
    KeptTexts& kept = caches_->Texts;
    TextShape* shape = kept.Reference ? nullptr : &kept.Shape(entry.from, fm, text);
    const int w = shape ? shape->width : fm.horizontalAdvance(text);
    const int h = fm.height();
    const Rect b = Bounds();
    if (IsEmpty(b))
        return;
    // Text far off the canvas is not handed to Qt, whose boxes are ints too;
    // a line's height of slack keeps overhanging glyphs.
    if (i64(x) + w + h <= b.left || i64(x) - h >= b.right || i64(y) + 2 * i64(h) <= b.top || i64(y) - h >= b.bottom)
        return;
    // The kept pixels are used where Qt's glyph positions are the same sums
    // as at the place they were drawn (no negative coordinates).
    // A text is kept from its second drawing on: a label drawn once (the price
    // under a moving pointer) costs no more than Qt's drawing.
    if (shape && x >= 0 && y >= 0 && (shape->built || ++shape->drawn >= 2)) {
        if (!shape->built)
            KeptTexts::Build(*shape, font, fm, text);
        if (shape->exact) {
            if (Brush.Style != BrushStyle::Clear)
                FillRows(image_, Intersect(Rect{x, y, x + w, y + h}, b), ToRgb(Brush.Color));
            ApplyRuns(image_, shape->runs, x, y, b, ToRgb(Font.Color), PenMode::Copy);
            // The runs lie in the room they were drawn in.
            const i64 pad = KeptTexts::RoomPad(h);
            Changed(ClipBox(Box64{x - pad, y - pad, i64(x) + w + pad, i64(y) + h + pad}, b));
            return;
        }
    }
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
    // Marks stacked on a letter may reach any row; sideways a glyph overhangs
    // its advance by less than a line's height.
    Changed(ClipBox(Box64{i64(x) - h, b.top, i64(x) + w + h, b.bottom}, b));
}

int ImageCanvas::TextWidth(const QString& text)
{
    const std::shared_ptr<const FontEntry> entry = CurrentFont();
    KeptTexts& kept = caches_->Texts;
    if (kept.Reference)
        return entry->metrics.horizontalAdvance(text);
    return kept.Shape(entry->from, entry->metrics, text).width;
}

int ImageCanvas::TextHeight(const QString&) { return CurrentFont()->metrics.height(); }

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
    Changed(Rect{x, y, x + 1, y + 1});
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
    const Rect r = Intersect(d, Bounds());
    const Rect srcBounds{0, 0, src->width(), src->height()};
    // The common case, an unscaled copy from another RGB32 image inside its
    // bounds: whole scanlines with memcpy, no private copy of the source.
    // Every pixel drawn on an RGB32 image already carries the opaque alpha
    // that the general path below sets.
    if (src != &image_ && src->format() == QImage::Format_RGB32 && s.Width() == d.Width() &&
        s.Height() == d.Height() && Intersect(s, srcBounds) == s) {
        if (r.Width() > 0 && r.Height() > 0) {
            const std::size_t bytes = static_cast<std::size_t>(r.Width()) * sizeof(QRgb);
            for (int y = r.top; y < r.bottom; ++y) {
                const QRgb* from =
                    reinterpret_cast<const QRgb*>(src->constScanLine(s.top + (y - d.top))) + s.left + (r.left - d.left);
                std::memcpy(reinterpret_cast<QRgb*>(image_.scanLine(y)) + r.left, from, bytes);
            }
        }
        Changed(r);
        return;
    }
    // A private copy of the source part: the source may be this canvas.
    QImage part = src->copy(QRect(s.left, s.top, s.Width(), s.Height())).convertToFormat(QImage::Format_RGB32);
    if (part.width() != d.Width() || part.height() != d.Height())
        part = part.scaled(d.Width(), d.Height(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    for (int y = r.top; y < r.bottom; ++y) {
        const QRgb* from = reinterpret_cast<const QRgb*>(part.constScanLine(y - d.top)) + (r.left - d.left);
        QRgb* to = reinterpret_cast<QRgb*>(image_.scanLine(y));
        for (int x = r.left; x < r.right; ++x)
            to[x] = 0xFF000000u | *from++;
    }
    Changed(r);
}
