// The MDI keys typed at the main window: Ctrl+F4 closes the active stock
// window, Ctrl+F6 and Ctrl+Tab make the next one active; the page keys are
// the F-keys without Ctrl.
#include "UserPathSupport.h"

namespace userpath {
namespace {

const MarketCase kMarkets[] = {
    {"Taiwan", SimMarketKind::Taiwan, {}},
    {"China", SimMarketKind::China, {"CHINA"}},
};

class MdiKeys : public testing::TestWithParam<MarketCase>, public ProgramFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Start(GetParam()));
        for (int i = 0; i < 2; ++i)
            ASSERT_TRUE(MenuByKeys(Top(), Qt::Key_M, Qt::Key_N));
        ASSERT_TRUE(WaitUntil([&] { return Windows().size() == 3; }));
        for (TFormClient* w : Windows())
            ASSERT_TRUE(WaitUntil([w] { return w->NameCount > 0; }));
        Settle();
    }
    void TearDown() override { Stop(); }
};

TEST_P(MdiKeys, CtrlF4ClosesTheActiveStockWindowInsteadOfOpeningAPage_FaultF4PageKey)
{
    TFormClient* active = ActiveWindow();
    ASSERT_NE(active, nullptr);
    const int tag = active->Tag;
    // The close command of every stock window's window menu has Ctrl+F4 and
    // only that key, whatever the desktop's key scheme.
    for (QMdiSubWindow* sub : Main().ui.MdiArea->subWindowList()) {
        int closeCommands = 0;
        for (QAction* action : sub->systemMenu()->actions())
            if (action->text() == QCoreApplication::translate("QMdiSubWindow", "&Close")) {
                ++closeCommands;
                EXPECT_EQ(action->shortcuts(), QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_F4)});
            }
        EXPECT_EQ(closeCommands, 1);
    }
    Key(Qt::Key_F4, Qt::ControlModifier);
    ASSERT_TRUE(WaitUntil([&] { return Windows().size() == 2; })) << "Ctrl+F4 left the window open";
    for (TFormClient* w : Windows()) {
        EXPECT_NE(w->Tag, tag);
        EXPECT_EQ(w->ActivePage(), ClientPage::Quote) << "Ctrl+F4 opened a page";
    }
    // F4 alone is still the 20-minute page of the window now active.
    ASSERT_NE(ActiveWindow(), nullptr);
    Key(Qt::Key_F4);
    EXPECT_EQ(ActiveWindow()->ActivePage(), ClientPage::Min20K);
}

TEST_P(MdiKeys, CtrlF6AndCtrlTabGoToTheNextStockWindow_FaultNoNextWindowKey)
{
    for (Qt::Key key : {Qt::Key_F6, Qt::Key_Tab}) {
        std::vector<TFormClient*> seen;
        for (int i = 0; i < 3; ++i) {
            TFormClient* before = ActiveWindow();
            ASSERT_NE(before, nullptr);
            seen.push_back(before);
            Key(key, Qt::ControlModifier);
            EXPECT_NE(ActiveWindow(), before) << "Ctrl+" << (key == Qt::Key_F6 ? "F6" : "Tab") << " stayed";
        }
        // Every window once, then round again.
        std::sort(seen.begin(), seen.end());
        EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end());
        for (TFormClient* w : Windows())
            EXPECT_EQ(w->ActivePage(), ClientPage::Quote) << "Ctrl+F6 opened the information page";
    }
}

INSTANTIATE_TEST_SUITE_P(Markets, MdiKeys, testing::ValuesIn(kMarkets), MarketName);

} // namespace
} // namespace userpath
