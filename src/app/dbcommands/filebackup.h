#pragma once
#include "app/dbcommands/busysteps.h"
#include <QString>
#include <functional>
#include <memory>

class MainWindowPort;

// Backup of a database file into a zip archive and its restore.
class FileBackup {
public:
    // What the commands ask of the windows: the progress display of a long
    // step, and closing the shared connection as every database command does.
    struct Windows {
        std::function<std::unique_ptr<BusySteps>(const QString& text)> busy;
        std::function<void()> closeShared;
    };
    FileBackup(MainWindowPort& main, Windows windows);

    void backup();
    void restore();

    // A consistent copy of the books' file taken through SQLite itself (the
    // last committed state, whatever another connection is writing) into a
    // new file readable by its owner only; false with the reason (any other
    // file is refused and left as it is).
    static bool snapshot(const QString& database, const QString& copy, QString* why);
    // Whether the file starts like an SQLite database.
    static bool isDatabaseFile(const QString& path);
    // A sound database of this program: an SQLite file that passes its
    // integrity check and holds the tables a connect asks of the books; else
    // the reason in plain words. A file of an earlier version is brought to
    // the current index order first, so the check must only ever see a
    // private copy.
    static bool isSoundDatabase(const QString& path, QString* why);
    // Puts the checked database in place of `target`: into the live file when
    // it is a database, else as a new file. False with the reason, and then
    // `target` is as it was.
    static bool putInPlace(const QString& database, const QString& target, QString* why);

private:
    MainWindowPort& m_main;
    Windows m_windows;
};
