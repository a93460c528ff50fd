#include "platform/TickClock.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace {
std::function<DWORD()>& Source()
{
    static std::function<DWORD()> source;
    return source;
}

std::vector<TickWaiter*>& Waiters()
{
    static std::vector<TickWaiter*> waiters;
    return waiters;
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

bool TickSourceReplaced() { return bool(Source()); }

void SetTickSource(std::function<DWORD()> source)
{
    // What is left of every wait is measured on the old clock and carried
    // over to the new one.
    std::vector<std::pair<TickWaiter*, DWORD>> left;
    const DWORD before = GetTickCount();
    for (TickWaiter* w : Waiters()) {
        DWORD ms = 0;
        if (w->DueIn(before, &ms))
            left.emplace_back(w, ms);
    }
    Source() = std::move(source);
    for (auto& [w, ms] : left)
        if (std::find(Waiters().begin(), Waiters().end(), w) != Waiters().end())
            w->SourceChanged(ms);
}

TickWaiter::TickWaiter() { Waiters().push_back(this); }

TickWaiter::~TickWaiter()
{
    auto& all = Waiters();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

std::uint64_t NextArmOrder()
{
    static std::uint64_t order = 0;
    return ++order;
}

TickWaiter* FirstDueWaiter(DWORD now, DWORD withinMs, DWORD* dueInMs)
{
    TickWaiter* first = nullptr;
    DWORD firstIn = 0;
    for (TickWaiter* w : Waiters()) {
        DWORD in = 0;
        if (!w->DueIn(now, &in) || in > withinMs)
            continue;
        if (!first || in < firstIn || (in == firstIn && w->ArmOrder < first->ArmOrder)) {
            first = w;
            firstIn = in;
        }
    }
    if (first && dueInMs)
        *dueInMs = firstIn;
    return first;
}
