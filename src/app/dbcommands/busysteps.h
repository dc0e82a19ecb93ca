#pragma once
#include <QString>

// The progress display of a long database step, shown while the object
// lives: the windows make it, the commands only say what step they are at.
class BusySteps {
public:
    virtual ~BusySteps() = default;
    virtual void step(const QString& text) = 0;
};
