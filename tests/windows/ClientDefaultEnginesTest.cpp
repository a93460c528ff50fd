// A stock window with the client's own engines on all seven pages: built,
// driven through its pages, handed junk and closed.
#include "WindowTestSupport.h"

#include <gtest/gtest.h>

TEST(ClientDefaultEngines, RealEnginesLiveThroughPagesSettingsAndClosing)
{
    WindowEnvironment env;
    RecordingAnswerer answerer;
    FakeHost host;
    host.table = {Entry("2330", "TSMC"), Entry("2303", "UMC")};
    host.userSlots[0] = Entry("2330", "TSMC");
    auto window = std::make_unique<TFormClient>(host);
    for (ClientPage p : {ClientPage::Quote, ClientPage::Tick, ClientPage::DayK, ClientPage::Min20K, ClientPage::Min10K,
                         ClientPage::Msg, ClientPage::Trading})
        EXPECT_NE(window->Engine(p), nullptr);
    ASSERT_NE(window->Engine(ClientPage::DayK)->Frame(), nullptr);
    window->Tag = 2;
    window->LoadWindowSettings();
    EXPECT_EQ(window->Engine(ClientPage::DayK)->Frame()->Decision, 1);
    window->resize(800, 600);
    window->show();
    PumpEvents(10);
    EXPECT_EQ(window->NameCount, 1);
    window->ui.StringGridStockName->SetRow(0);
    window->StringGridStockNameDblClick();
    for (ClientPage p : {ClientPage::DayK, ClientPage::Trading, ClientPage::Tick, ClientPage::DayK}) {
        window->ShowPage(p);
        PumpEvents(10);
    }
    // Junk as a day page, an empty last-bars update and junk profit and flow
    // records: the day chart drops them all.
    const char junk[] = "not a day page";
    SendMessageTo(window.get(), UM_PAGE_DATA, reinterpret_cast<WPARAM>(junk), MakeLong(sizeof junk - 1, 0));
    SendMessageTo(window.get(), UM_PAGE_DATA, reinterpret_cast<WPARAM>(junk), MakeLong(0, 6));
    SendMessageTo(window.get(), UM_PROFIT, reinterpret_cast<WPARAM>(junk), 3);
    SendMessageTo(window.get(), UM_FLOW, reinterpret_cast<WPARAM>(junk), 3);
    PumpEvents(10);
    EXPECT_EQ(host.requests.back().kind, 0);
    EXPECT_EQ(host.requests.back().window, 2);
    window->close();
    window.reset();
    PumpEvents(10);
    EXPECT_EQ(host.cleared, std::vector<int>{2});
    EXPECT_EQ(host.closed.size(), 1u);
}
