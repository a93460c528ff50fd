#include "platform/SingleInstance.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString& FolderOverride()
{
    static QString folder;
    return folder;
}

// The name becomes a file name: only a plain name, never a path.
bool UsableName(const QString& name)
{
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') && !name.contains(QChar(0));
}

// A real folder (not a link) of this user.
bool OwnFolder(const QByteArray& path, bool privateOnly)
{
    struct stat st {};
    if (lstat(path.constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == getuid() && (!privateOnly || (st.st_mode & 077) == 0);
}

// /tmp/ostrand-<uid>: made 0700 and accepted only when it is our own private
// folder, so that another user cannot plant it or point it elsewhere.
bool PrepareFallbackFolder(const QByteArray& path)
{
    if (mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    return OwnFolder(path, true);
}

// $XDG_RUNTIME_DIR is used only when it is this user's folder; one inherited
// from another user's session (su) would make every start fail.
QString RuntimeFolder()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && OwnFolder(runtime, false) ? QFile::decodeName(runtime) : QString();
}

QString FallbackFolder() { return QStringLiteral("/tmp/ostrand-%1").arg(getuid()); }

} // namespace

QString SingleInstanceLock::LockFolder()
{
    if (!FolderOverride().isEmpty())
        return FolderOverride();
    const QString runtime = RuntimeFolder();
    return runtime.isEmpty() ? FallbackFolder() : runtime;
}

void SingleInstanceLock::SetLockFolder(const QString& folder) { FolderOverride() = folder; }

SingleInstanceLock::SingleInstanceLock(const QString& name)
{
    if (!UsableName(name))
        return;
    const QString folder = LockFolder();
    const bool fallback = FolderOverride().isEmpty() && RuntimeFolder().isEmpty();
    if (fallback && !PrepareFallbackFolder(QFile::encodeName(folder)))
        return;
    path_ = folder + '/' + name + QStringLiteral(".lock");
    const QByteArray file = QFile::encodeName(path_);
    const int fd = ::open(file.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return;
    // flock belongs to the open file description: a second open of the same
    // file, in this process or another, cannot take it while this one lives.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        heldElsewhere_ = errno == EWOULDBLOCK;
        ::close(fd);
        return;
    }
    fd_ = fd;
}

SingleInstanceLock::~SingleInstanceLock()
{
    if (fd_ >= 0)
        ::close(fd_); // closing drops the lock; the file stays for the next start
}
