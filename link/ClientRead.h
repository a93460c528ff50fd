#pragma once
// C_READ_DATA: the reader. Its step Poll runs on the main thread when the
// socket has bytes to read and when one of its clock rules is due: it
// repaints the progress bar 300 ms after the last activity, asks for the
// periodic keep-alive every 10 s (connected or not) and moves the socket's
// waiting bytes, unscrambled, into the receive ring, then reports
// DataArrived to the link's host (UM_DATA_ARRIVED in the main window).
// Between those moments nothing runs, so an idle link does not wake the
// process.
//
// Suspend stops it (nothing due or queued before Suspend runs after it);
// Resume runs a step from the event loop, which reads what arrived while it
// was suspended and catches up with a rule that fell due meanwhile.
// Terminate ends it for good.
#include <QObject>

#include "platform/TickClock.h"
#include "platform/Timer.h"

class ServerLink;
class ClientSocketInterface;

class C_READ_DATA : public QObject {
    Q_OBJECT
public:
    // Created suspended, as every reader is.
    C_READ_DATA(ServerLink& link, ClientSocketInterface& socket);
    ~C_READ_DATA() override;

    void Resume();
    void Suspend();
    bool Suspended() const { return suspended_; }
    void Terminate();
    bool Terminated() const { return terminated_; }

    // The synchronised step: the two clock rules, then the read.
    void Poll();

    DWORD LastKeepAlive; // tick count when the step last asked for a keep-alive
    DWORD LastActivity;  // tick count of the last socket read or progress repaint

private:
    void Step();      // Poll, then the rules' timer is set for the next due one
    void ArmRules();
    bool Running() const { return !suspended_ && !terminated_; }

    ServerLink& link_;
    ClientSocketInterface& socket_;
    TickTimer rules_;
    bool suspended_ = true;
    bool terminated_ = false;
    bool inStep_ = false;
    unsigned generation_ = 0; // tells a resume's queued step from a later one
};
