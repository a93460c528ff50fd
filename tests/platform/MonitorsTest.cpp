/*
 * Checks monitor lookup and pointer moves, both on the running Qt platform and through replaceable
 * seams. The seams outlast a single call, so the tests pass an empty value to go back to the real
 * screens and pointer.
 */
#include "platform/Monitors.h"
#include "platform/MousePointer.h"
#include "support/FixedPlatform.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace {

TEST(Monitors, RealScreensOffscreenHaveOne)
{
    SetMonitorsForTests({});
    EXPECT_GE(MonitorCount(), 1);
    EXPECT_FALSE(MonitorRect(0).isEmpty());
    EXPECT_TRUE(MonitorRect(MonitorCount()).isNull());
    EXPECT_TRUE(MonitorRect(-1).isNull());
}

TEST(Monitors, SeamGivesFixedMonitors)
{
    SetMonitorsForTests({QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)});
    EXPECT_EQ(MonitorCount(), 2);
    EXPECT_EQ(MonitorRect(1), QRect(1920, 0, 1280, 1024));
    EXPECT_EQ(MonitorAt(QPoint(10, 10)), 0);
    // The first monitor ends at x 1919, so 1920 already belongs to the second.
    EXPECT_EQ(MonitorAt(QPoint(1920, 500)), 1);
    EXPECT_EQ(MonitorAt(QPoint(5000, 100)), 1);  // nearest
    EXPECT_EQ(MonitorAt(QPoint(-300, 2000)), 0); // nearest
    SetMonitorsForTests({});
    EXPECT_GE(MonitorCount(), 1);
}

TEST(MousePointer, SeamReceivesMovesAndClientPointsMapToScreen)
{
    QWidget top;
    top.setGeometry(100, 50, 200, 100);
    QWidget child(&top);
    child.setGeometry(10, 20, 50, 50);
    top.show();
    const QPoint screen = ClientToScreen(&child, QPoint(3, 4));
    // (13, 24) is the child's offset (10, 20) plus the point (3, 4). Subtracting the window's own
    // origin makes the result independent of where the window was placed.
    EXPECT_EQ(screen - ClientToScreen(&top, QPoint(0, 0)), QPoint(13, 24));
    EXPECT_EQ(ClientToScreen(nullptr, QPoint(7, 8)), QPoint(7, 8));

    QVector<QPoint> moves;
    SetPointerMover([&](const QPoint& p) { moves.push_back(p); });
    SetPointerPos(screen);
    EXPECT_EQ(moves, QVector<QPoint>{screen});
    EXPECT_EQ(PointerPos(), screen);
    SetPointerMover({});
    SetPointerPos(QPoint(1, 1)); // best effort on the real platform; must not fail
    EXPECT_EQ(moves.size(), 1);
}

} // namespace
