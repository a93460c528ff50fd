/*
 * Sends pointer moves and reads either to QCursor or to an installed mover; both check the same
 * shared state, so they switch together.
 */
#include "platform/MousePointer.h"

#include <QCursor>
#include <QWidget>

namespace {
struct PointerSeam {
    std::function<void(const QPoint&)> mover;
    QPoint last;
};
PointerSeam& Seam()
{
    static PointerSeam seam;
    return seam;
}
} // namespace

QPoint ClientToScreen(const QWidget* widget, const QPoint& clientPoint)
{
    return widget == nullptr ? clientPoint : widget->mapToGlobal(clientPoint);
}

void SetPointerPos(const QPoint& screenPoint)
{
    if (Seam().mover) {
        // Stored before the call, so a mover that asks PointerPos already gets the new point.
        Seam().last = screenPoint;
        Seam().mover(screenPoint);
        return;
    }
    // Does nothing where the window system forbids it (Wayland).
    QCursor::setPos(screenPoint);
}

QPoint PointerPos() { return Seam().mover ? Seam().last : QCursor::pos(); }

void SetPointerMover(std::function<void(const QPoint&)> mover)
{
    Seam().mover = std::move(mover);
    // After a mover is installed, PointerPos gives (0, 0) until the first move.
    Seam().last = QPoint();
}
