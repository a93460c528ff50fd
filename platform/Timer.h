#pragma once
// A timer with the Enabled / Interval / OnTimer properties the forms use.
// Setting Interval while enabled restarts the count.
#include <QObject>
#include <QTimer>
#include <functional>

class Timer : public QObject {
    Q_OBJECT
public:
    explicit Timer(QObject* parent = nullptr);

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);
    int Interval() const { return interval_; }
    void SetInterval(int ms);

    std::function<void()> OnTimer;

private:
    void Restart();
    QTimer timer_;
    bool enabled_ = false;
    int interval_ = 1000;
};
