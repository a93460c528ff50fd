#include "support/ManualTickClock.h"

ManualTickClock::ManualTickClock(DWORD start) : now_(start)
{
    SetTickSource([this] { return now_; });
}

ManualTickClock::~ManualTickClock() { SetTickSource({}); }

void ManualTickClock::Advance(DWORD ms)
{
    const DWORD target = now_ + ms;
    // The waiter due first within what is left of the step; a waiter armed
    // by an expiry runs in the same step when it falls inside it.
    DWORD in = 0;
    while (TickWaiter* first = FirstDueWaiter(now_, target - now_, &in)) {
        now_ += in;
        first->Expire();
    }
    now_ = target;
}
