#include "platform/SettingsFolder.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

QString SettingsFolder()
{
    const QByteArray own = qgetenv("OSTRAND_CONFIG_DIR");
    if (!own.isEmpty())
        return QFile::decodeName(own);
    const QByteArray xdg = qgetenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is invalid and ignored, as the XDG rules say.
    if (!xdg.isEmpty() && xdg.startsWith('/'))
        return QFile::decodeName(xdg) + QStringLiteral("/ostrand");
    return QDir::homePath() + QStringLiteral("/.config/ostrand");
}
