/*
 * Records how the program is to end. exit stores the code and asks the Qt event loop to stop,
 * without ending the process itself. While a signal forces the ending, windows leave one note each
 * about whether their work was saved, and endingLine folds those notes into one summary line.
 */
#include "app/core/programexit.h"
#include <QCoreApplication>

void ProgramExit::exit(int code)
{
    // Never std::exit from an event handler: Qt would not be torn down, and
    // the connection would close after Qt SQL is gone.
    m_requested = true;
    m_code = code;
    QCoreApplication::exit(code);
}

void ProgramExit::note(Note n)
{
    // Owners are compared by pointer. A later note from the same owner overwrites the earlier one
    // where it stands, so each owner keeps the position of its first note in the line.
    for (Note& old : m_notes) {
        if (old.owner == n.owner) {
            old = std::move(n);
            return;
        }
    }
    m_notes.append(std::move(n));
}

void ProgramExit::noteUnsaved(const void* owner, const QString& name)
{
    note({owner, name, false});
}

void ProgramExit::noteSaved(const void* owner, const QString& name)
{
    note({owner, name, true});
}

QString ProgramExit::endingLine() const
{
    QStringList saved;
    QStringList unsaved;
    for (const Note& n : m_notes) {
        (n.saved ? saved : unsaved) << n.name;
    }
    if (saved.isEmpty() && unsaved.isEmpty())
        return {};
    QString line = QStringLiteral("Ended by a signal");
    if (!saved.isEmpty())
        line += QStringLiteral("; saved: ") + saved.join(QStringLiteral(", "));
    if (!unsaved.isEmpty())
        line += QStringLiteral("; not saved: ") + unsaved.join(QStringLiteral(", "));
    return line;
}
