#include "charts/C_K_CHART_MIN.h"

#include "charts/ChartDrawing.h"
#include "charts/MinCache.h"
#include "charts/MinRules.h"
#include "charts/PayloadFields.h"
#include "charts/PageView.h"
#include "platform/LegacyText.h"
#include "platform/Numbers.h"
#include "store/CodeTables.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <strings.h>

namespace {

// Update payload: two records of this size after the code.
constexpr std::size_t kUpdateRecordSize = 172;
// In it: the time, eight class figures, the figures the day's record holds too, a 48-byte comment.
constexpr std::size_t kUpdateCommentAt = 4 + 8 * 4 + K_CHART_UPDATE_FIGURES;
static_assert(kUpdateCommentAt + 48 == kUpdateRecordSize);
// Full payload: int32 time, four doubles, int32[8] before a bar's texts.
constexpr std::size_t kBarFixedSize = 4 + 4 * 8 + 8 * 4;
constexpr std::int32_t kInitialBarCount = 40;
constexpr std::int32_t kMinuteBandUnits = 11;
// Times below one day are no bar times; -1 marks the prediction bar.
constexpr std::int32_t kSecondsPerDay = 86400;
constexpr std::int32_t kPredictionTime = -1;
// The prediction bar's time text, two blanks on either side.
constexpr BiText kPredictionText{"  ----預測----  ", "  ----预测----  "};

} // namespace

C_K_CHART_MIN::C_K_CHART_MIN(PageView& v, std::int32_t m, ChartServices s)
    : KChartCore(v.Image(), &v, std::move(s), kMinuteBandUnits, kInitialBarCount), minutes(m)
{
    saveImage = std::make_unique<ImageCanvas>(0, 0);
    frame.saveCanvas = saveImage.get();
}

C_K_CHART_MIN::C_K_CHART_MIN(Canvas& target, std::int32_t m, ChartServices s)
    : KChartCore(target, nullptr, std::move(s), kMinuteBandUnits, kInitialBarCount), minutes(m)
{
    saveImage = std::make_unique<ImageCanvas>(0, 0);
    frame.saveCanvas = saveImage.get();
}

C_K_CHART_MIN::~C_K_CHART_MIN()
{
    if (services.Flags().SaveCaches == 1)
        SaveCache();
}

// ---- Data -----------------------------------------------------------------

void C_K_CHART_MIN::SetBar(const K_MIN_BAR& bar, std::int32_t i)
{
    if (bars.empty() || i < 0 || i >= barCount)
        return;
    K_MIN_BAR& b = bars[static_cast<std::size_t>(i)];
    b = bar;
    TerminateMinBarTexts(b);
}

void C_K_CHART_MIN::OnPageData(const char* payload, std::size_t length, const char* filterCode)
{
    const MODE_FLAGS& flags = services.Flags();
    char c[16];
    std::size_t pos = 0;
    if (!ReadPayloadCode(payload, length, c, pos, flags))
        return;
    // A window without a stock takes no bars.
    if (filterCode == nullptr || std::strcmp(filterCode, c) != 0)
        return;
    char n[16];
    if (!services.FindStock(c, n))
        return;
    SetStock(c, n);

    std::int16_t count = 0;
    if (length - pos >= 2) {
        std::memcpy(&count, payload + pos, 2);
        pos += 2;
    }
    SetBarCount(count);
    std::memcpy(barsCode, code, sizeof barsCode);

    const QByteArray prediction = EncodeLegacy(Pick(TextRule::M, kPredictionText, flags), LegacyEncodingFor(services.China()));
    for (std::int32_t i = 0; i < count && pos < length; ++i) {
        // A bar cut before its texts is not stored: the bars not received stay zeroed.
        if (length - pos < kBarFixedSize)
            break;
        K_MIN_BAR bar{};
        const char* p = payload + pos;
        const std::int32_t time = ReadPayloadInt32(p);
        if (time >= kSecondsPerDay)
            FormatMinuteTime(time, bar.timeText);
        else if (time == kPredictionTime)
            CopyPayloadText(bar.timeText, sizeof bar.timeText, prediction.constData(),
                      static_cast<std::size_t>(prediction.size()));
        bar.open = ReadPayloadDouble(p + 4);
        bar.high = ReadPayloadDouble(p + 12);
        bar.low = ReadPayloadDouble(p + 20);
        bar.close = ReadPayloadDouble(p + 28);
        for (int k = 0; k < 8; ++k)
            bar.classFlow[k] = ReadPayloadInt32(p + 36 + 4 * k);
        pos += kBarFixedSize;
        ReadBarTexts(payload, length, pos, bar);
        SetBar(bar, i);
    }
}

void C_K_CHART_MIN::OnUpdateData(const char* payload, std::size_t length, const char* filterCode)
{
    if (payload == nullptr || length == 0 || barCount <= 1 || bars.empty())
        return;
    const MODE_FLAGS& flags = services.Flags();
    char c[16];
    std::size_t pos = 0;
    if (!ReadPayloadCode(payload, length, c, pos, flags))
        return;
    // Both records must be there: a cut update is dropped whole.
    if (length < pos || length - pos < 2 * kUpdateRecordSize)
        return;
    if (filterCode == nullptr || std::strcmp(filterCode, c) != 0)
        return;
    // The bars held are the chart's own stock's: an update for another one
    // (the window has just opened it) waits for that stock's full data.
    if (std::strcmp(code, c) != 0)
        return;
    const char* rec0 = payload + pos;
    char t[24];
    // A time before 1970 names no period: the update is dropped.
    if (!FormatMinuteTime(ReadPayloadInt32(rec0), t))
        return;

    const std::size_t newest = static_cast<std::size_t>(barCount - 2);
    if (barCount > 2 && std::strncmp(t, bars[newest].timeText, sizeof t) > 0) {
        // A new period: bar 0 is dropped and bars 1 .. newest move down by one.
        std::memmove(&bars[0], &bars[1], sizeof(K_MIN_BAR) * newest);
    }
    std::memcpy(bars[newest].timeText, t, sizeof t);

    const bool three = HasThreeDecimals(c, flags);
    for (int r = 0; r < 2; ++r) {
        const char* p = rec0 + r * kUpdateRecordSize;
        K_MIN_BAR& b = bars[newest + static_cast<std::size_t>(r)];
        DecodeUpdateRecord(b, p, b.classFlow, 8, three ? 3 : 2);
        // The comment after the figures may be filled to its last byte.
        CopyPayloadText(b.comment, sizeof b.comment, p + kUpdateCommentAt, FieldLength(p + kUpdateCommentAt, 48));
    }
    // Bars mixed from two stocks, or zero bars with two updated ones, belong
    // to no code: they must not replace a cache file.
    if (std::strcmp(barsCode, c) != 0)
        std::memset(barsCode, 0, sizeof barsCode);
    Refresh();
}

void C_K_CHART_MIN::OnFlowMessage(const char* payload, std::size_t length)
{
    char c[16];
    std::size_t pos = 0;
    if (!ReadPayloadCode(payload, length, c, pos, services.Flags()))
        return;
    if (code[0] == '\0' || strcasecmp(c, code) != 0)
        return;
    if (length - pos < 2)
        return;
    std::int16_t announced = 0;
    std::memcpy(&announced, payload + pos, 2);
    pos += 2;
    if (announced > barCount)
        return;

    bool found = false;
    const std::size_t textLength = PayloadTokenLength(payload, length, pos, found);
    const char* text = payload + pos;
    // Groups of four tokens: comment, storage energy, storage average, energy
    // average. Runs of commas count as one separator.
    std::int32_t group = 0;
    int field = 0;
    double values[3] = {};
    auto endGroup = [&] {
        if (field == 4 && group < barCount) {
            K_MIN_BAR& b = bars[static_cast<std::size_t>(group)];
            b.storageEnergy = values[0];
            b.storageAverage = values[1];
            b.energyAverage = values[2];
        }
        ++group;
        field = 0;
    };
    std::size_t k = 0;
    while (k < textLength) {
        if (text[k] == ',') {
            ++k;
            continue;
        }
        bool comma = false;
        const std::size_t end = k + PayloadTokenLength(text, textLength, k, comma, ',');
        const char* token = text + k;
        const std::size_t n = end - k;
        if (field == 0) {
            if (group < barCount) {
                K_MIN_BAR& b = bars[static_cast<std::size_t>(group)];
                CopyPayloadText(b.comment, sizeof b.comment, token, n);
            }
        } else {
            values[field - 1] = AtoF(token, n);
        }
        ++field;
        if (field == 4)
            endGroup();
        k = end;
    }
    Refresh();
    if (services.Flags().SaveCaches == 1)
        SaveCache();
}

bool C_K_CHART_MIN::SaveCache()
{
    // Only bars that came for this code (a full payload, an update or a cache
    // load) may replace its file: never the zero bar a Clear leaves behind.
    if (code[0] == '\0' || std::strcmp(barsCode, code) != 0 || bars.empty())
        return false;
    return WriteMinCache(services.DataDir(), minutes, code, bars.data(), barCount);
}

void C_K_CHART_MIN::LoadCache(const char* c)
{
    if (!TakeCacheCode(c) || MinCacheFolder(minutes) == nullptr)
        return;
    std::vector<K_MIN_BAR> loaded;
    bool opened = false;
    const bool accepted = ReadMinCache(services.DataDir(), minutes, code, loaded, &opened);
    if (!opened)
        return;
    if (accepted) {
        SetBarCount(static_cast<std::int32_t>(loaded.size()));
        for (std::size_t i = 0; i < loaded.size(); ++i)
            SetBar(loaded[i], static_cast<std::int32_t>(i));
        std::memcpy(barsCode, code, sizeof barsCode);
    }
    Refresh();
}

bool C_K_CHART_MIN::Clear()
{
    SetBarCount(0);
    return Layout();
}

void C_K_CHART_MIN::Present()
{
    // The chart draws straight into the page image; nothing is composed.
}
