/*
 * Moves the quote rows of one window between memory and a single binary file. Reading builds the
 * path, loads the whole file under a size cap, checks version, count and length, cleans each
 * record and only then hands the list over, so the caller's vector changes only on Loaded. Writing
 * lays header and records out in one buffer and passes it to the shared page-file writer. No state
 * is kept between calls.
 */
#include "charts/QuoteCache.h"

#include "charts/DayCache.h"
#include "charts/PageCacheFile.h"

#include <QFile>
#include <QString>

#include <bit>
#include <cstring>

// The format is little-endian; the records are copied as they are.
static_assert(std::endian::native == std::endian::little);

std::string QuoteCachePath(const std::string& dataDir, std::int32_t windowNumber)
{
    if (windowNumber < 0)
        return {};
    return dataDir + "/QUOTE/WIN" + std::to_string(windowNumber);
}

bool ParseQuoteCache(const unsigned char* data, std::size_t length, std::vector<QUOTE_RECORD>& out)
{
    // The version and the count take bytes 0..11, so this check must come before both copies
    // below.
    if (data == nullptr || length < QUOTE_CACHE_HEADER_SIZE)
        return false;
    double version = 0;
    std::memcpy(&version, data, sizeof version);
    // Exact comparison works because the writer stores the bytes of this same constant; a NaN
    // compares unequal and is rejected too.
    if (version != QUOTE_CACHE_VERSION)
        return false;
    std::int32_t count = 0;
    std::memcpy(&count, data + 8, sizeof count);
    if (count < 0 || count > QUOTE_CACHE_MAX_RECORDS)
        return false;
    // The count is already within range here, so the cast cannot wrap. A count of 2 needs exactly
    // 12 + 208 x 2 = 428 bytes.
    if (length != QUOTE_CACHE_HEADER_SIZE + QUOTE_RECORD_SIZE * static_cast<std::size_t>(count))
        return false;
    std::vector<QUOTE_RECORD> records(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < records.size(); ++i) {
        std::memcpy(&records[i], data + QUOTE_CACHE_HEADER_SIZE + i * QUOTE_RECORD_SIZE, QUOTE_RECORD_SIZE);
        TerminateQuoteTexts(records[i]);
        ZeroNonFiniteItems(records[i]);
        // A code from the file is checked as one from any other cache: a
        // code that is no code (a ';' would split the request list) leaves
        // its row empty.
        if (!IsSafeCacheCode(records[i].code)) {
            // The record itself stays in the list, so the rows after it keep their places in the
            // table order.
            std::memset(records[i].code, 0, sizeof records[i].code);
            std::memset(records[i].name, 0, sizeof records[i].name);
        }
    }
    out = std::move(records);
    return true;
}

std::vector<unsigned char> SerializeQuoteCache(const QUOTE_RECORD* records, std::int32_t count)
{
    // Null or negative input gives a bare 12-byte header with count 0, which ParseQuoteCache
    // accepts as an empty list.
    if (records == nullptr || count < 0)
        count = 0;
    std::vector<unsigned char> bytes(QUOTE_CACHE_HEADER_SIZE + QUOTE_RECORD_SIZE * static_cast<std::size_t>(count));
    const double version = QUOTE_CACHE_VERSION;
    std::memcpy(bytes.data(), &version, sizeof version);
    std::memcpy(bytes.data() + 8, &count, sizeof count);
    if (count > 0)
        std::memcpy(bytes.data() + QUOTE_CACHE_HEADER_SIZE, records,
                    QUOTE_RECORD_SIZE * static_cast<std::size_t>(count));
    return bytes;
}

QuoteCacheResult ReadQuoteCache(const std::string& dataDir, std::int32_t windowNumber,
                                std::vector<QUOTE_RECORD>& out)
{
    const std::string path = QuoteCachePath(dataDir, windowNumber);
    if (path.empty() || !QFile::exists(QString::fromStdString(path)))
        return QuoteCacheResult::Missing;
    constexpr std::size_t kMaxBytes = QUOTE_CACHE_HEADER_SIZE + QUOTE_RECORD_SIZE * QUOTE_CACHE_MAX_RECORDS;
    std::vector<unsigned char> bytes;
    bool opened = false;
    if (!ReadPageCacheFile(path, kMaxBytes, bytes, &opened)) {
        // An oversized file is a rejected one; an unreadable one is missing.
        return opened ? QuoteCacheResult::Rejected : QuoteCacheResult::Missing;
    }
    return ParseQuoteCache(bytes.data(), bytes.size(), out) ? QuoteCacheResult::Loaded : QuoteCacheResult::Rejected;
}

bool WriteQuoteCache(const std::string& dataDir, std::int32_t windowNumber, const QUOTE_RECORD* records,
                     std::int32_t count)
{
    const std::string path = QuoteCachePath(dataDir, windowNumber);
    // The limit is the parser's own, so a longer list is refused here rather than written and
    // rejected at the next read.
    if (path.empty() || count > QUOTE_CACHE_MAX_RECORDS)
        return false;
    return WritePageCacheFile(path, SerializeQuoteCache(records, count));
}
