#pragma once
// The signals that end a desktop session (SIGTERM at logout or shutdown,
// SIGHUP when the terminal goes, SIGINT) as a Qt signal on the main thread:
// the handler only writes a byte into a socket pair, which a socket notifier
// reads in the event loop. While an instance lives these signals no longer
// end the process at once; the previous handlers come back with its end.
// One instance at a time.
#include <QObject>

#include <csignal>

class QSocketNotifier;

class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // False when the socket pair could not be made (the signals then keep
    // their previous handlers).
    bool Installed() const { return notifier_ != nullptr; }

signals:
    // One of the signals arrived (once for all that came since the last time).
    void Received(int signalNumber);

private:
    void Drain();
    QSocketNotifier* notifier_ = nullptr;
    struct sigaction previous_[3] = {};
};
