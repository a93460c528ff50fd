/*
 * Cuts shapes to a closed box in floating point. A polyline goes segment by segment through
 * ClipSegment, and visible pieces that join are gathered into one run; a stretch outside the box
 * starts another. A polygon is cut as a whole at the left, right, top and bottom in turn, each cut
 * working on the outline the last one left.
 */
#include "platform/LineRaster.h"

#include <algorithm>

namespace {

// Liang-Barsky: the parameter range [t0, t1] of the segment p + t (q - p)
// inside box; false when the segment misses it.
bool ClipSegment(QPointF p, QPointF q, const Box64& box, double& t0, double& t1)
{
    t0 = 0;
    t1 = 1;
    const double dx = q.x() - p.x();
    const double dy = q.y() - p.y();
    const double dir[4] = {-dx, dx, -dy, dy};
    const double room[4] = {p.x() - double(box.left), double(box.right) - p.x(), p.y() - double(box.top),
                            double(box.bottom) - p.y()};
    for (int k = 0; k < 4; ++k) {
        // The segment runs parallel to this side, so there is nothing to divide by: it lies wholly
        // outside when room is negative, and otherwise this side sets no limit.
        if (dir[k] == 0) {
            if (room[k] < 0)
                return false;
            continue;
        }
        // A negative dir enters through this side and raises t0, a positive one leaves and lowers
        // t1. With x from -5 to 15 and a box from 0 to 10, the left side gives -5 / -20 = 0.25 and
        // the right 15 / 20 = 0.75.
        const double t = room[k] / dir[k];
        if (dir[k] < 0) {
            if (t > t1)
                return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0)
                return false;
            t1 = std::min(t1, t);
        }
    }
    return true;
}

} // namespace

std::vector<QPolygonF> ClipPolyline(std::span<const Point> points, const Box64& box)
{
    std::vector<QPolygonF> runs;
    QPolygonF run;
    auto flush = [&] {
        if (run.size() >= 2)
            runs.push_back(run);
        run.clear();
    };
    for (std::size_t i = 1; i < points.size(); ++i) {
        const QPointF p(points[i - 1].x, points[i - 1].y);
        const QPointF q(points[i].x, points[i].y);
        if (box.Contains(points[i - 1].x, points[i - 1].y) && box.Contains(points[i].x, points[i].y)) {
            if (run.isEmpty())
                run << p;
            run << q;
            continue;
        }
        double t0 = 0, t1 = 1;
        if (!ClipSegment(p, q, box, t0, t1)) {
            flush();
            continue;
        }
        if (t0 > 0) {
            flush();
            run << p + (q - p) * t0;
        } else if (run.isEmpty()) {
            // Here t0 is 0, so p is inside; a run already open ends at p, and adding it again
            // would double the point.
            run << p;
        }
        run << (t1 < 1 ? p + (q - p) * t1 : q);
        if (t1 < 1)
            flush();
    }
    flush();
    return runs;
}

QPolygonF ClipPolygon(const std::vector<Point>& points, const Box64& box)
{
    QPolygonF poly;
    for (const Point& p : points)
        poly << QPointF(p.x, p.y);
    for (int side = 0; side < 4 && !poly.isEmpty(); ++side) {
        auto inside = [&](const QPointF& p) {
            switch (side) {
            case 0: return p.x() >= double(box.left);
            case 1: return p.x() <= double(box.right);
            case 2: return p.y() >= double(box.top);
            default: return p.y() <= double(box.bottom);
            }
        };
        auto crossing = [&](const QPointF& a, const QPointF& b) {
            const double edge = side == 0 ? double(box.left) : side == 1 ? double(box.right)
                              : side == 2 ? double(box.top) : double(box.bottom);
            const bool vertical = side < 2;
            // Called only when a and b lie on different sides of the edge, so the divisor is not
            // zero.
            const double t = vertical ? (edge - a.x()) / (b.x() - a.x()) : (edge - a.y()) / (b.y() - a.y());
            // The cut coordinate is then set to edge itself, so rounding cannot leave the new
            // corner beside it.
            QPointF c = a + (b - a) * t;
            (vertical ? c.rx() : c.ry()) = edge;
            return c;
        };
        QPolygonF out;
        for (int i = 0; i < poly.size(); ++i) {
            const QPointF& cur = poly[i];
            const QPointF& prev = poly[(i + poly.size() - 1) % poly.size()];
            if (inside(cur)) {
                if (!inside(prev))
                    out << crossing(prev, cur);
                out << cur;
            } else if (inside(prev)) {
                out << crossing(prev, cur);
            }
        }
        poly = out;
    }
    return poly;
}
