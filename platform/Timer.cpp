#include "platform/Timer.h"

TickTimer::TickTimer(QObject* parent) : QObject(parent)
{
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (!armed_ || TickSourceReplaced())
            return;
        DWORD left = 0;
        DueIn(GetTickCount(), &left);
        if (left > 0) {
            WaitReal(left); // the system timer came early by the tick count
            return;
        }
        Expire();
    });
}

TickTimer::~TickTimer() { timer_.stop(); }

void TickTimer::WaitReal(DWORD ms)
{
    // QTimer takes an int; no delay of the callers comes near its range.
    timer_.start(ms > 0x7FFFFFFFu ? 0x7FFFFFFF : int(ms));
}

void TickTimer::Start(DWORD delayMs)
{
    armed_ = true;
    due_ = GetTickCount() + delayMs;
    ArmOrder = NextArmOrder();
    if (TickSourceReplaced())
        timer_.stop();
    else
        WaitReal(delayMs);
}

void TickTimer::Stop()
{
    armed_ = false;
    timer_.stop();
}

bool TickTimer::DueIn(DWORD now, DWORD* ms) const
{
    if (!armed_)
        return false;
    // Signed distance: a due tick just behind the clock has come (the count wraps).
    const auto distance = std::int32_t(due_ - now);
    *ms = distance > 0 ? DWORD(distance) : 0;
    return true;
}

long long TickTimer::RemainingMs() const
{
    DWORD ms = 0;
    return DueIn(GetTickCount(), &ms) ? (long long)ms : -1;
}

void TickTimer::Expire()
{
    if (!armed_)
        return;
    armed_ = false;
    timer_.stop();
    if (OnExpire)
        OnExpire();
}

void TickTimer::SourceChanged(DWORD leftMs)
{
    if (armed_)
        Start(leftMs);
}

Timer::Timer(QObject* parent) : QObject(parent)
{
    timer_.OnExpire = [this] {
        // Repeating: the next count starts before the handler runs, as a
        // system timer's does; a handler that disables the timer stops it.
        if (!enabled_ || interval_ <= 0)
            return;
        timer_.Start(DWORD(interval_));
        if (OnTimer)
            OnTimer();
    };
}

// Setting a property to the value it already has leaves a running count alone,
// so a repeated "enable" cannot push a pending tick back.
void Timer::SetEnabled(bool on)
{
    if (on == enabled_)
        return;
    enabled_ = on;
    Restart();
}

void Timer::SetInterval(int ms)
{
    ms = ms < 0 ? 0 : ms;
    if (ms == interval_)
        return;
    interval_ = ms;
    Restart();
}

void Timer::Restart()
{
    timer_.Stop();
    if (enabled_ && interval_ > 0)
        timer_.Start(DWORD(interval_));
}
