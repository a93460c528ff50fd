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

void TerminateTexts(K_DAY_BAR& bar)
{
    bar.dateText[sizeof bar.dateText - 1] = '\0';
    bar.valueText[sizeof bar.valueText - 1] = '\0';
    bar.serverSignal[sizeof bar.serverSignal - 1] = '\0';
}

constexpr std::size_t kMaxCodeLength = 15;

} // namespace

bool IsSafeCacheCode(const char* code)
{
    if (code == nullptr)
        return false;
    std::size_t n = 0;
    for (; code[n] != '\0'; ++n) {
        if (n >= kMaxCodeLength)
            return false;
        const char c = code[n];
        const bool ok = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!ok)
            return false;
    }
    return n > 0;
}

std::string DayCachePath(const std::string& dataDir, const char* code)
{
    if (!IsSafeCacheCode(code))
        return {};
    return dataDir + "/DAY/" + code;
}

bool ParseDayCache(const unsigned char* data, std::size_t length, DayCacheContents& out)
{
    if (data == nullptr || length < DAY_CACHE_HEADER_SIZE)
        return false;
    if ((length - DAY_CACHE_HEADER_SIZE) % K_DAY_BAR_SIZE != 0)
        return false;
    const std::size_t n = (length - DAY_CACHE_HEADER_SIZE) / K_DAY_BAR_SIZE;
    if (n > static_cast<std::size_t>(DAY_CACHE_MAX_BARS))
        return false;
    double version = 0;
    std::memcpy(&version, data, sizeof version);
    if (version != DAY_CACHE_VERSION)
        return false;
    DayCacheContents result;
    std::memcpy(&result.profit, data + 8, 4);
    std::memcpy(&result.profitRate, data + 12, 4);
    result.bars.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        std::memcpy(&result.bars[i], data + DAY_CACHE_HEADER_SIZE + i * K_DAY_BAR_SIZE, K_DAY_BAR_SIZE);
        TerminateTexts(result.bars[i]);
    }
    out = std::move(result);
    return true;
}

bool ReadDayCache(const std::string& dataDir, const char* code, DayCacheContents& out)
{
    const std::string path = DayCachePath(dataDir, code);
    if (path.empty())
        return false;
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    const qint64 maxSize = static_cast<qint64>(DAY_CACHE_HEADER_SIZE + K_DAY_BAR_SIZE * DAY_CACHE_MAX_BARS);
    if (size < 0 || size > maxSize)
        return false;
    const QByteArray bytes = file.readAll();
    if (bytes.size() != size)
        return false;
    return ParseDayCache(reinterpret_cast<const unsigned char*>(bytes.constData()),
                         static_cast<std::size_t>(bytes.size()), out);
}

std::vector<unsigned char> SerializeDayCache(std::int32_t profit, std::int32_t profitRate,
                                             const K_DAY_BAR* bars, std::int32_t count)
{
    if (bars == nullptr || count < 0)
        count = 0;
    std::vector<unsigned char> bytes(DAY_CACHE_HEADER_SIZE + K_DAY_BAR_SIZE * static_cast<std::size_t>(count));
    const double version = DAY_CACHE_VERSION;
    std::memcpy(bytes.data(), &version, sizeof version);
    std::memcpy(bytes.data() + 8, &profit, 4);
    std::memcpy(bytes.data() + 12, &profitRate, 4);
    if (count > 0)
        std::memcpy(bytes.data() + DAY_CACHE_HEADER_SIZE, bars, K_DAY_BAR_SIZE * static_cast<std::size_t>(count));
    return bytes;
}

bool WriteDayCache(const std::string& dataDir, const char* code, std::int32_t profit,
                   std::int32_t profitRate, const K_DAY_BAR* bars, std::int32_t count)
{
    const std::string path = DayCachePath(dataDir, code);
    if (path.empty() || count > DAY_CACHE_MAX_BARS)
        return false;
    if (!QDir().mkpath(QString::fromStdString(dataDir + "/DAY")))
        return false;
    const std::vector<unsigned char> bytes = SerializeDayCache(profit, profitRate, bars, count);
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
