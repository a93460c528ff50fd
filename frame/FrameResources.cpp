/*
 * Reads text files compiled into the library, registering them first so that callers need no
 * set-up order.
 */
#include "frame/FrameResources.h"

#include <QFile>

// Q_INIT_RESOURCE must be used outside any namespace.
static void InitFrameQrc() { Q_INIT_RESOURCE(frame); }

void InitFrameResources()
{
    // The static's initializer runs once, however often this is called.
    static const bool done = (InitFrameQrc(), true);
    (void)done;
}

QString FrameTextResource(const QString& path)
{
    InitFrameResources();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}
