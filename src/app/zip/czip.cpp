/*
 * Writes a zip archive from the file specs held in the object. Zip() first resolves every spec
 * through collect() into pairs of absolute source path and entry name, and only then opens the
 * archive with libzip, adds each pair and closes it. collect() takes a plain path as one file, or
 * walks the spec's folder for names matching its pattern, and also walks subfolders when
 * RecurseSubDirs is set. Every failure puts a sentence in m_error and returns false. Once the
 * archive is open, the fail lambda also discards it, so nothing is written.
 */
#include "app/zip/czip.h"
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <zip.h>

namespace {

// The file-name part of a spec counts as a pattern when it holds '*', '?' or '['. Only a spec
// without one, with recursion off, must name an existing file.
bool hasWildcard(const QString& name)
{
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?')) || name.contains(QLatin1Char('['));
}

// An archive path never starts at the root: "/a/b" is stored as "a/b".
QString relativeName(const QString& path)
{
    // cleanPath folds "." and ".." and doubled separators first. For example, "/data//x/../y.txt"
    // becomes "/data/y.txt", and the loop then strips the leading slash to give "data/y.txt".
    QString name = QDir::cleanPath(path);
    while (name.startsWith(QLatin1Char('/')))
        name.remove(0, 1);
    return name;
}

}

bool cZip::collect(const QString& spec, QList<QPair<QString, QString>>& files)
{
    const QFileInfo info(spec);
    // With StoreFolderNames the entry keeps the cleaned path as the spec or the iterator spelled
    // it; otherwise it keeps only the base name.
    auto entryName = [this](const QString& path) {
        return StoreFolderNames ? relativeName(path) : QFileInfo(path).fileName();
    };
    // With RecurseSubDirs set, even a plain name goes through the iterator. It then matches that
    // name in every subfolder, and a missing file gives no match rather than an error.
    if (!hasWildcard(info.fileName()) && !RecurseSubDirs) {
        if (!info.isFile()) {
            m_error = QStringLiteral("The file %1 cannot be found.").arg(QDir::toNativeSeparators(spec));
            return false;
        }
        files.append({info.absoluteFilePath(), entryName(spec)});
        return true;
    }
    // Hidden files are listed but folders are not. A pattern that matches nothing adds nothing and
    // still returns true; the empty-list check in Zip() catches the case where no spec matched.
    QDirIterator it(info.path(), {info.fileName()}, QDir::Files | QDir::Hidden,
                    RecurseSubDirs ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    while (it.hasNext()) {
        const QString path = it.next();
        files.append({QFileInfo(path).absoluteFilePath(), entryName(path)});
    }
    return true;
}

bool cZip::Zip()
{
    m_error.clear();
    if (ZipFile.isEmpty()) {
        m_error = QStringLiteral("No archive is named.");
        return false;
    }
    QList<QPair<QString, QString>> files;
    for (const QString& spec : m_specs)
        if (!collect(spec, files))
            return false;
    if (files.isEmpty()) {
        m_error = QStringLiteral("No file to store in the archive %1.").arg(QDir::toNativeSeparators(ZipFile));
        return false;
    }

    int code = 0;
    // ZIP_TRUNCATE drops the entries of an existing archive, so the result holds only the
    // collected files. On failure, code holds libzip's error number, which is turned into text
    // below.
    zip_t* archive = zip_open(QFile::encodeName(ZipFile).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        m_error = QStringLiteral("The archive %1 cannot be written: %2")
                      .arg(QDir::toNativeSeparators(ZipFile), QString::fromLocal8Bit(zip_error_strerror(&error)));
        zip_error_fini(&error);
        return false;
    }
    // zip_discard frees the archive without writing it. The message ends with libzip's last error
    // for this archive.
    auto fail = [this, archive](const QString& what) {
        m_error = QStringLiteral("The archive %1 cannot be written: %2%3")
                      .arg(QDir::toNativeSeparators(ZipFile), what,
                           QString::fromLocal8Bit(zip_strerror(archive)));
        zip_discard(archive);
        return false;
    };
    for (const auto& [path, name] : files) {
        zip_source_t* source = zip_source_file(archive, QFile::encodeName(path).constData(), 0, -1);
        if (!source)
            return fail(QDir::toNativeSeparators(path) + QStringLiteral(": "));
        // A later file of the same name replaces an earlier one: one entry per name.
        if (zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
            // A source that zip_file_add refused still belongs to the caller, so it is freed here
            // before failing.
            zip_source_free(source);
            return fail(QDir::toNativeSeparators(path) + QStringLiteral(": "));
        }
    }
    // Files are read and the temporary archive renamed into place here.
    if (zip_close(archive) != 0)
        return fail(QString());
    return true;
}
