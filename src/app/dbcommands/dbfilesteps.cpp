/*
 * Small file steps shared by the database backup and restore commands: asking for a file through
 * the common dialog, comparing and replacing paths, creating owner-only files, and writing or
 * unpacking a one-entry zip archive. Failures come back as false with a reason string, or, for
 * zipOneFile and chooseFile, as a non-empty error text or an empty path. Replacing goes through a
 * hidden sibling file renamed over the target. Unpacking takes only the archive's first entry,
 * after checking its name.
 */
#include "app/dbcommands/dbfilesteps.h"
#include "app/core/appcontext.h"
#include "app/core/appstate.h"
#include "app/dialogs/commondlg.h"
#include "app/settings/settingentry.h"
#include "app/zip/cunzip.h"
#include "app/zip/czip.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <filesystem>
#include <system_error>

QString DbFileSteps::chooseFile(CommonDlg& dlg, Dialog kind, const QString& title, const QString& filter,
                                const QString& initialDir, const QString& fileName, const QString& defaultExt)
{
    dlg.DialogTitle = title;
    dlg.CancelError = false;
    dlg.Filter = filter;
    dlg.InitialDir = initialDir;
    dlg.Filename = fileName;
    dlg.DefaultExt = defaultExt;
    // FLAGS is zeroed so that a value left from an earlier use cannot make a cancelled dialog look
    // answered. A zero after the dialog, or an empty name, gives an empty result.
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

bool DbFileSteps::askSave(const QString& question)
{
    return messages().askYesNo(question, QStringLiteral("Save"));
}

bool DbFileSteps::store(const SettingEntry& entry, const QString& value)
{
    const QString iniPath = appState().iniPath();
    if (entry.write(iniPath, value))
        return true;
    messages().info(QStringLiteral("The settings file %1 cannot be written.").arg(QDir::toNativeSeparators(iniPath)));
    return false;
}

bool DbFileSteps::samePath(const QString& a, const QString& b)
{
    const QFileInfo fa(a);
    const QFileInfo fb(b);
    // When both files exist, canonical paths also match through symbolic links. Otherwise the
    // cleaned absolute paths are compared, so "/a/b/../c.zip" equals "/a/c.zip".
    if (fa.exists() && fb.exists())
        return fa.canonicalFilePath() == fb.canonicalFilePath();
    return QDir::cleanPath(fa.absoluteFilePath()) == QDir::cleanPath(fb.absoluteFilePath());
}

QString DbFileSteps::siblingName(const QString& path, const QString& tag)
{
    const QFileInfo target(path);
    for (;;) {
        // For /d/books.sqlite and tag "restore" this gives /d/.books.sqlite.restore- plus eight
        // zero-padded hex digits. Staying in the same folder keeps the later rename on one file
        // system, and a name already taken draws again.
        const QString candidate = target.absolutePath() + QStringLiteral("/.") + target.fileName() + QLatin1Char('.') + tag
            + QStringLiteral("-%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

bool DbFileSteps::replaceFile(const QString& from, const QString& to, QString* why)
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
    // std::filesystem::rename replaces an existing target, and its error-code form reports failure
    // instead of throwing. why may be null here, but createPrivateFile and extractFirstEntry need
    // it set.
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(from).toStdString()),
                            std::filesystem::path(QFile::encodeName(to).toStdString()), ec);
    if (ec && why)
        *why = QStringLiteral("The file %1 cannot be replaced: %2")
                   .arg(QDir::toNativeSeparators(to), QString::fromLocal8Bit(ec.message().c_str()));
    return !ec;
}

bool DbFileSteps::listBackup(cUnzip& archive, const QString& path, const QString& extension)
{
    archive.setZipFile(path);
    archive.Directory();
    // Entries count from 1. The first entry's name must contain the extension in any letter case,
    // as in "Books.SQLITE".
    if (archive.FileCount() > 0 && archive.Filename(1).contains(extension, Qt::CaseInsensitive))
        return true;
    messages().info(QStringLiteral("Backup file is empty!"));
    return false;
}

namespace {

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

}

bool DbFileSteps::createPrivateFile(const QString& path, QString* why)
{
    // Created with the owner's bits only, so it is never readable by others,
    // not even for a moment; the umask may take bits away, never add them.
    QFile file(path);
    // NewOnly fails on a file that is already there, so an existing file is never taken over.
    // setPermissions then sets the owner bits again in case the umask removed them.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnly) || !file.setPermissions(kOwnerOnly)) {
        *why = QStringLiteral("The file %1 cannot be written: %2").arg(QDir::toNativeSeparators(path), file.errorString());
        // Only a file this call opened, and so created, is removed.
        if (file.isOpen())
            file.remove();
        return false;
    }
    return true;
}

QString DbFileSteps::zipOneFile(const QString& archive, const QString& file)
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
    // Only an archive created above is removed; an existing one stays, now owner-only.
    if (!existed)
        QFile::remove(archive);
    return zip.lastError();
}

QString DbFileSteps::extractFirstEntry(cUnzip& archive, const QString& folder, QString* why)
{
    const cUnzip::Entry& first = archive.entry(1);
    QString name = first.name;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // After backslashes become slashes, a leading slash, a drive letter as in "C:x", or any ".."
    // part as in "a\..\b" is refused.
    const bool rooted = name.startsWith(QLatin1Char('/')) || (name.size() > 1 && name[1] == QLatin1Char(':'));
    if (rooted || name.split(QLatin1Char('/')).contains(QStringLiteral(".."))) {
        *why = QStringLiteral("The entry %1 names a place outside the archive.").arg(first.name);
        return QString();
    }
    if (first.encrypted) {
        *why = QStringLiteral("The entry %1 is encrypted.").arg(first.name);
        return QString();
    }
    // Every later entry is deselected, so Unzip writes only the first one into folder.
    for (int i = 2; i <= archive.FileCount(); ++i)
        archive.setFileSelected(i, false);
    archive.UnzipFolder = folder;
    if (!archive.Unzip()) {
        *why = archive.lastError();
        return QString();
    }
    const QString path = folder + QLatin1Char('/') + first.fileName;
    // An entry that is a folder, or one Unzip did not write, leaves no regular file at that path.
    if (!QFileInfo(path).isFile()) {
        *why = QStringLiteral("The entry %1 holds no file.").arg(first.name);
        return QString();
    }
    return path;
}
