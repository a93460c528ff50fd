#include "link/ClientRead.h"

#include <algorithm>
#include <memory>
#include <new>

#include "link/ServerLink.h"
#include "platform/ClientSocket.h"

namespace {
// Milliseconds from stamp until a rule of the given period is due: at the
// first tick past the period (strictly, or at it when atPeriod), or at the
// wrap of the tick count when that comes first, since a count below the
// stamp makes the rule due as well.
DWORD DueAfter(DWORD now, DWORD stamp, DWORD period, bool atPeriod)
{
    if (now < stamp)
        return 0;
    const DWORD passed = now - stamp;
    const DWORD wait = atPeriod ? period : period + 1;
    const DWORD toRule = passed >= wait ? 0 : wait - passed;
    const DWORD toWrap = DWORD(0) - now; // 0 only at the wrap itself, which the check above covers
    return toWrap != 0 ? std::min(toRule, toWrap) : toRule;
}
} // namespace

C_READ_DATA::C_READ_DATA(ServerLink& link, ClientSocketInterface& socket)
    : LastKeepAlive(GetTickCount()), LastActivity(LastKeepAlive), link_(link), socket_(socket)
{
    rules_.OnExpire = [this] { Step(); };
    socket_.OnReadyRead = [this] {
        // Bytes that come while suspended wait in the socket for Resume.
        if (Running() && !inStep_)
            Step();
    };
}

C_READ_DATA::~C_READ_DATA()
{
    socket_.OnReadyRead = nullptr;
    rules_.Stop();
}

void C_READ_DATA::Resume()
{
    if (terminated_ || !suspended_)
        return;
    suspended_ = false;
    ArmRules();
    const unsigned generation = ++generation_;
    QMetaObject::invokeMethod(
        this,
        [this, generation] {
            if (generation == generation_ && Running() && !inStep_)
                Step();
        },
        Qt::QueuedConnection);
}

void C_READ_DATA::Suspend()
{
    if (terminated_ || suspended_)
        return;
    suspended_ = true;
    ++generation_;
    rules_.Stop();
}

void C_READ_DATA::Terminate()
{
    if (terminated_)
        return;
    terminated_ = true;
    ++generation_;
    rules_.Stop();
}

void C_READ_DATA::Step()
{
    inStep_ = true;
    Poll();
    inStep_ = false;
    if (Running())
        ArmRules();
}

void C_READ_DATA::ArmRules()
{
    const DWORD now = GetTickCount();
    const DWORD progress = DueAfter(now, LastActivity, PROGRESS_REPAINT_MS, true);
    const DWORD keepAlive = DueAfter(now, LastKeepAlive, KEEP_ALIVE_PERIOD_MS, false);
    rules_.Start(std::min(progress, keepAlive));
}

void C_READ_DATA::Poll()
{
    DWORD now = GetTickCount();
    if (now - LastActivity >= PROGRESS_REPAINT_MS || now < LastActivity) {
        link_.DrawProgress();
        LastActivity = now;
    }
    now = GetTickCount();
    if (now - LastKeepAlive > KEEP_ALIVE_PERIOD_MS || now < LastKeepAlive) {
        link_.SendKeepAlive();
        LastKeepAlive = now;
    }
    if (!socket_.Connected())
        return;
    const int waiting = socket_.ReceiveLength();
    if (waiting <= 0)
        return;
    // Never more than the ring's free space: unread bytes are never
    // overwritten, the rest waits in the socket until the parser has run
    // (its resume of the reader reads it).
    RECEIVE_RING& ring = link_.Ring();
    const int free = ring.Free();
    if (free <= 0)
        return;
    const int want = std::min(waiting, free);
    std::unique_ptr<std::uint8_t[]> buffer(new (std::nothrow) std::uint8_t[std::size_t(want)]);
    if (!buffer)
        return;
    int got = socket_.ReceiveBuf(buffer.get(), want);
    if (got == 0)
        got = socket_.ReceiveBuf(buffer.get(), 1);
    if (got > 0) {
        ring.Write(buffer.get(), got, [](std::uint8_t b) { return UnscrambleReplyByte(b); });
        link_.Host().DataArrived();
    }
    LastActivity = GetTickCount();
}
