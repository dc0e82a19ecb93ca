#pragma once
#include <QPointer>
#include <QWidget>

// Gives the keyboard back, when it goes, to the window that was active when
// it was made: the one a box or modal window was opened from. Without a
// window manager to do it, typed keys went nowhere once the window closed.
class FocusReturn {
public:
    FocusReturn();
    ~FocusReturn();
    FocusReturn(const FocusReturn&) = delete;
    FocusReturn& operator=(const FocusReturn&) = delete;
    // The window opened from, if any.
    QWidget* owner() const { return m_owner; }

private:
    QPointer<QWidget> m_owner;
};
