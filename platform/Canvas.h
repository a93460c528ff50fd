#pragma once
// The drawing surface of the charts, the grids and the panels.
//
// Pixel rules (the ones the chart geometry is computed against):
// - Colours are TColor values 0x00BBGGRR (0x0000FF is red).
// - Boxes are (left, top, right, bottom) with right and bottom exclusive, and are
//   normalised first: a box given with right < left or bottom < top is the same box.
// - LineTo draws from the current position to (x, y) without the end pixel and
//   moves the current position there. A pen wider than 1 has round caps and joins.
// - Pen modes Copy, Xor (pixel ^= pen colour) and NotXor (pixel = ~(pixel ^ pen));
//   a line drawn twice in Xor or NotXor mode leaves the pixels as they were.
// - Pen styles Dot / Dash / DashDot / DashDotDot apply to 1-pixel pens (3-on 3-off,
//   18-on 6-off, 9-6-3-6, 9-3-3-3-3-3); a wider pen always draws solid.
// - Rectangle: pen outline and brush interior, both inside the box. FillRect: brush only,
//   no pen. Ellipse: inscribed in the box. A clear brush leaves the interior alone,
//   a clear pen draws no outline.
// - TextOut is anchored at the top-left of the text box (width TextWidth, height
//   TextHeight) and fills that box with the brush colour first unless the brush is clear.
// - Font sizes are points at 96 dots per inch: pixel size = points * 96 / 72, rounded.
//   The faces "細明體" and "宋体" (and "新細明體", "新宋体") show in an installed CJK
//   fixed-pitch face with bitmaps at the small sizes: traditional and simplified forms.
// - Everything is clipped to the canvas and to the clip box, if one is set, before it
//   is rasterised: a shape costs what its visible part costs, whatever its coordinates.
#include <QImage>
#include <QString>
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <span>
#include <vector>

#include "platform/Color.h"

struct CanvasCaches;

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    // Saturated at the int range: a box from INT_MIN to INT_MAX is wider than any int.
    int Width() const { return Span(left, right); }
    int Height() const { return Span(top, bottom); }
    // The same box with left <= right and top <= bottom.
    Rect Normalised() const;
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    bool operator==(const Rect&) const = default;

private:
    static int Span(int from, int to)
    {
        const std::int64_t d = std::int64_t(to) - from;
        return d > INT_MAX ? INT_MAX : d < INT_MIN ? INT_MIN : int(d);
    }
};

// The part two boxes share; an empty box where they do not meet.
Rect Intersect(const Rect& a, const Rect& b);

struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
};

enum class PenStyle { Solid, Dash, Dot, DashDot, DashDotDot, Clear };
enum class PenMode { Copy, Xor, NotXor };
enum class BrushStyle { Solid, Clear };

struct CanvasPen {
    TColor Color = 0x000000;
    int Width = 1;
    PenStyle Style = PenStyle::Solid;
    PenMode Mode = PenMode::Copy;
    bool operator==(const CanvasPen&) const = default;
};

struct CanvasBrush {
    TColor Color = 0xFFFFFF;
    BrushStyle Style = BrushStyle::Solid;
    bool operator==(const CanvasBrush&) const = default;
};

struct CanvasFont {
    QString Name = QStringLiteral("細明體");
    int Size = 9; // points
    bool Bold = false;
    TColor Color = 0x000000;
    bool operator==(const CanvasFont&) const = default;
};

constexpr int kCanvasDpi = 96;
// Pixel height of a font of the given point size (rounded as the platform's MulDiv).
int FontPixelSize(int points);

class Canvas {
public:
    virtual ~Canvas() = default;

    // The drawing state; set the fields directly, as in "Pen.Mode = PenMode::Xor".
    CanvasPen Pen;
    CanvasBrush Brush;
    CanvasFont Font;

    virtual int Width() const = 0;
    virtual int Height() const = 0;

    Point PenPos() const { return penPos_; }
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    // Lines through the points in order (the last point's pixel is left out).
    // Leaves the current position at the last point.
    void Polyline(const std::vector<Point>& points);
    // Closed outline with the pen, interior with the brush (even-odd rule).
    virtual void Polygon(const std::vector<Point>& points) = 0;

    virtual void Rectangle(int left, int top, int right, int bottom) = 0;
    virtual void FillRect(int left, int top, int right, int bottom) = 0;
    virtual void Ellipse(int left, int top, int right, int bottom) = 0;
    void Rectangle(const Rect& r) { Rectangle(r.left, r.top, r.right, r.bottom); }
    void FillRect(const Rect& r) { FillRect(r.left, r.top, r.right, r.bottom); }
    void Ellipse(const Rect& r) { Ellipse(r.left, r.top, r.right, r.bottom); }

    virtual void TextOut(int x, int y, const QString& text) = 0;
    virtual int TextWidth(const QString& text) = 0;
    virtual int TextHeight(const QString& text) = 0;
    Size TextExtent(const QString& text) { return {TextWidth(text), TextHeight(text)}; }

    // Pixels outside the canvas read as 0 and are not written.
    virtual TColor Pixel(int x, int y) const = 0;
    virtual void SetPixel(int x, int y, TColor color) = 0;

    // Copies srcRect of source onto dstRect of this canvas, scaled when the sizes differ.
    virtual void CopyRect(const Rect& dstRect, const Canvas& source, const Rect& srcRect) = 0;
    // Copies the whole of source with its top-left corner at (x, y).
    void Draw(int x, int y, const Canvas& source);

    // Drawing is limited to the box until ClearClipRect.
    virtual void SetClipRect(const Rect& r) = 0;
    virtual void ClearClipRect() = 0;

    // The pixels, for canvases that have them (null otherwise).
    virtual const QImage* Image() const { return nullptr; }

protected:
    // One LineTo from the current position; the current position is already handled.
    virtual void DrawLine(Point from, Point to) = 0;
    // A polyline of two or more points; by default one DrawLine per segment.
    virtual void DrawPolyline(const std::vector<Point>& points);
    virtual void MovedTo(Point) {}
    Point penPos_;
};

// A canvas over an RGB32 image, drawn without antialiasing. Wide strokes,
// polygon interiors and texts drawn a second time come from the pixel runs
// kept in its CanvasCaches: CanvasCaches::Shared() unless it is given others.
class ImageCanvas : public Canvas {
public:
    explicit ImageCanvas(int width = 0, int height = 0);
    // Keeps its shapes and texts in caches, which must outlive the drawings.
    ImageCanvas(int width, int height, CanvasCaches& caches);

    int Width() const override;
    int Height() const override;
    // Keeps the pixels of the overlap and fills the new part with the brush colour.
    void Resize(int width, int height);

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
    void SetClipRect(const Rect& r) override;
    void ClearClipRect() override;

    const QImage* Image() const override { return &image_; }
    const QImage& Pixels() const { return image_; }

    // Called after every operation that changed pixels, with a box (inside
    // the canvas) that holds every pixel it changed: the image widget repaints
    // that part.
    std::function<void(const Rect& changed)> OnChange;

    // The caches this canvas keeps its shapes and texts in; copies of the
    // canvas share them.
    CanvasCaches& Caches() const { return *caches_; }
    void UseCaches(CanvasCaches& caches) { caches_ = &caches; }

protected:
    void DrawLine(Point from, Point to) override;
    void DrawPolyline(const std::vector<Point>& points) override;

private:
    Rect Bounds() const;
    void Changed(const Rect& box);
    void FillPolygon(const std::vector<Point>& points, const Rect& bounds);
    // A line or polyline of two or more points with a pen wider than one pixel.
    void StrokeWide(std::span<const Point> points);
    // A solid one-pixel line along a row or a column; false when nothing was visible.
    bool DrawStraightRun(Point from, Point to, QRgb rgb);
    // The Qt font and metrics of the last Font used: looking a face up costs
    // more than drawing a short text.
    struct FontEntry;
    std::shared_ptr<const FontEntry> CurrentFont();
    std::shared_ptr<const FontEntry> font_;
    CanvasCaches* caches_;
    QImage image_;
    Rect clip_;
    bool clipped_ = false;
};

// Face the canvas asks the font system for: the legacy CJK faces become the
// installed CJK fixed-pitch face of their script, other faces stay as named.
QString CanvasFontFamily(const QString& face);
