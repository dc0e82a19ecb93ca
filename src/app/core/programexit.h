#pragma once
#include <QList>
#include <QString>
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
    // answer, so windows close without asking, a question open or asked from
    // now on is cut (neither Yes nor No) and a save not yet committed stops.
    void beginEnding() { m_ending = true; }
    bool ending() const { return m_ending; }

    // What the ending left of a window's work, for the one line the program
    // leaves on standard error. The owner's last note stands: a save that
    // commits after its window was closed by the ending replaces the window's
    // "not saved".
    void noteUnsaved(const void* owner, const QString& name);
    void noteSaved(const void* owner, const QString& name);
    // "Ended by a signal; saved: …; not saved: …", or empty when nothing was
    // left either way.
    QString endingLine() const;

private:
    struct Note {
        const void* owner;
        QString name;
        bool saved;
    };
    void note(Note n);

    bool m_requested = false;
    int m_code = 0;
    bool m_ending = false;
    QList<Note> m_notes;
};
