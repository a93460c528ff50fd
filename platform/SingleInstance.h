#pragma once
// The named mutex that keeps one instance per market running. It is an
// exclusive, non-blocking flock on "<name>.lock" in the user's runtime folder
// ($XDG_RUNTIME_DIR when it is a folder of this user, else /tmp/ostrand-<uid>,
// made 0700). The lock is held as
// long as the object lives and the kernel drops it when the process ends, so
// a crash leaves no stale lock. The descriptor is close-on-exec: a browser
// started from the client must not keep holding it.
#include <QString>

class SingleInstanceLock {
public:
    explicit SingleInstanceLock(const QString& name);
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    // True when this object holds the lock.
    bool Acquired() const { return fd_ >= 0; }
    // True when another instance holds it: the only case that means "already
    // running". A lock file that cannot be made at all is not that case.
    bool HeldElsewhere() const { return heldElsewhere_; }
    // The lock file's path ("" when the name is unusable).
    const QString& Path() const { return path_; }

    // The folder of the lock files.
    static QString LockFolder();
    // A different folder of the lock files; an empty text restores the default.
    static void SetLockFolder(const QString& folder);

private:
    int fd_ = -1;
    bool heldElsewhere_ = false;
    QString path_;
};
