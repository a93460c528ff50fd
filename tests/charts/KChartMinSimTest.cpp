// The simulator's minute payloads read by the minute chart.
#include "tools/quote-sim/MinutePayloads.h"

#include "DayChartSupport.h"

#include "charts/C_K_CHART_MIN.h"
#include "charts/MinRules.h"
#include "platform/LegacyText.h"
#include "support/ChartTestServices.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The test parameter is the bar length in minutes. Members are destroyed in reverse order, so the
// chart, declared last, goes before the canvas and the services it was built on.
class SimMinute : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        // Set before Services() is called, so the chart is constructed with the known codes and
        // the stock name already in place.
        services.known = {"2330", "A000"};
        services.stockName = "SIM";
        chart = std::make_unique<C_K_CHART_MIN>(canvas, GetParam(), services.Services());
        chart->SetFontSize(11);
        // f refers to the chart's frame, so the chained assignment below switches on seven of its
        // fields before the first payload arrives.
        K_CHAR_FRAME_INFO& f = chart->Frame();
        f.Decision = f.BuySellMark = f.Trend = f.EnergyMark = f.StorageMark = f.BarTrend = f.PriceLine = 1;
    }
    // The size goes along with the pointer, so a NUL byte inside the payload does not end it
    // early.
    void Feed(const std::string& p, const char* filter = "2330") { chart->OnPageData(p.data(), p.size(), filter); }

    ImageCanvas canvas{900, 600};
    ChartTestServices services;
    // These three references point into services, which must therefore stay declared above them.
    QTemporaryDir& dir = services.dir;
    MODE_FLAGS& flags = services.flags;
    CHART_COLORS& colors = services.colors;
    std::unique_ptr<C_K_CHART_MIN> chart;
};

TEST_P(SimMinute, FullBarsFlowAndUpdateAreReadAsBuilt)
{
    const int minutes = GetParam();
    // The third argument is the seed and the last one the number of bars asked for.
    const auto bars = SimMinuteBars("2330", 580, 7, minutes, false, 60);
    // This has to stop the test on failure, because the loops below index bars up to 59.
    ASSERT_EQ(bars.size(), 60u);
    Feed(SimMinuteDataPayload("2330", bars));
    ASSERT_EQ(chart->BarCount(), 60);
    for (int i = 0; i < 60; ++i) {
        // Prices are compared for exact equality, so the payload has to carry them without losing
        // digits.
        const K_MIN_BAR& b = chart->Bars()[i];
        EXPECT_EQ(b.open, bars[i].open) << i;
        EXPECT_EQ(b.close, bars[i].close) << i;
        EXPECT_EQ(b.decision, bars[i].decision) << i;
        EXPECT_EQ(b.navigation, bars[i].navigation) << i;
        EXPECT_STREQ(b.serverSignal, bars[i].signal.c_str()) << i;
        EXPECT_STREQ(b.valueText, bars[i].value.c_str()) << i;
        EXPECT_EQ(b.classFlow[5], bars[i].flow[5]) << i;
    }
    // The last real bar ends the session of the market's last trading day.
    EXPECT_STREQ(chart->Bars()[58].timeText, "2026/12/18 13:30");
    // The last slot holds a label instead of a time, so the order check below ends at index 58.
    // The label is compared as Big5 bytes. The times can be compared with strcmp because they run
    // from year to minute with zero-padded fields.
    EXPECT_EQ(QByteArray(chart->Bars()[59].timeText), EncodeLegacy("  ----預測----  ", LegacyEncoding::Big5));
    // Times rise bar by bar.
    for (int i = 1; i < 59; ++i)
        EXPECT_LT(std::strcmp(chart->Bars()[i - 1].timeText, chart->Bars()[i].timeText), 0) << i;

    // The flow message carries no bars of its own here: it fills in fields of the 60 bars already
    // loaded, so it has to follow the data payload.
    const std::string flow = SimMinuteFlowPayload("2330", bars);
    chart->OnFlowMessage(flow.data(), flow.size());
    for (int i = 0; i < 60; ++i) {
        EXPECT_STREQ(chart->Bars()[i].comment, bars[i].comment.c_str()) << i;
        EXPECT_EQ(chart->Bars()[i].storageEnergy, bars[i].storageEnergy) << i;
        EXPECT_EQ(chart->Bars()[i].energyAverage, bars[i].energyAverage) << i;
    }
    // The streamed part is evaluated only when the expectation fails, so a picture is saved only
    // then.
    EXPECT_TRUE(chart->Rendered()) << SaveFailureImage(canvas.Pixels(), "KChartMinSim");

    const std::string update = SimMinuteUpdatePayload("2330", bars, 7, 3);
    ASSERT_EQ(update.size(), 5 + 2 * kSimMinuteUpdateRecord);
    chart->OnUpdateData(update.data(), update.size(), "2330");
    EXPECT_EQ(chart->Bars()[0].open, bars[0].open); // same minute: no shift
    EXPECT_STREQ(chart->Bars()[58].timeText, "2026/12/18 13:30");
    // The updated close is not known in advance, but it must lie within the low and high the bar
    // was built with.
    EXPECT_GE(chart->Bars()[58].close, bars[58].low);
    EXPECT_LE(chart->Bars()[58].close, bars[58].high);
    // The labelled slot follows the update too: it opens at the new close of the bar before it.
    EXPECT_EQ(chart->Bars()[59].open, chart->Bars()[58].close);
    // The update must not wipe the comment that the flow message put there.
    EXPECT_STREQ(chart->Bars()[58].comment, bars[58].comment.c_str());
    EXPECT_TRUE(chart->Rendered());
}

// 10 and 20 are lengths the simulator builds bars for; 15 yields an empty list, as the next test
// shows.
INSTANTIATE_TEST_SUITE_P(Periods, SimMinute, ::testing::Values(10, 20));

TEST(SimMinutePayloads, SeededAndBounded)
{
    // Equal arguments must give equal bytes, and a changed seed alone must change them.
    const auto a = SimMinuteBars("2330", 580, 1, 10, false);
    EXPECT_EQ(SimMinuteDataPayload("2330", a), SimMinuteDataPayload("2330", SimMinuteBars("2330", 580, 1, 10, false)));
    EXPECT_NE(SimMinuteDataPayload("2330", a), SimMinuteDataPayload("2330", SimMinuteBars("2330", 580, 2, 10, false)));
    EXPECT_EQ(a.size(), static_cast<std::size_t>(kSimMinuteBars));
    EXPECT_TRUE(SimMinuteBars("2330", 580, 1, 15, false).empty());
    // A request for too many bars is cut to the maximum, not refused.
    EXPECT_EQ(SimMinuteBars("2330", 580, 1, 20, false, 100000).size(), static_cast<std::size_t>(kSimMaxMinuteBars));
    // The largest page fits one reply.
    const auto big = SimMinuteBars("2330", 580, 1, 20, true, kSimMaxMinuteBars);
    EXPECT_LT(SimMinuteDataPayload("2330", big).size(), 60000u);
    EXPECT_LT(SimMinuteFlowPayload("2330", big).size(), 60000u);
    // China sessions: 09:30-11:30 and 13:00-15:00, twelve 10-minute bars each.
    const auto cn = SimMinuteBars("P600000", 12, 1, 10, true, 26);
    char t[24];
    FormatMinuteTime(cn[24].time, t);
    EXPECT_STREQ(t, "2026/12/18 15:00");
    FormatMinuteTime(cn[12].time, t);
    EXPECT_STREQ(t, "2026/12/18 11:30");
    FormatMinuteTime(cn[13].time, t);
    EXPECT_STREQ(t, "2026/12/18 13:10");
    FormatMinuteTime(cn[0].time, t);
    EXPECT_STREQ(t, "2026/12/17 15:00");
}

TEST(SimMinutePayloads, RequestText)
{
    // The first and third fields are the code and the minutes, and the last ';' may be missing. An
    // empty code, a missing length or a length of 15 is refused.
    struct Case {
        const char* text;
        bool ok;
        const char* code;
        int minutes;
    } cases[] = {
        {"2330;0;10;", true, "2330", 10},
        {"7000;4;20;", true, "7000", 20},
        {"2330;0;20", true, "2330", 20},
        {"2330;0;15;", false, "", 0},
        {";0;10;", false, "", 0},
        {"2330;0;", false, "", 0},
        {"2330", false, "", 0},
    };
    for (const Case& c : cases) {
        std::string code;
        int minutes = 0;
        EXPECT_EQ(ParseSimMinuteRequest(c.text, code, minutes), c.ok) << c.text;
        // The outputs are compared only after success; their content after a refusal is not pinned
        // down.
        if (c.ok) {
            EXPECT_EQ(code, c.code);
            EXPECT_EQ(minutes, c.minutes);
        }
    }
}

} // namespace
