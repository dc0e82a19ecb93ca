#include "app/dbcommands/filebackup.h"
#include "app/core/appcontext.h"
#include "app/core/appstate.h"
#include "app/db/database.h"
#include "app/db/modulesql.h"
#include "app/dbcommands/busydisplay.h"
#include "app/dbcommands/dbcommandsteps.h"
#include "app/mainwindow/frmmain.h"
#include "app/settings/settingskeys.h"
#include "app/util/module1.h"
#include "app/zip/cunzip.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

const QString kZipFilter = QStringLiteral("Zip Files (*.zip)|*.zip");

QString errorsOf(const Database& db)
{
    return Module1::FormatConnectionErrors(db).trimmed();
}

bool openFile(Database& db, const QString& path, QString* why)
{
    DbParams p;
    p.engine = DbEngine::Sqlite;
    p.file = path;
    if (db.open(p))
        return true;
    *why = errorsOf(db);
    return false;
}

}

FileBackup::FileBackup(frmMain& main)
    : m_main(main)
{
}

bool FileBackup::isDatabaseFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.read(16) == QByteArray("SQLite format 3", 16);
}

bool FileBackup::snapshot(const QString& database, const QString& copy, QString* why)
{
    Database db;
    if (!openFile(db, database, why))
        return false;
    // VACUUM INTO reads in one read transaction: the last committed state.
    const bool ok = db.exec(QStringLiteral("VACUUM INTO ?"), {copy});
    if (!ok)
        *why = errorsOf(db);
    db.close();
    return ok;
}

bool FileBackup::isSoundDatabase(const QString& path, QString* why)
{
    if (!isDatabaseFile(path)) {
        *why = QStringLiteral("%1 is no database file.").arg(QFileInfo(path).fileName());
        return false;
    }
    Database db;
    if (!openFile(db, path, why))
        return false;
    const QVariant check = db.scalar(QStringLiteral("PRAGMA integrity_check"));
    bool ok = check.toString() == QLatin1String("ok");
    if (!ok)
        *why = QStringLiteral("The database is damaged: %1").arg(check.isValid() ? check.toString() : errorsOf(db));
    else if (!ModuleSQL::TableExists(QStringLiteral("Company"), db)) {
        *why = QStringLiteral("The file holds no database of this program.");
        ok = false;
    }
    db.close();
    return ok;
}

void FileBackup::backup()
{
    AppState& s = appState();
    const QString database = Ini::Database().read(s.dataFile(QString::fromLatin1(Ini::DefaultDatabaseFile)));
    const QString stored = Ini::DatabaseC().read();
    if (!QFileInfo(database).isFile()) {
        messages().info(QStringLiteral(" Can not find a current database!Use Menu item 'Connect'"));
        return;
    }
    if (!isDatabaseFile(database)) {
        messages().info(QStringLiteral("%1 is no database file.").arg(QDir::toNativeSeparators(database)));
        return;
    }
    const QString archive = DbCommandSteps::chooseFile(m_main.commonDialog(), DbCommandSteps::Dialog::Save,
                                                       QStringLiteral("Backup current database As"), kZipFilter,
                                                       Module1::ExtractFolder(stored), Module1::ExtractFileName(stored),
                                                       QStringLiteral("zip"));
    if (archive.isEmpty())
        return;
    m_main.cmdMainForm_Click();
    if (DbCommandSteps::samePath(archive, database)) {
        messages().info(QStringLiteral("The database cannot be its own backup archive."));
        return;
    }
    if (QFileInfo::exists(archive) && !DbCommandSteps::askSave(QStringLiteral("Are you sure you want to replace existing file?")))
        return;
    DbCommandSteps::closeShared(DbCommandSteps::closedCaption());

    QString why;
    {
        BusyDisplay busy(&m_main, QStringLiteral("Backup current database"));
        // The archive holds a snapshot under the database's own name, never
        // the live file, which another program may be writing.
        QTemporaryDir work;
        const QString copy = work.filePath(QFileInfo(database).fileName());
        bool ok = work.isValid() && snapshot(database, copy, &why);
        if (ok) {
            busy.step(QStringLiteral("Compress Backup file.Please wait!"));
            why = DbCommandSteps::zipOneFile(archive, copy);
        } else if (why.isEmpty()) {
            why = QStringLiteral("No temporary folder can be made.");
        }
    }
    if (!why.isEmpty()) {
        messages().info(why);
        return;
    }
    DbCommandSteps::store(Ini::DatabaseC(), archive);
}

void FileBackup::restore()
{
    AppState& s = appState();
    const QString database = Ini::Database().read(s.DataFolder);
    const QString stored = Ini::DatabaseC().read();
    const QString archive = DbCommandSteps::chooseFile(m_main.commonDialog(), DbCommandSteps::Dialog::Open,
                                                       QStringLiteral("Restore  database from backup file"), kZipFilter,
                                                       Module1::ExtractFolder(stored), Module1::ExtractFileName(stored));
    if (archive.isEmpty())
        return;
    m_main.cmdMainForm_Click();
    cUnzip unzip;
    if (!DbCommandSteps::listBackup(unzip, archive, QStringLiteral(".sqlite")))
        return;
    const QString target = DbCommandSteps::chooseFile(m_main.commonDialog(), DbCommandSteps::Dialog::Save,
                                                      QStringLiteral("Restore database As"),
                                                      QStringLiteral("Database Files (*.sqlite)|*.sqlite"),
                                                      Module1::ExtractFolder(database), unzip.Filename(1),
                                                      QStringLiteral("sqlite"));
    if (target.isEmpty())
        return;
    if (QFileInfo::exists(target) && !DbCommandSteps::askSave(QStringLiteral("Are you sure you want to replace current database?")))
        return;

    // Unpacked into a private folder beside the target and checked there;
    // only a sound database is renamed over the target.
    QString why;
    bool ok = false;
    {
        BusyDisplay busy(&m_main, QStringLiteral("Restore database"));
        QTemporaryDir work(QFileInfo(target).absolutePath() + QStringLiteral("/.restore-XXXXXX"));
        if (!work.isValid()) {
            why = QStringLiteral("No temporary folder can be made beside %1.").arg(QDir::toNativeSeparators(target));
        } else {
            const QString extracted = DbCommandSteps::extractFirstEntry(unzip, work.path(), &why);
            ok = !extracted.isEmpty() && isSoundDatabase(extracted, &why);
            if (ok) {
                DbCommandSteps::closeShared(DbCommandSteps::closedCaption());
                ok = DbCommandSteps::replaceFile(extracted, target, &why);
            }
        }
    }
    if (ok)
        messages().info(archive + QStringLiteral(" Restored Successfully to ") + target);
    else
        messages().info(archive + QStringLiteral(" Restored Not Successfull ") + QStringLiteral("\r\n") + why);
}
