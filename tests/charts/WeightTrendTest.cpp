// The market trend chart: the bounded point array, reply-13 packets and their
// short forms, the value grid, hour lines and zero line, and the scrambled file.
#include "charts/C_WEIGHT_INDEX.h"
#include "platform/Canvas.h"
#include "store/CacheStore.h"
#include "support/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Builds a reply-13 packet: one flag byte, a 16-bit count, then 6 bytes per record (4 of time, 2
// of value). The numbers are copied in the machine's own byte order and without padding, so three
// records make 3 + 18 = 21 bytes.
std::vector<unsigned char> Packet(const std::vector<std::pair<std::int32_t, std::int16_t>>& records, int flag = 0,
                                  int count = -1)
{
    std::vector<unsigned char> p;
    p.push_back(static_cast<unsigned char>(flag));
    // A negative count means "use the real number of records". A test that wants the header to
    // claim more than follows passes the larger number, as with 1000 for three records.
    const std::int16_t n = static_cast<std::int16_t>(count < 0 ? records.size() : count);
    p.insert(p.end(), reinterpret_cast<const unsigned char*>(&n), reinterpret_cast<const unsigned char*>(&n) + 2);
    for (const auto& [time, value] : records) {
        p.insert(p.end(), reinterpret_cast<const unsigned char*>(&time), reinterpret_cast<const unsigned char*>(&time) + 4);
        p.insert(p.end(), reinterpret_cast<const unsigned char*>(&value), reinterpret_cast<const unsigned char*>(&value) + 2);
    }
    return p;
}

// Makes n points one minute apart from 09:00, with values rising by 1 from first. A point's value
// thus tells its place in the series, which lets the tests see which points were kept. Two series
// share their start times.
std::vector<std::pair<std::int32_t, std::int16_t>> Series(int n, int first = 0)
{
    std::vector<std::pair<std::int32_t, std::int16_t>> v;
    for (int i = 0; i < n; ++i)
        v.emplace_back(9 * 3600 + 60 * i, static_cast<std::int16_t>(first + i));
    return v;
}

class WeightTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The chart gets a pointer to the fixture's flags, so a test can change them after SetUp.
        // The charts are locals of the test bodies and are gone before the flags are.
        services.flags = &flags;
        services.dataDir = dir.path().toStdString();
    }
    void Receive(C_WEIGHT_INDEX& w, const std::vector<unsigned char>& p) { w.ReceivePacket(p.data(), p.size()); }

    QTemporaryDir dir;
    MODE_FLAGS flags{};
    WeightServices services;
};

TEST_F(WeightTest, FullArrayDropsItsOldestPoints)
{
    struct Case {
        int capacity;
        int remaining;
        int firstValue; // value of the oldest point kept
    };
    // The array drops a block of old points, not just one: 20 of 100, 15 of 30, and the single
    // point of 1. With the new point added, 100 - 20 + 1 = 81 remain and the oldest has value 20.
    for (const Case& c : {Case{100, 81, 20}, Case{30, 16, 15}, Case{1, 1, 1}}) {
        SCOPED_TRACE(c.capacity);
        RecordingCanvas image(300, 100);
        C_WEIGHT_INDEX w(image, services);
        Receive(w, Packet(Series(c.capacity)));
        ASSERT_EQ(w.Count(), c.capacity);
        // The new value continues the series 0 to capacity - 1, so finding it in the last place
        // proves that the new point was stored after the old ones were dropped.
        Receive(w, Packet({{20 * 3600, static_cast<std::int16_t>(c.capacity)}}));
        EXPECT_EQ(w.Capacity(), c.capacity);
        EXPECT_EQ(w.Count(), c.remaining);
        EXPECT_EQ(w.Points()[0].value, c.firstValue);
        EXPECT_EQ(w.Points()[w.Count() - 1].value, c.capacity);
    }
}

TEST_F(WeightTest, SmallPacketsAppendAndLargeOnesStartAfresh)
{
    RecordingCanvas image(300, 100);
    C_WEIGHT_INDEX w(image, services);
    Receive(w, Packet(Series(270)));
    // These five times start at 09:00 again, yet the points are appended. The array is full at
    // 270, so 20 old points go and 255 remain.
    Receive(w, Packet(Series(5, 1000)));
    EXPECT_EQ(w.Capacity(), 270);
    EXPECT_EQ(w.Count(), 275 - 20);
    Receive(w, Packet(Series(300)));
    EXPECT_EQ(w.Capacity(), 300);
    EXPECT_EQ(w.Count(), 300);
}

TEST_F(WeightTest, ShortAndOtherPacketsAreBounded)
{
    RecordingCanvas image(300, 100);
    C_WEIGHT_INDEX w(image, services);
    // A count beyond the bytes sent: only the whole records are read.
    auto p = Packet(Series(3), 0, 1000);
    // One stray byte after the third record: 19 bytes follow the header, which is three records of
    // 6 and one left over.
    p.push_back(0x55);
    Receive(w, p);
    // The array is sized by the count in the header, while Count() tells how many records were
    // really read.
    EXPECT_EQ(w.Capacity(), 1000);
    EXPECT_EQ(w.Count(), 3);
    // A flag other than 0, a count of 0 or below, a bare header: only a redraw.
    Receive(w, Packet(Series(3), 1));
    Receive(w, Packet({}, 0, 0));
    Receive(w, Packet({}, 0, -5));
    // Two bytes are one short of the 3-byte header, so the count cannot be read.
    const unsigned char two[2] = {0, 5};
    w.ReceivePacket(two, 2);
    w.ReceivePacket(nullptr, 10);
    EXPECT_EQ(w.Count(), 3);
}

TEST_F(WeightTest, ValueGridAndZeroLine)
{
    // Image height 64: curve area 64 - 11 = 53; text height 12 gives 4 lines.
    RecordingCanvas image(300, 64);
    // A canvas of its own for the drawing keeps the grid and curve calls apart from the final copy
    // onto the panel's image.
    RecordingCanvas draw(300, 64);
    C_WEIGHT_INDEX w(image, services, &draw);
    Receive(w, Packet({{9 * 3600, 0}, {9 * 3600 + 60, 35}, {9 * 3600 + 120, 10}}));
    EXPECT_EQ(w.PlotHeight(), 53);
    EXPECT_EQ(w.PlotWidth(), 250);
    std::vector<std::string> labels;
    for (const CanvasCall& call : draw.CallsOf(CanvasOp::TextOut))
        if (call.points[0].x == 250 + 15) {
            labels.push_back(call.text.toStdString());
            EXPECT_EQ(call.font.Color, 0x0000FFu);
        }
    // Values from 0 to 35 give grid steps of 10, labelled from the top down. The 0 is not in this
    // column, so it is looked for among all texts below.
    EXPECT_EQ(labels, (std::vector<std::string>{"30", "20", "10"}));
    // The zero line at the bottom of the curve area, labelled in black.
    bool zero = false;
    for (const CanvasCall& call : draw.CallsOf(CanvasOp::LineTo))
        zero = zero || (call.pen.Color == 0x808080u && call.points[0] == Point{0, 53} && call.points[1] == Point{250, 53});
    EXPECT_TRUE(zero);
    const auto texts = draw.Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), QStringLiteral("0")), texts.end());
    // The curve, and the copy onto the panel's image.
    const auto lines = draw.CallsOf(CanvasOp::LineTo);
    // The last line drawn belongs to the curve, so the grid and the zero line must be drawn before
    // it or they would cover it.
    EXPECT_EQ(lines.back().pen.Color, 0x000080u);
    EXPECT_EQ(image.CallsOf(CanvasOp::CopyRect).size(), 1u);
}

TEST_F(WeightTest, HourLineLabelsTheHalfHour)
{
    RecordingCanvas image(300, 100);
    RecordingCanvas draw(300, 100);
    C_WEIGHT_INDEX w(image, services, &draw);
    const std::int32_t day = 1797552000; // a midnight
    // The hour changes from 9 to 10 between the two points, the first being one second before
    // 10:00. Values of 50 and -50 put grid lines on both sides of zero.
    Receive(w, Packet({{day + 9 * 3600 + 59 * 60 + 59, 50}, {day + 10 * 3600 + 30 * 60, -50}}));
    const auto texts = draw.Texts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0].toStdString(), " 10:30");
    // Negative grid values are dark green.
    bool green = false;
    for (const CanvasCall& call : draw.CallsOf(CanvasOp::TextOut))
        green = green || (call.text.startsWith(QLatin1Char('-')) && call.font.Color == 0x008000u);
    EXPECT_TRUE(green);
}

TEST_F(WeightTest, FlatSeriesKeepsThePreviousPicture)
{
    RecordingCanvas image(300, 100);
    C_WEIGHT_INDEX w(image, services);
    Receive(w, Packet({{9 * 3600, 7}}));
    // Both points have the value 7, so there is no value range to scale by, and nothing is copied
    // to the panel.
    Receive(w, Packet({{9 * 3600 + 60, 7}}));
    EXPECT_TRUE(image.CallsOf(CanvasOp::CopyRect).empty());
}

TEST_F(WeightTest, FileIsScrambledAndReadBackOffline)
{
    flags.SaveCaches = 1;
    {
        RecordingCanvas image(300, 100);
        C_WEIGHT_INDEX w(image, services);
        // The chart's life ends with this block, so the file is complete before it is opened, even
        // if it is written as late as the destructor.
        Receive(w, Packet(Series(6, -3)));
    }
    QFile f(dir.filePath(QStringLiteral("Weight.dat")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    f.close();
    // An 8-byte version, then 8 bytes per point, against 6 in a packet. The version is stored
    // plain and the scrambling starts after it.
    ASSERT_EQ(bytes.size(), 8 + 6 * 8);
    EXPECT_EQ(bytes.left(8), QByteArray("\x29\x5C\x8F\xC2\xF5\x28\xF0\x3F", 8));
    QByteArray plain = bytes.mid(8);
    UnscrambleBuffer(plain.data(), static_cast<std::int32_t>(plain.size()));
    WEIGHT_POINT first;
    // Copying the bytes avoids reading a WEIGHT_POINT through a pointer that may not be aligned
    // for it.
    std::memcpy(&first, plain.constData(), 8);
    EXPECT_EQ(first.time, 9 * 3600);
    EXPECT_EQ(first.value, -3);

    flags.SaveCaches = 0;
    flags.Offline = 1;
    RecordingCanvas image(300, 100);
    C_WEIGHT_INDEX w(image, services);
    w.LoadCache();
    EXPECT_EQ(w.Capacity(), 6);
    EXPECT_EQ(w.Count(), 6);
    // The series began at -3, so its sixth point is -3 + 5 = 2.
    EXPECT_EQ(w.Points()[5].value, 2);

    // 13 bytes, or another version: no points.
    for (const QByteArray& bad : {bytes.left(13), QByteArray(8, '\0') + bytes.mid(8)}) {
        QFile o(dir.filePath(QStringLiteral("Weight.dat")));
        ASSERT_TRUE(o.open(QIODevice::WriteOnly | QIODevice::Truncate));
        o.write(bad);
        o.close();
        C_WEIGHT_INDEX fresh(image, services);
        fresh.LoadCache();
        EXPECT_EQ(fresh.Count(), 0);
    }
}

// An offline load while points are held (a packet came first) replaces them
// by the file's points in an array of exactly their number.
TEST_F(WeightTest, LoadCacheAfterPointsExistReplacesThem)
{
    flags.SaveCaches = 1;
    {
        RecordingCanvas image(300, 100);
        C_WEIGHT_INDEX w(image, services);
        Receive(w, Packet(Series(4, 7)));
    }
    flags.SaveCaches = 0;
    RecordingCanvas image(300, 100);
    C_WEIGHT_INDEX w(image, services);
    // The 50 held points start at -1 and the file's four at 7, so the first value and the capacity
    // both show which set is in use after the load.
    Receive(w, Packet(Series(50, -1)));
    ASSERT_EQ(w.Count(), 50);
    w.LoadCache();
    EXPECT_EQ(w.Capacity(), 4);
    ASSERT_EQ(w.Count(), 4);
    EXPECT_EQ(w.Points()[0].value, 7);
    // A file that is not accepted keeps the points held.
    QFile o(dir.filePath(QStringLiteral("Weight.dat")));
    ASSERT_TRUE(o.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The load must check the file before it lets go of the held points, or this one would leave
    // the chart empty.
    o.write(QByteArray(13, '\0'));
    o.close();
    w.LoadCache();
    EXPECT_EQ(w.Count(), 4);
}

TEST_F(WeightTest, ChinaFileNameAndNoFileWithoutPackets)
{
    flags.ChinaMarket = 1;
    flags.SaveCaches = 1;
    {
        RecordingCanvas image(300, 100);
        C_WEIGHT_INDEX w(image, services);
        // The China market has its own file name, so the two markets do not overwrite each other's
        // points in a shared folder.
        EXPECT_EQ(w.FileName(), "CWeight.dat");
    }
    // Capacity 0: the old file (here none) stays as it was.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("CWeight.dat"))));
}

} // namespace
