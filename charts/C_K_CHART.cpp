#include "charts/C_K_CHART.h"

#include "charts/ChartColors.h"
#include "charts/ChartDrawing.h"
#include "charts/DayCache.h"
#include "charts/DayPayload.h"
#include "charts/PageView.h"
#include "charts/PayloadFields.h"
#include "charts/DayText.h"
#include "charts/SignalMarking.h"
#include "platform/LegacyText.h"
#include "platform/Numbers.h"
#include "store/CodeTables.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

namespace {

// Update payload: two records of this size after the code.
constexpr std::size_t kUpdateRecordSize = 108;
// In it: the time, four class figures and the figures the minute record holds too.
static_assert(4 + 4 * 4 + K_CHART_UPDATE_FIGURES == kUpdateRecordSize);
constexpr std::int32_t kInitialBarCount = 30;
constexpr std::int32_t kDayBandUnits = 7;

} // namespace

// ---- Engine ---------------------------------------------------------------

C_K_CHART::C_K_CHART(PageView& v, ChartServices s)
    : KChartCore(v.Image(), &v, std::move(s), kDayBandUnits, kInitialBarCount)
{
    Construct();
}

C_K_CHART::C_K_CHART(Canvas& target, ChartServices s)
    : KChartCore(target, nullptr, std::move(s), kDayBandUnits, kInitialBarCount)
{
    Construct();
}

void C_K_CHART::Construct()
{
    cleanImage = std::make_unique<ImageCanvas>(0, 0);
    compositeImage = std::make_unique<ImageCanvas>(0, 0);
    cleanImage->Font.Name = targetCanvas->Font.Name;
    compositeImage->Font.Name = targetCanvas->Font.Name;
    frame.saveCanvas = cleanImage.get();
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
    if (services.Flags().SaveCaches == 1)
        SaveCache();
}

// ---- Data -----------------------------------------------------------------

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

void C_K_CHART::SetProfit(std::int32_t p, std::int32_t rate)
{
    profit = p;
    profitRate = rate;
}

void C_K_CHART::OnPageData(const char* payload, std::size_t length, const char* filterCode)
{
    const MODE_FLAGS& flags = services.Flags();
    DayPayloadHead head;
    if (!ReadDayPayloadHead(payload, length, flags, head))
        return;
    if (filterCode != nullptr && std::strcmp(filterCode, head.code) != 0)
        return;
    char n[16];
    if (!services.FindStock(head.code, n))
        return;
    // The price area shown belongs to the old bars (SetBarCount marks them undrawn).
    plotStale = true;
    SetStock(head.code, n);
    SetBarCount(head.count);
    std::memcpy(barsCode, code, sizeof barsCode);
    ReadDayPayloadBars(payload, length, head, DayBarForm{FormatDayDate, flags.ChinaMarket == 1, true}, bars.data(),
                       barCount);
    SetProfit(0, 0);
}

void C_K_CHART::OnUpdateData(const char* payload, std::size_t length, const char* filterCode)
{
    if (payload == nullptr || length == 0 || barCount < 2)
        return;
    const MODE_FLAGS& flags = services.Flags();
    char c[16];
    std::size_t pos = 0;
    if (!ReadPayloadCode(payload, length, c, pos, flags))
        return;
    if (length < pos || length - pos < 2 * kUpdateRecordSize)
        return;
    if (filterCode != nullptr && std::strcmp(filterCode, c) != 0)
        return;
    // The bars held are the chart's own stock's: an update for another one
    // (the window has just opened it) waits for that stock's full data.
    if (std::strcmp(code, c) != 0)
        return;
    plotStale = true;

    const char* rec0 = payload + pos;
    char d[16] = {};
    FormatCalendarDate(ReadPayloadUInt32(rec0), d);
    const std::size_t newest = static_cast<std::size_t>(barCount - 2);
    if (barCount > 2 && IsLaterDayText(d, bars[newest].dateText)) {
        // A new day: drop bar 0, the old newest real bar moves to barCount - 3.
        std::memmove(&bars[0], &bars[1], sizeof(K_DAY_BAR) * newest);
    }
    std::memcpy(bars[newest].dateText, d, sizeof d);

    for (int r = 0; r < 2; ++r) {
        K_DAY_BAR& b = bars[newest + static_cast<std::size_t>(r)];
        DecodeUpdateRecord(b, rec0 + r * kUpdateRecordSize, b.classEnergy, 4, 2);
    }
    // Bars mixed from two stocks, or zero bars with two updated ones, belong
    // to no code: they must not replace a DAY file.
    if (std::strcmp(barsCode, c) != 0)
        std::memset(barsCode, 0, sizeof barsCode);
    Refresh();
}

void C_K_CHART::OnProfitMessage(const char* payload, std::size_t length)
{
    DayProfitRecord record;
    if (!ReadDayProfit(payload, length, record) || !IsDayPayloadCode(record.code, code, services.Flags()))
        return;
    SetProfit(record.profit, record.rate);
    Refresh();
    if (services.Flags().SaveCaches == 1)
        SaveCache();
}

void C_K_CHART::OnFlowMessage(const char* payload, std::size_t length)
{
    char c[16];
    std::size_t pos = 0;
    if (!ReadPayloadCode(payload, length, c, pos, services.Flags()))
        return;
    if (std::strcmp(c, code) != 0)
        return;
    // A record not ended by ';' is not taken.
    ForEachDayFlowRecord(payload, length, pos, false,
                         [this](const char* record, std::int32_t k) { ParseFlowRecord(record, k); });
}

void C_K_CHART::ParseFlowRecord(const char* record, std::int32_t i)
{
    if (record == nullptr || i < 0 || i >= barCount)
        return;
    ApplyDayFlowRecord(record, bars[static_cast<std::size_t>(i)]);
}

bool C_K_CHART::SaveCache()
{
    // Only bars that came for this code (a full payload, an update or a cache
    // load) may replace its file: never the zero bar a Clear leaves behind.
    if (code[0] == '\0' || std::strcmp(barsCode, code) != 0)
        return false;
    return WriteDayCache(services.DataDir(), code, profit, profitRate, bars.data(), barCount);
}

void C_K_CHART::LoadCache(const char* c)
{
    if (!TakeCacheCode(c))
        return;
    DayCacheContents contents;
    bool opened = false;
    const bool accepted = ReadDayCache(services.DataDir(), code, contents, &opened);
    // A missing file leaves the page as it is; one that was opened but not
    // accepted still redraws the bars the chart had.
    if (!opened)
        return;
    if (accepted) {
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
    return Layout();
}

std::int32_t C_K_CHART::RandomBelow(std::int32_t n)
{
    if (n <= 0)
        return 0;
    return static_cast<std::int32_t>(random() % static_cast<std::uint32_t>(n));
}
