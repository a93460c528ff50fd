#pragma once
// The monitors of the desktop in their order (the primary first, as the
// screens list gives them). Tests replace the list; offscreen has one screen.
#include <QRect>
#include <QVector>

#include <functional>

int MonitorCount();
// Geometry of monitor i in desktop coordinates; an empty rect when out of range.
QRect MonitorRect(int index);
QVector<QRect> MonitorRects();
// The index of the monitor that holds the point (nearest one when none does), -1 when none.
int MonitorAt(const QPoint& point);

// Replaces where the list of monitors comes from (a render of the forms on
// a known desktop, a test); an empty function restores the real screens.
void SetMonitorSource(std::function<QVector<QRect>()> source);

class QWidget;
// Moves a window so that it is centred on the first monitor, where a form
// centred on the screen is placed.
void CentreOnScreen(QWidget* window);
