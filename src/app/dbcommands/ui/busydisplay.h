#pragma once
#include "app/dbcommands/busysteps.h"
#include <QString>
#include <memory>

class QProgressDialog;
class QWidget;

// The progress display of a long database step: a window that blocks every
// other one of the program (so no second command starts) and the hourglass;
// each step lets the event loop run once so it paints.
class BusyDisplay : public BusySteps {
public:
    BusyDisplay(QWidget* owner, const QString& text);
    ~BusyDisplay() override;
    BusyDisplay(const BusyDisplay&) = delete;
    BusyDisplay& operator=(const BusyDisplay&) = delete;

    void step(const QString& text) override;

private:
    std::unique_ptr<QProgressDialog> m_dialog;
};
