#include "mail/htmlwriter.h"
#include <QSaveFile>

QString HtmlWriter::ascii(const QString& page)
{
    qsizetype from = 0;
    while (from < page.size() && page.at(from).unicode() < 128)
        ++from;
    // A page without such a character is already what is written.
    if (from == page.size())
        return page;
    QString out;
    out.reserve(page.size() + 64);
    out += QStringView(page).first(from);
    for (qsizetype i = from; i < page.size(); ++i) {
        const QChar c = page.at(i);
        if (c.unicode() < 128) {
            // The run of plain characters up to the next reference, in one piece.
            qsizetype end = i + 1;
            while (end < page.size() && page.at(end).unicode() < 128)
                ++end;
            out += QStringView(page).sliced(i, end - i);
            i = end - 1;
            continue;
        }
        char32_t code = c.unicode();
        // A pair of surrogates is one character and one reference.
        if (c.isHighSurrogate() && i + 1 < page.size() && page.at(i + 1).isLowSurrogate())
            code = QChar::surrogateToUcs4(c, page.at(++i));
        out += QLatin1String("&#");
        out += QString::number(static_cast<quint32>(code));
        out += QLatin1Char(';');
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
