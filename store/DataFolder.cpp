/*
 * Proposes, checks and enters the folder that becomes the process's current folder; the check
 * creates nothing, so a folder it accepts may not exist until it is entered.
 */
#include "store/DataFolder.h"

#include <QDir>
#include <QFileInfo>

QString DefaultDataFolder() { return QDir::homePath() + QLatin1Char('/') + QLatin1String(DATA_FOLDER_NAME); }

FolderProblem CheckDataFolder(const QString& folder)
{
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder))
        return FolderProblem::NotAbsolute;
    // Cleaning drops a trailing "/"; with it, absolutePath() below would give the folder itself
    // instead of its parent.
    const QFileInfo info(QDir::cleanPath(folder));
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
    if (QDir::setCurrent(path))
        return true;
    // mkdir also fails on an existing path, so a folder that exists but cannot be entered ends in
    // false.
    return QDir().mkdir(path) && QDir::setCurrent(path);
}
