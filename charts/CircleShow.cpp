/*
 * Each step times one Tick with the tick counter and hands the clamped duration to SetSleepMs, so
 * slower frames are followed by longer pauses.
 */
#include "charts/CircleShow.h"

#include <algorithm>

DWORD CircleShowPause(DWORD start, DWORD end)
{
    const DWORD duration = end - start; // wraps with the tick counter
    return std::clamp(duration, C_CIRCLE_SHOW::kMinPauseMs, C_CIRCLE_SHOW::kMaxPauseMs);
}

C_CIRCLE_SHOW::C_CIRCLE_SHOW(bool createSuspended, PageEngine* dayChart, PageEngine* min10Chart,
                             PageEngine* min20Chart, QObject* parent)
    : PacedThread(createSuspended, parent), DayChart(dayChart), Min10Chart(min10Chart), Min20Chart(min20Chart)
{
    SetSleepMs(kMinPauseMs);
}

void C_CIRCLE_SHOW::SetActiveSheet(ClientPage page) { ActiveSheet = page; }

void C_CIRCLE_SHOW::ClearActiveSheet() { ActiveSheet.reset(); }

void C_CIRCLE_SHOW::Tick()
{
    if (!ActiveSheet || DayChart == nullptr || Min10Chart == nullptr || Min20Chart == nullptr)
        return;
    if (*ActiveSheet == ClientPage::DayK)
        DayChart->Present();
}

void C_CIRCLE_SHOW::Step()
{
    LastTick = GetTickCount();
    Tick();
    const DWORD end = GetTickCount();
    // Must come before LastTick changes meaning: it holds the start tick up to here and the step's
    // duration afterwards. Start 1000 and end 1120 give a 120 ms pause and leave LastTick at 120.
    SetSleepMs(CircleShowPause(LastTick, end));
    LastTick = end - LastTick;
}
