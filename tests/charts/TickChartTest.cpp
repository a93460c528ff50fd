// The tick chart: the page message and its bad forms, the TICK cache, the
// price scale and grid, the volume levels, the cursor, the keys and the panel.
#include "charts/C_TICK_CHART.h"
#include "charts/TickCache.h"
#include "platform/Canvas.h"
#include "platform/Numbers.h"
#include "store/CodeTables.h"
#include "PagePayloads.h"
#include "support/ChartTestAccess.h"
#include "support/ChartTestServices.h"
#include "support/RecordingCanvas.h"
#include "support/TestPageView.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::int32_t kMorning = 1797584460; // 2026-12-18 09:01 UTC

class TickChartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        chartServices.known = {"2330", "A000"};
        services = chartServices.Services();
    }
    std::unique_ptr<C_TICK_CHART> Make(Canvas& target)
    {
        auto t = std::make_unique<C_TICK_CHART>(target, services);
        t->SetFontSize(9);
        return t;
    }
    void Feed(C_TICK_CHART& t, const std::string& m, const char* filter = "2330")
    {
        t.OnPageData(m.c_str(), m.size(), filter);
    }
    // Ten slots, prices around 100.
    static std::vector<Tick> TenTicks()
    {
        std::vector<Tick> v;
        const float prices[] = {100.5f, 101, 99.5f, 97, 98, 0, 101, 100, 99, 98.5f};
        for (int i = 0; i < 10; ++i)
            v.push_back({kMorning + 60 * i, prices[i], 10 * (i + 1)});
        return v;
    }

    ChartTestServices chartServices;
    QTemporaryDir& dir = chartServices.dir;
    MODE_FLAGS& flags = chartServices.flags;
    ChartServices services;
    RecordingCanvas canvas{640, 400};
};

TEST_F(TickChartTest, MessageFillsQuoteAndSlots)
{
    auto t = Make(canvas);
    Feed(*t, TickMessage("2330", TickQuoteBlock(100, 101), 12, {{kMorning, 12.35f, 7}, {kMorning + 60, 101.0f, 3}}));
    EXPECT_STREQ(t->Code(), "2330");
    EXPECT_STREQ(t->Name(), "TSMC");
    const QUOTE_RECORD& q = t->Quote();
    EXPECT_DOUBLE_EQ(q.v[QI_PREV_CLOSE], 100);
    EXPECT_DOUBLE_EQ(q.v[QI_LAST], 101);
    EXPECT_DOUBLE_EQ(q.v[QI_CHANGE], 1);
    EXPECT_DOUBLE_EQ(q.v[QI_AMOUNT], 900000);
    EXPECT_DOUBLE_EQ(q.v[QI_ASK3_VOLUME], 16);
    EXPECT_EQ(q.code[0], '\0');
    ASSERT_EQ(t->SlotCount(), 12);
    // The float nearest to 12.35 becomes the double nearest to 12.35.
    EXPECT_EQ(double{t->Slots()[0].price}, 12.35);
    EXPECT_EQ(t->Slots()[0].time, kMorning);
    EXPECT_EQ(t->Slots()[0].volume, 7);
    EXPECT_EQ(double{t->Slots()[2].price}, 0);
    EXPECT_TRUE(t->Rendered());
}

TEST_F(TickChartTest, QuoteBlockRules)
{
    auto t = Make(canvas);
    // Last price 0: the change is 0 whatever the previous close.
    Feed(*t, TickMessage("2330", TickQuoteBlock(100, 0), 3, {}));
    EXPECT_DOUBLE_EQ(t->Quote().v[QI_CHANGE], 0);
    // Two commas in a row count as one: the values move one position forward.
    Feed(*t, TickMessage("2330", "100,,100.5,102,99,101,5000,5,900000,99.5,11,99,12,98.5,13,101.5,14,102,15,102.5,16", 3, {}));
    EXPECT_DOUBLE_EQ(t->Quote().v[QI_OPEN], 100.5);
    EXPECT_DOUBLE_EQ(t->Quote().v[QI_ASK3_VOLUME], 16);
    // Fewer than 20 values: the parse stops before the slots and nothing is drawn.
    Feed(*t, TickMessage("2330", TickQuoteBlock(100), 4, TenTicks()));
    ASSERT_EQ(t->SlotCount(), 4);
    canvas.ClearCalls();
    Feed(*t, TickMessage("2330", "100,100,102", 9, TenTicks()));
    EXPECT_EQ(t->SlotCount(), 4);
    EXPECT_DOUBLE_EQ(t->Quote().v[QI_HIGH], 102);
    EXPECT_DOUBLE_EQ(t->Quote().v[QI_LAST], 0);
    EXPECT_TRUE(canvas.Calls().empty());
}

TEST_F(TickChartTest, BadMessagesNeverOverrun)
{
    auto t = Make(canvas);
    // A slot count of 0 gives one slot.
    Feed(*t, TickMessage("2330", TickQuoteBlock(100), 0, {}));
    EXPECT_EQ(t->SlotCount(), 1);
    // More ticks than slots: the surplus is dropped.
    Feed(*t, TickMessage("2330", TickQuoteBlock(100), 3, TenTicks()));
    EXPECT_EQ(t->SlotCount(), 3);
    EXPECT_EQ(double{t->Slots()[2].price}, 99.5);
    // A tick count beyond the bytes sent: only whole records are read.
    std::string cut = TickMessage("2330", TickQuoteBlock(100), 10, TenTicks(), 10);
    cut.resize(cut.size() - 18);
    Feed(*t, cut);
    EXPECT_EQ(t->SlotCount(), 10);
    EXPECT_GT(double{t->Slots()[7].price}, 0);
    EXPECT_EQ(double{t->Slots()[8].price}, 0);
    // A huge slot count is bounded.
    Feed(*t, TickMessage("2330", TickQuoteBlock(100), 2000000000, {}));
    EXPECT_EQ(t->SlotCount(), TICK_MAX_SLOTS);
    Feed(*t, TickMessage("2330", TickQuoteBlock(100), -5, {}));
    EXPECT_EQ(t->SlotCount(), 1);
    // Another stock, a code not in the table, a code too long, no ';': ignored.
    Feed(*t, TickMessage("2330", TickQuoteBlock(100), 3, TenTicks()));
    canvas.ClearCalls();
    Feed(*t, TickMessage("2317", TickQuoteBlock(50), 5, {}));
    Feed(*t, TickMessage("9999", TickQuoteBlock(50), 5, {}), "9999");
    Feed(*t, TickMessage(std::string(20, '2'), TickQuoteBlock(50), 5, {}));
    Feed(*t, "2330");
    t->OnPageData(nullptr, 5, "2330");
    EXPECT_EQ(t->SlotCount(), 3);
    EXPECT_DOUBLE_EQ(t->Quote().v[QI_PREV_CLOSE], 100);
    EXPECT_TRUE(canvas.Calls().empty());
    // Cut inside the head: nothing drawn.
    Feed(*t, "2330;" + TickQuoteBlock(100) + ";5");
    EXPECT_TRUE(canvas.Calls().empty());
}

// The file is written only from a whole message and only with caching on.
TEST_F(TickChartTest, HalfParsedMessageOrCachingOffWritesNoTickFile)
{
    const QString path = dir.filePath(QStringLiteral("TICK/2330"));
    auto t = Make(canvas);
    flags.SaveCaches = 1;
    const std::string cut[] = {
        "2330;100,100,102",                // inside the quote block
        "2330;" + TickQuoteBlock(100) + ";",        // before the slot count
        "2330;" + TickQuoteBlock(100) + ";10;",     // before the tick count
    };
    for (const std::string& m : cut) {
        Feed(*t, m);
        EXPECT_FALSE(QFile::exists(path)) << m;
    }
    flags.SaveCaches = 0;
    Feed(*t, TickMessage("2330", TickQuoteBlock(100), 10, TenTicks()));
    EXPECT_FALSE(QFile::exists(path)) << "caching off";
    flags.SaveCaches = 1;
    Feed(*t, TickMessage("2330", TickQuoteBlock(100), 10, TenTicks()));
    EXPECT_TRUE(QFile::exists(path)) << "a whole message with caching on";
}

TEST_F(TickChartTest, PriceScaleAroundThePreviousClose)
{
    auto t = Make(canvas);
    Feed(*t, TickMessage("2330", TickQuoteBlock(100), 3, {{kMorning, 97, 1}, {kMorning + 60, 101, 1}, {kMorning + 120, 100, 1}}));
    const TICK_CHART_LAYOUT& L = t->Layout();
    EXPECT_DOUBLE_EQ(L.topPrice, 104.5);
    EXPECT_DOUBLE_EQ(L.pricePerPixel, 9.0 / L.priceHeight);
    EXPECT_EQ(L.panelWidth, 24 * 6);
    EXPECT_EQ(L.plotWidth, 640 - 144);
    EXPECT_EQ(L.volumeHeight, 120);
    EXPECT_DOUBLE_EQ(t->MeanPrice(), (97.0 + 101 + 100) / 3);
    // All prices at the close: the scale runs from pc - 1 to pc + 1.
    Feed(*t, TickMessage("2330", TickQuoteBlock(100), 2, {{kMorning, 100, 1}, {kMorning + 60, 100, 1}}));
    EXPECT_DOUBLE_EQ(t->Layout().topPrice, 101);
}

TEST_F(TickChartTest, NothingToDrawLeavesABlackImage)
{
    struct Case {
        const char* label;
        double pc;
        std::vector<Tick> ticks;
        int width;
    };
    const Case cases[] = {
        {"previous close 0", 0, TenTicks(), 640},
        {"no priced slot", 100, {{kMorning, 0, 5}, {kMorning + 60, 0, 5}}, 640},
        {"narrower than the panel", 100, TenTicks(), 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        RecordingCanvas page(c.width, 400);
        auto t = Make(page);
        Feed(*t, TickMessage("2330", TickQuoteBlock(c.pc), 10, c.ticks));
        EXPECT_FALSE(t->Rendered());
        EXPECT_TRUE(page.Texts().empty());
        ASSERT_EQ(page.CallsOf(CanvasOp::FillRect).size(), 1u);
        EXPECT_EQ(page.CallsOf(CanvasOp::FillRect)[0].brush.Color, 0x000000u);
        page.ClearCalls();
        EXPECT_FALSE(t->OnMouseMove(100, 100, false));
        EXPECT_TRUE(page.Calls().empty());
    }
}

TEST_F(TickChartTest, GridLabelsAndTicks)
{
    auto t = Make(canvas);
    Feed(*t, TickMessage("2330", TickQuoteBlock(100), 10, TenTicks()));
    const TICK_CHART_LAYOUT& L = t->Layout();
    const int yClose = static_cast<int>(std::trunc(L.priceHeight - (100 - (L.topPrice - L.priceHeight * L.pricePerPixel)) /
                                                                       L.pricePerPixel));
    int below = 0, above = 0;
    for (const CanvasCall& call : canvas.CallsOf(CanvasOp::TextOut)) {
        const int x = call.points[0].x;
        if (x >= L.plotLeft + L.priceLabelWidth || call.text.endsWith(QLatin1Char('%')) ||
            call.points[0].y >= L.priceHeight)
            continue; // only the price labels of the left column
        const double p = call.text.toDouble();
        // Taiwan, 50 to 150: whole ticks of 0.5 only.
        EXPECT_DOUBLE_EQ(std::fmod(p, 0.5), 0.0) << call.text.toStdString();
        const int mid = call.points[0].y + L.textHeight / 2;
        if (mid > yClose + 1) {
            ++below;
            EXPECT_EQ(call.font.Color, 0x00FF00u);
        } else if (mid < yClose - 1) {
            ++above;
            EXPECT_EQ(call.font.Color, 0x0000FFu);
        }
    }
    EXPECT_GT(below, 0);
    EXPECT_GT(above, 0);
    // A label below the close shows its distance as a positive percentage.
    canvas.ClearCalls();
    t->DrawAxisLabel(400, 100, true, 98.5, L.percentLabelWidth);
    ASSERT_EQ(canvas.Texts().size(), 1u);
    EXPECT_EQ(canvas.Texts()[0].toStdString(), "1.50%");
    EXPECT_EQ(canvas.CallsOf(CanvasOp::TextOut)[0].points[0], (Point{400 + 36 - 30 - 2, 100 - 6}));
}

TEST_F(TickChartTest, IndexFuturesGridIsNotCutToTicks)
{
    auto t = Make(canvas);
    Feed(*t, TickMessage("A000", TickQuoteBlock(100), 10, TenTicks()), "A000");
    bool offTick = false;
    for (const CanvasCall& call : canvas.CallsOf(CanvasOp::TextOut)) {
        if (call.points[0].x >= 48 || call.text.endsWith(QLatin1Char('%')) || call.text.contains(QLatin1Char(':')))
            continue;
        offTick = offTick || std::fmod(call.text.toDouble(), 0.5) != 0.0;
    }
    EXPECT_TRUE(offTick);
}

TEST_F(TickChartTest, VolumeLevels)
{
    struct Case {
        int maxVolume;
        std::vector<std::string> levels;
    };
    const Case cases[] = {
        {1234, {"240", "490", "740", "980"}},
        {321, {"60", "125", "190", "255"}},
        {80, {"16", "32", "48", "64"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxVolume);
        // Height 250: volume area 75, step 14, so 5 levels.
        RecordingCanvas page(640, 250);
        auto t = Make(page);
        Feed(*t, TickMessage("2330", TickQuoteBlock(100), 3, {{kMorning, 100, c.maxVolume}, {kMorning + 60, 101, 1}}));
        std::vector<std::string> yellow;
        for (const CanvasCall& call : page.CallsOf(CanvasOp::TextOut))
            if (call.font.Color == 0x00FFFFu && call.points[0].x < 48 && call.points[0].y > 150)
                yellow.push_back(call.text.toStdString());
        EXPECT_EQ(yellow, c.levels);
    }
}

TEST_F(TickChartTest, CursorFollowsTheMouseOnlyOnSlotColumns)
{
    auto t = Make(canvas);
    Feed(*t, TickMessage("2330", TickQuoteBlock(100), 10, TenTicks()));
    const TICK_SLOT* s = t->Slots();
    EXPECT_EQ(s[0].x0, 48);
    EXPECT_EQ(s[1].x0, 48 + 41); // slot width 41.2
    canvas.ClearCalls();
    EXPECT_TRUE(t->OnMouseMove(s[3].x0, 50, true));
    EXPECT_EQ(t->Layout().selected, 3);
    // The old cursor is taken away with a second XOR line, then the new one drawn.
    std::vector<CanvasCall> xorLines;
    for (const CanvasCall& call : canvas.CallsOf(CanvasOp::LineTo))
        if (call.pen.Mode == PenMode::Xor)
            xorLines.push_back(call);
    ASSERT_EQ(xorLines.size(), 2u);
    EXPECT_EQ(xorLines[1].points[0], (Point{s[3].x0, 0}));
    EXPECT_EQ(xorLines[1].points[1], (Point{s[3].x0, 400}));
    EXPECT_EQ(xorLines[1].pen.Color, 0xC0C0C0u);
    // Between two columns: no slot, the cursor stays.
    EXPECT_FALSE(t->OnMouseMove(s[3].x0 + 5, 50, true));
    EXPECT_EQ(t->Layout().selected, 3);
    EXPECT_EQ(t->Layout().mouseX, s[3].x0 + 5);
    // After a request the mouse is ignored and the newest priced slot is chosen.
    t->PrepareForRequest();
    t->Refresh();
    EXPECT_EQ(t->Layout().selected, 9);
    EXPECT_FALSE(ChartTestAccess::WaitsToSelectNewest(*t));
    EXPECT_FALSE(t->OnMouseMove(s[2].x0, 50, true));
    t->ToggleTracking();
    EXPECT_TRUE(t->OnMouseMove(s[2].x0, 50, true));
    EXPECT_EQ(t->Layout().selected, 2);
}

TEST_F(TickChartTest, OneSlotHasNoCursor)
{
    auto t = Make(canvas);
    Feed(*t, TickMessage("2330", TickQuoteBlock(100), 1, {{kMorning, 100, 1}}));
    EXPECT_TRUE(t->Rendered());
    EXPECT_FALSE(t->OnMouseMove(t->Slots()[0].x0, 10, false));
}

TEST_F(TickChartTest, KeysMoveThePointerAlsoWithTrackingOff)
{
    TestPageView view(canvas);
    std::vector<QPoint>& moved = view.moves;
    auto t = std::make_unique<C_TICK_CHART>(view, services);
    t->SetFontSize(9);
    Feed(*t, TickMessage("2330", TickQuoteBlock(100), 10, TenTicks()));
    t->PrepareForRequest(); // tracking off
    t->OnKey(VK_HOME);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].x(), 48);
    EXPECT_EQ(t->Layout().selected, 0);
    t->OnKey(VK_RIGHT);
    EXPECT_EQ(t->Layout().selected, 1);
    t->OnKey(VK_END);
    EXPECT_EQ(t->Layout().selected, 9);
    t->OnKey(VK_LEFT);
    EXPECT_EQ(t->Layout().selected, 8);
    const int y = t->Layout().mouseY;
    t->OnKey(VK_DOWN);
    EXPECT_EQ(moved.back().y(), y + 1);
    t->OnKey(VK_A); // not a chart key
    EXPECT_EQ(moved.size(), 5u);
}

TEST_F(TickChartTest, PanelRows)
{
    auto t = Make(canvas);
    Feed(*t, TickMessage("2330", TickQuoteBlock(100, 101), 10, TenTicks()));
    auto has = [&](const char* utf8) {
        for (const QString& s : canvas.Texts())
            if (s == QString::fromUtf8(utf8))
                return true;
        return false;
    };
    EXPECT_TRUE(has("2330 TSMC"));
    EXPECT_TRUE(has("昨收"));
    EXPECT_TRUE(has("+1.00"));
    EXPECT_TRUE(has("均價"));
    EXPECT_TRUE(has("900000"));
    canvas.ClearCalls();
    t->DrawPanel(3, false);
    EXPECT_TRUE(has("2026/12/18 09:04"));
    EXPECT_TRUE(has("價:97.00"));
    for (const CanvasCall& call : canvas.CallsOf(CanvasOp::TextOut)) {
        if (call.text == QString::fromUtf8("價:97.00")) {
            EXPECT_EQ(call.font.Color, 0x00FF00u); // below the previous close
        }
        if (call.text == QString::fromUtf8("量:40")) {
            EXPECT_EQ(call.font.Color, 0x00FFFFu);
        }
    }
    EXPECT_TRUE(has("量:40"));
    // A slot without time or price: only the fills of those rows.
    canvas.ClearCalls();
    t->Slots()[5].time = 0;
    t->DrawPanel(5, false);
    EXPECT_EQ(canvas.Texts().size(), 1u); // the title only
    canvas.ClearCalls();
    t->DrawPanel(10, false);
    EXPECT_TRUE(canvas.Calls().empty());
}

// The time row was filled only for a slot with a time, so the time of the
// slot shown before stayed on screen beside a slot without one.
TEST_F(TickChartTest, TimeRowFaultSlotWithoutTimeClearsTheRow)
{
    auto t = Make(canvas);
    Feed(*t, TickMessage("2330", TickQuoteBlock(100, 101), 10, TenTicks()));
    t->DrawPanel(3, false);
    t->Slots()[5].time = 0;
    canvas.ClearCalls();
    t->DrawPanel(5, false);
    const TICK_CHART_LAYOUT& L = t->Layout();
    const int top = L.top + L.textHeight + 5; // below the title row
    const Rect timeRow{L.panelLeft, top, L.panelLeft + L.panelWidth, top + L.textHeight + 2};
    bool cleared = false;
    for (const CanvasCall& call : canvas.CallsOf(CanvasOp::FillRect))
        cleared = cleared || (call.rect == timeRow && call.brush.Color == 0x000000u);
    EXPECT_TRUE(cleared);
}

TEST_F(TickChartTest, ChinaPanelTitleAndWords)
{
    flags.ChinaMarket = 1;
    services.findStockName = [](const char*, char out[16]) {
        std::strcpy(out, "X");
        return true;
    };
    auto t = Make(canvas);
    Feed(*t, TickMessage("0600000", TickQuoteBlock(10), 3, {{kMorning, 10.5f, 2}, {kMorning + 60, 10, 1}}), "0600000");
    canvas.ClearCalls();
    t->DrawPanel(0, true);
    const auto texts = canvas.Texts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0], QString::fromUtf8(MarketLabel('0', false)) + QStringLiteral("600000 X"));
    EXPECT_NE(std::find(texts.begin(), texts.end(), QString::fromUtf8("价:10.50")), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), QString::fromUtf8("总手")), texts.end());
}

TEST_F(TickChartTest, CacheRoundTripAndBadSizes)
{
    flags.SaveCaches = 1;
    {
        auto t = Make(canvas);
        Feed(*t, TickMessage("2330", TickQuoteBlock(100), 10, TenTicks()));
    }
    const QString path = dir.filePath(QStringLiteral("TICK/2330"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray good = f.readAll();
    f.close();
    ASSERT_EQ(good.size(), 216 + 32 * 10);
    EXPECT_EQ(good.left(8), QByteArray("\x29\x5C\x8F\xC2\xF5\x28\xF0\x3F", 8));

    flags.SaveCaches = 0;
    auto t = Make(canvas);
    t->Clear();
    t->LoadCache("2330");
    ASSERT_EQ(t->SlotCount(), 10);
    EXPECT_EQ(double{t->Slots()[3].price}, 97);
    EXPECT_DOUBLE_EQ(t->Quote().v[QI_PREV_CLOSE], 100);
    EXPECT_TRUE(t->Rendered());

    auto rewrite = [&](const QByteArray& bytes) {
        QFile w(path);
        ASSERT_TRUE(w.open(QIODevice::WriteOnly | QIODevice::Truncate));
        w.write(bytes);
    };
    // Exactly the header: the snapshot and one empty slot.
    rewrite(good.left(216));
    auto fresh = Make(canvas);
    fresh->Clear();
    fresh->LoadCache("2330");
    EXPECT_EQ(fresh->SlotCount(), 1);
    EXPECT_DOUBLE_EQ(fresh->Quote().v[QI_PREV_CLOSE], 100);
    // Wrong sizes and versions: nothing read, the redraw still runs.
    QByteArray otherVersion = good;
    otherVersion[7] = 0;
    for (const QByteArray& bad : {good.left(200), good.left(217), otherVersion}) {
        SCOPED_TRACE(bad.size());
        rewrite(bad);
        auto c = Make(canvas);
        c->Clear();
        canvas.ClearCalls();
        c->LoadCache("2330");
        EXPECT_EQ(c->SlotCount(), 1);
        EXPECT_DOUBLE_EQ(c->Quote().v[QI_PREV_CLOSE], 0);
        EXPECT_FALSE(canvas.Calls().empty()); // the redraw ran (a black image)
    }
    // A code that cannot name a file, or is not in the table: nothing drawn.
    canvas.ClearCalls();
    t->LoadCache("../2330");
    t->LoadCache("9999");
    EXPECT_TRUE(canvas.Calls().empty());
}

TEST_F(TickChartTest, DrawnImageHasCloseLineAndPriceLine)
{
    ImageCanvas image(640, 400);
    auto t = Make(image);
    Feed(*t, TickMessage("2330", TickQuoteBlock(100), 10, TenTicks()));
    const TICK_CHART_LAYOUT& L = t->Layout();
    // The close line (red, 3 pixels) runs across the plot at the scale's middle.
    const int yClose = static_cast<int>(std::trunc(L.priceHeight - (100 - (L.topPrice - 2 * (L.topPrice - 100))) *
                                                                       (L.priceHeight / (2 * (L.topPrice - 100)))));
    bool red = image.Pixel(200, yClose) == 0x0000FFu;
    bool black = image.Pixel(5, 5) == 0x000000u;
    // A yellow volume bar at slot 9.
    const int x9 = t->Slots()[9].x0;
    bool yellow = image.Pixel(x9, 400 - 2) == 0x00FFFFu;
    if (!(red && black && yellow))
        image.Pixels().save(QStringLiteral("TickChartDrawn.png"));
    EXPECT_TRUE(red);
    EXPECT_TRUE(black);
    EXPECT_TRUE(yellow);
}

// Prices far off the scale from the wire, and NaN and infinite values from a
// TICK file: the drawing finishes and the file's values read as 0.
TEST_F(TickChartTest, FarAndNonFinitePricesDrawToTheEnd)
{
    ImageCanvas image(640, 400);
    auto t = Make(image);
    std::vector<Tick> ticks = TenTicks();
    ticks[2].price = 3e38f;
    ticks[3].price = -3e38f;
    ticks[4].price = std::numeric_limits<float>::infinity();
    ticks[5].price = std::numeric_limits<float>::quiet_NaN();
    Feed(*t, TickMessage("2330", TickQuoteBlock(1e12, -1e9), 10, ticks));
    EXPECT_TRUE(t->Rendered());
    EXPECT_EQ(double{t->Slots()[4].price}, 0.0);
    EXPECT_EQ(double{t->Slots()[5].price}, 0.0);

    QUOTE_RECORD q{};
    for (double& v : q.v)
        v = std::numeric_limits<double>::quiet_NaN();
    q.v[QI_HIGH] = std::numeric_limits<double>::infinity();
    std::vector<TICK_SLOT> records(10);
    for (int i = 0; i < 10; ++i) {
        records[static_cast<std::size_t>(i)].time = kMorning + 60 * i;
        records[static_cast<std::size_t>(i)].price = i % 2 ? std::numeric_limits<double>::quiet_NaN() : 1e15 * i;
        records[static_cast<std::size_t>(i)].volume = 10;
    }
    auto load = [&] {
        const std::vector<unsigned char> bytes = SerializeTickCache(q, records.data(), 10);
        QDir().mkpath(dir.filePath(QStringLiteral("TICK")));
        QFile f(dir.filePath(QStringLiteral("TICK/2330")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
        f.close();
        t->Clear();
        t->LoadCache("2330");
    };
    // A previous close of NaN is no previous close: nothing is drawn, as for 0.
    load();
    ASSERT_EQ(t->SlotCount(), 10);
    EXPECT_EQ(t->Quote().v[QI_PREV_CLOSE], 0.0);
    EXPECT_FALSE(t->Rendered());
    q.v[QI_PREV_CLOSE] = 1e12;
    load();
    EXPECT_EQ(double{t->Slots()[1].price}, 0.0);
    EXPECT_EQ(t->Quote().v[QI_HIGH], 0.0);
    EXPECT_TRUE(t->Rendered());
    for (int i = 0; i < 10; ++i) {
        EXPECT_LE(t->Slots()[i].x1, PIXEL_LIMIT);
        EXPECT_GE(t->Slots()[i].x0, -PIXEL_LIMIT);
    }
}

} // namespace

namespace {

TEST(TickChartViewTest, ClearSizesThePageImageToItsViewAndBlacksIt)
{
    ImageCanvas image;
    TestPageView widget(image);
    widget.Resize(320, 200);
    C_TICK_CHART t(widget);
    EXPECT_TRUE(t.Clear());
    EXPECT_EQ(image.Width(), 320);
    EXPECT_EQ(image.Height(), 200);
    EXPECT_EQ(image.Pixel(319, 199), 0x000000u);
    EXPECT_EQ(t.SlotCount(), 1);
}

} // namespace
