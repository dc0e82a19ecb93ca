// The program's printer, which only the window tests reach.
#include "printtesttools.h"
#include "app/services/ui/currentprinter.h"
#include <QPageSize>
#include <QPrinter>

void printTest::usePdfPrinter(const QString& file)
{
    QPrinter& p = currentPrinter();
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(file);
    p.setPageSize(QPageSize(QPageSize::Letter));
    p.setPageOrientation(QPageLayout::Portrait);
    p.setCopyCount(1);
}
