#include "store/DataFolder.h"

#include "store/CacheStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <climits>

QString DefaultDataFolder() { return QDir::homePath() + QLatin1Char('/') + QLatin1String(DATA_FOLDER_NAME); }

FolderProblem CheckDataFolder(const QString& folder)
{
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder))
        return FolderProblem::NotAbsolute;
    // A path the system cannot take, whole or in one of its names, can
    // neither be made nor entered, though its parent may take new folders.
    const QString clean = QDir::cleanPath(folder);
    if (QFile::encodeName(clean).size() >= PATH_MAX)
        return FolderProblem::NotWritable;
    for (const QString& name : clean.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        if (QFile::encodeName(name).size() > NAME_MAX)
            return FolderProblem::NotWritable;
    const QFileInfo info(clean);
    if (info.exists())
        return info.isDir() && info.isWritable() ? FolderProblem::None : FolderProblem::NotWritable;
    // Entering makes one level only: the parent must be there and take a new folder.
    const QFileInfo parent(info.absolutePath());
    if (!parent.exists() || !parent.isDir())
        return FolderProblem::NoParent;
    return parent.isWritable() ? FolderProblem::None : FolderProblem::NotWritable;
}

bool EnterDataFolder(const QString& folder)
{
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder))
        return false;
    const QString path = QDir::cleanPath(folder);
    if (!QDir::setCurrent(path) && !(QDir().mkdir(path) && QDir::setCurrent(path)))
        return false;
    // The caches have a home again.
    SetCacheWritingAllowed(true);
    return true;
}
