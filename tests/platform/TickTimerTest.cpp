// Timers on the tick clock: a test's manual clock runs them as it passes
// their due tick, in due order, and a wait carries over when the clock is
// replaced.
#include "platform/Timer.h"
#include "support/EventLoopWait.h"
#include "support/ManualTickClock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(TickTimer, ManualClockRunsDueTimersInOrderAtTheirOwnTicks)
{
    ManualTickClock clock(100);
    std::vector<std::pair<std::string, DWORD>> ran;
    TickTimer late, early, same;
    late.OnExpire = [&] { ran.emplace_back("late", GetTickCount()); };
    early.OnExpire = [&] {
        ran.emplace_back("early", GetTickCount());
        same.Start(20); // armed by an expiry, due inside the same step
    };
    same.OnExpire = [&] { ran.emplace_back("same", GetTickCount()); };
    late.Start(50);
    early.Start(10);
    clock.Advance(9);
    EXPECT_TRUE(ran.empty());
    clock.Advance(100);
    EXPECT_EQ(ran, (std::vector<std::pair<std::string, DWORD>>{{"early", 110}, {"same", 130}, {"late", 150}}));
    EXPECT_EQ(clock.Now(), 209u);
    EXPECT_FALSE(late.Active());
}

TEST(TickTimer, StoppedTimerNeverRuns)
{
    ManualTickClock clock;
    int runs = 0;
    TickTimer t;
    t.OnExpire = [&] { ++runs; };
    t.Start(5);
    t.Stop();
    clock.Advance(10);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(t.RemainingMs(), -1);
}

TEST(TickTimer, WaitAcrossTheWrapOfTheTickCount)
{
    ManualTickClock clock(0xFFFFFFF0u);
    int runs = 0;
    TickTimer t;
    t.OnExpire = [&] { ++runs; };
    t.Start(32);
    EXPECT_EQ(t.RemainingMs(), 32);
    clock.Advance(31);
    EXPECT_EQ(runs, 0);
    clock.Advance(1);
    EXPECT_EQ(runs, 1);
}

TEST(TickTimer, WaitArmedOnTheRealClockCarriesOverToAManualOne)
{
    int runs = 0;
    TickTimer t;
    t.OnExpire = [&] { ++runs; };
    t.Start(60000);
    ManualTickClock clock(5);
    const long long left = t.RemainingMs();
    EXPECT_GT(left, 59000);
    EXPECT_LE(left, 60000);
    clock.Advance(DWORD(left) - 1);
    EXPECT_EQ(runs, 0);
    clock.Advance(1);
    EXPECT_EQ(runs, 1);
}

TEST(FormTimer, RepeatsEveryIntervalOfTheClockUntilDisabled)
{
    ManualTickClock clock;
    Timer timer;
    std::vector<DWORD> at;
    timer.OnTimer = [&] {
        at.push_back(GetTickCount());
        if (at.size() == 3)
            timer.SetEnabled(false);
    };
    timer.SetInterval(100);
    timer.SetEnabled(true);
    clock.Advance(1000);
    EXPECT_EQ(at, (std::vector<DWORD>{100, 200, 300}));
    // A repeated enable leaves a running count alone.
    timer.SetEnabled(true);
    clock.Advance(50);
    timer.SetEnabled(true);
    clock.Advance(50);
    EXPECT_EQ(at.size(), 4u);
}

TEST(FormTimer, RealClockTimerStillFiresFromTheEventLoop)
{
    Timer timer;
    int runs = 0;
    timer.OnTimer = [&] {
        ++runs;
        timer.SetEnabled(false);
    };
    timer.SetInterval(1);
    timer.SetEnabled(true);
    EXPECT_TRUE(WaitUntil([&] { return runs == 1; }));
}

} // namespace
