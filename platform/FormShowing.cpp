#include "platform/FormShowing.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

void BringToFront(QWidget* form)
{
    form->raise();
    form->activateWindow();
    // The window system may have mapped the window without giving it the
    // keyboard (a tool window, or a form shown while another was active).
    if (QWindow* window = form->windowHandle())
        window->requestActivate();
}

} // namespace

void ShowForm(QWidget* form)
{
    if (form == nullptr)
        return;
    if (form->isMinimized())
        form->setWindowState(form->windowState() & ~Qt::WindowMinimized);
    form->show();
    BringToFront(form);
}

void ActivateWhenShown(QWidget* form)
{
    if (form == nullptr)
        return;
    QTimer::singleShot(0, form, [alive = QPointer<QWidget>(form)] {
        if (alive && alive->isVisible())
            BringToFront(alive);
    });
}
