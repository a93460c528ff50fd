#include "platform/Timer.h"

Timer::Timer(QObject* parent) : QObject(parent)
{
    timer_.setSingleShot(false);
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (enabled_ && OnTimer)
            OnTimer();
    });
}

void Timer::SetEnabled(bool on)
{
    enabled_ = on;
    Restart();
}

void Timer::SetInterval(int ms)
{
    interval_ = ms < 0 ? 0 : ms;
    Restart();
}

void Timer::Restart()
{
    timer_.stop();
    if (enabled_ && interval_ > 0)
        timer_.start(interval_);
}
