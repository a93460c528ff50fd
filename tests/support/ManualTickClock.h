#pragma once
#include "platform/TickClock.h"

// A clock for tests: starts at a given tick and moves only when told.
// Advance runs every waiter whose due tick it passes, in due order, with the
// clock set to that waiter's due tick while it runs; Set jumps without
// running any.
class ManualTickClock {
public:
    explicit ManualTickClock(DWORD start = 0);
    ~ManualTickClock(); // restores the real clock
    void Advance(DWORD ms);
    void Set(DWORD t) { now_ = t; }
    DWORD Now() const { return now_; }

private:
    DWORD now_;
};
