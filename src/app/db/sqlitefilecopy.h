#pragma once
#include <QString>

// Copies one SQLite database into another file through SQLite's online backup
// API: the pages are written into the live file under SQLite's own locks, so
// every program that has it open reads the copied books afterwards (a file
// renamed over it would leave them on a file that no longer exists).
class SqliteFileCopy {
public:
    // Replaces the contents of the database `to` (which must exist) by those
    // of `from`; waits up to `busyMs` for another program's lock. False with
    // the reason, and then `to` is as it was.
    static bool into(const QString& from, const QString& to, QString* why, int busyMs = 5000);
};
