/*
 * Splits a path at its last separator, treating "/" and "\" alike. Also gives the system temporary
 * folder with a closing "/".
 */
#include "app/util/pathnames.h"
#include <QDir>
#include <algorithm>

namespace PathNames {

namespace {
qsizetype lastSeparator(const QString& path)
{
    // Takes the later of the two positions, or -1 when neither occurs. For "C:\a/b\c.txt" that is
    // 6, giving the folder "C:\a/b" and the name "c.txt".
    return std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
}
}

QString ExtractFolder(const QString& path)
{
    const qsizetype sep = lastSeparator(path);
    return sep < 0 ? QString() : path.left(sep);
}

QString ExtractFileName(const QString& path)
{
    return path.mid(lastSeparator(path) + 1);
}

QString GetTempFolder()
{
    QString folder = QDir::tempPath();
    if (folder.isEmpty())
        return {};
    // QDir::tempPath uses "/" separators on every platform, so only that one is checked.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

}
