#include "store/CacheStore.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstring>
#include <limits>

namespace {

QString PathOf(const char* fileName)
{
    return QFile::decodeName(fileName != nullptr ? fileName : "");
}

} // namespace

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

void WriteScrambledFile(const char* fileName, const void* data, std::int32_t n)
{
    if (n < 0 || (n > 0 && data == nullptr))
        return;
    QByteArray copy(static_cast<const char*>(data), n);
    ScrambleBuffer(copy.data(), n);
    // Written beside the old file and moved over it on commit: an interrupted
    // write keeps the old list rather than leaving a short one that would read
    // back as a valid shorter list.
    QSaveFile file(PathOf(fileName));
    if (!file.open(QIODevice::WriteOnly))
        return;
    if (file.write(copy) != copy.size()) {
        file.cancelWriting();
        return;
    }
    file.commit();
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
