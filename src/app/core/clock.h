#pragma once
#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <functional>

// Today, now and the pauses the program takes, replaceable in tests.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDate today() const { return QDate::currentDate(); }
    virtual QDateTime now() const { return QDateTime::currentDateTime(); }
    // Runs `call` from the event loop once `milliseconds` have passed, unless
    // `context` is gone by then; nothing waits for it.
    virtual void callAfter(int milliseconds, QObject* context, std::function<void()> call) const
    {
        QTimer::singleShot(milliseconds, context, std::move(call));
    }
};
