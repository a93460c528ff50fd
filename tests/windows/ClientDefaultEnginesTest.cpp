// A stock window with the client's own page engines (the window's default
// factory), seen from outside: every page asks for its data, the day chart
// draws its answer and keeps its picture when junk follows, the window's
// settings reach the chart's layers, and closing clears the server's content.
#include "WindowTestSupport.h"
#include "charts/PagePayloads.h"

#include <gtest/gtest.h>

namespace {

QImage DayPicture(TFormClient& w) { return w.ui.ImageDayK->GetCanvas().Pixels().copy(); }

std::vector<WireBar> RisingBars(int n)
{
    std::vector<WireBar> bars;
    for (int i = 0; i < n; ++i) {
        WireBar b;
        b.time = 1700000000 + i * 86400;
        b.open = 50 + i;
        b.high = 52 + i;
        b.low = 49 + i;
        b.close = 51 + i;
        bars.push_back(b);
    }
    return bars;
}

} // namespace

TEST(ClientDefaultEngines, RealEnginesAskDrawAndDropJunkThroughTheWindow)
{
    TestEnvironment env;
    ASSERT_TRUE(env.EnterDataDir());
    ModalAnswers answerer;
    FakeHost host;
    host.table = {Entry("2330", "TSMC"), Entry("2303", "UMC")};
    host.userSlots[0] = Entry("2330", "TSMC");
    auto window = std::make_unique<TFormClient>(host);
    window->Tag = 2;
    window->LoadWindowSettings();
    ASSERT_NE(window->Engine(ClientPage::DayK), nullptr);
    ASSERT_NE(window->Engine(ClientPage::DayK)->Frame(), nullptr);
    EXPECT_EQ(window->Engine(ClientPage::DayK)->Frame()->Decision, 1) << "the window's overlay reaches the chart";
    window->resize(800, 600);
    window->show();
    PumpEvents(10);
    EXPECT_EQ(window->NameCount, 1);
    // The name list opens its stock; then every chart page asks for it.
    window->ui.StringGridStockName->SetRow(0);
    window->StringGridStockNameDblClick();
    EXPECT_STREQ(window->CurrentStock.code, "2330");
    const std::pair<ClientPage, int> asks[] = {
        {ClientPage::DayK, PAGE_DAY},     {ClientPage::Trading, PAGE_DAY},       {ClientPage::Tick, PAGE_TICK},
        {ClientPage::Min10K, PAGE_MIN10}, {ClientPage::Min20K, PAGE_MIN20},      {ClientPage::Msg, PAGE_STOCK_MSG},
        {ClientPage::DayK, PAGE_DAY},
    };
    for (const auto& [page, kind] : asks) {
        host.requests.clear();
        window->ShowPage(page);
        PumpEvents(10);
        ASSERT_EQ(host.requests.size(), 1u) << "page " << static_cast<int>(page);
        EXPECT_EQ(host.requests[0].text, "2330");
        EXPECT_EQ(host.requests[0].kind, kind);
        EXPECT_EQ(host.requests[0].window, 2);
    }
    // The answer is drawn at the page's redraw.
    const QImage empty = DayPicture(*window);
    const std::string day = DayPayloadOf("2330", RisingBars(40));
    SendMessageTo(window.get(), UM_PAGE_DATA, reinterpret_cast<WPARAM>(day.data()), MakeLong(day.size(), PAGE_DAY));
    SendMessageTo(window.get(), UM_REDRAW_PAGE);
    PumpEvents(10);
    EXPECT_NE(DayPicture(*window), empty);
    const K_CHAR_FRAME_INFO& frame = *window->Engine(ClientPage::DayK)->Frame();
    const double barWidth = frame.barWidth;
    EXPECT_DOUBLE_EQ(barWidth, frame.plotWidth / 40.0) << "the chart lays out the answer's bars";
    // Junk as a day page, an empty last-bars update and junk profit and flow
    // records: the day chart drops them all and still shows the answer's bars
    // (its animation may move a marker meanwhile, so the picture is not compared).
    const char junk[] = "not a day page";
    SendMessageTo(window.get(), UM_PAGE_DATA, reinterpret_cast<WPARAM>(junk), MakeLong(sizeof junk - 1, PAGE_DAY));
    SendMessageTo(window.get(), UM_PAGE_DATA, reinterpret_cast<WPARAM>(junk), MakeLong(0, PAGE_DAY_UPDATE));
    SendMessageTo(window.get(), UM_PROFIT, reinterpret_cast<WPARAM>(junk), 3);
    SendMessageTo(window.get(), UM_FLOW, reinterpret_cast<WPARAM>(junk), 3);
    SendMessageTo(window.get(), UM_REDRAW_PAGE);
    PumpEvents(10);
    EXPECT_DOUBLE_EQ(frame.barWidth, barWidth);
    EXPECT_NE(DayPicture(*window), empty);
    // Closing tells the server to clear the window's content, once.
    window->close();
    window.reset();
    PumpEvents(10);
    EXPECT_EQ(host.cleared, std::vector<int>{2});
    EXPECT_EQ(host.closed.size(), 1u);
}
