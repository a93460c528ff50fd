#pragma once
// A folder whose file system takes no more bytes, for the tests of what a full
// disk does to the cache files. Where this process may mount (root with the
// right to mount), the folder is a small tmpfs of its own that Fill() fills to
// the last page; elsewhere it is an ordinary folder and Fill() sets this
// process's file-size limit to 0 bytes, with SIGXFSZ ignored, so that every
// write of a byte to a file fails as it would on a full disk.
//
// Nothing outlives the object: the mount is detached and the limit and the
// signal's handling are put back in the destructor. Each object has its own
// folder, so tests running in parallel never share one.
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

// The whole content of a file; empty when it cannot be read.
inline QByteArray ReadWholeFile(const std::string& path)
{
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

class FullFolder {
public:
    FullFolder()
    {
        if (!root_.isValid())
            return;
        path_ = root_.path();
        const QByteArray native = QFile::encodeName(path_);
        if (::geteuid() == 0
            && ::mount("tmpfs", native.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=512k,mode=0700") == 0)
            mounted_ = true;
    }
    ~FullFolder()
    {
        Empty();
        if (mounted_)
            ::umount2(QFile::encodeName(path_).constData(), MNT_DETACH);
    }
    FullFolder(const FullFolder&) = delete;
    FullFolder& operator=(const FullFolder&) = delete;

    bool IsValid() const { return !path_.isEmpty(); }
    bool IsMount() const { return mounted_; }
    QString Path() const { return path_; }
    std::string File(const char* name) const { return (path_ + QLatin1Char('/') + QString::fromUtf8(name)).toStdString(); }

    // From now on no byte more fits.
    void Fill()
    {
        if (mounted_) {
            const std::string filler = (path_ + QStringLiteral("/filler")).toStdString();
            const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            if (fd < 0)
                return;
            const std::vector<char> block(4096, 'f');
            // Whole pages first, then byte by byte into the last one.
            while (::write(fd, block.data(), block.size()) > 0) {
            }
            while (::write(fd, block.data(), 1) > 0) {
            }
            ::close(fd);
            filled_ = true;
            return;
        }
        if (!limited_) {
            ::getrlimit(RLIMIT_FSIZE, &savedLimit_);
            struct sigaction ignore {};
            ignore.sa_handler = SIG_IGN;
            ::sigaction(SIGXFSZ, &ignore, &savedSignal_);
            rlimit none = savedLimit_;
            none.rlim_cur = 0;
            limited_ = ::setrlimit(RLIMIT_FSIZE, &none) == 0;
            filled_ = limited_;
        }
    }
    bool IsFull() const { return filled_; }

    // Room again: the filler goes, or the limit and the signal are put back.
    void Empty()
    {
        if (limited_) {
            ::setrlimit(RLIMIT_FSIZE, &savedLimit_);
            ::sigaction(SIGXFSZ, &savedSignal_, nullptr);
            limited_ = false;
        }
        if (mounted_)
            QFile::remove(path_ + QStringLiteral("/filler"));
        filled_ = false;
    }

    // Every name in the folder and below it, the filler left out, sorted.
    QStringList Names() const
    {
        QStringList names;
        Collect(QDir(path_), QString(), names);
        names.sort();
        return names;
    }

private:
    static void Collect(const QDir& dir, const QString& prefix, QStringList& names)
    {
        const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString& entry : entries) {
            if (prefix.isEmpty() && entry == QLatin1String("filler"))
                continue;
            names << prefix + entry;
            const QDir sub(dir.filePath(entry));
            if (QFileInfo(dir.filePath(entry)).isDir())
                Collect(sub, prefix + entry + QLatin1Char('/'), names);
        }
    }

    QTemporaryDir root_;
    QString path_;
    bool mounted_ = false;
    bool limited_ = false;
    bool filled_ = false;
    rlimit savedLimit_ {};
    struct sigaction savedSignal_ {};
};
