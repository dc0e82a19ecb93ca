#pragma once
#include <QString>

class MainWindowPort;

// Backup of a server database into a zip archive (a pg_dump of it under the
// entry "TesmarSQL.dat") and its restore. The dump and the restore run on
// this computer, so the archive's folder is the client's own.
class ServerBackup {
public:
    static QString entryName() { return QStringLiteral("TesmarSQL.dat"); }

    explicit ServerBackup(MainWindowPort& main);

    void backup();
    void restore();

private:
    void status(const QString& text);

    MainWindowPort& m_main;
};
