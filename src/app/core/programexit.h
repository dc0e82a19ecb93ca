#pragma once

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

private:
    bool m_requested = false;
    int m_code = 0;
};
