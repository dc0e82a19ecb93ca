#pragma once
#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>

// What a PDF holds, read back with the poppler tools: its pages and their
// size (pdfinfo), the words on each page with their boxes in points
// (pdftotext -bbox), and a page rastered in grey (pdftoppm).
namespace pdfOracle {

struct Word {
    int page = 0; // 1-based
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    QString text;
};

struct Document {
    QList<QSizeF> pageSizes; // points, one per page
    QList<Word> words;
    int pages() const { return int(pageSizes.size()); }
    QList<Word> wordsOn(int page) const;
    // The page's words in reading order, joined by blanks.
    QString textOf(int page) const;
    // The first word on the page with this text, or nullptr.
    const Word* find(int page, const QString& text) const;
};

// Pages, sizes and words of the file.
Document read(const QString& pdf);
// The page count pdfinfo reports; -1 when it cannot read the file.
int pageCount(const QString& pdf);
// One page rastered in grey at the resolution.
QImage raster(const QString& pdf, int page, int dpi);
}
