#pragma once
#include <QString>

class QObject;

// The value a screen reader last heard of a control that shows one (a combo's
// choice, the date picker's day), and the telling of a new one: as a change of
// the control's text, the old value out and the new one in, which the bridge
// passes on to the bus.
class ToldText {
public:
    explicit ToldText(QString first = {}) : m_told(std::move(first)) {}
    // Tells `now` when it differs from what was told last.
    void tell(QObject* control, const QString& now);

private:
    QString m_told;
};
