#pragma once
#include <QString>

// What the server login window shows and stores: server, database, user and
// the enciphered password in the settings file. One instance lives for the
// run of the program, so a later showing presents the boxes as they were
// left (the password excepted: it is never kept).
class LoginSql {
public:
    // The commands the window serves; each names itself in the caption.
    enum class Command { Connect, NewDatabase, Backup, Restore };
    static QString captionFor(Command command);

    QString caption = captionFor(Command::Connect);
    QString userId;
    QString database;
    QString server;
    bool LoginSucceeded = false;

    // Fills the boxes from the settings file at iniPath at the first showing only.
    void load(const QString& iniPath);
    bool loaded() const { return m_loaded; }
    // Stores the boxes and the typed password in the settings file at
    // iniPath; false (with a message shown) when they cannot be stored, and
    // the window stays.
    bool ok(const QString& iniPath, const QString& password);
    void cancel();

    static LoginSql& shared();

private:
    bool m_loaded = false;
};
