/*
 * Drives ReportWindow::show over the fixture's database. A query the database refuses returns
 * false and runs no modal window. A landscape sales report opens one preview window, whose page
 * box, navigation and Print button a fake modal handler operates headlessly. The print goes
 * through the program's printer to a PDF file, which pdfOracle reads back for the page count, the
 * page sizes and the "Total" on the last page.
 */
#include "reportenginetest.h"
#include "app/core/mainwindowport.h"
#include "app/services/commondialogs.h"
#include "pdforacle.h"
#include "printing/ui/previewwindow.h"
#include "printtesttools.h"
#include "reports/reportwindow.h"
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

// A query the database refuses: no window, the errors kept for ShowDbErrors.
TEST_F(ReportEngineTest, RefusedQueryOpensNoWindow)
{
    // show returns false before any window is made, so the fake modal runs nothing.
    EXPECT_FALSE(ReportWindow::show(reportFixture::salesReport(), db, QStringLiteral("select * from NoSuchTable")));
    EXPECT_TRUE(fakeModal().ran.isEmpty());
    EXPECT_FALSE(db.errors().isEmpty());
}

// The report window over a landscape report, headless: the page box, ">>",
// and Print on the program's (PDF) printer, every page in landscape.
TEST_F(ReportEngineTest, ReportWindowShowsAndPrintsLandscapePages)
{
    REQUIRE_TOOL("pdfinfo");
    // Sixty sales rows, enough for the handler to expect more than three pages.
    reportFixture::createSales(db, 60);
    const QString file = pdf(QStringLiteral("window.pdf"));
    printTest::usePdfPrinter(file);
    int pages = 0;
    // Runs in place of the preview window's modal loop and returns Rejected to close it.
    fakeModal().handlers.push_back([&](QDialog& d) {
        auto* w = qobject_cast<PreviewWindow*>(&d);
        EXPECT_NE(w, nullptr);
        if (!w)
            return int(QDialog::Rejected);
        EXPECT_EQ(d.parentWidget(), MainWindowPort::owner());
        // Kept for the PDF checks once the window has closed.
        pages = w->logic().lastPage();
        EXPECT_GT(pages, 3);
        EXPECT_EQ(w->pageBox()->text(), QStringLiteral("1 / %1").arg(pages));
        EXPECT_FALSE(w->findChild<QPushButton*>(QStringLiteral("cmdExport"))->isVisibleTo(w));
        EXPECT_FALSE(w->findChild<QToolButton*>(QStringLiteral("cmdEmail"))->isVisibleTo(w));
        // The fourth navigation button moves to the last page, as the page box then shows.
        QTest::mouseClick(w->navButton(3), Qt::LeftButton);
        EXPECT_EQ(w->pageBox()->text(), QStringLiteral("%1 / %1").arg(pages));
        CommonDialogs::PrintChoice all;
        all.flags = 4;
        // Queued answer for the print dialog that Print asks next.
        fakeDialogs().printers.push_back(all);
        QTest::mouseClick(w->findChild<QToolButton*>(QStringLiteral("cmdPrint")), Qt::LeftButton);
        return int(QDialog::Rejected);
    });
    EXPECT_TRUE(ReportWindow::show(reportFixture::salesReport(QPageLayout::Landscape), db,
                                   QStringLiteral("select * from Sales order by SaleKey")));
    EXPECT_EQ(fakeModal().ran.size(), 1);
    const auto doc = pdfOracle::read(file);
    ASSERT_EQ(doc.pages(), pages);
    for (const QSizeF& size : doc.pageSizes) {
        // Width above height on every page: each one printed in landscape.
        EXPECT_NEAR(size.width(), 792, 0.1);
        EXPECT_NEAR(size.height(), 612, 0.1);
    }
    EXPECT_NE(doc.find(pages, QStringLiteral("Total")), nullptr);
}
