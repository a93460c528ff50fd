/*
 * Keeps a bounded run of (time, value) points and turns it into a picture. Packets and the cache
 * file both go through Reserve, which sizes the array, and Append, which fills it, and both end in
 * Render. Render has PrepareCanvas size and clear the drawing surface, draws there, and copies the
 * result to the target last. Capacity sets the horizontal scale as well as the storage, so
 * changing it changes the picture. The destructor writes the points back when the flags ask for
 * it.
 */
#include "charts/C_WEIGHT_INDEX.h"


#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "charts/PageCacheFile.h"
#include "charts/PageServices.h"
#include "charts/PageView.h"
#include "platform/Numbers.h"
#include "platform/Palette.h"
#include "store/CacheStore.h"

// Packet fields and cache records are copied byte for byte into integers, so another byte order
// would read them wrongly.
static_assert(std::endian::native == std::endian::little);

namespace {

constexpr TColor kPositive = kRed;
constexpr TColor kNegative = kDarkGreen;
constexpr TColor kCurve = kDarkRed;
constexpr int kFontSize = 8;
constexpr int kHourFontSize = 7;
// The value labels' column right of the curve area.
constexpr int kLabelColumn = 50;
constexpr int kValueLabelX = 15;
constexpr int kZeroLabelX = 2;
// A packet: the flag byte and the int16 count, then records of this size.
constexpr std::size_t kPacketHeader = 3;
constexpr std::size_t kPacketRecord = 6;
// Points dropped at once from a full array of more than 40 points.
constexpr std::int32_t kDropMany = 20;
constexpr std::int32_t kDropManyAbove = 40;

} // namespace

C_WEIGHT_INDEX::C_WEIGHT_INDEX(PageView& t, WeightServices s) : target(&t.Image()), view(&t), services(std::move(s))
{
    Construct();
}

C_WEIGHT_INDEX::C_WEIGHT_INDEX(Canvas& t, WeightServices s, Canvas* d) : target(&t), services(std::move(s)), drawing(d)
{
    Construct();
}

void C_WEIGHT_INDEX::Construct()
{
    // Chosen once: a later change of the market flag does not redirect the cache.
    fileName = Flags().ChinaMarket == 1 ? WEIGHT_FILE_NAME_CHINA : WEIGHT_FILE_NAME;
    version = WEIGHT_FILE_VERSION;
    capacity = 0;
    count = 0;
    points.clear();
    offscreen = std::make_unique<ImageCanvas>(0, 0);
    offscreen->Font.Name = QStringLiteral("Comic Sans MS");
    offscreen->Font.Size = kFontSize;
}

// Reads the flags again, so a record passed in the services must outlive the chart.
C_WEIGHT_INDEX::~C_WEIGHT_INDEX()
{
    if (Flags().SaveCaches == 1)
        SaveCache();
}

const MODE_FLAGS& C_WEIGHT_INDEX::Flags() const { return FlagsOrProcess(services.flags); }

std::string C_WEIGHT_INDEX::FilePath() const
{
    return DataDirOrCurrent(services.dataDir) + "/" + fileName;
}

int C_WEIGHT_INDEX::ImageWidth() const
{
    return view ? view->Width() : target->Width();
}

int C_WEIGHT_INDEX::ImageHeight() const
{
    return view ? view->Height() : target->Height();
}

// Grows but never shrinks, and growing discards the points held: a packet announcing more records
// than capacity starts a new series, while a smaller or equal one adds to the present series.
void C_WEIGHT_INDEX::Reserve(std::int32_t n)
{
    if (n <= capacity || !offscreen)
        return;
    n = std::min(n, WEIGHT_MAX_POINTS);
    points.assign(static_cast<std::size_t>(n), WEIGHT_POINT{});
    capacity = n;
    count = 0;
}

// When the array is full the oldest points go in a batch, so the shift is not repeated for each
// new point. With capacity 100, 20 go, the new point lands at index 80 and count becomes 81; with
// capacity 10, 5 go.
void C_WEIGHT_INDEX::Append(std::int32_t time, std::int32_t value)
{
    if (points.empty() || !offscreen)
        return;
    if (count >= capacity) {
        // At least 1 is dropped: for capacity 1 the half would be 0, and the write below would
        // land past the end.
        const std::int32_t k = capacity > kDropManyAbove ? kDropMany : std::max(capacity / 2, 1);
        std::memmove(points.data(), points.data() + k, sizeof(WEIGHT_POINT) * static_cast<std::size_t>(capacity - k));
        count -= k;
    }
    points[static_cast<std::size_t>(count)] = WEIGHT_POINT{time, value};
    if (count < capacity)
        count += 1;
}

void C_WEIGHT_INDEX::ReceivePacket(const unsigned char* packet, std::size_t length)
{
    // The length test also keeps the unsigned subtraction below from wrapping.
    if (packet != nullptr && length >= kPacketHeader && packet[0] == 0) {
        std::int16_t n = 0;
        std::memcpy(&n, packet + 1, sizeof n);
        if (n > 0) {
            Reserve(n);
            // A short packet is read as far as its whole records go.
            const std::size_t held = (length - kPacketHeader) / kPacketRecord;
            // For example, n = 5 in a packet of 17 bytes: (17 - 3) / 6 gives 2 records, though
            // capacity is still raised to 5 if it was lower.
            const std::size_t records = std::min<std::size_t>(static_cast<std::size_t>(n), held);
            for (std::size_t i = 0; i < records; ++i) {
                const unsigned char* r = packet + kPacketHeader + i * kPacketRecord;
                std::int32_t time = 0;
                std::int16_t value = 0;
                std::memcpy(&time, r, sizeof time);
                std::memcpy(&value, r + 4, sizeof value);
                Append(time, value);
            }
        }
    }
    Render();
}

void C_WEIGHT_INDEX::PrepareCanvas()
{
    if (!offscreen)
        return;
    const int w = std::max(0, ImageWidth());
    const int h = std::max(0, ImageHeight());
    if (view)
        view->SizeImage(w, h);
    offscreen->Resize(w, h);
    plotWidth = w - kLabelColumn;
    plotHeight = h - FontPixelSize(kFontSize);
    Canvas& c = Drawing();
    c.Brush.Style = BrushStyle::Solid;
    c.Brush.Color = kWhite;
    c.FillRect(0, 0, c.Width(), c.Height());
}

void C_WEIGHT_INDEX::Render()
{
    if (points.empty() || !offscreen)
        return;
    PrepareCanvas();
    if (count == 0)
        return;
    Canvas& c = Drawing();
    // Slots are spaced by capacity, not count, so a partly filled array leaves the right side
    // empty: 450 pixels for 100 slots put point 10 at x = 45.
    const double w = static_cast<double>(plotWidth) / capacity;
    auto x = [w](std::int32_t r) { return ToPixel(r * w); };
    c.Font.Color = kBlack;
    c.Font.Size = kHourFontSize;
    std::int32_t hi = points[0].value, lo = points[0].value;
    for (std::int32_t r = 1; r < count; ++r) {
        hi = std::max(hi, points[static_cast<std::size_t>(r)].value);
        lo = std::min(lo, points[static_cast<std::size_t>(r)].value);
    }

    // Hour lines where the hour changes, labelled with the hour and the half hour.
    c.Pen = CanvasPen{};
    c.Pen.Color = kSilver;
    for (std::int32_t r = 1; r < count; ++r) {
        const std::int32_t t = points[static_cast<std::size_t>(r)].time;
        if (t / 3600 == points[static_cast<std::size_t>(r - 1)].time / 3600)
            continue;
        c.MoveTo(x(r), 0);
        c.LineTo(x(r), plotHeight);
        char label[32];
        // Minutes are cut down to the half hour: t = 34260 (09:31) leaves 1860 seconds, 1860 /
        // 1800 * 30 = 30, and the label reads 09:30.
        std::snprintf(label, sizeof label, " %02d:%02d", (t % 86400) / 3600, (t % 3600) / 1800 * 30);
        const QString text = QString::fromLatin1(label);
        const int half = c.TextWidth(text) / 2;
        c.TextOut(ToPixel(r * w - half), plotHeight, text);
    }

    c.Font.Size = kFontSize;
    const int t = c.TextHeight(QStringLiteral("0"));
    if (hi == lo)
        return; // the image keeps its previous picture
    const double range = std::fabs(static_cast<double>(hi) - lo);
    const double s = plotHeight / range;
    auto y = [hi, s](double v) { return ToPixel((hi - v) * s); };
    const int lines = t > 0 ? plotHeight / t : 0;
    if (lines <= 0)
        return;

    // Value grid at round tens.
    const double step = range / lines;
    c.Pen.Style = PenStyle::Dot;
    c.Pen.Width = 1;
    for (int j = 0; j <= lines; ++j) {
        // Shifted down by a tenth of a step, then cut toward zero to a ten: with hi = 95, lo = -25
        // and 6 lines, step is 20 and the values are 90, 70, 50, 30, 10, 0 and -20. The 0 is
        // skipped because the zero line is drawn separately.
        double v = std::trunc(hi - j * step - 0.1 * step);
        v = std::trunc(v / 10) * 10;
        if (v == 0)
            continue;
        const int yv = y(v);
        c.Pen.Color = kSilver;
        c.MoveTo(0, yv);
        c.LineTo(c.Width(), yv);
        c.Font.Color = v > 0 ? kPositive : kNegative;
        c.TextOut(plotWidth + kValueLabelX, ToPixel(yv - 0.3 * t), QString::number(static_cast<long long>(v)));
    }

    // The zero line, when zero lies inside the range.
    const int y0 = ToPixel(hi * s);
    if (y0 >= 0 && y0 <= plotHeight) {
        c.Pen.Style = PenStyle::Solid;
        c.Pen.Color = kGrey;
        c.MoveTo(0, y0);
        c.LineTo(plotWidth, y0);
        c.Font.Color = kBlack;
        c.TextOut(plotWidth + kZeroLabelX, y0 - t / 2, QStringLiteral("0"));
    }

    // The curve.
    c.Font.Color = kBlack;
    c.Pen.Style = PenStyle::Solid;
    c.Pen.Color = kCurve;
    c.MoveTo(0, y(points[0].value));
    for (std::int32_t r = 1; r < count; ++r)
        c.LineTo(x(r), y(points[static_cast<std::size_t>(r)].value));

    target->CopyRect(Rect{0, 0, target->Width(), target->Height()}, c, Rect{0, 0, c.Width(), c.Height()});
}

bool C_WEIGHT_INDEX::SaveCache()
{
    // Without an array nothing is written, so an existing file stays as it is; an array with no
    // points yet still writes the 8-byte version.
    if (capacity <= 0)
        return false;
    std::vector<unsigned char> bytes(8 + sizeof(WEIGHT_POINT) * static_cast<std::size_t>(count));
    std::memcpy(bytes.data(), &version, sizeof version);
    if (count > 0) {
        std::memcpy(bytes.data() + 8, points.data(), sizeof(WEIGHT_POINT) * static_cast<std::size_t>(count));
        // One call covers the whole run, while LoadCache unscrambles record by record, so the two
        // agree only while the scrambling treats each 8-byte record alike.
        ScrambleBuffer(bytes.data() + 8, static_cast<std::int32_t>(sizeof(WEIGHT_POINT)) * count);
    }
    return WritePageCacheFile(FilePath(), bytes);
}

void C_WEIGHT_INDEX::LoadCache()
{
    constexpr std::size_t kRecord = sizeof(WEIGHT_POINT);
    std::vector<unsigned char> bytes;
    std::size_t k = 0;
    if (ReadPageCacheFile(FilePath(), sizeof version + kRecord * WEIGHT_MAX_POINTS, bytes)
        && PageCacheRecordCount(bytes.data(), bytes.size(), version, sizeof version, kRecord,
                                static_cast<std::size_t>(WEIGHT_MAX_POINTS), k)) {
        // A fresh array of exactly the file's points.
        capacity = 0;
        count = 0;
        points.clear();
        Reserve(static_cast<std::int32_t>(k));
        for (std::size_t i = 0; i < k; ++i) {
            unsigned char record[kRecord];
            std::memcpy(record, bytes.data() + sizeof version + kRecord * i, sizeof record);
            UnscrambleBuffer(record, sizeof record);
            WEIGHT_POINT p;
            std::memcpy(&p, record, sizeof p);
            Append(p.time, p.value);
        }
    }
    Render();
}
