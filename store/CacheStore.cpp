#include "store/CacheStore.h"

#include "platform/FileBytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace {

QString PathOf(const char* fileName)
{
    return QFile::decodeName(fileName != nullptr ? fileName : "");
}

// Cache files are written on the main thread only.
struct CacheWriteSession {
    std::function<void()> notice;
    bool told = false;
    bool allowed = true;
};

CacheWriteSession& Session()
{
    static CacheWriteSession session;
    return session;
}

bool Refused()
{
    CacheWriteSession& session = Session();
    if (!session.told) {
        session.told = true;
        if (session.notice)
            session.notice();
    }
    return false;
}

// A new, unused name beside target: ".<name>.new-<pid>-<n>" in its folder, so
// that no reader of a cache (which looks only at its own names) takes it.
// Opened exclusively with the usual permissions of a new file.
int CreateBeside(const std::string& target, std::string& temp)
{
    static unsigned counter = 0;
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = folder + "." + name + ".new-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

} // namespace

void SetCacheWriteNotice(std::function<void()> notice)
{
    CacheWriteSession& session = Session();
    session.notice = std::move(notice);
    session.told = false;
}

void SetCacheWritingAllowed(bool allowed) { Session().allowed = allowed; }

bool CacheWritingAllowed() { return Session().allowed; }

bool WriteCacheFile(const char* fileName, const void* data, std::size_t n, bool makeFolder)
{
    if (!Session().allowed)
        return false;
    if (fileName == nullptr || fileName[0] == '\0' || (n > 0 && data == nullptr))
        return false;
    const std::string target(fileName);
    if (makeFolder && !QDir().mkpath(QFileInfo(PathOf(fileName)).path()))
        return Refused();
    std::string temp;
    const int fd = CreateBeside(target, temp);
    if (fd < 0)
        return Refused();
    // Each step is checked: the system may take a write only in part, and a
    // network file system may report a full disk only when the file is closed.
    // The bytes go straight to the system (no buffer of our own to flush); they
    // are not synced to the disk, which would stall the window at every page
    // update, and a kill of the program loses nothing the system has taken.
    bool ok = WriteAllBytes(fd, data, n);
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return Refused();
    }
    return true;
}

void ScrambleBuffer(void* buffer, std::int32_t n)
{
    auto* p = static_cast<std::uint8_t*>(buffer);
    for (std::int32_t i = 0; i < n; ++i)
        p[i] = static_cast<std::uint8_t>(static_cast<std::uint8_t>(p[i] + kCacheScrambleAddend) ^ kCacheScrambleMask);
}

void UnscrambleBuffer(void* buffer, std::int32_t n)
{
    auto* p = static_cast<std::uint8_t*>(buffer);
    for (std::int32_t i = 0; i < n; ++i)
        p[i] = static_cast<std::uint8_t>(static_cast<std::uint8_t>(p[i] ^ kCacheScrambleMask) - kCacheScrambleAddend);
}

bool WriteScrambledFile(const char* fileName, const void* data, std::int32_t n)
{
    if (n < 0 || (n > 0 && data == nullptr))
        return false;
    QByteArray copy(static_cast<const char*>(data), n);
    ScrambleBuffer(copy.data(), n);
    // A cut list would read back as a valid shorter one: the old list stays
    // unless the whole new one is on the disk.
    return WriteCacheFile(fileName, copy.constData(), static_cast<std::size_t>(n));
}

std::int32_t FileSizeOf(const char* fileName)
{
    const QFileInfo info(PathOf(fileName));
    if (!info.isFile())
        return 0;
    QFile file(info.filePath());
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const qint64 size = file.size();
    if (size <= 0)
        return 0;
    return size > std::numeric_limits<std::int32_t>::max() ? std::numeric_limits<std::int32_t>::max()
                                                           : static_cast<std::int32_t>(size);
}

bool ReadScrambledFile(const char* fileName, void* buffer, std::int32_t n)
{
    if (n < 0 || FileSizeOf(fileName) != n)
        return false;
    QFile file(PathOf(fileName));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Ask for one byte more than expected: a file that shrank or grew since
    // its size was taken gives false, and the caller's buffer stays as it was.
    QByteArray bytes = file.read(static_cast<qint64>(n) + 1);
    if (bytes.size() != n)
        return false;
    if (n > 0) {
        UnscrambleBuffer(bytes.data(), n);
        std::memcpy(buffer, bytes.constData(), static_cast<std::size_t>(n));
    }
    return true;
}

bool LoadScrambledFile(const char* fileName, std::vector<char>& out, std::int32_t maxBytes)
{
    out.clear();
    const std::int32_t n = FileSizeOf(fileName);
    if (n <= 0 || n > maxBytes)
        return false;
    std::vector<char> buffer(static_cast<std::size_t>(n) + 1, '\0');
    if (!ReadScrambledFile(fileName, buffer.data(), n))
        return false;
    out.swap(buffer);
    return true;
}
