// Numbers, monitors and tiles of new stock windows.
#include "windows/StockWindowSlots.h"

#include <gtest/gtest.h>

// The order of the numbers in use does not matter. Five windows are the limit: with 0 to 4 taken
// the result is -1.
TEST(StockWindowSlots, NewWindowTakesTheLowestFreeNumber)
{
    EXPECT_EQ(LowestFreeWindowNumber({}), 0);
    EXPECT_EQ(LowestFreeWindowNumber({0, 1, 3}), 2);
    EXPECT_EQ(LowestFreeWindowNumber({4, 3, 2, 1}), 0);
    EXPECT_EQ(LowestFreeWindowNumber({0, 1, 2, 3, 4}), -1);
}

TEST(StockWindowSlots, TopLevelOnlyInMultiMonitorModeWithRoomAndAnotherChild)
{
    struct Case {
        bool multi;
        int topLevel;
        int monitors;
        int children;
        bool want;
    };
    // Both conditions must hold beside the mode flag. With 3 monitors and 1 top-level window, 1 is
    // below 3 - 1 and a child exists, so the last case is true.
    const Case cases[] = {
        {true, 0, 2, 1, true},   // the second window goes to the other monitor
        {true, 1, 2, 1, false},  // then the count is no longer below monitors - 1
        {true, 0, 2, 0, false},  // the first window is always an MDI child
        {false, 0, 3, 2, false}, // multi-monitor mode off
        {true, 1, 3, 1, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OpensTopLevel(c.multi, c.topLevel, c.monitors, c.children), c.want)
            << c.topLevel << " " << c.monitors << " " << c.children;
}

TEST(StockWindowSlots, FreeMonitorSkipsTheMainWindowsAndTakenOnes)
{
    // The second argument is the index of the main window's monitor. With 0 as that monitor and 1
    // and 2 taken, none is left and the result is -1.
    const QVector<QRect> monitors = {QRect(0, 0, 1280, 1024), QRect(1280, 0, 1280, 1024), QRect(2560, 0, 800, 600)};
    EXPECT_EQ(FreeMonitorFor(monitors, 0, {}), 1);
    EXPECT_EQ(FreeMonitorFor(monitors, 1, {}), 0);
    EXPECT_EQ(FreeMonitorFor(monitors, 0, {1}), 2);
    EXPECT_EQ(FreeMonitorFor(monitors, 0, {1, 2}), -1);
}

TEST(StockWindowSlots, TilesShareTheAreaWithoutGaps)
{
    // 400 does not divide by 3: the tiles start 133 apart, and the last must still end on the
    // area's bottom row, 399, as QRect counts it.
    const std::vector<QRect> rows = TileRects(QRect(0, 0, 600, 400), 3, true);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], QRect(0, 0, 600, 133));
    EXPECT_EQ(rows[1].top(), 133);
    EXPECT_EQ(rows[2].bottom(), 399);
    const std::vector<QRect> columns = TileRects(QRect(0, 0, 600, 400), 2, false);
    EXPECT_EQ(columns[1], QRect(300, 0, 300, 400));
    EXPECT_TRUE(TileRects(QRect(0, 0, 10, 10), 0, true).empty());
}

TEST(StockWindowSlots, CascadeStepsByTheTitleAndKeepsEveryChildInside)
{
    const std::vector<QRect> three = CascadeRects(QRect(0, 0, 600, 400), 3, 25);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[0], QRect(0, 0, 550, 350));
    EXPECT_EQ(three[2], QRect(50, 50, 550, 350));
    // In a small area the children keep half of it and the steps shrink.
    const std::vector<QRect> small = CascadeRects(QRect(0, 0, 200, 100), 5, 25);
    ASSERT_EQ(small.size(), 5u);
    EXPECT_EQ(small[0].size(), QSize(100, 50));
    EXPECT_EQ(small[4], QRect(100, 48, 100, 50));
    EXPECT_EQ(CascadeRects(QRect(10, 20, 300, 200), 1, 25)[0], QRect(10, 20, 300, 200));
    EXPECT_TRUE(CascadeRects(QRect(0, 0, 10, 10), 0, 25).empty());
}
