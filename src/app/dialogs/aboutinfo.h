#pragma once
#include <QString>

// What the About box tells: the version text, and the information box that
// stands in for a system information program.
class AboutInfo {
public:
    // The maker's web address the About box links to.
    static QString webAddress();
    // "Version " and the major, minor and revision numbers.
    static QString versionText();
    static QString sqliteVersion();
    // The PostgreSQL client library's version; empty when it cannot be loaded.
    static QString postgresClientVersion();
    // Program, Qt, SQLite and PostgreSQL client versions, data folder, settings file.
    static QString systemInfoText();
};
