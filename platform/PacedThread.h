#pragma once
// The worker "thread" of the reader and the chart animation. Their thread body
// only runs a step on the main thread through the class library's
// synchronisation and then sleeps, so here the step is paced by a main-thread
// single-shot timer: there is no second thread, no lock and nothing to join.
//
// - Created suspended; Resume starts it, Suspend stops it, both idempotent
//   (callers always check Suspended() first).
// - After each step the object waits SleepMs() (read after the step, so a step
//   may set the pause for itself) and runs the next step; the timer is armed
//   only between steps, so a step that opens a modal dialog is never re-entered.
// - Suspend cancels a step that is due: nothing queued before Suspend runs
//   after it, also not inside a nested event loop.
// - Resume continues the pause that was interrupted (the step runs at once when
//   that pause is over, or when nothing has run yet).
// - Terminate ends it for good: no step runs afterwards. With FreeOnTerminate
//   the object deletes itself later through the event loop (deleteLater).
//   Deleting the object at any time is safe as well.
#include "platform/TickClock.h"

#include <QObject>
#include <QTimer>

class PacedThread : public QObject {
    Q_OBJECT
public:
    explicit PacedThread(bool createSuspended = true, QObject* parent = nullptr);
    ~PacedThread() override;

    void Resume();
    void Suspend();
    bool Suspended() const { return suspended_; }
    void Terminate();
    bool Terminated() const { return terminated_; }

    bool FreeOnTerminate() const { return freeOnTerminate_; }
    void SetFreeOnTerminate(bool on) { freeOnTerminate_ = on; }

    // The pause between steps in milliseconds (1 ms unless set).
    DWORD SleepMs() const { return sleepMs_; }
    void SetSleepMs(DWORD ms) { sleepMs_ = ms; }

protected:
    // The synchronised step; runs on the main thread.
    virtual void Step() = 0;

private:
    friend class PacedThreadTestAccess;
    // True while a step is due (running, not inside a step).
    bool StepPending() const;
    void Arm(DWORD delayMs);
    void OnTimeout();

    QTimer timer_;
    bool suspended_ = true;
    bool terminated_ = false;
    bool freeOnTerminate_ = false;
    bool inStep_ = false;
    bool everRun_ = false;
    DWORD sleepMs_ = 1;
    DWORD pauseStart_ = 0; // tick count when the current pause began
};
