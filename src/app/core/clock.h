#pragma once
#include <QDate>
#include <QDateTime>

// Today and now, replaceable in tests.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDate today() const { return QDate::currentDate(); }
    virtual QDateTime now() const { return QDateTime::currentDateTime(); }
};
