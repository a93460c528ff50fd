#include "platform/PacedThread.h"
#include "support/EventLoopWait.h"
#include "support/ManualTickClock.h"
#include "support/PacedThreadTestAccess.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>

#include <functional>

namespace {

class CountingThread : public PacedThread {
public:
    using PacedThread::PacedThread;
    int steps = 0;
    int depth = 0;
    int maxDepth = 0;
    std::function<void()> body;

protected:
    void Step() override
    {
        ++steps;
        ++depth;
        if (depth > maxDepth)
            maxDepth = depth;
        if (body)
            body();
        --depth;
    }
};

TEST(PacedThread, CreatedSuspendedRunsNothingUntilResumed)
{
    CountingThread t;
    EXPECT_TRUE(t.Suspended());
    EXPECT_FALSE(t.Terminated());
    EXPECT_FALSE(PacedThreadTestAccess::StepPending(t));
    EXPECT_FALSE(PacedThreadTestAccess::RunPendingStep(t));
    t.SetSleepMs(0);
    PumpEvents(20);
    EXPECT_EQ(t.steps, 0);

    t.Resume();
    EXPECT_FALSE(t.Suspended());
    EXPECT_EQ(PacedThreadTestAccess::ArmedDelayMs(t), 0); // the first step is due at once
    EXPECT_TRUE(PacedThreadTestAccess::RunPendingStep(t));
    EXPECT_TRUE(PacedThreadTestAccess::RunPendingStep(t));
    EXPECT_EQ(t.steps, 2);
}

TEST(PacedThread, CreatedRunningWhenAsked)
{
    CountingThread t(false);
    EXPECT_FALSE(t.Suspended());
    EXPECT_TRUE(PacedThreadTestAccess::StepPending(t));
}

TEST(PacedThread, TimerRunsStepsOnTheEventLoop)
{
    CountingThread t;
    t.SetSleepMs(1);
    t.Resume();
    // One timer: each pass of the loop runs at most one step.
    EXPECT_TRUE(WaitUntil([&] { return t.steps >= 3; }));
    EXPECT_EQ(t.steps, 3);
}

TEST(PacedThread, StepQueuedBeforeSuspendNeverRuns)
{
    CountingThread t;
    t.SetSleepMs(0);
    t.Resume(); // a step is now due on the event loop
    t.Suspend();
    EXPECT_FALSE(PacedThreadTestAccess::RunPendingStep(t));
    PumpEvents(20);
    EXPECT_EQ(t.steps, 0);

    // Suspended from inside a nested event loop of another step: the due step
    // of the second object does not run in that loop.
    CountingThread other;
    other.SetSleepMs(0);
    other.Resume();
    CountingThread outer;
    outer.body = [&] {
        other.Suspend();
        PumpEvents(20);
    };
    outer.Resume();
    PacedThreadTestAccess::RunPendingStep(outer);
    EXPECT_EQ(other.steps, 0);
}

TEST(PacedThread, StepIsNeverReenteredFromANestedLoop)
{
    // A step that runs a modal loop (a message box) must not be started again
    // inside it, also when code in the step suspends and resumes the object.
    CountingThread t;
    t.SetSleepMs(0);
    t.body = [&] {
        if (t.steps > 1)
            return;
        t.Suspend();
        t.Resume();
        PumpEvents(50);
    };
    t.Resume();
    PacedThreadTestAccess::RunPendingStep(t);
    EXPECT_EQ(t.maxDepth, 1);
    EXPECT_EQ(t.steps, 1);
    // After the step the next one is armed as usual.
    EXPECT_EQ(PacedThreadTestAccess::ArmedDelayMs(t), 0);
    EXPECT_TRUE(PacedThreadTestAccess::RunPendingStep(t));
}

TEST(PacedThread, StepSetsItsOwnPause)
{
    // The animation measures its step and sets the pause from it.
    CountingThread t;
    t.body = [&] { t.SetSleepMs(t.steps == 1 ? 300 : 40); };
    t.Resume();
    PacedThreadTestAccess::RunPendingStep(t);
    EXPECT_EQ(PacedThreadTestAccess::ArmedDelayMs(t), 300);
    PacedThreadTestAccess::RunPendingStep(t);
    EXPECT_EQ(PacedThreadTestAccess::ArmedDelayMs(t), 40);
}

TEST(PacedThread, ResumeContinuesTheInterruptedPause)
{
    ManualTickClock clock(1000);
    CountingThread t;
    t.SetSleepMs(100);
    t.Resume();
    PacedThreadTestAccess::RunPendingStep(t); // the pause starts at 1000
    EXPECT_EQ(PacedThreadTestAccess::ArmedDelayMs(t), 100);
    clock.Set(1030);
    t.Suspend();
    EXPECT_EQ(PacedThreadTestAccess::ArmedDelayMs(t), -1);
    clock.Set(1050);
    t.Resume();
    EXPECT_EQ(PacedThreadTestAccess::ArmedDelayMs(t), 50);
    t.Suspend();
    clock.Set(1200);
    t.Resume();
    EXPECT_EQ(PacedThreadTestAccess::ArmedDelayMs(t), 0);
    // Idempotent: a second Resume changes nothing.
    t.Resume();
    EXPECT_EQ(PacedThreadTestAccess::ArmedDelayMs(t), 0);
}

TEST(PacedThread, ResumedPauseAcrossTickWrap)
{
    ManualTickClock wrap(0xFFFFFFF0u);
    CountingThread w;
    w.SetSleepMs(100);
    w.Resume();
    PacedThreadTestAccess::RunPendingStep(w);
    wrap.Set(0x00000010u); // 32 ms later
    w.Suspend();
    w.Resume();
    EXPECT_EQ(PacedThreadTestAccess::ArmedDelayMs(w), 68);
}

TEST(PacedThread, TerminateEndsForGood)
{
    CountingThread t;
    t.SetSleepMs(0);
    t.Resume();
    PacedThreadTestAccess::RunPendingStep(t);
    t.Terminate();
    EXPECT_TRUE(t.Terminated());
    EXPECT_FALSE(PacedThreadTestAccess::RunPendingStep(t));
    t.Resume();
    EXPECT_FALSE(PacedThreadTestAccess::StepPending(t));
    PumpEvents(20);
    EXPECT_EQ(t.steps, 1);

    // Terminated while suspended (the window closes on another page).
    CountingThread s;
    s.Terminate();
    s.Resume();
    EXPECT_FALSE(PacedThreadTestAccess::RunPendingStep(s));

    // Terminated by its own step: no further step is armed.
    CountingThread self;
    self.SetSleepMs(0);
    self.body = [&] { self.Terminate(); };
    self.Resume();
    PacedThreadTestAccess::RunPendingStep(self);
    EXPECT_EQ(PacedThreadTestAccess::ArmedDelayMs(self), -1);
    PumpEvents(20);
    EXPECT_EQ(self.steps, 1);
}

TEST(PacedThread, FreeOnTerminateDeletesThroughTheEventLoop)
{
    QPointer<CountingThread> t = new CountingThread;
    t->SetFreeOnTerminate(true);
    t->Resume();
    t->Terminate();
    ASSERT_FALSE(t.isNull()); // still usable until control returns to the loop
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(t.isNull());

    // Without the flag the owner keeps it.
    CountingThread kept;
    kept.Terminate();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(kept.Terminated());
}

TEST(PacedThread, DeletedInsideItsOwnStepIsSafe)
{
    // The owner may be destroyed (and delete the object) in a nested loop of a step.
    struct SelfDeleting : PacedThread {
        void Step() override { delete this; }
    };
    auto* t = new SelfDeleting;
    QPointer<SelfDeleting> guard(t);
    t->Resume();
    PacedThreadTestAccess::RunPendingStep(*t);
    EXPECT_TRUE(guard.isNull());
    PumpEvents(20);
}

TEST(PacedThread, ParentDeletesIt)
{
    auto* owner = new QObject;
    QPointer<CountingThread> t = new CountingThread(true, owner);
    t->Resume();
    delete owner;
    EXPECT_TRUE(t.isNull());
    PumpEvents(20);
}

} // namespace
