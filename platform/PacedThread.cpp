#include "platform/PacedThread.h"

#include <QPointer>

PacedThread::PacedThread(bool createSuspended, QObject* parent) : QObject(parent)
{
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] { OnTimeout(); });
    pauseStart_ = GetTickCount();
    if (!createSuspended)
        Resume();
}

PacedThread::~PacedThread() { timer_.stop(); }

void PacedThread::Resume()
{
    if (terminated_ || !suspended_)
        return;
    suspended_ = false;
    if (inStep_)
        return; // the running step arms the next one when it returns
    if (!everRun_) {
        Arm(0);
        return;
    }
    // Go on with the pause that Suspend interrupted (the tick count wraps).
    const DWORD passed = GetTickCount() - pauseStart_;
    Arm(passed >= sleepMs_ ? 0 : sleepMs_ - passed);
}

void PacedThread::Suspend()
{
    if (terminated_ || suspended_)
        return;
    suspended_ = true;
    timer_.stop();
}

void PacedThread::Terminate()
{
    if (terminated_)
        return;
    terminated_ = true;
    timer_.stop();
    if (freeOnTerminate_)
        deleteLater();
}

bool PacedThread::StepPending() const { return !terminated_ && !suspended_ && !inStep_; }

void PacedThread::Arm(DWORD delayMs)
{
    // QTimer takes an int; no pause of the callers comes near its range.
    timer_.start(delayMs > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int>(delayMs));
}

void PacedThread::OnTimeout()
{
    // A timeout that was already queued when Suspend or Terminate came is void.
    if (!StepPending())
        return;
    inStep_ = true;
    everRun_ = true;
    QPointer<PacedThread> alive(this);
    Step();
    if (alive.isNull())
        return; // the step's owner deleted this object (a nested event loop ran)
    inStep_ = false;
    pauseStart_ = GetTickCount();
    if (!terminated_ && !suspended_)
        Arm(sleepMs_);
}
