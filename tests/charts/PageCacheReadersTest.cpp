// The page cache readers at the ends of their range: files of no record, of
// one record, of the most records a reader takes, and of one more.
#include "charts/C_WEIGHT_INDEX.h"
#include "charts/DayCache.h"
#include "charts/MinCache.h"
#include "charts/QuoteCache.h"
#include "charts/TickCache.h"
#include "platform/Canvas.h"
#include "store/CacheStore.h"
#include "support/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// One entry for each cache format, so that a single loop can put the same questions to all four
// readers.
struct ReaderCase {
    const char* name;
    std::int32_t most;
    // The file of n records, each a copy of one with a price of 50.
    std::function<std::vector<unsigned char>(std::int32_t n)> file;
    // The records the reader gave (-1: rejected) and the first one's price.
    std::function<std::int64_t(const std::vector<unsigned char>&, double& firstPrice)> read;
};

// The bar is cleared first, so that the file holds no chance bytes beside the price. With n = 0
// the list is empty and a count of 0 goes with its pointer.
std::vector<unsigned char> DayFile(std::int32_t n)
{
    K_DAY_BAR bar;
    std::memset(&bar, 0, sizeof bar);
    bar.close = 50;
    std::vector<K_DAY_BAR> bars(static_cast<std::size_t>(n), bar);
    return SerializeDayCache(0, 0, bars.data(), n);
}

std::vector<unsigned char> MinFile(std::int32_t n)
{
    K_MIN_BAR bar;
    std::memset(&bar, 0, sizeof bar);
    bar.close = 50;
    std::vector<K_MIN_BAR> bars(static_cast<std::size_t>(n), bar);
    return SerializeMinCache(bars.data(), n);
}

std::vector<unsigned char> TickFile(std::int32_t n)
{
    TICK_SLOT slot{};
    slot.price = 50;
    std::vector<TICK_SLOT> records(static_cast<std::size_t>(n), slot);
    return SerializeTickCache(QUOTE_RECORD{}, records.data(), n);
}

std::vector<unsigned char> QuoteFile(std::int32_t n)
{
    QUOTE_RECORD record{};
    // The reader below returns this same element as the price.
    record.v[0] = 50;
    std::vector<QUOTE_RECORD> records(static_cast<std::size_t>(n), record);
    return SerializeQuoteCache(records.data(), n);
}

// Each reader returns -1 for a refused file and then leaves the price alone. An accepted file
// without records gives a price of 0.
const ReaderCase kReaders[] = {
    {"DAY", DAY_CACHE_MAX_BARS, DayFile,
     [](const std::vector<unsigned char>& b, double& price) -> std::int64_t {
         DayCacheContents c;
         if (!ParseDayCache(b.data(), b.size(), c))
             return -1;
         price = c.bars.empty() ? 0 : c.bars[0].close;
         return static_cast<std::int64_t>(c.bars.size());
     }},
    {"MIN", MIN_CACHE_MAX_BARS, MinFile,
     [](const std::vector<unsigned char>& b, double& price) -> std::int64_t {
         std::vector<K_MIN_BAR> bars;
         if (!ParseMinCache(b.data(), b.size(), bars))
             return -1;
         price = bars.empty() ? 0 : bars[0].close;
         return static_cast<std::int64_t>(bars.size());
     }},
    // No slot at all still gives the chart one empty slot.
    {"TICK", TICK_MAX_SLOTS, TickFile,
     [](const std::vector<unsigned char>& b, double& price) -> std::int64_t {
         TickCacheContents c;
         if (!ParseTickCache(b.data(), b.size(), c))
             return -1;
         price = c.tickSlots.empty() ? 0 : c.tickSlots[0].price;
         // The empty slot has a price of 0, which tells it from the real ones at 50. A file of no
         // record thus counts 1 - 1 = 0, and a file of one record counts 1.
         return static_cast<std::int64_t>(c.tickSlots.size()) - (price == 0 ? 1 : 0);
     }},
    {"QUOTE", QUOTE_CACHE_MAX_RECORDS, QuoteFile,
     [](const std::vector<unsigned char>& b, double& price) -> std::int64_t {
         std::vector<QUOTE_RECORD> records;
         if (!ParseQuoteCache(b.data(), b.size(), records))
             return -1;
         price = records.empty() ? 0 : records[0].v[0];
         return static_cast<std::int64_t>(records.size());
     }},
};

} // namespace

TEST(PageCacheReaders, NoRecordOneRecordAndTheMostAreTakenOneMoreIsNot)
{
    for (const ReaderCase& r : kReaders) {
        // The serializers have to write n records in full, also for one above the limit. If they
        // cut the list themselves, the reader would see a valid file and return r.most.
        for (const std::int32_t n : {0, 1, r.most, r.most + 1}) {
            SCOPED_TRACE(std::string(r.name) + " with " + std::to_string(n) + " records");
            const std::vector<unsigned char> bytes = r.file(n);
            // Starts at a value that no reader returns, so a price that was never set cannot pass
            // for the 0 of an empty file.
            double price = -1;
            const std::int64_t got = r.read(bytes, price);
            // A file that is too long must be refused whole, not shortened to the limit. There is
            // no price to check in that case.
            if (n > r.most) {
                EXPECT_EQ(got, -1);
                continue;
            }
            EXPECT_EQ(got, n);
            EXPECT_EQ(price, n > 0 ? 50.0 : 0.0);
        }
    }
}

TEST(PageCacheReaders, TrendFileOfNoPointOnePointAndTheMost)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    MODE_FLAGS flags{};
    flags.Offline = 1;
    WeightServices services;
    // services keeps a pointer to flags, so flags is declared first and outlives both it and the
    // charts made in the loop.
    services.flags = &flags;
    services.dataDir = dir.path().toStdString();
    for (const std::int32_t n : {0, 1, WEIGHT_MAX_POINTS, WEIGHT_MAX_POINTS + 1}) {
        SCOPED_TRACE(n);
        QByteArray points;
        for (std::int32_t i = 0; i < n; ++i) {
            // The remainder keeps the times between 09:00:00 and 13:29:59 for any n, since 16200
            // seconds are four and a half hours. The second value stays between 0 and 99 and so
            // fits its 16 bits.
            const WEIGHT_POINT p{9 * 3600 + i % 16200, static_cast<std::int16_t>(i % 100)};
            points.append(reinterpret_cast<const char*>(&p), sizeof p);
        }
        // The points are scrambled as one block after the last has been added. The version number
        // is written in front of them unscrambled.
        ScrambleBuffer(points.data(), static_cast<std::int32_t>(points.size()));
        const double version = WEIGHT_FILE_VERSION;
        QFile f(dir.filePath(QString::fromLatin1(WEIGHT_FILE_NAME)));
        // Truncate drops the file of the round before, so no old points remain behind the new
        // ones.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(reinterpret_cast<const char*>(&version), sizeof version);
        f.write(points);
        // QFile buffers its writes, so the file must be closed before the chart reads it.
        f.close();
        RecordingCanvas image(300, 100);
        // A new chart in each round, so the count can come only from the file just written.
        C_WEIGHT_INDEX chart(image, services);
        chart.LoadCache();
        // One point too many makes the chart drop the whole file, and the count is 0 instead of
        // the maximum.
        EXPECT_EQ(chart.Count(), n > WEIGHT_MAX_POINTS ? 0 : n);
        if (n == 1) {
            // The count alone would not show that the points were unscrambled. The time of point 0
            // does: it must come back as 32400.
            EXPECT_EQ(chart.Points()[0].time, 9 * 3600);
        }
    }
}
