#pragma once
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <unistd.h>

// Runs a tool of the system (zip, unzip, zipinfo, python3); its output, or
// a failure of the test when it does not end well.
inline QString tool(const QString& program, const QStringList& args, const QString& folder = {}, int* exitCode = nullptr)
{
    QProcess p;
    p.setWorkingDirectory(folder);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    EXPECT_TRUE(p.waitForFinished(30000)) << program.toStdString();
    const QString out = QString::fromUtf8(p.readAll());
    if (exitCode)
        *exitCode = p.exitCode();
    else
        EXPECT_EQ(p.exitCode(), 0) << program.toStdString() << ": " << out.toStdString();
    return out;
}

// How many descriptors of this process have the file open.
inline int openedHere(const QString& file)
{
    const QString target = QFileInfo(file).canonicalFilePath();
    int n = 0;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::Files | QDir::System))
        if (QFile::symLinkTarget(fds.filePath(fd)) == target)
            ++n;
    return n;
}

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An archive written by Python's zipfile, entries in order: (entry name,
// text) for pythonZip, (entry name, file to store) for pythonZipFiles.
inline void pythonZipEntries(const QString& archive, const QList<QPair<QString, QString>>& entries, bool fromFiles)
{
    QStringList args{QStringLiteral("-c"),
                     QStringLiteral("import zipfile,sys\n"
                                    "z=zipfile.ZipFile(sys.argv[1],'w',zipfile.ZIP_DEFLATED)\n"
                                    "a=sys.argv[3:]\n"
                                    "for i in range(0,len(a),2):\n"
                                    "    z.write(a[i+1],a[i]) if sys.argv[2]=='f' else z.writestr(a[i],a[i+1])\n"
                                    "z.close()\n"),
                     archive, fromFiles ? QStringLiteral("f") : QStringLiteral("t")};
    for (const auto& [name, value] : entries)
        args << name << value;
    tool(QStringLiteral("/usr/bin/python3"), args);
}
inline void pythonZip(const QString& archive, const QList<QPair<QString, QString>>& entries)
{
    pythonZipEntries(archive, entries, false);
}
inline void pythonZipFiles(const QString& archive, const QList<QPair<QString, QString>>& entries)
{
    pythonZipEntries(archive, entries, true);
}

// Takes away this program's right to write a file or folder for the scope:
// its write bits, and where those stop nobody (a run as root) the immutable
// attribute, which stops root too.
class Unwritable {
public:
    explicit Unwritable(const QString& path)
        : m_path(path)
        , m_mode(QFile::permissions(path))
    {
        QFile::setPermissions(path, m_mode & ~(QFileDevice::WriteOwner | QFileDevice::WriteUser | QFileDevice::WriteGroup
                                               | QFileDevice::WriteOther));
        if (!holds()) {
            int exit = 0;
            tool(QStringLiteral("chattr"), {QStringLiteral("+i"), path}, {}, &exit);
            m_immutable = exit == 0;
        }
    }
    ~Unwritable()
    {
        if (m_immutable)
            tool(QStringLiteral("chattr"), {QStringLiteral("-i"), m_path});
        QFile::setPermissions(m_path, m_mode);
    }
    Unwritable(const Unwritable&) = delete;
    Unwritable& operator=(const Unwritable&) = delete;

    bool holds() const { return ::access(QFile::encodeName(m_path).constData(), W_OK) != 0; }

private:
    QString m_path;
    QFileDevice::Permissions m_mode;
    bool m_immutable = false;
};
