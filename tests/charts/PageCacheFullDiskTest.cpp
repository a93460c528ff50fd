// The page caches on a full disk: every page's writer goes through the one
// checked cache writer, so a file that cannot be written whole is not written
// at all and the old one stays byte for byte.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "charts/DayCache.h"
#include "charts/KDayBar.h"
#include "charts/KMinBar.h"
#include "charts/MinCache.h"
#include "charts/PageCacheFile.h"
#include "charts/QuoteCache.h"
#include "charts/QuoteItems.h"
#include "charts/TickCache.h"
#include "charts/TickSlot.h"
#include "store/CacheStore.h"
#include "support/FullFolder.h"

namespace {

// path must name the very file that write produces, because the test reads it back to compare the
// bytes. It is a plain function pointer, so its lambdas cannot capture anything.
struct PageWriter {
    const char* page;
    std::string (*path)(const std::string& dir);
    // seed: a different content for the old and the new file.
    std::function<bool(const std::string& dir, int seed)> write;
};

// Record must be a plain struct, since it is cleared with memset and then written to as raw bytes.
// The last byte of each record differs with the seed, so two seeds never give the same content.
template <class Record>
std::vector<Record> Records(int n, int seed)
{
    std::vector<Record> records(static_cast<std::size_t>(n));
    for (auto& r : records)
        std::memset(&r, 0, sizeof r);
    // The cast wraps at 256, which the tick list reaches: with seed 1, record 254 gets 255 and
    // record 255 gets 0.
    for (int i = 0; i < n; ++i)
        reinterpret_cast<unsigned char*>(&records[static_cast<std::size_t>(i)])[sizeof(Record) - 1] =
            static_cast<unsigned char>(seed + i);
    return records;
}

// Builds a new list on each call. The order is fixed, and the test relies on it when it matches
// files with their former bytes.
std::vector<PageWriter> Writers()
{
    return {
        {"DAY", [](const std::string& d) { return DayCachePath(d, "2330"); },
         [](const std::string& d, int seed) {
             // The seed also changes the length: 51 bars for the old file and 57 for the new one.
             const auto bars = Records<K_DAY_BAR>(50 + seed, seed);
             return WriteDayCache(d, "2330", seed, seed, bars.data(), static_cast<std::int32_t>(bars.size()));
         }},
        {"MIN10", [](const std::string& d) { return MinCachePath(d, 10, "2330"); },
         [](const std::string& d, int seed) {
             const auto bars = Records<K_MIN_BAR>(30 + seed, seed);
             return WriteMinCache(d, 10, "2330", bars.data(), static_cast<std::int32_t>(bars.size()));
         }},
        {"MIN20", [](const std::string& d) { return MinCachePath(d, 20, "2330"); },
         [](const std::string& d, int seed) {
             const auto bars = Records<K_MIN_BAR>(30 + seed, seed);
             return WriteMinCache(d, 20, "2330", bars.data(), static_cast<std::int32_t>(bars.size()));
         }},
        {"TICK", [](const std::string& d) { return TickCachePath(d, "2330"); },
         [](const std::string& d, int seed) {
             // The quote stays zero for both seeds; the ticks alone make the difference.
             QUOTE_RECORD quote{};
             const auto ticks = Records<TICK_SLOT>(270 + seed, seed);
             return WriteTickCache(d, "2330", quote, ticks.data(), static_cast<std::int32_t>(ticks.size()));
         }},
        {"QUOTE", [](const std::string& d) { return QuoteCachePath(d, 2); },
         [](const std::string& d, int seed) {
             const auto records = Records<QUOTE_RECORD>(20 + seed, seed);
             return WriteQuoteCache(d, 2, records.data(), static_cast<std::int32_t>(records.size()));
         }},
        {"STOCK_MSG", [](const std::string& d) { return PageCachePath(d, "STOCK_MSG", "2330"); },
         [](const std::string& d, int seed) {
             // This page has one fixed size, so the old and the new file differ in the fill byte
             // only.
             return WritePageCacheFile(PageCachePath(d, "STOCK_MSG", "2330"),
                                       std::vector<unsigned char>(3008, static_cast<unsigned char>(seed)));
         }},
        {"Weight.dat", [](const std::string& d) { return d + "/Weight.dat"; },
         [](const std::string& d, int seed) {
             // The size grows with the seed, from 8 + 16 * 101 = 1624 bytes to 8 + 16 * 107 =
             // 1720.
             return WritePageCacheFile(d + "/Weight.dat",
                                       std::vector<unsigned char>(8 + 16 * (100 + static_cast<std::size_t>(seed)),
                                                                  static_cast<unsigned char>(seed)));
         }},
    };
}

} // namespace

TEST(PageCacheFullDisk, EveryPageCacheKeepsItsOldFileByteForByte)
{
    int notices = 0;
    // The callback holds a reference to the local counter, so it is taken out again at the end of
    // the test.
    SetCacheWriteNotice([&] { ++notices; });
    FullFolder folder;
    ASSERT_TRUE(folder.IsValid());
    const std::string dir = folder.Path().toStdString();
    std::vector<QByteArray> before;
    // The first round has free space and must succeed. It leaves the files that the second round
    // tries to replace.
    for (const PageWriter& w : Writers()) {
        ASSERT_TRUE(w.write(dir, 1)) << w.page;
        before.push_back(ReadWholeFile(w.path(dir)));
        ASSERT_FALSE(before.back().isEmpty()) << w.page;
    }
    // Taken before the folder is filled and compared after it is emptied, so the filling does not
    // count as a difference, while a leftover partial file would.
    const QStringList names = folder.Names();

    folder.Fill();
    // Without this check a failed fill would show up below as faults in the writers.
    ASSERT_TRUE(folder.IsFull());
    // Seed 7 differs from the seed 1 of the first round, so a file replaced by mistake cannot pass
    // for the old one.
    for (const PageWriter& w : Writers())
        EXPECT_FALSE(w.write(dir, 7)) << w.page;
    folder.Empty();

    std::size_t i = 0;
    // i runs through the saved bytes in step with the list, whose order is the same as in the
    // first round.
    for (const PageWriter& w : Writers())
        EXPECT_EQ(ReadWholeFile(w.path(dir)), before[i++]) << w.page << (folder.IsMount() ? " (tmpfs)" : " (limit)");
    EXPECT_EQ(folder.Names(), names) << "no new file is left behind";
    // Seven writes failed, but the user notice is given just once.
    EXPECT_EQ(notices, 1);
    SetCacheWriteNotice(nullptr);
}
