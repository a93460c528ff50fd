#pragma once
// The line raster of the canvas: the walk of a one-pixel line over its
// visible part only, and the clippers that cut a polyline or a polygon to a
// box before Qt rasterises it. These keep nothing between calls: there is
// nothing to size or to let go of, and the pixels they give are checked
// against the same shapes drawn whole on a canvas big enough to hold them.
#include "platform/Canvas.h"

#include <QPointF>
#include <QPolygonF>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

// A box in 64-bit coordinates: the sums of a box and a pen width or margin do
// not fit an int near its ends. As the box of some pixels (the hull of points,
// a changed area) right and bottom are exclusive; as a region that points are
// tested against or cut to (Contains and the clippers below) it is closed, its
// right and bottom edges inside.
struct Box64 {
    std::int64_t left, top, right, bottom;
    bool Contains(std::int64_t x, std::int64_t y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// The first step n (0 <= n <= length) at which a Bresenham walk of `length`
// major steps and `minorRun` minor ones has moved k pixels along the minor axis.
inline std::int64_t LineStepReaching(std::int64_t k, std::int64_t length, std::int64_t minorRun)
{
    using i128 = __int128;
    if (k <= 0)
        return 0;
    if (minorRun == 0)
        return length;
    // ceil(length (2 k - 1) / (2 minorRun)), the numerator being positive.
    const i128 num = i128(length) * (2 * i128(k) - 1), den = 2 * i128(minorRun);
    return std::int64_t(std::min<i128>((num + den - 1) / den, length));
}

// Calls plot(x, y, n) for each pixel of the line from `from` to `to` (end pixel
// left out) that lies in bounds, n being its index along the whole line. These
// are exactly the pixels that a Bresenham walk over the whole line plots there,
// but the part outside bounds is skipped in one step instead of walked.
//
// Along the major axis the walk moves one pixel per step; after n steps it has
// moved j(n) = floor((2 n minorRun + length) / (2 length)) pixels along the
// minor axis, which gives the visible range of n directly.
template <typename Plot> void ForVisibleLinePixels(Point from, Point to, const Rect& bounds, Plot&& plot)
{
    using i64 = std::int64_t;
    using i128 = __int128;
    const i64 dx = std::abs(i64(to.x) - from.x);
    const i64 dy = std::abs(i64(to.y) - from.y);
    const i64 length = std::max(dx, dy);
    if (length == 0 || bounds.right <= bounds.left || bounds.bottom <= bounds.top)
        return;
    const bool xMajor = dx >= dy;
    const i64 major0 = xMajor ? from.x : from.y;
    const i64 minor0 = xMajor ? from.y : from.x;
    const i64 majorStep = (xMajor ? from.x < to.x : from.y < to.y) ? 1 : -1;
    const i64 minorStep = (xMajor ? from.y < to.y : from.x < to.x) ? 1 : -1;
    const i64 minorRun = xMajor ? dy : dx;
    const i64 majorLo = xMajor ? bounds.left : bounds.top, majorHi = xMajor ? bounds.right : bounds.bottom;
    const i64 minorLo = xMajor ? bounds.top : bounds.left, minorHi = xMajor ? bounds.bottom : bounds.right;

    const i64 twiceLength = 2 * length;
    // A line that lies wholly in bounds (its pixels lie in the box of its
    // ends) is walked from its start: no division finds where it enters.
    i64 nLo = 0, nHi = length, j = 0, rest = length;
    if (!bounds.Contains(from.x, from.y) || !bounds.Contains(to.x, to.y)) {
        // Steps whose major coordinate is visible: [nLo, nHi).
        nLo = majorStep > 0 ? majorLo - major0 : major0 - majorHi + 1;
        nHi = majorStep > 0 ? majorHi - major0 : major0 - majorLo + 1;
        // Minor offsets that are visible: [jLo, jHi).
        const i64 jLo = minorStep > 0 ? minorLo - minor0 : minor0 - minorHi + 1;
        const i64 jHi = minorStep > 0 ? minorHi - minor0 : minor0 - minorLo + 1;
        nLo = std::max({nLo, i64(0), LineStepReaching(jLo, length, minorRun)});
        nHi = std::min({nHi, length, LineStepReaching(jHi, length, minorRun)});
        if (nLo >= nHi)
            return;
        const i128 start = 2 * i128(nLo) * minorRun + length;
        j = i64(start / twiceLength);
        rest = i64(start % twiceLength);
    }
    for (i64 n = nLo; n < nHi; ++n) {
        const i64 major = major0 + majorStep * n;
        const i64 minor = minor0 + minorStep * j;
        const int x = int(xMajor ? major : minor);
        const int y = int(xMajor ? minor : major);
        if (bounds.Contains(x, y))
            plot(x, y, n);
        rest += 2 * minorRun;
        if (rest >= twiceLength) {
            rest -= twiceLength;
            ++j;
        }
    }
}

// The polyline cut to box: the runs of it that lie inside, each with its
// joins as they were; a run ends where the polyline leaves the box.
std::vector<QPolygonF> ClipPolyline(std::span<const Point> points, const Box64& box);

// Sutherland-Hodgman against each side of box in turn. Cutting a polygon at a
// straight line keeps the even-odd parity of every point on the kept side.
QPolygonF ClipPolygon(const std::vector<Point>& points, const Box64& box);
