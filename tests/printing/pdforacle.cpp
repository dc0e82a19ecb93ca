/*
 * Reads a PDF back for the tests through the poppler tools: pdftotext -bbox for words with their
 * boxes, pdfinfo for the page count and pdftoppm for a grey raster of one page. read builds the
 * Document, which wordsOn, textOf and find then search page by page.
 */
#include "pdforacle.h"
#include "printtesttools.h"
#include <QRegularExpression>
#include <QTemporaryDir>

namespace pdfOracle {

QList<Word> Document::wordsOn(int page) const
{
    QList<Word> out;
    for (const Word& w : words)
        if (w.page == page)
            out.append(w);
    return out;
}

QString Document::textOf(int page) const
{
    // Words are joined in pdftotext's order with single blanks, so a multi-word check must use
    // that exact spacing.
    QStringList parts;
    for (const Word& w : wordsOn(page))
        parts << w.text;
    return parts.join(QLatin1Char(' '));
}

const Word* Document::find(int page, const QString& text) const
{
    // The first match wins, and the pointer is valid only while the Document lives.
    for (const Word& w : words)
        if (w.page == page && w.text == text)
            return &w;
    return nullptr;
}

Document read(const QString& pdf)
{
    Document out;
    const QString xml = QString::fromUtf8(
        printTest::run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}));
    // One pattern matches either a page tag or a word tag; a non-empty group 1 marks a page tag.
    static const QRegularExpression tag(
        QStringLiteral(R"re(<page width="([\d.]+)" height="([\d.]+)">|<word xMin="([\d.]+)" yMin="([\d.]+)" )re"
                       R"re(xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    for (auto it = tag.globalMatch(xml); it.hasNext();) {
        const auto m = it.next();
        if (!m.captured(1).isEmpty())
            out.pageSizes.append(QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()));
        else
            out.words.append({int(out.pageSizes.size()), m.captured(3).toDouble(), m.captured(4).toDouble(),
                              m.captured(5).toDouble(), m.captured(6).toDouble(), m.captured(7)});
    }
    return out;
}

int pageCount(const QString& pdf)
{
    int status = -1;
    const QString info = QString::fromUtf8(printTest::run(QStringLiteral("pdfinfo"), {pdf}, &status));
    static const QRegularExpression pages(QStringLiteral(R"(^Pages:\s+(\d+))"), QRegularExpression::MultilineOption);
    const auto m = pages.match(info);
    // Gives -1 when pdfinfo exits with a nonzero status or prints no Pages line.
    return status == 0 && m.hasMatch() ? m.captured(1).toInt() : -1;
}

QImage raster(const QString& pdf, int page, int dpi)
{
    QTemporaryDir dir;
    const QString stem = dir.filePath(QStringLiteral("page"));
    printTest::run(QStringLiteral("pdftoppm"),
                   {QStringLiteral("-gray"), QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
                    QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
                    QStringLiteral("-singlefile"), pdf, stem});
    // With -singlefile, pdftoppm writes stem.png without a page suffix.
    return QImage(stem + QStringLiteral(".png")).convertToFormat(QImage::Format_Grayscale8);
}
}
