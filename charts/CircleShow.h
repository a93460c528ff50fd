#pragma once
// C_CIRCLE_SHOW paces the day chart's animation frames for one stock window:
// each step runs on the main thread and is followed by a pause as long as the
// step took, within 40..1000 ms (at most 25 frames a second, never more than
// a second between frames). The step draws only while the window shows its
// day page.
#include <optional>

#include "charts/ClientPage.h"
#include "charts/PageEngine.h"
#include "platform/PacedThread.h"
#include "platform/TickClock.h"

// The pause after a step that started at tick `start` and ended at `end`
// (32-bit tick counts; the difference is taken modulo 2^32).
DWORD CircleShowPause(DWORD start, DWORD end);

class C_CIRCLE_SHOW : public PacedThread {
    Q_OBJECT
public:
    static constexpr DWORD kMinPauseMs = 40;
    static constexpr DWORD kMaxPauseMs = 1000;

    // The charts belong to the stock window, which stops this pacer (Suspend
    // or Terminate) before it deletes them.
    C_CIRCLE_SHOW(bool createSuspended, PageEngine* dayChart, PageEngine* min10Chart, PageEngine* min20Chart,
                  QObject* parent = nullptr);

    // The page now shown; the frames run only on the day page.
    void SetActiveSheet(ClientPage page);
    // No page is shown (none was set, or the window's pages are gone): nothing is drawn.
    void ClearActiveSheet();
    // One step's work: the day chart's frame when the day page is shown.
    void Tick();

    DWORD LastTick = 0;

protected:
    void Step() override;

private:
    PageEngine* DayChart;
    PageEngine* Min10Chart;
    PageEngine* Min20Chart;
    std::optional<ClientPage> ActiveSheet;
};
