/*
 * Reads a zip archive through libzip in two steps. Directory() collects each entry's names, sizes,
 * date, CRC, method and encryption into the entry list, and Unzip() extracts the entries still
 * selected there. Each call opens the archive afresh, read-only with consistency checks, and
 * discards the handle on return. Both clear the last error first and leave a message on failure. A
 * caller sets the archive and folder, may call Directory() and deselect entries by 1-based index,
 * then calls Unzip().
 */
#include "app/zip/cunzip.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <zip.h>
#include <memory>

namespace {

struct ArchiveCloser {
    // zip_discard closes the archive without writing anything back, and the unique_ptr closes it
    // on every return path.
    void operator()(zip_t* z) const { zip_discard(z); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

Archive openArchive(const QString& path, QString* error)
{
    if (path.isEmpty()) {
        *error = QStringLiteral("No archive is named.");
        return nullptr;
    }
    int code = 0;
    // QFile::encodeName gives the path in the file system's encoding. On failure, libzip's error
    // code is turned into its message and a null handle is returned.
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!z) {
        zip_error_t e;
        zip_error_init_with_code(&e, code);
        *error = QStringLiteral("The archive %1 cannot be read: %2")
                     .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(zip_error_strerror(&e)));
        zip_error_fini(&e);
    }
    return Archive(z);
}

QString methodName(zip_uint16_t method)
{
    switch (method) {
    case ZIP_CM_STORE:
        return QStringLiteral("Stored");
    case ZIP_CM_DEFLATE:
        return QStringLiteral("Deflated");
    case ZIP_CM_BZIP2:
        return QStringLiteral("BZip2");
    default:
        return QStringLiteral("Method %1").arg(method);
    }
}

// The archive's own name of an entry, and the base name it is written under.
QString entryName(zip_t* z, zip_uint64_t index)
{
    const char* raw = zip_get_name(z, index, ZIP_FL_ENC_GUESS);
    return raw ? QString::fromUtf8(raw) : QString();
}

// Backslashes count as separators too, so "docs\a.txt" and "docs/a.txt" both give "a.txt", while
// "docs/" gives "".
QString baseName(const QString& name)
{
    QString n = name;
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return n.section(QLatin1Char('/'), -1);
}

}

void cUnzip::setZipFile(const QString& path)
{
    m_zipFile = path;
    m_entries.clear();
}

const cUnzip::Entry& cUnzip::entry(int index) const
{
    static const Entry none;
    // Indexes are 1-based. 0, or one past the count, returns a shared empty Entry, so the getters
    // give empty values.
    return index >= 1 && index <= m_entries.size() ? m_entries[index - 1] : none;
}

void cUnzip::setFileSelected(int index, bool selected)
{
    if (index >= 1 && index <= m_entries.size())
        m_entries[index - 1].selected = selected;
}

int cUnzip::FileCompressionRatio(int index) const
{
    const Entry& e = entry(index);
    if (e.size <= 0)
        return 0;
    // Subtracts the packed share from 100 in integer steps: 1000 bytes packed to 250 give 100 - 25
    // = 75. An entry of size 0 gives 0.
    return int(100 - (e.packedSize * 100) / e.size);
}

bool cUnzip::Directory()
{
    m_error.clear();
    Archive z = openArchive(m_zipFile, &m_error);
    if (!z)
        return false;
    QList<Entry> found;
    const zip_int64_t count = zip_get_num_entries(z.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(z.get(), zip_uint64_t(i), ZIP_FL_ENC_GUESS, &st) != 0)
            continue;
        Entry e;
        e.name = entryName(z.get(), zip_uint64_t(i));
        if (e.name.isEmpty())
            continue;
        QString n = e.name;
        n.replace(QLatin1Char('\\'), QLatin1Char('/'));
        // Splits at the last "/" after backslashes were turned into "/": "docs/sub/a.txt" gives
        // the directory "docs/sub" and the file name "a.txt".
        const qsizetype slash = n.lastIndexOf(QLatin1Char('/'));
        e.fileName = slash < 0 ? n : n.mid(slash + 1);
        e.directory = slash < 0 ? QString() : n.left(slash);
        e.size = qint64(st.size);
        e.packedSize = qint64(st.comp_size);
        if (st.valid & ZIP_STAT_MTIME)
            e.date = QDateTime::fromSecsSinceEpoch(qint64(st.mtime));
        e.crc = st.crc;
        e.method = methodName(st.comp_method);
        e.encrypted = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
        found.append(e);
    }
    // Appends to the list rather than replacing it; only setZipFile empties the list.
    m_entries += found;
    return true;
}

bool cUnzip::Unzip()
{
    m_error.clear();
    Archive z = openArchive(m_zipFile, &m_error);
    if (!z)
        return false;
    // Before a Directory() every entry counts as selected.
    QSet<QString> wanted;
    for (const Entry& e : m_entries)
        if (e.selected)
            wanted.insert(e.name);
    const bool all = m_entries.isEmpty();

    // An empty UnzipFolder means the current directory. The folder and any missing parents are
    // made before the first entry.
    const QString folder = UnzipFolder.isEmpty() ? QDir::currentPath() : UnzipFolder;
    if (!QDir().mkpath(folder)) {
        m_error = QStringLiteral("The folder %1 cannot be created.").arg(QDir::toNativeSeparators(folder));
        return false;
    }
    const zip_int64_t count = zip_get_num_entries(z.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const QString name = entryName(z.get(), zip_uint64_t(i));
        if (name.isEmpty() || (!all && !wanted.contains(name)))
            continue;
        const QString base = baseName(name);
        // Folder entries carry no file.
        if (base.isEmpty() || base == QLatin1String(".") || base == QLatin1String(".."))
            continue;
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(z.get(), zip_uint64_t(i), 0, &st) != 0) {
            m_error = QStringLiteral("The entry %1 cannot be read: %2").arg(name, QString::fromLocal8Bit(zip_strerror(z.get())));
            return false;
        }
        // An encrypted entry is refused, since no password is ever given to libzip.
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) {
            m_error = QStringLiteral("The entry %1 is encrypted.").arg(name);
            return false;
        }
        // Only the base name is used, so an entry's folders never reach the target path. Two
        // entries with one base name in different folders aim at the same file, and the second
        // fails here unless OverwriteExisting is set.
        const QString target = folder + QLatin1Char('/') + base;
        if (QFileInfo::exists(target) && !OverwriteExisting) {
            m_error = QStringLiteral("The file %1 exists already.").arg(QDir::toNativeSeparators(target));
            return false;
        }
        zip_file_t* in = zip_fopen_index(z.get(), zip_uint64_t(i), 0);
        if (!in) {
            m_error = QStringLiteral("The entry %1 cannot be read: %2").arg(name, QString::fromLocal8Bit(zip_strerror(z.get())));
            return false;
        }
        // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
        // entry leaves any existing file untouched.
        QSaveFile out(target);
        bool ok = out.open(QIODevice::WriteOnly);
        qint64 total = 0;
        char buffer[65536];
        while (ok) {
            // Reads in 64 KiB blocks until zip_fread returns 0. A negative count or a short write
            // ends the loop with ok false.
            const zip_int64_t n = zip_fread(in, buffer, sizeof buffer);
            if (n < 0) {
                m_error = QStringLiteral("The entry %1 is damaged: %2").arg(name, QString::fromLocal8Bit(zip_file_strerror(in)));
                ok = false;
                break;
            }
            if (n == 0)
                break;
            total += n;
            if (out.write(buffer, n) != n) {
                m_error = QStringLiteral("The file %1 cannot be written: %2").arg(QDir::toNativeSeparators(target), out.errorString());
                ok = false;
            }
        }
        zip_fclose(in);
        // The library checks the CRC as the last bytes are read.
        if (ok && quint64(total) != st.size) {
            m_error = QStringLiteral("The entry %1 is damaged.").arg(name);
            ok = false;
        }
        if (!ok) {
            out.cancelWriting();
            // The message is still empty only when opening the output failed, so the save file's
            // error text is used.
            if (m_error.isEmpty())
                m_error = QStringLiteral("The file %1 cannot be written: %2").arg(QDir::toNativeSeparators(target), out.errorString());
            // Entries committed before the failure stay on disk.
            return false;
        }
        if (!out.commit()) {
            m_error = QStringLiteral("The file %1 cannot be written: %2").arg(QDir::toNativeSeparators(target), out.errorString());
            return false;
        }
    }
    return true;
}
