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

// A clock for tests: starts at a given tick and moves only when told.
class ManualTickClock {
public:
    explicit ManualTickClock(DWORD start = 0);
    ~ManualTickClock(); // restores the real clock
    void Advance(DWORD ms) { now_ += ms; }
    void Set(DWORD t) { now_ = t; }
    DWORD Now() const { return now_; }

private:
    DWORD now_;
};
