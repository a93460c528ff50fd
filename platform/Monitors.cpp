/*
 * Answers questions about the desktop's monitors from a list of rectangles fetched afresh on each
 * call. MonitorRects takes the list from a replacement source if one is set, otherwise from Qt.
 * Counting, lookup, hit testing and centring all go through it, so one replacement steers them
 * together.
 */
#include "platform/Monitors.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <utility>

namespace {
std::function<QVector<QRect>()>& MonitorSource()
{
    static std::function<QVector<QRect>()> source;
    return source;
}
} // namespace

QVector<QRect> MonitorRects()
{
    if (MonitorSource())
        return MonitorSource()();
    QVector<QRect> rects;
    if (qGuiApp == nullptr)
        return rects;
    // The primary screen first, as the desktop numbers its monitors.
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary != nullptr)
        rects.push_back(primary->geometry());
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != primary)
            rects.push_back(screen->geometry());
    return rects;
}

int MonitorCount() { return static_cast<int>(MonitorRects().size()); }

QRect MonitorRect(int index)
{
    const QVector<QRect> rects = MonitorRects();
    return index >= 0 && index < rects.size() ? rects[index] : QRect();
}

int MonitorAt(const QPoint& point)
{
    const QVector<QRect> rects = MonitorRects();
    int nearest = -1;
    long long best = 0;
    for (int i = 0; i < rects.size(); ++i) {
        const QRect& r = rects[i];
        if (r.contains(point))
            return i;
        const long long dx = point.x() < r.left() ? r.left() - point.x() : point.x() > r.right() ? point.x() - r.right() : 0;
        const long long dy = point.y() < r.top() ? r.top() - point.y() : point.y() > r.bottom() ? point.y() - r.bottom() : 0;
        // Squares order the distances without a root. right() and bottom() are the last pixels
        // inside: for a 1920x1080 monitor at the origin, the point (1922, 1083) gives 3 and 4, so
        // 25.
        const long long d = dx * dx + dy * dy;
        // The strict comparison keeps the lower index on a tie.
        if (nearest < 0 || d < best) {
            nearest = i;
            best = d;
        }
    }
    return nearest;
}

void SetMonitorSource(std::function<QVector<QRect>()> source) { MonitorSource() = std::move(source); }

void CentreOnScreen(QWidget* window)
{
    if (window == nullptr)
        return;
    const QRect screen = MonitorRect(0);
    if (screen.isEmpty())
        return;
    // move() places the corner of the frame, so the size including the frame is what gets centred.
    const QSize size = window->frameGeometry().size();
    window->move(screen.left() + (screen.width() - size.width()) / 2,
                 screen.top() + (screen.height() - size.height()) / 2);
}
