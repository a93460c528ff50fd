// The stock windows arranged from the Windows menu at the main window's
// sizes: cascaded and restored windows keep a usable size and show their page.
#include "UserPathSupport.h"

#include <QStyle>

namespace userpath {
namespace {

const MarketCase kTaiwan{"Taiwan", SimMarketKind::Taiwan, {}};

class WindowArrangement : public testing::TestWithParam<QSize>, public ProgramFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Start(kTaiwan));
        Main().resize(GetParam());
        Settle();
        for (int i = 0; i < 2; ++i)
            ASSERT_TRUE(MenuByKeys(Top(), Qt::Key_M, Qt::Key_N));
        ASSERT_TRUE(WaitUntil([&] { return Windows().size() == 3; }));
        Settle();
    }
    void TearDown() override { Stop(); }

    QRect Area() { return Main().ui.MdiArea->viewport()->rect(); }

    // The window is at least half the area and its page fills most of it.
    void ExpectUsable(const char* what, bool inside)
    {
        const QRect area = Area();
        for (TFormClient* w : Windows()) {
            auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
            ASSERT_NE(sub, nullptr);
            EXPECT_FALSE(sub->isMaximized()) << what;
            EXPECT_GE(sub->width(), area.width() / 2) << what << " window " << w->Tag + 1;
            EXPECT_GE(sub->height(), area.height() / 2) << what << " window " << w->Tag + 1;
            if (inside) {
                EXPECT_TRUE(area.contains(sub->geometry())) << what << " window " << w->Tag + 1;
            }
            QWidget* page = w->ui.PageControlFunc;
            EXPECT_TRUE(page->isVisible()) << what;
            EXPECT_GE(page->height(), w->height() / 2) << what << " window " << w->Tag + 1 << " shows no page";
        }
    }
};

TEST_P(WindowArrangement, CascadedWindowsKeepAUsableSizeAndShowTheirPage_FaultBareTitleBars)
{
    ASSERT_TRUE(MenuByKeys(Top(), Qt::Key_W, Qt::Key_C));
    Settle();
    ExpectUsable("cascade", true);
    // One title height apart, the active one on top.
    std::vector<QPoint> corners;
    for (QMdiSubWindow* sub : Main().ui.MdiArea->subWindowList(QMdiArea::StackingOrder))
        corners.push_back(sub->pos());
    ASSERT_EQ(corners.size(), 3u);
    EXPECT_LT(corners[0].y(), corners[1].y());
    EXPECT_LT(corners[1].y(), corners[2].y());
    EXPECT_EQ(Main().ui.MdiArea->subWindowList(QMdiArea::StackingOrder).back(), Main().ui.MdiArea->activeSubWindow());
}

TEST_P(WindowArrangement, RestoredWindowsKeepAUsableSizeAndShowTheirPage_FaultBareTitleBars)
{
    // Every window was opened maximised: restoring gives each its place (made
    // when the main window may have been larger).
    Main().RestoreChildren();
    Settle();
    ExpectUsable("restore", false);
}

INSTANTIATE_TEST_SUITE_P(MainSizes, WindowArrangement, testing::Values(QSize(640, 476), QSize(1000, 760), QSize(1500, 950)),
                         [](const testing::TestParamInfo<QSize>& info) {
                             return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
                         });

} // namespace
} // namespace userpath
