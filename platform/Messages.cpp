#include "platform/Messages.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>

bool PostMessageTo(QObject* receiver, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (receiver == nullptr || dynamic_cast<MessageHandler*>(receiver) == nullptr)
        return false;
    QPointer<QObject> guard(receiver);
    // Queued functor calls on a destroyed context object are dropped by Qt;
    // the guard covers a receiver that is being destroyed while the call runs.
    return QMetaObject::invokeMethod(
        receiver,
        [guard, msg, wParam, lParam] {
            if (auto* h = dynamic_cast<MessageHandler*>(guard.data()))
                h->HandleMessage(msg, wParam, lParam);
        },
        Qt::QueuedConnection);
}

LRESULT SendMessageTo(QObject* receiver, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (auto* h = dynamic_cast<MessageHandler*>(receiver))
        return h->HandleMessage(msg, wParam, lParam);
    return 0;
}
