#pragma once
#include <QStringList>

// Ends the program: the event loop stops as soon as control returns to it,
// and the start-up code then tears everything down in order. Callers return
// right after calling it, because nothing after the call may rely on the
// program still running (and a test's stand-in only records the request).
class ProgramExit {
public:
    virtual ~ProgramExit() = default;
    virtual void exit(int code);

    // Whether an end was asked before the event loop ran, and its code.
    bool requested() const { return m_requested; }
    int code() const { return m_code; }

    // The end forced from outside (a termination signal): nobody is there to
    // answer, so windows close without asking and unsaved work is dropped.
    void beginEnding() { m_ending = true; }
    bool ending() const { return m_ending; }
    // A window dropped unsaved work while ending: its name, for the one line
    // the program leaves on standard error.
    void noteUnsaved(const QString& name) { m_unsaved << name; }
    const QStringList& unsaved() const { return m_unsaved; }

private:
    bool m_requested = false;
    int m_code = 0;
    bool m_ending = false;
    QStringList m_unsaved;
};
