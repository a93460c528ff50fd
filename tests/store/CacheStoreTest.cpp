#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "store/CacheStore.h"
#include "support/TestEnvironment.h"

namespace {

class CacheStoreTest : public ::testing::Test {
protected:
    std::string PathOf(const char* name) const { return env.MadeDataPath() + "/" + name; }

    // Puts plain bytes on disk without the scramble. A failed ASSERT leaves only this helper, not
    // the test that called it.
    void WriteRaw(const std::string& path, const QByteArray& bytes) const
    {
        QFile f(QString::fromStdString(path));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }

    // A file that cannot be opened reads as empty, so callers check the size before comparing
    // bytes.
    QByteArray ReadRaw(const std::string& path) const
    {
        QFile f(QString::fromStdString(path));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return f.readAll();
    }

    TestEnvironment env; // the cache files in its data folder
};

} // namespace

// 256 different inputs must hit 256 different outputs, or some byte could not be turned back.
TEST_F(CacheStoreTest, EveryByteValueSurvivesScrambleAndUnscramble)
{
    std::array<std::uint8_t, 256> block{};
    for (int i = 0; i < 256; ++i)
        block[i] = static_cast<std::uint8_t>(i);
    auto scrambled = block;
    ScrambleBuffer(scrambled.data(), 256);
    // The scramble is a permutation of the byte values that moves every one.
    std::array<bool, 256> seen{};
    for (int i = 0; i < 256; ++i) {
        EXPECT_NE(scrambled[i], block[i]) << i;
        seen[scrambled[i]] = true;
    }
    for (int i = 0; i < 256; ++i)
        EXPECT_TRUE(seen[i]) << i;
    UnscrambleBuffer(scrambled.data(), 256);
    EXPECT_EQ(scrambled, block);
}

TEST_F(CacheStoreTest, WrittenBytesAreTheGoldenScramble)
{
    // Pins both constants and the order "add, then XOR": a file written by one
    // build must stay readable by the next.
    const std::uint8_t data[] = {0x00, 0x01, 0x7F, 0x80, 0xC8, 0xFF, '2', '3', '3', '0'};
    // Both '3' bytes become 0xF7: the result depends on the byte value alone, not on its position.
    const std::uint8_t golden[] = {0xAA, 0xA5, 0x2B, 0x2A, 0x62, 0xAB, 0xF4, 0xF7, 0xF7, 0xFA};
    const std::string path = PathOf("StockName.dat");
    WriteScrambledFile(path.c_str(), data, sizeof data);
    const QByteArray bytes = ReadRaw(path);
    ASSERT_EQ(bytes.size(), static_cast<qsizetype>(sizeof golden));
    EXPECT_EQ(std::memcmp(bytes.constData(), golden, sizeof golden), 0) << bytes.toHex().toStdString();
    EXPECT_EQ(data[0], 0x00) << "the caller's data is left unchanged";

    std::uint8_t back[sizeof data] = {};
    ASSERT_TRUE(ReadScrambledFile(path.c_str(), back, sizeof back));
    EXPECT_EQ(std::memcmp(back, data, sizeof data), 0);
}

TEST_F(CacheStoreTest, MissingFileGivesSizeZeroAndNoData)
{
    const std::string path = PathOf("missing.dat");
    EXPECT_EQ(FileSizeOf(path.c_str()), 0);
    char buffer[8];
    std::memset(buffer, 'S', sizeof buffer);
    EXPECT_FALSE(ReadScrambledFile(path.c_str(), buffer, 0));
    EXPECT_FALSE(ReadScrambledFile(path.c_str(), buffer, 5));
    for (char c : buffer)
        EXPECT_EQ(c, 'S');
    std::vector<char> out;
    EXPECT_FALSE(LoadScrambledFile(path.c_str(), out));
    EXPECT_TRUE(out.empty());
    // A folder is no cache file.
    EXPECT_EQ(FileSizeOf(env.MadeDataPath().c_str()), 0);
}

TEST_F(CacheStoreTest, WrongLengthGivesFalseWithTheBufferUntouched)
{
    const std::string path = PathOf("GainMoney.dat");
    const char data[] = "0123456789";
    WriteScrambledFile(path.c_str(), data, 10);
    ASSERT_EQ(FileSizeOf(path.c_str()), 10);
    // The length asked for must equal the file size. For a 10-byte file 9 fails just as 11 does,
    // and nothing is copied, so a caller may keep defaults in the buffer.
    for (int n : {9, 11, 0}) {
        char buffer[16];
        std::memset(buffer, 'S', sizeof buffer);
        EXPECT_FALSE(ReadScrambledFile(path.c_str(), buffer, n)) << n;
        for (char c : buffer)
            EXPECT_EQ(c, 'S') << n;
    }
    char buffer[16] = {};
    EXPECT_TRUE(ReadScrambledFile(path.c_str(), buffer, 10));
    EXPECT_STREQ(buffer, "0123456789");
}

TEST_F(CacheStoreTest, WritingOverALongerFileLeavesExactlyTheNewBytes)
{
    const std::string path = PathOf("UserStock.dat");
    WriteRaw(path, QByteArray(100, 'x'));
    // The old 100 bytes must be cut off, not overwritten at the front: a file still 100 bytes long
    // would fail the exact-length read of 3.
    WriteScrambledFile(path.c_str(), "abc", 3);
    EXPECT_EQ(FileSizeOf(path.c_str()), 3);
    char back[3] = {};
    ASSERT_TRUE(ReadScrambledFile(path.c_str(), back, 3));
    EXPECT_EQ(std::memcmp(back, "abc", 3), 0);

    WriteScrambledFile(path.c_str(), "", 0);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(path)));
    EXPECT_EQ(FileSizeOf(path.c_str()), 0);
    EXPECT_TRUE(ReadScrambledFile(path.c_str(), back, 0)); // an empty file holds exactly 0 bytes
}

// The write returns nothing, and the missing folder is not created. A caller can notice the loss
// only by looking at the file afterwards.
TEST_F(CacheStoreTest, UnwritableFileIsSilentlySkipped)
{
    const std::string path = PathOf("no-such-folder/StockName.dat");
    WriteScrambledFile(path.c_str(), "abc", 3);
    EXPECT_EQ(FileSizeOf(path.c_str()), 0);
}

TEST_F(CacheStoreTest, LoadGivesTheBytesAndANulAndCapsTheSize)
{
    const std::string path = PathOf("BuySellStock.dat");
    WriteScrambledFile(path.c_str(), "list", 4);
    std::vector<char> out;
    ASSERT_TRUE(LoadScrambledFile(path.c_str(), out));
    // Four bytes and the added NUL give 5, so the data can be used as a C string, and the payload
    // length is size() - 1.
    ASSERT_EQ(out.size(), 5u);
    EXPECT_STREQ(out.data(), "list");

    // A file longer than any list payload is refused before anything is allocated for it.
    const std::vector<char> big(LIST_CACHE_MAX_BYTES + 1, 'z');
    WriteScrambledFile(path.c_str(), big.data(), static_cast<std::int32_t>(big.size()));
    EXPECT_FALSE(LoadScrambledFile(path.c_str(), out));
    // The vector still held "list" from the load before; a refused load empties it, so no old data
    // is taken for new.
    EXPECT_TRUE(out.empty());
    // Exactly the limit is accepted. The NUL comes on top of it, hence the limit plus 1.
    WriteScrambledFile(path.c_str(), big.data(), LIST_CACHE_MAX_BYTES);
    EXPECT_TRUE(LoadScrambledFile(path.c_str(), out));
    EXPECT_EQ(out.size(), static_cast<std::size_t>(LIST_CACHE_MAX_BYTES) + 1);

    WriteScrambledFile(path.c_str(), "", 0);
    // ReadScrambledFile accepts an empty file when asked for 0 bytes, but this loader reports it
    // like a missing one.
    EXPECT_FALSE(LoadScrambledFile(path.c_str(), out)); // an empty cache gives no data
}
