#include "charts/C_K_CHART.h"

#include "charts/ChartColors.h"
#include "charts/DayCache.h"
#include "charts/DayText.h"
#include "charts/SignalMarking.h"
#include "platform/ImageWidget.h"
#include "platform/LegacyText.h"
#include "platform/MousePointer.h"
#include "platform/Numbers.h"
#include "store/CodeTables.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

namespace {

// Update payload: two records of this size after the code.
constexpr std::size_t kUpdateRecordSize = 108;
// A flow record is copied into a buffer of this many characters plus its NUL.
constexpr std::size_t kFlowRecordMax = 199;
constexpr std::int32_t kInitialBarCount = 30;
constexpr std::int32_t kDayBandUnits = 7;

double Finite(double v)
{
    return std::isfinite(v) ? v : 0.0;
}

double ReadDouble(const char* p)
{
    double v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

std::int32_t ReadInt32(const char* p)
{
    std::int32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

std::uint32_t ReadUInt32(const char* p)
{
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Copies at most size - 1 bytes of text[0..length) into a fixed field, cut so
// that no two-byte character is split, and NUL-fills the rest.
void CopyField(char* field, std::size_t size, const char* text, std::size_t length)
{
    std::memset(field, 0, size);
    const std::size_t n = CutLegacy(text, length, size - 1);
    std::memcpy(field, text, n);
}

// The token at pos: the bytes up to the next ';' or the end of the payload.
// Returns its length; sets found when a ';' ends it.
std::size_t TokenLength(const char* payload, std::size_t length, std::size_t pos, bool& found)
{
    found = false;
    if (pos >= length)
        return 0;
    const void* semi = std::memchr(payload + pos, ';', length - pos);
    if (semi == nullptr)
        return length - pos;
    found = true;
    return static_cast<std::size_t>(static_cast<const char*>(semi) - (payload + pos));
}

// Reads the code token that starts every day payload: false when there is no
// ';' or the code does not fit a code field.
bool ReadCodeToken(const char* payload, std::size_t length, char out[16], std::size_t& next,
                   const MODE_FLAGS& flags)
{
    if (payload == nullptr)
        return false;
    bool found = false;
    const std::size_t n = TokenLength(payload, length, 0, found);
    if (!found || n > 15)
        return false;
    std::memset(out, 0, 16);
    std::memcpy(out, payload, n);
    ServerToInternalCode(out, 16, flags);
    next = n + 1;
    return true;
}

} // namespace

C_K_CHART::C_K_CHART(ImageWidget& image, QWidget* page, ChartServices s)
    : pageHandle(page), targetImage(&image.GetCanvas()), imageWidget(&image), services(std::move(s))
{
    Construct();
}

C_K_CHART::C_K_CHART(Canvas& target, QWidget* page, ChartServices s)
    : pageHandle(page), targetImage(&target), services(std::move(s))
{
    Construct();
}

void C_K_CHART::Construct()
{
    plotRect = {};
    version = DAY_CACHE_VERSION;
    cleanImage = std::make_unique<ImageCanvas>(0, 0);
    compositeImage = std::make_unique<ImageCanvas>(0, 0);
    std::memset(code, 0, sizeof code);
    std::memset(name, 0, sizeof name);
    tracking = true;
    selectNewest = false;
    plotStale = true;
    rendered = false;
    keyMoved = false;
    targetCanvas = targetImage;
    const MODE_FLAGS& f = Flags();
    const QString face = QString::fromUtf8(f.FontName, static_cast<int>(FieldLength(f.FontName, sizeof f.FontName)));
    if (!face.isEmpty()) {
        targetCanvas->Font.Name = face;
        cleanImage->Font.Name = face;
        compositeImage->Font.Name = face;
    }
    bandUnits = kDayBandUnits;
    barCount = kInitialBarCount;
    frame = ZeroFrame();
    frame.saveCanvas = cleanImage.get();
    frame.targetCanvas = targetCanvas;
    bars.assign(static_cast<std::size_t>(barCount), K_DAY_BAR{});
    if (services.random) {
        random = services.random;
    } else {
        // Fixed seed: the blink phases are the same in every run.
        auto gen = std::make_shared<std::minstd_rand>(1u);
        random = [gen] { return static_cast<std::uint32_t>((*gen)()); };
    }
}

C_K_CHART::~C_K_CHART()
{
    if (Flags().SaveCaches == 1)
        SaveCache();
}

const MODE_FLAGS& C_K_CHART::Flags() const
{
    return services.flags != nullptr ? *services.flags : ModeFlags;
}

const CHART_COLORS& C_K_CHART::Colors() const
{
    return services.colors != nullptr ? *services.colors : ChartColors;
}

bool C_K_CHART::China() const
{
    return Flags().ChinaMarket == 1;
}

bool C_K_CHART::FindStock(const char* c, char out[16]) const
{
    std::memset(out, 0, 16);
    if (!services.findStockName)
        return false;
    const bool ok = services.findStockName(c, out);
    out[15] = '\0';
    return ok;
}

QString C_K_CHART::DecodeText(const char* field, std::size_t size) const
{
    return DecodeLegacyField(field, size, LegacyEncodingFor(China()));
}

std::string C_K_CHART::DataDir() const
{
    return services.dataDir.empty() ? std::string(".") : services.dataDir;
}

// ---- Data -----------------------------------------------------------------

void C_K_CHART::SetBarCount(std::int32_t n)
{
    barCount = n <= 0 ? 1 : std::min(n, DAY_CACHE_MAX_BARS);
    bars.assign(static_cast<std::size_t>(barCount), K_DAY_BAR{});
    std::memset(barsCode, 0, sizeof barsCode);
}

void C_K_CHART::SetBar(const K_DAY_BAR& bar, std::int32_t i)
{
    if (i < 0 || i >= barCount)
        return;
    bars[static_cast<std::size_t>(i)] = bar;
    K_DAY_BAR& b = bars[static_cast<std::size_t>(i)];
    b.dateText[sizeof b.dateText - 1] = '\0';
    b.valueText[sizeof b.valueText - 1] = '\0';
    b.serverSignal[sizeof b.serverSignal - 1] = '\0';
}

void C_K_CHART::SetStock(const char* c, const char* n)
{
    std::memset(code, 0, sizeof code);
    std::memset(name, 0, sizeof name);
    if (c != nullptr && std::strlen(c) < sizeof code)
        std::strcpy(code, c);
    if (n != nullptr && std::strlen(n) < sizeof name)
        std::strcpy(name, n);
}

void C_K_CHART::SetProfit(std::int32_t p, std::int32_t rate)
{
    profit = p;
    profitRate = rate;
}

void C_K_CHART::OnPageData(const char* payload, std::size_t length, const char* filterCode)
{
    const MODE_FLAGS& flags = Flags();
    char c[16];
    std::size_t pos = 0;
    if (!ReadCodeToken(payload, length, c, pos, flags))
        return;
    if (filterCode != nullptr && std::strcmp(filterCode, c) != 0)
        return;
    char n[16];
    if (!FindStock(c, n))
        return;
    plotStale = true;
    SetStock(c, n);

    std::int16_t count = 0;
    if (length - pos >= 2) {
        std::memcpy(&count, payload + pos, 2);
        pos += 2;
    }
    SetBarCount(count);
    std::memcpy(barsCode, code, sizeof barsCode);

    constexpr std::size_t kFixedPart = 4 + 4 * 8; // time and the four prices
    for (std::int32_t i = 0; i < count && pos < length; ++i) {
        // A record cut before its prices is not stored.
        if (length - pos < kFixedPart)
            break;
        K_DAY_BAR bar{};
        const std::uint32_t time = ReadUInt32(payload + pos);
        FormatDayDate(time, flags.ChinaMarket == 1, bar.dateText);
        bar.open = ReadDouble(payload + pos + 4);
        bar.high = ReadDouble(payload + pos + 12);
        bar.low = ReadDouble(payload + pos + 20);
        bar.close = ReadDouble(payload + pos + 28);
        pos += kFixedPart;
        for (int field = 0; field < 4; ++field) {
            if (pos >= length)
                break;
            bool found = false;
            const std::size_t n = TokenLength(payload, length, pos, found);
            const char* t = payload + pos;
            if (n > 0) {
                switch (field) {
                case 0:
                    CopyField(bar.valueText, sizeof bar.valueText, t, n);
                    break;
                case 1:
                    bar.decision = AtoF(t, n);
                    bar.closeMinusDecision = bar.close - bar.decision;
                    break;
                case 2:
                    bar.navigation = AtoF(t, n);
                    break;
                default:
                    CopyField(bar.serverSignal, sizeof bar.serverSignal, t, n);
                    break;
                }
            }
            pos += n + 1;
        }
        SetBar(bar, i);
    }
    SetProfit(0, 0);
}

void C_K_CHART::OnUpdateData(const char* payload, std::size_t length, const char* filterCode)
{
    if (payload == nullptr || length == 0 || barCount < 2)
        return;
    const MODE_FLAGS& flags = Flags();
    char c[16];
    std::size_t pos = 0;
    if (!ReadCodeToken(payload, length, c, pos, flags))
        return;
    if (length < pos || length - pos < 2 * kUpdateRecordSize)
        return;
    if (filterCode != nullptr && std::strcmp(filterCode, c) != 0)
        return;
    plotStale = true;

    const char* rec0 = payload + pos;
    char d[16] = {};
    FormatCalendarDate(ReadUInt32(rec0), d);
    const std::size_t newest = static_cast<std::size_t>(barCount - 2);
    if (barCount > 2 && IsLaterDayText(d, bars[newest].dateText)) {
        // A new day: drop bar 0, the old newest real bar moves to barCount - 3.
        std::memmove(&bars[0], &bars[1], sizeof(K_DAY_BAR) * newest);
    }
    std::memcpy(bars[newest].dateText, d, sizeof d);

    for (int r = 0; r < 2; ++r) {
        const char* p = rec0 + r * kUpdateRecordSize;
        K_DAY_BAR& b = bars[newest + static_cast<std::size_t>(r)];
        for (int k = 0; k < 4; ++k)
            b.classEnergy[k] = ReadInt32(p + 4 + 4 * k);
        b.open = ReadDouble(p + 20);
        b.high = ReadDouble(p + 28);
        b.low = ReadDouble(p + 36);
        b.close = ReadDouble(p + 44);
        const std::string value = FormatFixed(Finite(ReadDouble(p + 52)), 2);
        CopyField(b.valueText, sizeof b.valueText, value.data(), value.size());
        b.decision = ReadDouble(p + 60);
        b.navigation = ReadDouble(p + 68);
        b.storageEnergy = ReadDouble(p + 76);
        b.storageAverage = ReadDouble(p + 84);
        b.energyAverage = ReadDouble(p + 92);
        // Eight bytes come; the server may fill all of them.
        CopyField(b.serverSignal, sizeof b.serverSignal, p + 100, FieldLength(p + 100, 8));
        b.closeMinusDecision = b.close - b.decision;
    }
    // Bars mixed from two stocks, or zero bars with two updated ones, belong
    // to no code: they must not replace a DAY file.
    if (std::strcmp(barsCode, c) != 0)
        std::memset(barsCode, 0, sizeof barsCode);
    Refresh();
}

void C_K_CHART::OnProfitMessage(const char* payload, std::size_t length)
{
    if (payload == nullptr)
        return;
    bool found = false;
    const std::size_t n = TokenLength(payload, length, 0, found);
    // Three fields separated by ',' before the ';'.
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t k = 0; k <= n; ++k) {
        if (k == n || payload[k] == ',') {
            fields.emplace_back(payload + start, k - start);
            start = k + 1;
        }
    }
    if (fields.size() < 3 || fields[0].empty() || fields[1].empty() || fields[2].empty())
        return;
    if (fields[0].size() > 15)
        return;
    char c[16] = {};
    std::memcpy(c, fields[0].data(), fields[0].size());
    ServerToInternalCode(c, sizeof c, Flags());
    if (std::strcmp(c, code) != 0)
        return;
    SetProfit(AtoI(fields[1].data(), fields[1].size()), AtoI(fields[2].data(), fields[2].size()));
    Refresh();
    if (Flags().SaveCaches == 1)
        SaveCache();
}

void C_K_CHART::OnFlowMessage(const char* payload, std::size_t length)
{
    char c[16];
    std::size_t pos = 0;
    if (!ReadCodeToken(payload, length, c, pos, Flags()))
        return;
    if (std::strcmp(c, code) != 0)
        return;
    for (std::int32_t k = 0; pos < length; ++k) {
        bool found = false;
        const std::size_t n = TokenLength(payload, length, pos, found);
        if (!found)
            break;
        char record[kFlowRecordMax + 1] = {};
        std::memcpy(record, payload + pos, std::min(n, kFlowRecordMax));
        ParseFlowRecord(record, k);
        pos += n + 1;
    }
}

void C_K_CHART::ParseFlowRecord(const char* record, std::int32_t i)
{
    if (record == nullptr || i < 0 || i >= barCount)
        return;
    K_DAY_BAR& b = bars[static_cast<std::size_t>(i)];
    const std::size_t len = std::strlen(record);
    std::size_t start = 0;
    int field = 0;
    for (std::size_t k = 0; k <= len && field < 7; ++k) {
        if (k != len && record[k] != ',')
            continue;
        const char* t = record + start;
        const std::size_t n = k - start;
        // An empty field counts as missing and keeps the bar's value.
        if (n > 0) {
            if (field < 4)
                b.classEnergy[field] = AtoI(t, n);
            else if (field == 4)
                b.storageEnergy = AtoF(t, n);
            else if (field == 5)
                b.storageAverage = AtoF(t, n);
            else
                b.energyAverage = AtoF(t, n);
        }
        ++field;
        start = k + 1;
    }
}

bool C_K_CHART::SaveCache()
{
    // Only bars that came for this code (a full payload, an update or a cache
    // load) may replace its file: never the zero bar a Clear leaves behind.
    if (code[0] == '\0' || std::strcmp(barsCode, code) != 0)
        return false;
    return WriteDayCache(DataDir(), code, profit, profitRate, bars.data(), barCount);
}

void C_K_CHART::LoadCache(const char* c)
{
    if (c == nullptr || std::strlen(c) >= sizeof code)
        return;
    char n[16];
    const bool known = FindStock(c, n);
    std::memset(code, 0, sizeof code);
    std::strcpy(code, c);
    std::memcpy(name, n, sizeof name);
    if (!known)
        return;
    DayCacheContents contents;
    if (ReadDayCache(DataDir(), code, contents)) {
        plotStale = true;
        profit = contents.profit;
        profitRate = contents.profitRate;
        SetBarCount(static_cast<std::int32_t>(contents.bars.size()));
        for (std::size_t i = 0; i < contents.bars.size(); ++i)
            SetBar(contents.bars[i], static_cast<std::int32_t>(i));
        std::memcpy(barsCode, code, sizeof barsCode);
    }
    Refresh();
}

bool C_K_CHART::Clear()
{
    SetBarCount(0);
    // No animation frame may paste the previous stock's price area onto the
    // cleared page.
    plotStale = true;
    rendered = false;
    return Layout();
}

void C_K_CHART::SelectLastBar()
{
    if (barCount < 2)
        return;
    const double w = frame.barWidth;
    const int x = ToPixel((barCount - 2) * w + w * 0.5);
    OnMouseMove(x, frame.lastMouseY, false);
    selectNewest = false;
}

void C_K_CHART::SetFontSize(std::int32_t size)
{
    fontSize = size;
}

void C_K_CHART::Refresh()
{
    Render();
    if (selectNewest)
        SelectLastBar();
}

void C_K_CHART::PrepareForRequest()
{
    selectNewest = true;
    tracking = false;
}

void C_K_CHART::ToggleTracking()
{
    tracking = !tracking;
}

std::int32_t C_K_CHART::RandomBelow(std::int32_t n)
{
    if (n <= 0)
        return 0;
    return static_cast<std::int32_t>(random() % static_cast<std::uint32_t>(n));
}
