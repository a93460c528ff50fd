/*
 * Works out numbers, monitors and rectangles for stock windows from plain values, keeping no state
 * and touching no window.
 */
#include "windows/StockWindowSlots.h"

#include <algorithm>

int LowestFreeWindowNumber(const std::vector<int>& used)
{
    // With 0, 1 and 3 in use the result is 2, so a closed window's number is given out again
    // first.
    for (int n = 0; n < MAX_STOCK_WINDOWS; ++n)
        if (std::find(used.begin(), used.end(), n) == used.end())
            return n;
    return -1;
}

bool OpensTopLevel(bool multiMonitor, int topLevelCount, int monitorCount, int otherMdiChildren)
{
    // Three monitors allow two top-level windows; a single monitor allows none.
    return multiMonitor && topLevelCount < monitorCount - 1 && otherMdiChildren > 0;
}

int FreeMonitorFor(const QVector<QRect>& monitors, int mainMonitor, const std::vector<int>& takenMonitors)
{
    for (int i = 0; i < monitors.size(); ++i)
        if (i != mainMonitor && std::find(takenMonitors.begin(), takenMonitors.end(), i) == takenMonitors.end())
            return i;
    return -1;
}

std::vector<QRect> CascadeRects(const QRect& area, int n, int step)
{
    std::vector<QRect> rects;
    if (n <= 0 || area.isEmpty())
        return rects;
    // A negative step counts as 0, which stacks the children exactly.
    step = std::max(step, 0);
    const int steps = n - 1;
    const int width = std::max(area.width() - steps * step, area.width() / 2);
    const int height = std::max(area.height() - steps * step, area.height() / 2);
    // For a 1000 wide area, 5 children and step 200, width is held at 500 and the step shrinks to
    // 500 / 4 = 125. A single child has no steps, hence the guard against dividing by zero.
    const int stepX = steps > 0 ? std::min(step, (area.width() - width) / steps) : 0;
    const int stepY = steps > 0 ? std::min(step, (area.height() - height) / steps) : 0;
    for (int i = 0; i < n; ++i)
        rects.emplace_back(area.left() + i * stepX, area.top() + i * stepY, width, height);
    return rects;
}

std::vector<QRect> TileRects(const QRect& area, int n, bool horizontal)
{
    std::vector<QRect> rects;
    if (n <= 0)
        return rects;
    for (int i = 0; i < n; ++i) {
        if (horizontal) {
            // Edges are computed from the whole height, so rounding leaves no gap: 100 over 3
            // gives 33, 33 and 34.
            const int top = area.top() + area.height() * i / n;
            const int bottom = area.top() + area.height() * (i + 1) / n;
            rects.emplace_back(area.left(), top, area.width(), bottom - top);
        } else {
            const int left = area.left() + area.width() * i / n;
            const int right = area.left() + area.width() * (i + 1) / n;
            rects.emplace_back(left, area.top(), right - left, area.height());
        }
    }
    return rects;
}
