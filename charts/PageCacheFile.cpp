/*
 * Moves whole page cache files between disk and memory, and checks and cleans what was read. The
 * minute cache, for one, loads the bytes under a size limit, has the layout checked to get the
 * record count, and then zeroes the non-finite doubles of each copied record. No state is kept
 * between calls.
 */
#include "charts/PageCacheFile.h"

#include "charts/DayCache.h"
#include "platform/Numbers.h"
#include "store/CacheStore.h"

#include <QFile>
#include <QString>

#include <cstdint>
#include <cstring>

std::string PageCachePath(const std::string& dataDir, const char* folder, const char* code)
{
    if (!IsSafeCacheCode(code))
        return {};
    return dataDir + "/" + folder + "/" + code;
}

bool ReadPageCacheFile(const std::string& path, std::size_t maxBytes, std::vector<unsigned char>& out, bool* opened)
{
    if (opened != nullptr)
        *opened = false;
    if (path.empty())
        return false;
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Stays true when a later step fails, so the caller can tell a file that would not open from
    // one that is too large or was read short.
    if (opened != nullptr)
        *opened = true;
    // The length decides before anything is read: no file larger than the
    // largest acceptable one is loaded into memory.
    const qint64 size = file.size();
    if (size < 0 || static_cast<std::uint64_t>(size) > maxBytes)
        return false;
    const QByteArray bytes = file.read(size);
    if (bytes.size() != size)
        return false;
    out.assign(bytes.begin(), bytes.end());
    return true;
}

bool WritePageCacheFile(const std::string& path, const std::vector<unsigned char>& bytes)
{
    if (path.empty())
        return false;
    return WriteCacheFile(path.c_str(), bytes.data(), bytes.size(), true);
}

void ZeroNonFiniteDoubles(void* record, std::size_t offset, std::size_t count)
{
    unsigned char* p = static_cast<unsigned char*>(record) + offset;
    for (std::size_t i = 0; i < count; ++i, p += sizeof(double)) {
        double v;
        std::memcpy(&v, p, sizeof v);
        v = FiniteOrZero(v);
        std::memcpy(p, &v, sizeof v);
    }
}

bool PageCacheRecordCount(const unsigned char* data, std::size_t length, double version, std::size_t headerSize,
                          std::size_t recordSize, std::size_t maxRecords, std::size_t& count)
{
    // These tests come first: they keep the subtraction below from wrapping, the remainder from
    // dividing by zero and the version read inside the data.
    if (data == nullptr || length < headerSize || headerSize < sizeof(double) || recordSize == 0)
        return false;
    if ((length - headerSize) % recordSize != 0)
        return false;
    // With an 8-byte header and 240-byte records, 488 bytes give 2, while 489 leave a remainder of
    // 1 and were refused above.
    const std::size_t n = (length - headerSize) / recordSize;
    if (n > maxRecords)
        return false;
    double stored = 0;
    std::memcpy(&stored, data, sizeof stored);
    if (stored != version)
        return false;
    count = n;
    return true;
}
