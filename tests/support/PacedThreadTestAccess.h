#pragma once
// Drives a paced thread's step without its timer, and shows how the timer
// was armed.
#include "platform/PacedThread.h"

class PacedThreadTestAccess {
public:
    // True while a step is due (running, not inside a step).
    static bool StepPending(const PacedThread& t) { return t.StepPending(); }
    // Runs the due step now instead of waiting for the timer, as the timer
    // would; false (and nothing runs) when no step is due.
    static bool RunPendingStep(PacedThread& t)
    {
        if (!t.StepPending())
            return false;
        t.timer_.stop();
        t.OnTimeout();
        return true;
    }
    // The delay the timer was armed with, -1 when it is not armed.
    static int ArmedDelayMs(const PacedThread& t) { return t.timer_.isActive() ? t.timer_.interval() : -1; }
};
