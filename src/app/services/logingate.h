#pragma once
#include <QString>

// The administrator login of a Company row, as the connect operation read it
// (blank-to-space, trimmed).
struct AdminLogin {
    QString name;
    QString password;   // digest, or the plain text of an older database
};

// What the connect operation asks after opening a database whose Company row
// carries an administrator password. The login window installs itself in the
// application context; with none installed such a database is not opened.
class LoginGate {
public:
    virtual ~LoginGate() = default;
    // True only when someone logged in.
    virtual bool login(const AdminLogin& admin) = 0;
};
