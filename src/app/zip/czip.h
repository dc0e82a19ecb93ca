#pragma once
#include <QString>
#include <QStringList>

// Writes a zip archive of the files named by its file specs (paths or
// wildcard patterns). Zip() writes the archive anew: the library builds a
// temporary file beside it and renames it into place only when complete, so
// a failure leaves an existing archive as it was.
class cZip {
public:
    QString ZipFile;
    // False: entries carry the base names of the files only.
    bool StoreFolderNames = false;
    // A pattern also matches in the subfolders of its folder.
    bool RecurseSubDirs = false;

    void ClearFileSpecs() { m_specs.clear(); }
    void AddFileSpec(const QString& spec) { m_specs.append(spec); }
    int FileSpecCount() const { return int(m_specs.size()); }
    // 1-based; "" outside the list.
    QString FileSpec(int index) const { return m_specs.value(index - 1); }

    // True when the archive was written; otherwise lastError() says why.
    bool Zip();
    QString lastError() const { return m_error; }

private:
    // The files a spec names, with the entry name each gets; false when a
    // plain path names no file.
    bool collect(const QString& spec, QList<QPair<QString, QString>>& files);

    QStringList m_specs;
    QString m_error;
};
