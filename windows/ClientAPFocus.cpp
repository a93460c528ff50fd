// The stock window's one way of moving the input focus, which never makes
// another MDI child active.
#include "windows/ClientAP.h"

#include <QMdiArea>
#include <QMdiSubWindow>

void TFormClient::FocusStep()
{
    if (FocusOnPages == 1) {
        FocusControl(ui.PageControlFunc);
        FocusPageGrid();
    } else if (ui.StringGridStockName->isVisible()) {
        FocusControl(ui.StringGridStockName);
    }
}

namespace {

QMdiSubWindow* EnclosingSubWindow(const QWidget* widget)
{
    for (QWidget* w = widget->parentWidget(); w != nullptr; w = w->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w))
            return sub;
    return nullptr;
}

} // namespace

bool TFormClient::IsActiveStockWindow() const
{
    // A window of its own keeps its focus control while another one is
    // active; MDI children share one, and the focus would activate this one.
    const QMdiSubWindow* sub = EnclosingSubWindow(this);
    if (sub == nullptr || sub->mdiArea() == nullptr)
        return true;
    return sub->mdiArea()->currentSubWindow() == sub;
}

void TFormClient::FocusControl(QWidget* control)
{
    if (control == nullptr)
        return;
    if (IsActiveStockWindow()) {
        pendingFocus_ = nullptr;
        control->setFocus();
        return;
    }
    // Arranging or laying out every window must not make another one active.
    pendingFocus_ = control;
    if (QMdiSubWindow* sub = EnclosingSubWindow(this))
        connect(sub, &QMdiSubWindow::windowStateChanged, this, &TFormClient::TakePendingFocus, Qt::UniqueConnection);
}

void TFormClient::TakePendingFocus()
{
    if (!pendingFocus_ || destroyed_ || !IsActiveStockWindow())
        return;
    QWidget* control = pendingFocus_;
    pendingFocus_ = nullptr;
    if (control->isVisible())
        control->setFocus();
}
