// The one writer of every cache file: a full disk, a file-size limit or a kill
// in the middle of a write leaves the old file byte for byte, the first failure
// of a session is told once, and with writing off nothing is written anywhere.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "store/CacheStore.h"
#include "support/TestEnvironment.h"
#include "support/FullFolder.h"

namespace {

std::vector<char> Pattern(std::size_t n, char seed)
{
    std::vector<char> bytes(n);
    for (std::size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<char>(seed + static_cast<char>(i * 7));
    return bytes;
}

// Counts the notices of one session; writing is on again afterwards.
class CacheWriteTest : public ::testing::Test {
protected:
    CacheWriteTest() { SetCacheWriteNotice([this] { ++notices; }); }
    ~CacheWriteTest() override
    {
        SetCacheWriteNotice(nullptr);
        SetCacheWritingAllowed(true);
    }
    // A path in the data folder of the test's environment, which is made.
    QString InData(const QString& name) const { return QString::fromStdString(env.MadeDataPath()) + QLatin1Char('/') + name; }
    TestEnvironment env;
    int notices = 0;
};

} // namespace

// The list caches of the day: the user stock list of 20 bytes, the stock list
// of 778 records and an empty list, each replaced on a disk that is full.
TEST_F(CacheWriteTest, FullDiskKeepsTheOldListCachesByteForByte)
{
    FullFolder folder;
    ASSERT_TRUE(folder.IsValid());
    const struct {
        const char* name;
        std::size_t oldSize;
        std::size_t newSize;
    } lists[] = {
        {"UserStock.dat", 20, 20},
        {"StockName.dat", 778 * 32, 780 * 32},
        {"GainMoney.dat", 4096, 100},
        {"EnergyDay.dat", 0, 300},
    };
    for (const auto& list : lists) {
        const std::vector<char> old = Pattern(list.oldSize, 'a');
        ASSERT_TRUE(WriteScrambledFile(folder.File(list.name).c_str(), old.data(), static_cast<std::int32_t>(old.size())))
            << list.name;
    }
    std::vector<QByteArray> before;
    for (const auto& list : lists)
        before.push_back(ReadWholeFile(folder.File(list.name)));
    const QStringList names = folder.Names();

    folder.Fill();
    ASSERT_TRUE(folder.IsFull());
    for (const auto& list : lists) {
        const std::vector<char> fresh = Pattern(list.newSize, 'k');
        EXPECT_FALSE(WriteScrambledFile(folder.File(list.name).c_str(), fresh.data(),
                                        static_cast<std::int32_t>(fresh.size())))
            << list.name;
    }
    folder.Empty();

    for (std::size_t i = 0; i < std::size(lists); ++i)
        EXPECT_EQ(ReadWholeFile(folder.File(lists[i].name)), before[i]) << lists[i].name << (folder.IsMount() ? " (tmpfs)" : " (limit)");
    EXPECT_EQ(folder.Names(), names) << "no new file is left behind";
    EXPECT_EQ(notices, 1) << "told once for the session";
}

TEST_F(CacheWriteTest, OnlyTheFirstFailureOfASessionIsTold)
{
    // A folder that is a file takes no cache file, for root too.
    const std::string blocker = InData(QStringLiteral("plain")).toStdString();
    ASSERT_TRUE(WriteCacheFile(blocker.c_str(), "x", 1));
    EXPECT_EQ(notices, 0);
    const std::string inside = blocker + "/DAY/2330";
    EXPECT_FALSE(WriteCacheFile(inside.c_str(), "abc", 3, true));
    EXPECT_FALSE(WriteCacheFile(inside.c_str(), "abc", 3));
    EXPECT_EQ(notices, 1);
    // A new session hears of it again.
    int second = 0;
    SetCacheWriteNotice([&] { ++second; });
    EXPECT_FALSE(WriteCacheFile(inside.c_str(), "abc", 3));
    EXPECT_EQ(second, 1);
    EXPECT_EQ(notices, 1);
}

TEST_F(CacheWriteTest, WritingOffWritesNoFileAndNoFolderAndTellsNothing)
{
    SetCacheWritingAllowed(false);
    const std::string day = InData(QStringLiteral("DAY/2330")).toStdString();
    const std::string list = InData(QStringLiteral("StockName.dat")).toStdString();
    EXPECT_FALSE(WriteCacheFile(day.c_str(), "abc", 3, true));
    EXPECT_FALSE(WriteScrambledFile(list.c_str(), "abc", 3));
    EXPECT_TRUE(QDir(env.DataDir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_EQ(notices, 0);
    SetCacheWritingAllowed(true);
    EXPECT_TRUE(WriteCacheFile(day.c_str(), "abc", 3, true)) << "the folder is made when missing";
    EXPECT_EQ(ReadWholeFile(day), QByteArray("abc"));
}

// A write that the system kills half way (here by its file-size limit, which
// ends a process that does not ignore SIGXFSZ) leaves the old file whole.
TEST_F(CacheWriteTest, KillInTheMiddleOfAWriteLeavesTheOldFile)
{
    const std::string path = InData(QStringLiteral("TICK")).toStdString() + "/2330";
    const std::vector<char> old = Pattern(8856, 'o');
    ASSERT_TRUE(WriteCacheFile(path.c_str(), old.data(), old.size(), true));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 4096;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const std::vector<char> fresh = Pattern(8856, 'n');
        WriteCacheFile(path.c_str(), fresh.data(), fresh.size());
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the write was cut off";
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
    EXPECT_EQ(ReadWholeFile(path), QByteArray(old.data(), static_cast<qsizetype>(old.size())));
}
