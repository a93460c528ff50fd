#pragma once
// How every test waits. Nothing here measures time: a wait ends when its
// condition holds, and the fail-safe only stops a test that is already broken,
// so it is far beyond anything a loaded machine needs. Time that a rule
// depends on moves by the injectable tick clock, never by waiting.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <functional>

inline constexpr int kWaitFailSafeMs = 30000;

// Runs the event loop until done() holds; returns done(). The loop sleeps
// between events instead of spinning, so parallel test programs do not starve
// each other.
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
