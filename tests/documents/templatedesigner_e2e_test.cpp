/*
 * End-to-end tests of the template designer over the demo shop. Each test queues a handler on the
 * fake modal runner and clicks a "Template" button. The handler drives the designer as a clerk
 * would, records what it shows, then saves or rejects. Once the click returns, the test checks
 * those records, the saved .dtm file and, for invoices, the PDF printed with the template. PDF
 * positions are in points and template positions in twips, 20 twips to a point. The helpers build
 * a small invoice template, drag on the canvas with sent mouse events and print through a queued
 * preview handler.
 */
#include "demomainwindow.h"
#include "app/settings/settingentry.h"
#include "app/settings/settingskeys.h"
#include "documents/cards/ui/productcardwindow.h"
#include "documents/sales/ui/invoicewindow.h"
#include "lists/ui/listpage.h"
#include "designerinput.h"
#include "pdforacle.h"
#include "printtesttools.h"
#include "templates/ui/frmnewproperties.h"
#include "templates/ui/templatecanvas.h"
#include <QAction>
#include <QFileInfo>
#include <QTest>
#include <QGraphicsRectItem>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>

namespace {

// An invoice template whose item band shows each line's product code.
TemplateDocument invoiceTemplate()
{
    // Four bands of 1000, 300, 300 and 500 twips, with a title label in the head and one data
    // field in the item band.
    TemplateDocument doc;
    doc.kind = QStringLiteral("Invoice");
    const int heights[] = {1000, 300, 300, 500};
    for (int i = 0; i < 4; ++i)
        doc.bands[i] = {heights[i], 8000, -2147483634};
    TemplateText title;
    title.band = TemplateBand::Head;
    title.left = 100;
    title.top = 100;
    title.width = 3000;
    title.height = 300;
    title.fontName = QStringLiteral("Arial");
    title.fontSize = 12;
    title.text = QStringLiteral("Designed");
    doc.addLabel(title);
    // Copies the title's left, width and font, then moves it into the item band at top 0, 285
    // twips high so it fits inside the 300-twip band.
    TemplateText code = title;
    code.band = TemplateBand::Item;
    code.top = 0;
    code.height = 285;
    code.fontSize = 10;
    code.text = QStringLiteral("Product Code");
    // The tag makes this a field the printout fills with each line's product code; the first test
    // finds its rows by that code.
    code.tag = QStringLiteral("dProductCode");
    doc.addField(code);
    return doc;
}

void drag(TemplateCanvas* canvas, const QPointF& from, int pixelsDown)
{
    // The scene point becomes viewport coordinates, and events go to the viewport, where the view
    // takes its mouse input.
    const QPoint at = canvas->mapFromScene(from);
    const auto send = [canvas](QEvent::Type type, const QPoint& p, Qt::MouseButtons held) {
        QMouseEvent e(type, p, canvas->viewport()->mapToGlobal(p), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(canvas->viewport(), &e);
    };
    // Press, one move straight down by `pixelsDown`, and a release with no button still held.
    send(QEvent::MouseButtonPress, at, Qt::LeftButton);
    send(QEvent::MouseMove, at + QPoint(0, pixelsDown), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, at + QPoint(0, pixelsDown), Qt::NoButton);
}

// The invoice printed to PDF with "Template" chosen, all pages.
pdfOracle::Document printWithTemplate(QWidget& invoice, const QString& pdf)
{
    // The setting and the PDF printer are set before the click, so the print uses the template and
    // writes to `pdf`.
    Ini::optTemplate(QStringLiteral("Invoice")).write(QStringLiteral("True"));
    printTest::usePdfPrinter(pdf);
    // Queued before cmdPrint is clicked so it takes the preview; the printer choice is queued
    // before the preview's print button asks for it.
    fakeModal().handlers.push_back([](QDialog& preview) {
        CommonDialogs::PrintChoice all;
        all.flags = 4;
        fakeDialogs().printers.push_back(all);
        preview.findChild<QToolButton*>(QStringLiteral("cmdPrint"))->click();
        return 0;
    });
    invoice.findChild<QPushButton*>(QStringLiteral("cmdPrint"))->click();
    // Read only after the click returns, by which time the preview handler has run.
    return pdfOracle::read(pdf);
}

// The designer the modal runner was handed.
frmNewProperties* designer(QDialog& d)
{
    // Null for any other dialog; the failure names the dialog, and callers then return 0 without
    // touching it.
    auto* w = dynamic_cast<frmNewProperties*>(&d);
    EXPECT_NE(w, nullptr) << qPrintable(d.objectName());
    return w;
}

class TemplateDesignerEndToEnd : public DemoEditorWindowTest {};

}

// A clerk opens the demo invoice, presses "Template", makes the item band
// taller, saves and closes; the invoice printed with "Template" chosen then
// spaces its lines by the new height.
TEST_P(TemplateDesignerEndToEnd, TheInvoicesTemplateIsDesignedSavedAndPrinted)
{
    ASSERT_TRUE(Connection::ConnectDatabase(windowSession()));
    // The template is saved first at the path the designer is expected to open and later keep in
    // the settings.
    const QString path = data.file(QStringLiteral("Invoice.dtm"));
    ASSERT_TRUE(invoiceTemplate().save(path));
    // The inserted line copies invoice 1's line with quantity 2, so both rows print the same
    // product code.
    const qint32 key = one(QStringLiteral("SELECT InvKey FROM Invoice WHERE InvNomer = '1'")).toInt();
    // A second line, so the page shows the spacing of two rows.
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO InvoiceDetail (ProductKey, ProductCode, Quantity, Description, "
                                         "UnitPrice, Extention, Taxable, InvNomer) SELECT ProductKey, ProductCode, 2, "
                                         "Description, UnitPrice, 12, Taxable, InvNomer FROM InvoiceDetail "
                                         "WHERE InvNomer = '1'")));
    const QString code = one(QStringLiteral("SELECT ProductCode FROM InvoiceDetail WHERE InvNomer = '1'")).toString();
    auto invoice = reopen<InvoiceWindow>(QStringLiteral("Invoice"), key);
    ASSERT_NE(invoice, nullptr);
    invoice->show();

    // Filled in by the handler inside the click and checked after it returns.
    int itemHeight = 0;
    QString caption;
    int help = 0;
    fakeModal().handlers.push_back([&](QDialog& d) {
        frmNewProperties* w = designer(d);
        if (!w)
            return 0;
        w->show();
        caption = w->windowTitle();
        help = w->helpContext;
        EXPECT_EQ(w->pbRegim, "Invoice");
        EXPECT_FALSE(w->design().labelMode());
        const TemplateDesign& design = w->design();
        // 7 pixels down on the item band's divider: 105 twips on a 96 dpi screen.
        drag(w->canvas(), QPointF(2000, design.dividerTop(2) + 40), 7);
        // Read after the drag: a 300-twip band plus about 105 twips is about 405, which the checks
        // below bound to between 390 and 420.
        itemHeight = design.bandHeight(TemplateBand::Item);
        // Saved before the menu closes the designer, so the file holds the new height.
        w->findChild<QToolButton*>(QStringLiteral("cmdSave"))->click();
        w->menuItem(QStringLiteral("mnuClose"))->trigger();
        return 0;
    });
    invoice->findChild<QPushButton*>(QStringLiteral("cmdTemplate"))->click();
    // An empty queue means the designer opened and its handler was used.
    EXPECT_TRUE(fakeModal().handlers.empty());
    EXPECT_EQ(caption, "Template: Invoice.dtm");
    EXPECT_EQ(help, 1019);
    EXPECT_GT(itemHeight, 390);
    EXPECT_LT(itemHeight, 420);
    EXPECT_TRUE(fakeMessages().shown.isEmpty()) << qPrintable(fakeMessages().texts().join('\n'));
    EXPECT_EQ(Ini::Template(QStringLiteral("Invoice")).read(QString()), path);

    // What was saved reads and writes back to the same bytes.
    const QByteArray saved = testFile::bytes(path);
    TemplateDocument reread;
    ASSERT_EQ(reread.parse(saved).status, TemplateDocument::ReadStatus::Ok);
    EXPECT_EQ(reread.band(TemplateBand::Item).height, itemHeight);
    EXPECT_EQ(reread.serialize(), saved);

    // Printed with the template layout.
    const pdfOracle::Document doc = printWithTemplate(*invoice, data.file(QStringLiteral("invoice.pdf")));
    // The two lines must fit on one page for the spacing check to hold.
    ASSERT_EQ(doc.pages(), 1);
    EXPECT_TRUE(doc.find(1, QStringLiteral("Designed")));
    QList<double> rows;
    for (const pdfOracle::Word& word : doc.wordsOn(1))
        if (word.text == code)
            rows << word.yMin;
    ASSERT_EQ(rows.size(), 2) << qPrintable(doc.textOf(1));
    std::sort(rows.begin(), rows.end());
    // Rows lie one item band apart in points: 405 twips is 20.25 points, checked within 0.1.
    EXPECT_NEAR(rows[1] - rows[0], itemHeight / 20.0, 0.1);
}

// The customer list opens the customers' label template; the product card
// opens the products' with the product's code.
TEST_P(TemplateDesignerEndToEnd, ListsAndTheProductCardOpenLabelTemplates)
{
    ASSERT_TRUE(Connection::ConnectDatabase(windowSession()));
    // The customers page's list gets a current row before its Template button is pressed.
    main->ChangeTab(6); // customers
    auto* customers = qobject_cast<ListPage*>(main->hostedPage());
    ASSERT_NE(customers, nullptr);
    customers->setCurrentRow(0);
    QStringList seen;
    bool labels = false;
    double footerTop = -1;
    fakeModal().handlers.push_back([&](QDialog& d) {
        frmNewProperties* w = designer(d);
        if (!w)
            return 0;
        seen << w->windowTitle() << w->iFile << w->pbRegim;
        labels = w->design().labelMode();
        // The footer band item sits at y 0 in the customers' label design.
        footerTop = w->canvas()->bandItem(TemplateBand::Footer)->pos().y();
        // Rejected, so nothing is saved from this design.
        w->reject();
        return 0;
    });
    customers->button(QStringLiteral("cmdTemplate"))->click();
    EXPECT_EQ(seen, (QStringList{"Customer Label Template", data.file(QStringLiteral("CustomerLabel.dtm")),
                                 "CustomerLabel"}));
    EXPECT_TRUE(labels);
    EXPECT_EQ(footerTop, 0);

    const qint32 product = one(QStringLiteral("SELECT ProductKey FROM Product WHERE ProductCode = '012345678913'")).toInt();
    // The card is made directly through the registry with no parent, and the cast checks that it
    // really is a product card.
    std::unique_ptr<QDialog> card = WindowRegistry::create(EditorRequest{QStringLiteral("Product"), product, false, -1, -1}, nullptr);
    ASSERT_NE(dynamic_cast<ProductCardWindow*>(card.get()), nullptr);
    card->show();
    QString productCode;
    int help = 0;
    // A second handler for the product card's designer, queued only after the first was used.
    fakeModal().handlers.push_back([&](QDialog& d) {
        frmNewProperties* w = designer(d);
        if (!w)
            return 0;
        labels = w->design().labelMode();
        productCode = w->pbProductCode;
        help = w->helpContext;
        w->reject();
        return 0;
    });
    card->findChild<QPushButton*>(QStringLiteral("cmdTemplate"))->click();
    EXPECT_TRUE(labels);
    EXPECT_EQ(productCode, "012345678913");
    EXPECT_EQ(help, 1024);
}

// A clerk opens the invoice list's "Template" on an empty design, draws a
// label, a data field and a frame on the head band and a line on the footer,
// saves and closes; the demo invoice printed with "Template" chosen shows the
// label and the invoice's number where they were drawn.
TEST_P(TemplateDesignerEndToEnd, ElementsDrawnOnAnEmptyDesignPrintWhereTheyWereDrawn)
{
    ASSERT_TRUE(Connection::ConnectDatabase(windowSession()));
    // Emptied so the designer's field rows start from nothing, whatever an earlier test left.
    frmNewProperties::carriedFieldRows() = {};
    main->ChangeTab(8); // invoices
    auto* invoices = qobject_cast<ListPage*>(main->hostedPage());
    ASSERT_NE(invoices, nullptr);
    const QString path = data.file(QStringLiteral("Invoice.dtm"));
    // With no file at the path, the designer opens on an empty design, and the Save below has to
    // ask for a file.
    ASSERT_FALSE(QFileInfo::exists(path));
    TemplateText label, field;
    int elements = -1;
    QString fieldTag;
    fakeModal().handlers.push_back([&](QDialog& d) {
        frmNewProperties* w = designer(d);
        if (!w)
            return 0;
        w->show();
        EXPECT_EQ(w->pbRegim, "Invoice");
        elements = static_cast<int>(w->design().document().order().size());
        // Four elements, each drawn with a tool, a band and two corner points in scene
        // coordinates; the last one goes on the footer band.
        draw(*w, 0, TemplateBand::Head, {600, 200}, {2400, 500});
        draw(*w, 3, TemplateBand::Head, {600, 600}, {2400, 880});
        draw(*w, 1, TemplateBand::Head, {450, 100}, {2600, 940});
        draw(*w, 4, TemplateBand::Footer, {300, 150}, {6000, 150});
        // The first label and field as the designer placed them; `near` uses their left and top
        // further down.
        label = w->design().document().labels.value(0);
        field = w->design().document().fields.value(0);
        // Queued before Save so the file dialog it opens gets `path`.
        fakeDialogs().files.push_back(QStringList{path});
        w->findChild<QToolButton*>(QStringLiteral("cmdSave"))->click();
        w->menuItem(QStringLiteral("mnuClose"))->trigger();
        return 0;
    });
    invoices->button(QStringLiteral("cmdTemplate"))->click();
    EXPECT_TRUE(fakeModal().handlers.empty());
    EXPECT_EQ(elements, 0);
    EXPECT_EQ(label.text, "NewLabel1");
    EXPECT_EQ(field.text, "Number");
    // The drawn field is bound to the invoice number, which prints as "1" for the demo invoice.
    EXPECT_EQ(field.tag, "aInvNomer");
    EXPECT_TRUE(fakeMessages().shown.isEmpty()) << qPrintable(fakeMessages().texts().join('\n'));
    EXPECT_EQ(Ini::Template(QStringLiteral("Invoice")).read(QString()), path);
    TemplateDocument saved;
    ASSERT_EQ(saved.load(path).status, TemplateDocument::ReadStatus::Ok);
    EXPECT_EQ(saved.labels.size(), 1);
    EXPECT_EQ(saved.fields.size(), 1);
    EXPECT_EQ(saved.shapes.size(), 1);
    ASSERT_EQ(saved.lines.size(), 1);
    EXPECT_EQ(saved.lines.at(0).band, TemplateBand::Footer);

    const qint32 key = one(QStringLiteral("SELECT InvKey FROM Invoice WHERE InvNomer = '1'")).toInt();
    auto invoice = reopen<InvoiceWindow>(QStringLiteral("Invoice"), key);
    ASSERT_NE(invoice, nullptr);
    invoice->show();
    const pdfOracle::Document doc = printWithTemplate(*invoice, data.file(QStringLiteral("invoice.pdf")));
    ASSERT_GE(doc.pages(), 1);
    // The page's left and top margins are 700 twips; the head band starts at the top margin.
    const double margin = 700 / 20.0;
    // A word must start within half a point of the element's place plus the margin: an element
    // left at 600 twips is looked for at 30 + 35 = 65 points.
    const auto near = [&](const QString& text, const TemplateText& e) {
        for (const pdfOracle::Word& word : doc.wordsOn(1))
            if (word.text == text && std::abs(word.xMin - (e.left / 20 + margin)) <= 0.5
                && std::abs(word.yMin - (e.top / 20 + margin)) <= 0.5)
                return true;
        return false;
    };
    EXPECT_TRUE(near(QStringLiteral("NewLabel1"), label)) << qPrintable(doc.textOf(1));
    EXPECT_TRUE(near(QStringLiteral("1"), field)) << qPrintable(doc.textOf(1));
}

INSTANTIATE_ON_BOTH_ENGINES(TemplateDesignerEndToEnd);
