#pragma once
// How every test lets the program's event loop run: WaitUntil runs it until a
// condition holds, PumpEvents delivers what is already posted and never waits.
// Real time enters a wait only as its fail-safe and as a short wake-up; no
// test asserts on it. The fail-safe ends a wait that is already broken, so it
// lies far beyond anything a loaded machine needs. Time that a rule depends on
// moves by the injectable tick clock (platform/TickClock.h, driven in tests by
// support/ManualTickClock.h), never by waiting.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <functional>

inline constexpr int kWaitFailSafeMs = 30000;

// Runs the event loop until done() holds or the fail-safe has passed;
// returns done(). The loop blocks between events instead of spinning, so
// parallel test programs do not starve each other; done() is checked after
// every pass.
inline bool WaitUntil(const std::function<bool()>& done, int failSafeMs = kWaitFailSafeMs)
{
    if (done())
        return true;
    // Wakes the blocking wait now and then, for conditions that change
    // without an event of this thread (a child process, a file).
    QTimer wake;
    wake.start(5);
    QElapsedTimer failSafe;
    failSafe.start();
    while (!done()) {
        if (failSafe.elapsed() > failSafeMs)
            return done();
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Delivers what is already posted (queued calls, deferred layouts, paints),
// a few rounds so that what those post in turn runs as well. Never waits.
inline void PumpEvents(int rounds = 5)
{
    for (int i = 0; i < rounds; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}
