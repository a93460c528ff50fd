#pragma once
// Timers whose due time is a tick count of platform/TickClock: under the real
// clock they wait as a system timer does; under a test's manual clock they
// run when the clock is advanced past their due tick, without real waiting.
#include <QObject>
#include <QTimer>
#include <functional>

#include "platform/TickClock.h"

// One pending expiry at a time: Start arms (or re-arms) it, Stop cancels it.
// OnExpire runs on the thread that owns the object, from its event loop or
// from whatever drives a replaced tick source (FirstDueWaiter).
class TickTimer : public QObject, public TickWaiter {
    Q_OBJECT
public:
    explicit TickTimer(QObject* parent = nullptr);
    ~TickTimer() override;

    void Start(DWORD delayMs);
    void Stop();
    bool Active() const { return armed_; }
    // Milliseconds until the expiry, -1 when none is pending.
    long long RemainingMs() const;

    std::function<void()> OnExpire;

    bool DueIn(DWORD now, DWORD* ms) const override;
    void Expire() override;
    void SourceChanged(DWORD leftMs) override;

private:
    void WaitReal(DWORD ms);
    QTimer timer_;
    bool armed_ = false;
    DWORD due_ = 0;
};

// A timer with the Enabled / Interval / OnTimer properties the forms use.
// Setting Interval while enabled restarts the count.
class Timer : public QObject {
    Q_OBJECT
public:
    explicit Timer(QObject* parent = nullptr);

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);
    int Interval() const { return interval_; }
    void SetInterval(int ms);

    std::function<void()> OnTimer;

private:
    void Restart();
    TickTimer timer_;
    bool enabled_ = false;
    int interval_ = 1000;
};
