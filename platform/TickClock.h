#pragma once
// The 32-bit millisecond tick counter (wrapping, monotonic) and Sleep.
// Tests replace the clock so that rules of 10 s or 15 s run in milliseconds.
#include <cstdint>
#include <functional>

using DWORD = std::uint32_t;

DWORD GetTickCount();
void Sleep(DWORD ms);

// Replaces the tick source; an empty function restores the real clock.
void SetTickSource(std::function<DWORD()> source);
// True while a replaced source gives the tick count.
bool TickSourceReplaced();

// Something that waits for a tick count of this clock (platform/Timer.h).
// Under the real clock it waits by itself; under a replaced source, whoever
// drives that source runs it when its due tick comes (FirstDueWaiter).
class TickWaiter {
public:
    TickWaiter();
    virtual ~TickWaiter();
    TickWaiter(const TickWaiter&) = delete;
    TickWaiter& operator=(const TickWaiter&) = delete;

    // Milliseconds from now until the due tick (0 when it has come); false
    // when nothing is due.
    virtual bool DueIn(DWORD now, DWORD* ms) const = 0;
    // The due tick has come.
    virtual void Expire() = 0;
    // The tick source was replaced or restored: the wait starts again on it
    // with the time that was left.
    virtual void SourceChanged(DWORD leftMs) = 0;

    std::uint64_t ArmOrder = 0; // waiters due at the same tick expire in this order
};
std::uint64_t NextArmOrder();

// The waiter due first within withinMs of now, and in *dueInMs how long
// until it is due; of waiters due at the same tick, the one armed first.
// Null when none is due by then. Whoever drives a replaced tick source runs
// the waiters with it.
TickWaiter* FirstDueWaiter(DWORD now, DWORD withinMs, DWORD* dueInMs);
