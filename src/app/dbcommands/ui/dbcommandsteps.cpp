#include "app/dbcommands/ui/dbcommandsteps.h"
#include "app/core/appcontext.h"
#include "app/core/appstate.h"
#include "app/db/windowsession.h"
#include "app/db/database.h"
#include "app/dialogs/commondlg.h"
#include "app/core/mainwindowport.h"
#include "app/security/userrights.h"
#include "app/settings/settingentry.h"
#include "app/zip/cunzip.h"
#include "app/zip/czip.h"
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QWidget>
#include <filesystem>
#include <system_error>

QString DbCommandSteps::chooseFile(CommonDlg& dlg, Dialog kind, const QString& title, const QString& filter,
                                   const QString& initialDir, const QString& fileName, const QString& defaultExt)
{
    dlg.DialogTitle = title;
    dlg.CancelError = false;
    dlg.Filter = filter;
    dlg.InitialDir = initialDir;
    dlg.Filename = fileName;
    dlg.DefaultExt = defaultExt;
    dlg.FLAGS = 0;
    // Every save of these commands asks its own question before replacing.
    dlg.ConfirmOverwrite = false;
    if (kind == Dialog::Open)
        dlg.ShowOpen();
    else
        dlg.ShowSave();
    if (dlg.Filename.isEmpty() || dlg.FLAGS == 0)
        return QString();
    return dlg.Filename;
}

bool DbCommandSteps::askSave(const QString& question)
{
    return messages().askYesNo(question, QStringLiteral("Save"));
}

bool DbCommandSteps::store(const SettingEntry& entry, const QString& value)
{
    const QString iniPath = appState().iniPath();
    if (entry.write(iniPath, value))
        return true;
    messages().info(QStringLiteral("The settings file %1 cannot be written.").arg(QDir::toNativeSeparators(iniPath)));
    return false;
}

void DbCommandSteps::closeShared(const QString& caption)
{
    MainWindowPort* main = MainWindowPort::current();
    // No page stays on rows read through the connection that goes.
    if (main)
        main->showMainPage();
    Session& session = windowSession();
    if (session.DbConnection) {
        session.DbConnection->close();
        session.DbConnection.reset();
    }
    if (main && !caption.isEmpty())
        main->setCaption(caption);
}

bool DbCommandSteps::mayUse(const MainWindowPort& main, const QString& column)
{
    const Session& s = windowSession();
    // The user's row says what stands now; without a connection, the rights
    // the login put on the menus.
    if (s.IsAdmin || (s.DbConnection && s.DbConnection->isOpen()))
        return UserRights::held(s, column);
    const QAction* item = main.menuItem(UserRights::menuItemOf(column));
    return item && item->isVisible();
}

bool DbCommandSteps::allowed(const MainWindowPort& main, const QString& column, const QString& what)
{
    if (mayUse(main, column))
        return true;
    messages().info(UserRights::refusal(what));
    return false;
}

QString DbCommandSteps::replaceRefusedText()
{
    return UserRights::refusal(QStringLiteral("replacing an existing database"));
}

bool DbCommandSteps::mayReplaceDatabases(const MainWindowPort& main)
{
    return mayUse(main, QStringLiteral("DbRestore"));
}

bool DbCommandSteps::samePath(const QString& a, const QString& b)
{
    const QFileInfo fa(a);
    const QFileInfo fb(b);
    if (fa.exists() && fb.exists())
        return fa.canonicalFilePath() == fb.canonicalFilePath();
    return QDir::cleanPath(fa.absoluteFilePath()) == QDir::cleanPath(fb.absoluteFilePath());
}

QString DbCommandSteps::siblingName(const QString& path, const QString& tag)
{
    const QFileInfo target(path);
    for (;;) {
        const QString candidate = target.absolutePath() + QStringLiteral("/.") + target.fileName() + QLatin1Char('.') + tag
            + QStringLiteral("-%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

bool DbCommandSteps::replaceFile(const QString& from, const QString& to, QString* why)
{
    // A journal or write-ahead log beside the old file belongs to it: another
    // program still has it open, and SQLite would replay it into the new one.
    for (const char* suffix : {"-journal", "-wal"}) {
        if (QFileInfo::exists(to + QLatin1String(suffix))) {
            if (why)
                *why = QStringLiteral("The database %1 is in use by another program.").arg(QDir::toNativeSeparators(to));
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(from).toStdString()),
                            std::filesystem::path(QFile::encodeName(to).toStdString()), ec);
    if (ec && why)
        *why = QStringLiteral("The file %1 cannot be replaced: %2")
                   .arg(QDir::toNativeSeparators(to), QString::fromLocal8Bit(ec.message().c_str()));
    return !ec;
}

bool DbCommandSteps::listBackup(cUnzip& archive, const QString& path, const QString& extension)
{
    archive.setZipFile(path);
    archive.Directory();
    if (archive.FileCount() > 0 && archive.Filename(1).contains(extension, Qt::CaseInsensitive))
        return true;
    messages().info(QStringLiteral("Backup file is empty!"));
    return false;
}

namespace {

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

}

bool DbCommandSteps::createPrivateFile(const QString& path, QString* why)
{
    // Created with the owner's bits only, so it is never readable by others,
    // not even for a moment; the umask may take bits away, never add them.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnly) || !file.setPermissions(kOwnerOnly)) {
        *why = QStringLiteral("The file %1 cannot be written: %2").arg(QDir::toNativeSeparators(path), file.errorString());
        if (file.isOpen())
            file.remove();
        return false;
    }
    return true;
}

QString DbCommandSteps::zipOneFile(const QString& archive, const QString& file)
{
    // The zip library gives the archive it writes the mode of the file it
    // replaces: an archive that is there is made private first, a new one
    // starts as an empty private file.
    QString why;
    const QFileInfo info(archive);
    const bool existed = info.exists();
    if (info.isFile() && !QFile::setPermissions(archive, kOwnerOnly))
        return QStringLiteral("The archive %1 cannot be written.").arg(QDir::toNativeSeparators(archive));
    if (!existed && !createPrivateFile(archive, &why))
        return why;
    cZip zip;
    zip.ZipFile = archive;
    zip.StoreFolderNames = false;
    zip.RecurseSubDirs = false;
    zip.ClearFileSpecs();
    zip.AddFileSpec(file);
    if (zip.Zip())
        return QString();
    if (!existed)
        QFile::remove(archive);
    return zip.lastError();
}

QString DbCommandSteps::extractFirstEntry(cUnzip& archive, const QString& folder, QString* why)
{
    const cUnzip::Entry& first = archive.entry(1);
    QString name = first.name;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const bool rooted = name.startsWith(QLatin1Char('/')) || (name.size() > 1 && name[1] == QLatin1Char(':'));
    if (rooted || name.split(QLatin1Char('/')).contains(QStringLiteral(".."))) {
        *why = QStringLiteral("The entry %1 names a place outside the archive.").arg(first.name);
        return QString();
    }
    if (first.encrypted) {
        *why = QStringLiteral("The entry %1 is encrypted.").arg(first.name);
        return QString();
    }
    for (int i = 2; i <= archive.FileCount(); ++i)
        archive.setFileSelected(i, false);
    archive.UnzipFolder = folder;
    if (!archive.Unzip()) {
        *why = archive.lastError();
        return QString();
    }
    const QString path = folder + QLatin1Char('/') + first.fileName;
    if (!QFileInfo(path).isFile()) {
        *why = QStringLiteral("The entry %1 holds no file.").arg(first.name);
        return QString();
    }
    return path;
}
