#include "platform/Timer.h"

Timer::Timer(QObject* parent) : QObject(parent)
{
    timer_.setSingleShot(false);
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (enabled_ && OnTimer)
            OnTimer();
    });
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
    timer_.stop();
    if (enabled_ && interval_ > 0)
        timer_.start(interval_);
}
