#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// SQLite files as a writer killed with SIGKILL inside its commit leaves
// them: another program (a process of its own, writing through SQLite's
// own file layer) stopped at its Nth write into the file or its log, and
// killed there.
namespace CrashedFile {

// Runs `sql` on the file in another program and kills it at the Nth write
// of the part after `before` (which runs first, its writes not counted).
void killInsideWrite(const QString& file, const QString& sql, int n, const QString& before = {});

// The views of the file dropped and created again in one transaction, as
// an upgrade does, killed at the Nth page written into the file: the
// journal, synced, is left for the next opening to roll back.
void killViewRecreation(const QString& file, int n);

// A table made and filled in one transaction on a cache too small for it,
// killed at the Nth page spilled into the file: the schema in the file
// names a table whose pages are not there.
void killTableCreation(const QString& file, int n);

// The file as a clerk copies a database kept with a write-ahead log, from
// a writer killed while it held it: `to` with its log only (no shared
// memory), the tables of `from` in the log alone, the file holding none.
void tablesOnlyInLog(const QString& from, const QString& to);

// A database of another program with a few views over its one table.
void anotherProgramsDatabaseWithViews(const QString& path);

// The file's bytes and its modification time to the nanosecond, and those
// of the files SQLite keeps beside it (beside the file a link points to).
QByteArray stampOf(const QString& file);

// Whether a reader that may not write finds a journal it must roll back first.
bool hasHotJournal(const QString& path);

// A temporary folder of the test's own in TMPDIR for the scope: what the
// program leaves there can be seen.
class OwnTemporaryFolder {
public:
    OwnTemporaryFolder();
    ~OwnTemporaryFolder();
    OwnTemporaryFolder(const OwnTemporaryFolder&) = delete;
    OwnTemporaryFolder& operator=(const OwnTemporaryFolder&) = delete;

    QString path() const { return m_dir.path(); }
    // Everything in it, files and folders.
    QStringList entries() const;

private:
    QTemporaryDir m_dir;
    QByteArray m_before;
    bool m_wasSet;
};

}
