#pragma once
// The system mouse pointer, moved by the chart keys. Moving it is best effort:
// X11 allows it, Wayland does not, and offscreen only sends a synthetic move.
// Callers therefore also deliver the move to the chart themselves.
#include <QPoint>
#include <functional>

class QWidget;

// A widget's client point in screen coordinates (the point itself without a widget).
QPoint ClientToScreen(const QWidget* widget, const QPoint& clientPoint);
// Moves the system pointer to a screen point where the platform allows it.
void SetPointerPos(const QPoint& screenPoint);
// The pointer's screen position.
QPoint PointerPos();

// Replaces the platform's pointer move: mover receives every SetPointerPos
// (and PointerPos then gives the last point); an empty function restores the
// platform.
void SetPointerMover(std::function<void(const QPoint&)> mover);
