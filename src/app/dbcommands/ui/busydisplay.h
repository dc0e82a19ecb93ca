#pragma once
#include "app/dbcommands/busysteps.h"
#include "app/dialogs/ui/focusreturn.h"
#include <QString>
#include <memory>
#include <optional>

class QProgressDialog;
class QWidget;

// The progress display of a long database step: a window that blocks every
// other one of the program (so no second command starts) and the hourglass;
// each step lets the event loop run once so it paints. The keyboard it took
// goes back, as it hides, to the window it was shown over.
class BusyDisplay : public BusySteps {
public:
    BusyDisplay(QWidget* owner, const QString& text);
    ~BusyDisplay() override;
    BusyDisplay(const BusyDisplay&) = delete;
    BusyDisplay& operator=(const BusyDisplay&) = delete;

    void step(const QString& text) override;

private:
    std::unique_ptr<QProgressDialog> m_dialog;
    // Gives the keyboard back after the destructor's body hid the display.
    std::optional<FocusReturn> m_focus;
};
