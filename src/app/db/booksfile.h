#pragma once
#include <QString>
#include <optional>

// An SQLite file as the program opens it: whether it holds the program's
// books, found without changing it or anything beside it; whether this
// program may write it; the URI its connection opens; and whether this
// user's program closed it cleanly, unchanged since. The files SQLite keeps
// beside it (its journal, its write-ahead log and that log's shared memory)
// lie beside the file a link points to, and are looked for there.
class BooksFile {
public:
    explicit BooksFile(const QString& file);

    // SQLite's busy handler and its argument, for the waits of a reading for
    // another program's lock.
    struct LockWait {
        int (*handler)(void*, int) = nullptr;
        void* arg = nullptr;
    };

    struct Verdict {
        // Whether it holds the books; nothing when its tables could not be
        // read (another program's lock, damage): never a verdict on the file.
        std::optional<bool> books;
        // Why not, when nothing was decided: SQLite's code (none beside the
        // program's own words) and words.
        QString number;
        QString words;
        // It holds the journal of a save that was cut off, which an opening
        // that may write rolls back before it reads.
        bool unfinishedSave = false;
    };
    // Reads the names of its tables on a connection that cannot write. Where
    // that reading cannot show what was last committed (the journal of a
    // save cut off, a write-ahead log without its shared memory, a reading
    // of the file as it lies that fails), they are read from a private copy
    // of the file and its journal or log, which SQLite may recover, made in
    // the temporary folder and removed at once.
    Verdict holdsBooks(LockWait wait) const;

    // Whether this program may change the file: write to it, and make its
    // journal beside it. Asked of the system, not read from the mode bits,
    // so a read-only mount or an immutable file counts too, whoever runs
    // the program.
    bool mayWrite() const;
    // Whether its header marks it as kept with a write-ahead log, which even
    // a reader must be able to make its shared-memory file beside.
    bool inWriteAheadLog() const;

    // Whether the file is as this user's program last closed it cleanly,
    // and the remembering of such a close (the few most recent files, so
    // switching between two company files keeps both).
    bool closedCleanlyAsItIs() const;
    void rememberCleanClose() const;

    // A file name as the SQLite URI that opens it for reading and writing
    // (or reading only), never creating it.
    static QString uri(const QString& file, bool readOnly);
    // Why a file of the books holding an unfinished save was not opened
    // where this program may not write it or its folder.
    static QString unfinishedSaveReadOnly(const QString& file);

private:
    // The file a link points to (the file itself when it is none), where
    // SQLite keeps its side files.
    QString target() const;
    // The verdict of the tables of `file` read through the URI's options.
    static Verdict readTables(const QString& file, const QString& options, LockWait wait);
    // The same of a private copy that SQLite recovers.
    Verdict readPrivateCopy(bool unfinishedSave) const;

    QString m_file;
};
