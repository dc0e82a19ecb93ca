#pragma once
#include <QPointer>
#include <QWidget>

// Gives the keyboard back, when it goes, to the window a box or modal window
// was opened from. Without a window manager to do it, typed keys went nowhere
// once the window closed; nor does the active window then say where the
// clerk was, so the window opened from is the dialog's parent's window, or
// the topmost modal window showing when that parent lies beneath it, and only
// then the active one; with none active, the window the keyboard was last
// given back to (the platform may not have made it active yet).
class FocusReturn {
public:
    // `dialog`: the window about to open, when it is already made.
    explicit FocusReturn(const QWidget* dialog = nullptr);
    ~FocusReturn();
    FocusReturn(const FocusReturn&) = delete;
    FocusReturn& operator=(const FocusReturn&) = delete;
    // The window opened from, if any.
    QWidget* owner() const { return m_owner; }

private:
    QPointer<QWidget> m_owner;
};
