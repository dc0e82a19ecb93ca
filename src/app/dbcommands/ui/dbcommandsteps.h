#pragma once
#include <QString>

class CommonDlg;
class SettingEntry;
class cUnzip;
class MainWindowPort;

// Steps the database commands share: the file dialogs, the questions, the
// settings writes and the safe handling of the files they put in place.
class DbCommandSteps {
public:
    enum class Dialog { Open, Save };
    // The path chosen on the main window's common dialog; "" after a cancel.
    // The save dialog asks nothing before replacing: the commands ask themselves.
    static QString chooseFile(CommonDlg& dlg, Dialog kind, const QString& title, const QString& filter,
                              const QString& initialDir, const QString& fileName, const QString& defaultExt = {});
    // Yes/No titled "Save"; true for Yes.
    static bool askSave(const QString& question);
    // Writes a setting; false after saying that the settings file cannot be written.
    static bool store(const SettingEntry& entry, const QString& value);
    // The main window's caption while no database is connected.
    static QString closedCaption() { return QStringLiteral("Inventory System"); }
    // Leaves the page shown for the main page, closes and drops the shared
    // connection; puts that caption, if any, on the main window.
    static void closeShared(const QString& caption = {});
    static bool samePath(const QString& a, const QString& b);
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

    // A path beside `path` that no file has, for building its replacement.
    static QString siblingName(const QString& path, const QString& tag);
    // Puts `from` in the place of `to` in one step (the old file, if any,
    // replaced); refused while a journal or write-ahead log of `to` exists.
    static bool replaceFile(const QString& from, const QString& to, QString* why);

    // Lists a backup archive; false after "Backup file is empty!" when it
    // has no entry or its first entry's name lacks the extension.
    static bool listBackup(cUnzip& archive, const QString& path, const QString& extension);
    // Writes the archive anew holding that one file under its base name,
    // readable by its owner only (a backup is a whole copy of the books);
    // "" on success, else why not.
    static QString zipOneFile(const QString& archive, const QString& file);
    // Creates `path` empty, readable and writable by its owner only whatever
    // the umask, for a work file another program fills; false with the
    // reason, also when a file is there already.
    static bool createPrivateFile(const QString& path, QString* why);

    // Extracts only the archive's first entry into `folder` after refusing a
    // name that holds ".." or starts at the root, and an encrypted entry.
    // The extracted file's path, or "" with the reason in `why`.
    static QString extractFirstEntry(cUnzip& archive, const QString& folder, QString* why);
};
