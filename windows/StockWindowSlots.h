#pragma once
// Where a new stock window goes: its number, and in multi-monitor mode the
// monitor it opens on; and the geometry of the tiled MDI children.
#include <QRect>
#include <QVector>
#include <vector>

inline constexpr int MAX_STOCK_WINDOWS = 5;

// The lowest number 0..4 that no open window carries; -1 when all are taken.
int LowestFreeWindowNumber(const std::vector<int>& used);

// Multi-monitor placement: whether a new window becomes a top-level window
// (multi-monitor on, fewer top-level windows than monitors - 1, and at least
// one other MDI child).
bool OpensTopLevel(bool multiMonitor, int topLevelCount, int monitorCount, int otherMdiChildren);
// The first monitor that is not the main window's and holds no top-level
// stock window; -1 when there is none.
int FreeMonitorFor(const QVector<QRect>& monitors, int mainMonitor, const std::vector<int>& takenMonitors);

// Tiled geometries of n children in an area: side by side in columns
// (vertical) or one above the other (horizontal).
std::vector<QRect> TileRects(const QRect& area, int n, bool horizontal);
// Cascaded geometries of n children in an area, as the window system cascades
// them: each one step (a title bar's height) right of and below the one
// before, and each as large as the area leaves after the steps, but never
// below half the area; the steps shrink so that every child stays inside.
std::vector<QRect> CascadeRects(const QRect& area, int n, int step);
