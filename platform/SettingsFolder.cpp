#include "platform/SettingsFolder.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>

namespace {

// A relative OSTRAND_CONFIG_DIR names a folder of the start folder. The
// program later changes into its data folder, so the value is made absolute
// the first time it is seen and kept so; every key then opens one store.
QString AbsoluteOwnFolder(const QByteArray& own)
{
    static QMutex mutex;
    static QByteArray seen;
    static QString absolute;
    const QMutexLocker lock(&mutex);
    if (own != seen) {
        seen = own;
        absolute = QDir::cleanPath(QDir::current().absoluteFilePath(QFile::decodeName(own)));
    }
    return absolute;
}

} // namespace

QString SettingsFolder()
{
    const QByteArray own = qgetenv("OSTRAND_CONFIG_DIR");
    if (!own.isEmpty())
        return own.startsWith('/') ? QFile::decodeName(own) : AbsoluteOwnFolder(own);
    const QByteArray xdg = qgetenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is invalid and ignored, as the XDG rules say.
    if (!xdg.isEmpty() && xdg.startsWith('/'))
        return QFile::decodeName(xdg) + QStringLiteral("/ostrand");
    return QDir::homePath() + QStringLiteral("/.config/ostrand");
}
