#pragma once
#include <QDateTime>
#include <QList>
#include <QString>

// Lists a zip archive's entries and extracts the selected ones. Entries are
// always written under their base names inside UnzipFolder, never where a
// name holding folders would put them.
class cUnzip {
public:
    struct Entry {
        QString name;          // the whole name as stored in the archive
        QString fileName;      // the part after the last "/"
        QString directory;     // the part before it; "" at the top
        qint64 size = 0;       // uncompressed
        qint64 packedSize = 0; // compressed
        QDateTime date;
        quint32 crc = 0;
        QString method;
        bool encrypted = false;
        bool selected = true;
    };

    // Setting the archive empties the list of entries.
    void setZipFile(const QString& path);
    QString ZipFile() const { return m_zipFile; }
    QString UnzipFolder;
    // Without it an existing file is left alone and the extraction fails.
    bool OverwriteExisting = false;

    // Lists the archive's entries (appending to the list); false when the
    // archive cannot be read, the list then unchanged.
    bool Directory();
    int FileCount() const { return int(m_entries.size()); }
    // Per entry, 1-based; an index outside the list gives an empty value.
    QString Filename(int index) const { return entry(index).fileName; }
    QString FileDirectory(int index) const { return entry(index).directory; }
    qint64 FileSize(int index) const { return entry(index).size; }
    qint64 FilePackedSize(int index) const { return entry(index).packedSize; }
    // Percent saved by the compression.
    int FileCompressionRatio(int index) const;
    QDateTime FileDate(int index) const { return entry(index).date; }
    quint32 FileCRC(int index) const { return entry(index).crc; }
    QString FileCompressionMethod(int index) const { return entry(index).method; }
    bool FileEncrypted(int index) const { return entry(index).encrypted; }
    bool FileSelected(int index) const { return entry(index).selected; }
    void setFileSelected(int index, bool selected);
    const Entry& entry(int index) const;

    // Extracts the selected entries (every entry before a Directory()) under
    // their base names into UnzipFolder, checking each entry's CRC. True only
    // when every one was written; a failed entry leaves no file of its own.
    bool Unzip();
    QString lastError() const { return m_error; }

private:
    QString m_zipFile;
    QList<Entry> m_entries;
    QString m_error;
};
