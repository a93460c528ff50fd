#pragma once
// C_READ_DATA: the reader. Its step Poll runs on the main thread, paced with
// 1 ms between steps: it repaints the progress bar, asks for the periodic
// keep-alive and moves the socket's waiting bytes, unscrambled, into the
// receive ring, then posts UM_DATA_ARRIVED.
#include "platform/PacedThread.h"
#include "platform/TickClock.h"

class ServerLink;
class ClientSocketInterface;

class C_READ_DATA : public PacedThread {
    Q_OBJECT
public:
    // Created suspended, as every reader is.
    C_READ_DATA(ServerLink& link, ClientSocketInterface& socket);
    ~C_READ_DATA() override;

    // The synchronised step.
    void Poll();

    DWORD LastKeepAlive; // tick count when the step last asked for a keep-alive
    DWORD LastActivity;  // tick count of the last socket read or progress repaint

protected:
    void Step() override { Poll(); }

private:
    ServerLink& link_;
    ClientSocketInterface& socket_;
};
