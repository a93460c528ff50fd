/*
 * Serves ticks from the steady clock unless a replacement function is installed, which a
 * ManualTickClock does for its own lifetime.
 */
#include "platform/TickClock.h"

#include <chrono>
#include <thread>

namespace {
std::function<DWORD()>& Source()
{
    static std::function<DWORD()> source;
    return source;
}
} // namespace

DWORD GetTickCount()
{
    if (Source())
        return Source()();
    using namespace std::chrono;
    auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    // Keeps the low 32 bits, so 4294967296 ms reads as 0 again and elapsed time needs unsigned
    // subtraction.
    return static_cast<DWORD>(static_cast<std::uint64_t>(ms));
}

void Sleep(DWORD ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void SetTickSource(std::function<DWORD()> source) { Source() = std::move(source); }

ManualTickClock::ManualTickClock(DWORD start) : now_(start)
{
    SetTickSource([this] { return now_; });
}

ManualTickClock::~ManualTickClock() { SetTickSource({}); }
