#pragma once
#include <QString>

class MainWindowPort;

// Steps the database commands share that reach the window session: closing
// the shared connection and the rights of the one at the keyboard. The steps
// that need no window are DbFileSteps'.
class DbCommandSteps {
public:
    // Leaves the page shown for the main page, closes and drops the shared
    // connection; puts that caption, if any, on the main window.
    static void closeShared(const QString& caption = {});
    // Whether the one at the keyboard holds a right (a column of Users) now:
    // the administrator always; a user by their row while connected, else by
    // the menu item the login showed or hid for it.
    static bool mayUse(const MainWindowPort& main, const QString& column);
    // mayUse(), or the refusal naming the command said and false. Backup and
    // Restore ask it as they start, whatever way they were chosen.
    static bool allowed(const MainWindowPort& main, const QString& column, const QString& what);
    // Whether the one at the keyboard may put a new database in the place
    // of an existing one: the administrator, or a user with the Restore right.
    static bool mayReplaceDatabases(const MainWindowPort& main);
    // What a user without that right is told.
    static QString replaceRefusedText();
};
