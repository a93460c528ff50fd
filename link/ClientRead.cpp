/*
 * Moves bytes from the socket into the link's receive ring and tells the main window when some
 * have arrived. Each step first sees to the progress repaint and the keep-alive, which therefore
 * go on without a connection or data.
 */
#include "link/ClientRead.h"

#include <algorithm>
#include <memory>
#include <new>

#include "link/ServerLink.h"
#include "platform/ClientSocket.h"

C_READ_DATA::C_READ_DATA(ServerLink& link, ClientSocketInterface& socket)
    : PacedThread(true), LastKeepAlive(GetTickCount()), LastActivity(LastKeepAlive), link_(link), socket_(socket)
{
}

C_READ_DATA::~C_READ_DATA() = default;

void C_READ_DATA::Poll()
{
    DWORD now = GetTickCount();
    // The second test catches the tick count wrapping to zero.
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
    // overwritten, the rest waits in the socket for the next step.
    const int free = (link_.RingRead - link_.RingWrite - 1 + RECEIVE_RING_SIZE) % RECEIVE_RING_SIZE;
    if (free <= 0)
        return;
    const int want = std::min(waiting, free);
    std::unique_ptr<std::uint8_t[]> buffer(new (std::nothrow) std::uint8_t[std::size_t(want)]);
    if (!buffer)
        return;
    int got = socket_.ReceiveBuf(buffer.get(), want);
    // A zero result gets one more try with a single byte.
    if (got == 0)
        got = socket_.ReceiveBuf(buffer.get(), 1);
    if (got > 0) {
        std::uint8_t* ring = link_.ReceiveRingBuffer();
        for (int i = 0; i < got; ++i) {
            ring[link_.RingWrite] = UnscrambleReplyByte(buffer[std::size_t(i)]);
            if (++link_.RingWrite >= RECEIVE_RING_SIZE)
                link_.RingWrite = 0;
        }
        link_.Host().PostToMainWindow(UM_DATA_ARRIVED);
    }
    LastActivity = GetTickCount();
}
