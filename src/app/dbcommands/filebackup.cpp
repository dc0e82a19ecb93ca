#include "app/dbcommands/filebackup.h"
#include "app/core/appcontext.h"
#include "app/core/appstate.h"
#include "app/db/database.h"
#include "app/db/databaseupgrade.h"
#include "app/db/sqlitefilecopy.h"
#include "app/dbcommands/dbfilesteps.h"
#include "app/core/mainwindowport.h"
#include "app/settings/settingskeys.h"
#include "app/db/connectionerrors.h"
#include "app/util/pathnames.h"
#include "app/zip/cunzip.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

const QString kZipFilter = QStringLiteral("Zip Files (*.zip)|*.zip");

QString errorsOf(const Database& db)
{
    return ConnectionErrors::FormatConnectionErrors(db).trimmed();
}

// The books' own file, as the settings name it: what a backup copies and a
// restore proposes to put back.
QString booksFile()
{
    const AppState& s = appState();
    return Ini::Database().read(s.iniPath(), s.dataFile(QString::fromLatin1(Ini::DefaultDatabaseFile)));
}

// Opens the books named by the settings; any other file is refused as a
// connect refuses it, left as it is.
bool openBooks(Database& db, const QString& path, QString* why)
{
    DbParams p;
    p.engine = DbEngine::Sqlite;
    p.file = path;
    if (db.open(p, Database::Takes::OnlyBooks))
        return true;
    *why = errorsOf(db);
    return false;
}

}

FileBackup::FileBackup(MainWindowPort& main, Windows windows)
    : m_main(main)
    , m_windows(std::move(windows))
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
    if (!openBooks(db, database, why))
        return false;
    // VACUUM INTO fills an empty file it is given; made private first, the
    // copy is never readable by others.
    if (!DbFileSteps::createPrivateFile(copy, why)) {
        db.close();
        return false;
    }
    // VACUUM INTO reads in one read transaction: the last committed state.
    const bool ok = db.exec(QStringLiteral("VACUUM INTO ?"), {copy});
    if (!ok)
        *why = errorsOf(db);
    db.close();
    return ok;
}

bool FileBackup::isSoundDatabase(const QString& path, QString* why)
{
    // The driver's own words ("file is not a database", index names) mean
    // nothing to a clerk; the details stay out of the message.
    const QString damaged = QStringLiteral("The archive holds a damaged database; nothing was changed.");
    const QString notBooks = QStringLiteral("The archive holds no database of this program; nothing was changed.");
    if (!isDatabaseFile(path)) {
        *why = notBooks;
        return false;
    }
    Database db;
    DbParams p;
    p.engine = DbEngine::Sqlite;
    p.file = path;
    p.scratch = true;
    // The opening sorts the indexes of an earlier version's backup again.
    if (!db.open(p)) {
        *why = damaged;
        return false;
    }
    // The tables a connect asks of the books, so a restore never puts in
    // their place what a connect would refuse.
    const std::optional<bool> books = DatabaseUpgrade::holdsBooks(db);
    const bool ok = books && *books && db.scalar(QStringLiteral("PRAGMA integrity_check")).toString() == QLatin1String("ok");
    if (!ok)
        *why = books && !*books ? notBooks : damaged;
    db.close();
    return ok;
}

void FileBackup::backup()
{
    AppState& s = appState();
    const QString database = booksFile();
    const QString stored = Ini::DatabaseC().read(s.iniPath());
    if (!QFileInfo(database).isFile()) {
        messages().info(QStringLiteral(" Can not find a current database!Use Menu item 'Connect'"));
        return;
    }
    if (!isDatabaseFile(database)) {
        messages().info(QStringLiteral("%1 is no database file.").arg(QDir::toNativeSeparators(database)));
        return;
    }
    const QString archive = DbFileSteps::chooseFile(m_main.commonDialog(), DbFileSteps::Dialog::Save,
                                                       QStringLiteral("Backup current database As"), kZipFilter,
                                                       PathNames::ExtractFolder(stored), PathNames::ExtractFileName(stored),
                                                       QStringLiteral("zip"));
    if (archive.isEmpty())
        return;
    m_main.showMainPageWithoutConnecting();
    if (DbFileSteps::samePath(archive, database)) {
        messages().info(QStringLiteral("The database cannot be its own backup archive."));
        return;
    }
    if (QFileInfo::exists(archive) && !DbFileSteps::askSave(QStringLiteral("Are you sure you want to replace existing file?")))
        return;
    m_windows.closeShared();

    QString why;
    {
        const std::unique_ptr<BusySteps> busy = m_windows.busy(QStringLiteral("Backup current database"));
        // The archive holds a snapshot under the database's own name, never
        // the live file, which another program may be writing.
        QTemporaryDir work;
        const QString copy = work.filePath(QFileInfo(database).fileName());
        bool ok = work.isValid() && snapshot(database, copy, &why);
        if (ok) {
            busy->step(QStringLiteral("Compress Backup file.Please wait!"));
            why = DbFileSteps::zipOneFile(archive, copy);
        } else if (why.isEmpty()) {
            why = QStringLiteral("No temporary folder can be made.");
        }
    }
    if (!why.isEmpty()) {
        messages().info(why);
        return;
    }
    // The setting only remembers the archive for the next backup: the backup is made either way.
    if (!Ini::DatabaseC().write(s.iniPath(), archive))
        messages().info(QStringLiteral("The backup %1 was made. The settings file %2 cannot be written, so the next "
                                       "backup does not propose this archive.")
                            .arg(QDir::toNativeSeparators(archive), QDir::toNativeSeparators(s.iniPath())));
}

void FileBackup::restore()
{
    AppState& s = appState();
    const QString database = booksFile();
    const QString stored = Ini::DatabaseC().read(s.iniPath());
    const QString archive = DbFileSteps::chooseFile(m_main.commonDialog(), DbFileSteps::Dialog::Open,
                                                       QStringLiteral("Restore  database from backup file"), kZipFilter,
                                                       PathNames::ExtractFolder(stored), PathNames::ExtractFileName(stored));
    if (archive.isEmpty())
        return;
    m_main.showMainPageWithoutConnecting();
    cUnzip unzip;
    if (!DbFileSteps::listBackup(unzip, archive, QStringLiteral(".sqlite")))
        return;
    // Unpacked into a private folder and checked there, before anything is asked.
    QString why;
    QTemporaryDir work;
    QString extracted;
    {
        const std::unique_ptr<BusySteps> busy = m_windows.busy(QStringLiteral("Restore database"));
        if (!work.isValid())
            why = QStringLiteral("No temporary folder can be made.");
        else
            extracted = DbFileSteps::extractFirstEntry(unzip, work.path(), &why);
        if (!extracted.isEmpty() && !isSoundDatabase(extracted, &why))
            extracted.clear();
    }
    if (extracted.isEmpty()) {
        messages().info(archive + QStringLiteral(" Restored Not Successfull ") + QStringLiteral("\r\n") + why);
        return;
    }

    const QString target = DbFileSteps::chooseFile(m_main.commonDialog(), DbFileSteps::Dialog::Save,
                                                      QStringLiteral("Restore database As"),
                                                      QStringLiteral("Database Files (*.sqlite)|*.sqlite"),
                                                      PathNames::ExtractFolder(database),
                                                      PathNames::ExtractFileName(database), QStringLiteral("sqlite"));
    if (target.isEmpty())
        return;
    if (QFileInfo::exists(target) && !DbFileSteps::askSave(QStringLiteral("Are you sure you want to replace current database?")))
        return;

    bool ok = false;
    {
        const std::unique_ptr<BusySteps> busy = m_windows.busy(QStringLiteral("Restore database"));
        m_windows.closeShared();
        ok = putInPlace(extracted, target, &why);
    }
    if (ok)
        messages().info(archive + QStringLiteral(" Restored Successfully to ") + target);
    else
        messages().info(archive + QStringLiteral(" Restored Not Successfull ") + QStringLiteral("\r\n") + why);
}

bool FileBackup::putInPlace(const QString& database, const QString& target, QString* why)
{
    // A database file is written through SQLite, so a program that has it
    // open reads the restored books and keeps writing into the right file.
    if (isDatabaseFile(target))
        return SqliteFileCopy::into(database, target, why);
    // Anything else (or nothing) is replaced in one step by a copy made beside it.
    const QString copy = DbFileSteps::siblingName(target, QStringLiteral("restore"));
    if (!QFile::copy(database, copy)) {
        *why = QStringLiteral("The file %1 cannot be written.").arg(QDir::toNativeSeparators(target));
        return false;
    }
    if (DbFileSteps::replaceFile(copy, target, why))
        return true;
    QFile::remove(copy);
    return false;
}
