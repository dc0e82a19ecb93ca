#pragma once
#include <QHash>
#include <QObject>
#include <QString>
#include <optional>

class Database;

// What keeps the lists' rows unread, kept per file or server rather than
// per list: another program's lock on an SQLite file, or a server connection
// that was lost. Once a read of any list met it, the other lists and pickers
// on the same books know: their reads do not wait for that lock again, and
// the words are not said again, until a read goes through, when every list
// reads again what it left unread. A command a person gave and that it
// stopped (a Find, a Filter, a sort) says its own words instead.
class HeldRows : public QObject {
    Q_OBJECT
public:
    enum class Cause { Lock, Lost };

    static HeldRows& instance();

    // The name that tells the books apart: the file, or the server and database.
    static QString sourceOf(const Database& db);
    // The first words of every sentence about it: who holds what.
    static QString why(const Database& db, Cause cause);
    // The last words: when the command works again ("Find again once ...").
    static QString again(Cause cause, const QString& command);

    // What holds the books' rows now, if anything.
    std::optional<Cause> held(const Database& db) const;
    // A read of `list` met the cause: the books are held, and the list's
    // words (that rows are left empty and read again) are said once for the
    // hold, after the event loop's turn, never while a grid paints (nor once
    // the list is gone).
    void met(const Database& db, Cause cause, const QObject* list);
    // A command met the cause and stops: its own words are said now, in
    // place of a read's not yet said.
    void refused(const Database& db, Cause cause, const QString& words);
    // A read went through: the hold is over.
    void passed(const Database& db);

signals:
    // A hold ended: the lists on these books read again what it left unread.
    void freed(const QString& source);

private:
    struct Hold {
        Cause cause = Cause::Lock;
        QString pending;   // words queued and not said yet
    };
    void sayPending(const QString& source);

    QHash<QString, Hold> m_holds;
};
