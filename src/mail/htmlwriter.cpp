#include "mail/htmlwriter.h"
#include <QSaveFile>

QString HtmlWriter::ascii(const QString& page)
{
    QString out;
    out.reserve(page.size());
    for (qsizetype i = 0; i < page.size(); ++i) {
        const QChar c = page.at(i);
        if (c.unicode() < 128) {
            out += c;
            continue;
        }
        char32_t code = c.unicode();
        // A pair of surrogates is one character and one reference.
        if (c.isHighSurrogate() && i + 1 < page.size() && page.at(i + 1).isLowSurrogate())
            code = QChar::surrogateToUcs4(c, page.at(++i));
        out += QStringLiteral("&#%1;").arg(static_cast<quint32>(code));
    }
    return out;
}

QByteArray HtmlWriter::fileBytes(const QString& page)
{
    return ascii(page + QStringLiteral("\r\n")).toLatin1();
}

QString HtmlWriter::save(const QString& path, const QString& page)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(fileBytes(page)) < 0 || !file.commit())
        return file.errorString();
    return QString();
}
