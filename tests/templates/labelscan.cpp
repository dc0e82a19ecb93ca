/*
 * Turns printed output into the codes zbarimg reads, so tests can check that a printed sheet
 * scans. Each public function writes one or more PNG files into the given folder and passes them
 * to scanned, which runs the tool once over all of them. scanLabels rasters one PDF page and cuts
 * out one image for each label outline of the sheet's own composed page, so it returns one entry
 * per label that scans.
 */
#include "labelscan.h"
#include "barcodetools.h"
#include "pdforacle.h"
#include "printing/displaylist.h"
#include "templates/labels/labelsheet.h"
#include <QDir>
#include <QImage>

namespace {

QStringList scanned(const QStringList& files)
{
    QByteArray out;
    QString error;
    // Raw, quiet output gives one decoded code per line; empty lines are dropped.
    BarcodeTools::run(QStringLiteral("zbarimg"), QStringList{QStringLiteral("--raw"), QStringLiteral("-q")} + files, out,
                      error);
    return QString::fromLatin1(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

}

QStringList scanLabels(const LabelSheet& sheet, const QString& pdf, int page, const QString& folder)
{
    const QImage image = pdfOracle::raster(pdf, page, 300);
    // Pixels per twip at 300 dpi with 1440 twips an inch, so a point at 1000 twips lands on pixel
    // 208.
    const double dots = 300.0 / 1440.0;
    DisplayList list;
    sheet.composePage(page, list);
    QStringList files;
    for (int i : list.page(page).lines) {
        const LineItem& box = list.lines()[i];
        // Two pixels inside each side, so the drawn outline is not part of the cut.
        const QRect outline(QPoint(int(box.X1 * dots) + 2, int(box.Y1 * dots) + 2),
                            QPoint(int(box.X2 * dots) - 2, int(box.Y2 * dots) - 2));
        files << QDir(folder).filePath(QStringLiteral("p%1l%2.png").arg(page).arg(i));
        // One failed save returns an empty list rather than part of the scan.
        if (!image.copy(outline).save(files.last()))
            return {};
    }
    return scanned(files);
}

QStringList scanPage(const QString& pdf, int page, const QString& folder)
{
    const QString file = QDir(folder).filePath(QStringLiteral("page%1.png").arg(page));
    if (!pdfOracle::raster(pdf, page, 300).save(file))
        return {};
    return scanned({file});
}

QStringList scanImage(const QImage& image, const QString& folder)
{
    const QString file = QDir(folder).filePath(QStringLiteral("image.png"));
    if (!image.save(file))
        return {};
    return scanned({file});
}
