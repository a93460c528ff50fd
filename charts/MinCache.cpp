#include "charts/MinCache.h"

#include "charts/DayCache.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QString>

#include <bit>
#include <cstring>

namespace {

// The whole format is little-endian; this client runs on little-endian
// machines only, so the fixed records are copied as they are.
static_assert(std::endian::native == std::endian::little);

} // namespace

void TerminateMinBarTexts(K_MIN_BAR& bar)
{
    bar.timeText[sizeof bar.timeText - 1] = '\0';
    bar.valueText[sizeof bar.valueText - 1] = '\0';
    bar.serverSignal[sizeof bar.serverSignal - 1] = '\0';
    bar.comment[sizeof bar.comment - 1] = '\0';
}

const char* MinCacheFolder(std::int32_t minutes)
{
    if (minutes == 10)
        return "MIN10";
    if (minutes == 20)
        return "MIN20";
    return nullptr;
}

std::string MinCachePath(const std::string& dataDir, std::int32_t minutes, const char* code)
{
    const char* folder = MinCacheFolder(minutes);
    if (folder == nullptr || !IsSafeCacheCode(code))
        return {};
    return dataDir + "/" + folder + "/" + code;
}

bool ParseMinCache(const unsigned char* data, std::size_t length, std::vector<K_MIN_BAR>& out)
{
    if (data == nullptr || length < MIN_CACHE_HEADER_SIZE)
        return false;
    if ((length - MIN_CACHE_HEADER_SIZE) % K_MIN_BAR_SIZE != 0)
        return false;
    const std::size_t n = (length - MIN_CACHE_HEADER_SIZE) / K_MIN_BAR_SIZE;
    if (n > static_cast<std::size_t>(MIN_CACHE_MAX_BARS))
        return false;
    double version = 0;
    std::memcpy(&version, data, sizeof version);
    if (version != MIN_CACHE_VERSION)
        return false;
    std::vector<K_MIN_BAR> result(n);
    for (std::size_t i = 0; i < n; ++i) {
        std::memcpy(&result[i], data + MIN_CACHE_HEADER_SIZE + i * K_MIN_BAR_SIZE, K_MIN_BAR_SIZE);
        TerminateMinBarTexts(result[i]);
    }
    out = std::move(result);
    return true;
}

bool ReadMinCache(const std::string& dataDir, std::int32_t minutes, const char* code, std::vector<K_MIN_BAR>& out,
                  bool* opened)
{
    if (opened != nullptr)
        *opened = false;
    const std::string path = MinCachePath(dataDir, minutes, code);
    if (path.empty())
        return false;
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    if (opened != nullptr)
        *opened = true;
    // The length decides before anything is read: no file larger than the
    // largest acceptable one is loaded into memory.
    const qint64 size = file.size();
    const qint64 maxSize = static_cast<qint64>(MIN_CACHE_HEADER_SIZE + K_MIN_BAR_SIZE * MIN_CACHE_MAX_BARS);
    if (size < static_cast<qint64>(MIN_CACHE_HEADER_SIZE) || size > maxSize
        || (static_cast<std::size_t>(size) - MIN_CACHE_HEADER_SIZE) % K_MIN_BAR_SIZE != 0)
        return false;
    const QByteArray bytes = file.readAll();
    if (bytes.size() != size)
        return false;
    return ParseMinCache(reinterpret_cast<const unsigned char*>(bytes.constData()),
                         static_cast<std::size_t>(bytes.size()), out);
}

std::vector<unsigned char> SerializeMinCache(const K_MIN_BAR* bars, std::int32_t count)
{
    if (bars == nullptr || count < 0)
        count = 0;
    std::vector<unsigned char> bytes(MIN_CACHE_HEADER_SIZE + K_MIN_BAR_SIZE * static_cast<std::size_t>(count));
    const double version = MIN_CACHE_VERSION;
    std::memcpy(bytes.data(), &version, sizeof version);
    if (count > 0)
        std::memcpy(bytes.data() + MIN_CACHE_HEADER_SIZE, bars, K_MIN_BAR_SIZE * static_cast<std::size_t>(count));
    return bytes;
}

bool WriteMinCache(const std::string& dataDir, std::int32_t minutes, const char* code, const K_MIN_BAR* bars,
                   std::int32_t count)
{
    const std::string path = MinCachePath(dataDir, minutes, code);
    if (path.empty() || count > MIN_CACHE_MAX_BARS)
        return false;
    if (!QDir().mkpath(QString::fromStdString(dataDir + "/" + MinCacheFolder(minutes))))
        return false;
    const std::vector<unsigned char> bytes = SerializeMinCache(bars, count);
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()))
        != static_cast<qint64>(bytes.size())) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
