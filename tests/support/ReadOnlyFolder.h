#pragma once
// Makes an existing folder take no change while the object lives, for root
// too: root ignores permissions, so for root the folder is bound read-only
// over itself (where this process may mount); for anyone else its mode
// becomes 0500. IsReadOnly() says whether either worked. The destructor
// detaches the mount or puts the mode back.
#include <QFile>
#include <QString>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& folder) : native_(QFile::encodeName(folder))
    {
        struct stat st {};
        if (::stat(native_.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
            return;
        if (::geteuid() != 0) {
            savedMode_ = st.st_mode & 07777;
            chmodded_ = ::chmod(native_.constData(), 0500) == 0;
            return;
        }
        if (::mount(native_.constData(), native_.constData(), nullptr, MS_BIND, nullptr) != 0)
            return;
        mounted_ = true;
        remounted_ = ::mount(nullptr, native_.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
    }
    ~ReadOnlyFolder()
    {
        if (mounted_)
            ::umount2(native_.constData(), MNT_DETACH);
        if (chmodded_)
            ::chmod(native_.constData(), savedMode_);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool IsReadOnly() const { return chmodded_ || remounted_; }

private:
    QByteArray native_;
    mode_t savedMode_ = 0700;
    bool chmodded_ = false;
    bool mounted_ = false;
    bool remounted_ = false;
};
