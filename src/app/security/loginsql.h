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
    // Whether OK stores the boxes in the settings file at once. The server
    // Connect keeps them aside instead and stores them (store()) only once
    // it has connected: the settings never name books it could not open.
    bool storeAtOk = true;

    // Takes the boxes and the typed password, and stores them in the
    // settings file at iniPath when storeAtOk; false (with a message shown)
    // when they cannot be stored, and the window stays.
    bool ok(const QString& iniPath, const QString& password);
    void cancel();
    // The password typed at the last OK that kept the values aside, until
    // forgetPassword().
    const QString& password() const { return m_password; }
    void forgetPassword() { m_password.clear(); }
    // Stores the boxes and that password in the settings file at iniPath;
    // false when it cannot be written.
    bool store(const QString& iniPath) const;

    static LoginSql& shared();

private:
    bool m_loaded = false;
    QString m_password;
};
