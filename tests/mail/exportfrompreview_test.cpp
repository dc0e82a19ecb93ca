// The Export command as a clerk uses it: the Invoices tab of the real main
// window on the demo database, the demo invoice's preview, "Export to html"
// and a file chosen in the save dialog.
#include "../documents/demomainwindow.h"
#include "htmlreaders.h"
#include "lists/listpage.h"
#include "mail/documenttohtml.h"
#include "mail/htmlwriter.h"
#include "printing/previewlogic.h"
#include "printing/previewwindow.h"
#include <QAbstractButton>
#include <QApplication>
#include <QPointer>

using ExportFromPreviewTest = DemoEditorWindowTest;

TEST_P(ExportFromPreviewTest, TheDemoInvoiceExportedFromItsPreview)
{
    ASSERT_TRUE(main->runCommand(QStringLiteral("cmdInvoice")));
    auto* page = main->findChild<ListPage*>();
    ASSERT_NE(page, nullptr);
    const qint32 key = one(QStringLiteral("SELECT MIN(InvKey) FROM Invoice")).toInt();
    const QString number = one(QStringLiteral("SELECT InvNomer FROM Invoice WHERE InvKey = ?"), {key}).toString().trimmed();
    const QString target = data.file(QStringLiteral("exported.htm"));
    fakeDialogs().files.push_back(QStringList{target});
    bool shown = false;
    fakeModal().handlers.push_back([&](QDialog& d) {
        auto* preview = qobject_cast<PreviewWindow*>(&d);
        EXPECT_NE(preview, nullptr) << d.metaObject()->className();
        if (!preview)
            return 0;
        shown = true;
        preview->show();
        auto* exportButton = preview->findChild<QAbstractButton*>(QStringLiteral("cmdExport"));
        EXPECT_NE(exportButton, nullptr);
        if (exportButton) {
            EXPECT_EQ(exportButton->text(), QStringLiteral("&Export to html"));
            exportButton->click();
        }
        preview->close();
        return 0;
    });
    page->setCurrentRow(0);
    page->cmdViewInv_Click();
    ASSERT_TRUE(shown) << fakeMessages().texts().join(" | ").toStdString();
    ASSERT_EQ(fakeDialogs().fileRequests.size(), 1);
    EXPECT_EQ(fakeDialogs().fileRequests[0].fileName, QStringLiteral("Invoice") + number);

    const QByteArray written = testFile::bytes(target);
    const std::optional<QString> page2 = DocumentToHtml(db(), QStringLiteral("Invoice")).page({key});
    ASSERT_TRUE(page2 && !page2->isEmpty());
    EXPECT_EQ(written, HtmlWriter::fileBytes(*page2));
    EXPECT_TRUE(written.endsWith("</html>\r\n"));

    const QStringList texts = htmlReaders::pythonTexts(target);
    const QString total = QLocale().toString(one(QStringLiteral("SELECT Total FROM Invoice WHERE InvKey = ?"), {key}).toDouble(), 'f', 2);
    EXPECT_TRUE(texts.contains(number)) << texts.join(" | ").toStdString();
    EXPECT_TRUE(texts.contains(total)) << total.toStdString();
    auto codes = db().query(QStringLiteral("SELECT d.ProductCode FROM InvoiceDetail d JOIN Invoice i ON i.InvNomer = d.InvNomer "
                                           "WHERE i.InvKey = ?"),
                            {key});
    ASSERT_TRUE(codes);
    int lines = 0;
    while (codes->next()) {
        ++lines;
        EXPECT_TRUE(texts.contains(codes->value(0).toString().trimmed())) << codes->value(0).toString().toStdString();
    }
    EXPECT_GT(lines, 0);
    if (GetParam() == DbEngine::Sqlite) {
        REQUIRE_TOOL("chromium");
        const QString dom = htmlReaders::chromiumDom(target, QStringLiteral("demo-invoice"));
        EXPECT_TRUE(dom.contains(number));
        EXPECT_TRUE(dom.contains(total));
    }
}

INSTANTIATE_ON_BOTH_ENGINES(ExportFromPreviewTest);
