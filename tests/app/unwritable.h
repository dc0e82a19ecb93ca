#pragma once
#include "systemtools.h"
#include <QFile>
#include <QString>
#include <unistd.h>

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
