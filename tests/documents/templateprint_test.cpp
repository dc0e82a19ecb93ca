// Documents and labels printed through their templates onto PDF, as a clerk
// gets them: the editor's Print with "Template" chosen, the lists' "Labels"
// run and the product card's "&Print"; the pages read back with pdftotext
// and their barcodes with a real scanner.
#include "app/db/windowsession.h"
#include "app/core/appstate.h"
#include "app/core/windowregistry.h"
#include "app/core/windowrequests.h"
#include "demoshopwindow.h"
#include "documents/cards/ui/productcardwindow.h"
#include "app/core/windowrequests.h"
#include "documents/sales/ui/invoicewindow.h"
#include "designerinput.h"
#include "labelscan.h"
#include "lists/listmodel.h"
#include "lists/ui/listpage.h"
#include "pdforacle.h"
#include "printing/ui/previewwindow.h"
#include "printtesttools.h"
#include "app/settings/settingskeys.h"
#include "templates/ui/frmbarcode.h"
#include "templates/ui/frmnewproperties.h"
#include "templatepieces.h"
#include "templates/templatedocument.h"
#include "widgetinput.h"
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

namespace {

using WidgetInput::button;

constexpr int CustomerTab = 6, ProductTab = 10;

using TemplatePieces::bands;
using TemplatePieces::field;
using TemplatePieces::printAllPages;

// A Code 128 barcode with its digits, wide enough for three dots a module at 300 dpi.
TemplateBarcode code128(TemplateBand band, double top, const QString& token)
{
    TemplateBarcode b;
    b.band = band;
    b.top = top;
    b.left = 4500;
    b.width = 2600;
    b.height = 900;
    b.token = token;
    b.typeName = QStringLiteral("Code128");
    return b;
}

// The next modal preview prints every page with its own Print button; its
// form name is kept.
void printFromModalPreview(QString& shown)
{
    fakeModal().handlers.push_back([&shown](QDialog& preview) {
        shown = preview.objectName();
        printAllPages();
        preview.findChild<QToolButton*>(QStringLiteral("cmdPrint"))->click();
        return 0;
    });
}

PreviewWindow* besideMain()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<PreviewWindow*>(w); p && p->isVisible())
            return p;
    return nullptr;
}

}

class TemplatePrintTest : public DemoMainWindowTest {
protected:
    void SetUp() override
    {
        DemoMainWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        REQUIRE_TOOL(QStringLiteral("pdftotext"));
        REQUIRE_TOOL(QStringLiteral("zbarimg"));
        windowSession().PriceFormat = QStringLiteral("#,##0.00");
        windowSession().AmountFormat = QStringLiteral("#,##0.00");
        connectWindows();
        // A preview an earlier test of this process left open is not the one printed here.
        closePreviewWindows();
        pdf = data.file(QStringLiteral("printed.pdf"));
        printTest::usePdfPrinter(pdf);
    }
    void TearDown() override
    {
        closePreviewWindows();
        DemoMainWindowTest::TearDown();
    }
    void save(const TemplateDocument& d, const QString& name)
    {
        QString error;
        ASSERT_TRUE(d.save(data.file(name), &error)) << qPrintable(error);
    }
    // A window may own other top-level ones: each is deleted once.
    static void closePreviewWindows()
    {
        QList<QPointer<PreviewWindow>> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<PreviewWindow*>(w))
                windows.append(p);
        qDeleteAll(windows);
    }
    // The list of a tab with these keys marked, in this order.
    ListPage* marked(int tab, const QList<qint32>& keys)
    {
        main->ChangeTab(tab);
        auto* page = qobject_cast<ListPage*>(main->hostedPage());
        EXPECT_NE(page, nullptr);
        if (!page)
            return nullptr;
        page->logic().model()->fetchAllKeys();
        for (qint32 key : keys) {
            page->setCurrentRow(page->logic().model()->rowOfKey(key));
            page->button(QStringLiteral("cmdSelect"))->click();
        }
        return page;
    }
    // The label run of the marked rows, printed from the preview it opens beside the main window.
    pdfOracle::Document printLabels(ListPage& page)
    {
        page.button(QStringLiteral("cmdPrintLabel"))->click();
        PreviewWindow* preview = besideMain();
        EXPECT_NE(preview, nullptr);
        if (!preview)
            return {};
        EXPECT_EQ(preview->objectName(), QStringLiteral("frmPreviewNew"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return preview->logic().layoutFinished(); }));
        printAllPages();
        preview->findChild<QToolButton*>(QStringLiteral("cmdPrint"))->click();
        return pdfOracle::read(pdf);
    }
    QList<qint32> keys(const QString& sql)
    {
        QList<qint32> out;
        auto q = windowSession().DbConnection->query(sql);
        while (q && q->next())
            out << q->value(0).toInt();
        return out;
    }

    QString pdf;
};

// The demo invoice with "Template" chosen and saved, then Print: the
// template preview prints the company, customer, code and total, and the
// scanner reads the product code from the Code 128 item.
TEST_P(TemplatePrintTest, TheDemoInvoicePrintsThroughItsTemplateWithACodeThatScans)
{
    TemplateDocument d = bands(QStringLiteral("Invoice"), {1500, 300, 1100, 600});
    d.addField(field(TemplateBand::Head, 0, QStringLiteral("cCompanyName")));
    d.addField(field(TemplateBand::Head, 400, QStringLiteral("bCompanyName")));
    d.addField(field(TemplateBand::Head, 800, QStringLiteral("aInvNomer")));
    d.addField(field(TemplateBand::Item, 0, QStringLiteral("dProductCode")));
    d.addBarcode(code128(TemplateBand::Item, 100, QStringLiteral("dProductCode")));
    d.addField(field(TemplateBand::Footer, 0, QStringLiteral("aTotal"), QStringLiteral("DecimalExt")));
    save(d, QStringLiteral("Invoice.dtm"));

    const qint32 key = sql(QStringLiteral("SELECT InvKey FROM Invoice WHERE InvNomer = '1'")).toInt();
    EditorRequest r{QStringLiteral("Invoice")};
    r.key = key;
    r.isNew = false;
    std::unique_ptr<QDialog> dialog = WindowRegistry::create(r, nullptr);
    auto* invoice = dynamic_cast<InvoiceWindow*>(dialog.get());
    ASSERT_NE(invoice, nullptr);
    invoice->show();
    QTest::mouseClick(invoice->findChild<QRadioButton*>(QStringLiteral("optTemplate")), Qt::LeftButton);
    button(*invoice, "cmdUpdate")->click();
    ASSERT_FALSE(button(*invoice, "cmdUpdate")->isEnabled());

    QString shown;
    printFromModalPreview(shown);
    button(*invoice, "cmdPrint")->click();
    EXPECT_EQ(shown, QStringLiteral("frmPreviewNew"));
    EXPECT_TRUE(fakeMessages().shown.isEmpty());

    const pdfOracle::Document doc = pdfOracle::read(pdf);
    ASSERT_EQ(doc.pages(), 1);
    const QString text = doc.textOf(1);
    const QString company = sql(QStringLiteral("SELECT CompanyName FROM Company")).toString();
    const QString customer =
        sql(QStringLiteral("SELECT c.CompanyName FROM Customer c JOIN Invoice i ON i.Customer = c.CustomerKey"
                           " WHERE i.InvKey = ?"),
            {key})
            .toString();
    ASSERT_FALSE(company.isEmpty());
    for (const QString& expected : {company, customer, QString::fromLatin1(Ashtray), QStringLiteral("6.48")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " in " << text.toStdString();
    EXPECT_EQ(scanPage(pdf, 1, data.path()), QStringList{QString::fromLatin1(Ashtray)});
}

// Products tab, three marked, "Labels": a page each, in marking order, with
// the code that scans and the sales price.
TEST_P(TemplatePrintTest, ProductLabelsPrintAPageEachWithCodeAndPrice)
{
    TemplateDocument d = bands(QStringLiteral("Product"), {0, 0, 0, 1400});
    d.addBarcode(code128(TemplateBand::Footer, 0, QStringLiteral("aProductCode")));
    d.addField(field(TemplateBand::Footer, 1000, QStringLiteral("aSalesPrice"), QStringLiteral("DecimalPrice")));
    save(d, QStringLiteral("Product.dtm"));
    const QStringList codes{QStringLiteral("012345678912"), QStringLiteral("012345678917"),
                            QStringLiteral("012345678914")};
    QList<qint32> products;
    QStringList prices;
    for (const QString& code : codes) {
        products << sql(QStringLiteral("SELECT ProductKey FROM Product WHERE ProductCode = ?"), {code}).toInt();
        prices << QString::number(
            sql(QStringLiteral("SELECT SalesPrice FROM Product WHERE ProductCode = ?"), {code}).toDouble(), 'f', 2);
    }
    ListPage* page = marked(ProductTab, products);
    ASSERT_NE(page, nullptr);
    const pdfOracle::Document doc = printLabels(*page);
    ASSERT_EQ(doc.pages(), 3);
    for (int p = 1; p <= 3; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(scanPage(pdf, p, data.path()), QStringList{codes[p - 1]});
        EXPECT_TRUE(doc.find(p, prices[p - 1])) << doc.textOf(p).toStdString();
    }
    EXPECT_TRUE(fakeMessages().shown.isEmpty());
}

// A customer label run prints each marked customer's name on its page.
TEST_P(TemplatePrintTest, CustomerLabelsPrintTheNames)
{
    TemplateDocument d = bands(QStringLiteral("CustomerLabel"), {0, 0, 0, 800});
    d.addField(field(TemplateBand::Footer, 0, QStringLiteral("aCompanyName")));
    d.addField(field(TemplateBand::Footer, 400, QStringLiteral("aCustomNomer")));
    save(d, QStringLiteral("CustomerLabel.dtm"));
    const QList<qint32> customers = keys(QStringLiteral("SELECT CustomerKey FROM Customer ORDER BY CustomerKey"));
    ASSERT_GE(customers.size(), 3);
    ListPage* page = marked(CustomerTab, customers.mid(0, 3));
    ASSERT_NE(page, nullptr);
    const pdfOracle::Document doc = printLabels(*page);
    ASSERT_EQ(doc.pages(), 3);
    for (int p = 1; p <= 3; ++p) {
        const QString name =
            sql(QStringLiteral("SELECT CompanyName FROM Customer WHERE CustomerKey = ?"), {customers[p - 1]}).toString();
        EXPECT_TRUE(doc.textOf(p).contains(name)) << name.toStdString() << " in " << doc.textOf(p).toStdString();
    }
}

// The product card's "&Print": its label template, one page, in the modal preview.
TEST_P(TemplatePrintTest, TheProductCardPrintsOneLabel)
{
    TemplateDocument d = bands(QStringLiteral("Product"), {0, 0, 0, 1400});
    d.addBarcode(code128(TemplateBand::Footer, 0, QStringLiteral("aProductCode")));
    d.addField(field(TemplateBand::Footer, 1000, QStringLiteral("aInvDescription")));
    save(d, QStringLiteral("Product.dtm"));
    const qint32 key = sql(QStringLiteral("SELECT ProductKey FROM Product WHERE ProductCode = ?"),
                           {QString::fromLatin1(Cooler)})
                           .toInt();
    const QString description =
        sql(QStringLiteral("SELECT InvDescription FROM Product WHERE ProductKey = ?"), {key}).toString();
    std::unique_ptr<QDialog> dialog = WindowRegistry::create(EditorRequest{QStringLiteral("Product"), key, false, -1, -1}, nullptr);
    auto* card = dynamic_cast<ProductCardWindow*>(dialog.get());
    ASSERT_NE(card, nullptr);
    card->show();
    QString shown;
    printFromModalPreview(shown);
    QTest::mouseClick(button(*card, "cmdPrint"), Qt::LeftButton);
    EXPECT_EQ(shown, QStringLiteral("frmPreviewNew"));
    const pdfOracle::Document doc = pdfOracle::read(pdf);
    ASSERT_EQ(doc.pages(), 1);
    EXPECT_TRUE(doc.textOf(1).contains(description)) << doc.textOf(1).toStdString();
    EXPECT_EQ(scanPage(pdf, 1, data.path()), QStringList{QString::fromLatin1(Cooler)});
}

// A clerk designs the product label: a barcode drawn on the label, made an
// EAN 13 of the product code in its properties, and a label in bold 12 pt;
// saved, it opens and saves again to the same bytes, and three marked
// products print labels whose codes scan with their check digits.
TEST_P(TemplatePrintTest, AProductLabelDesignedInTheDesignerPrintsEan13)
{
    REQUIRE_TOOL(QStringLiteral("pdffonts"));
    const QString path = data.file(QStringLiteral("Product.dtm"));
    const QStringList codes{QStringLiteral("012345678912"), QStringLiteral("012345678917"),
                            QStringLiteral("012345678914")};
    QList<qint32> products;
    for (const QString& code : codes)
        products << sql(QStringLiteral("SELECT ProductKey FROM Product WHERE ProductCode = ?"), {code}).toInt();
    ListPage* page = marked(ProductTab, products);
    ASSERT_NE(page, nullptr);

    QString caption, symbology, token;
    TemplateBarcode drawn;
    TemplateText label;
    fakeModal().handlers.push_back([&](QDialog& d) {
        auto* w = dynamic_cast<frmNewProperties*>(&d);
        if (!w)
            return 0;
        w->show();
        caption = w->windowTitle();
        draw(*w, 5, TemplateBand::Footer, {300, 150}, {3300, 1150});
        const TemplateBarcode& made = w->design().document().barcodes.value(0);
        symbology = made.typeName;
        token = made.token;
        fakeModal().handlers.push_back([&](QDialog& dialog) {
            auto* b = dynamic_cast<frmBarCode*>(&dialog);
            if (!b)
                return 0;
            QTest::mouseClick(b->optBarCode[0], Qt::LeftButton, {}, QPoint(6, b->optBarCode[0]->height() / 2));
            QTest::mouseClick(b->optCodeText[1], Qt::LeftButton, {}, QPoint(6, b->optCodeText[1]->height() / 2));
            QTest::keyClicks(b->cmbField, QStringLiteral("Product Code"));
            EXPECT_EQ(b->cmbField->currentText(), QStringLiteral("Product Code"));
            QTest::mouseClick(b->cmdOk, Qt::LeftButton);
            return 0;
        });
        w->menuItem(QStringLiteral("mnuBarCodeProperties"))->trigger();
        drawn = w->design().document().barcodes.value(0);

        draw(*w, 0, TemplateBand::Footer, {300, 1300}, {4300, 1700});
        CommonDialogs::FontChoice bold;
        bold.name = QStringLiteral("Liberation Sans");
        bold.pointSizeTenths = 120;
        bold.weight = 700;
        fakeDialogs().fonts.push_back(bold);
        w->menuItem(QStringLiteral("mnuFont"))->trigger();
        label = w->design().document().labels.value(0);

        fakeDialogs().files.push_back(QStringList{path});
        w->findChild<QToolButton*>(QStringLiteral("cmdSave"))->click();
        w->menuItem(QStringLiteral("mnuClose"))->trigger();
        return 0;
    });
    page->button(QStringLiteral("cmdTemplate"))->click();
    EXPECT_TRUE(fakeModal().handlers.empty());
    EXPECT_EQ(caption, QStringLiteral("Product Label Template"));
    // Drawn on a product's label: a Code 39 bound to the product code.
    EXPECT_EQ(symbology, QStringLiteral("Code39"));
    EXPECT_EQ(token, QStringLiteral("aProductCode"));
    EXPECT_EQ(drawn.typeName, QStringLiteral("EAN13"));
    EXPECT_EQ(drawn.token, QStringLiteral("aProductCode"));
    EXPECT_EQ(drawn.caption, QStringLiteral("Product Code"));
    // The face the label had, which the system draws as the face chosen.
    EXPECT_EQ(label.fontName, QStringLiteral("MS Sans Serif"));
    EXPECT_TRUE(label.bold);
    EXPECT_EQ(label.fontSize, 12);
    EXPECT_TRUE(fakeMessages().shown.isEmpty()) << qPrintable(fakeMessages().texts().join('\n'));
    EXPECT_EQ(Ini::Template(QStringLiteral("Product")).read(appState().iniPath(), QString()), path);

    // Opened again and saved: the same bytes.
    const QByteArray saved = testFile::bytes(path);
    ASSERT_FALSE(saved.isEmpty());
    QString reopened;
    fakeModal().handlers.push_back([&](QDialog& d) {
        auto* w = dynamic_cast<frmNewProperties*>(&d);
        if (!w)
            return 0;
        reopened = w->design().currentFile;
        w->design().designChanged = true;
        w->findChild<QToolButton*>(QStringLiteral("cmdSave"))->click();
        w->menuItem(QStringLiteral("mnuClose"))->trigger();
        return 0;
    });
    page->button(QStringLiteral("cmdTemplate"))->click();
    EXPECT_EQ(reopened, path);
    EXPECT_EQ(testFile::bytes(path), saved);

    const pdfOracle::Document doc = printLabels(*page);
    ASSERT_EQ(doc.pages(), 3);
    // Only an EAN 13 adds the check digit to the twelve the products hold.
    const QStringList scanned{QStringLiteral("0123456789128"), QStringLiteral("0123456789173"),
                              QStringLiteral("0123456789142")};
    for (int p = 1; p <= 3; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(scanPage(pdf, p, data.path()), QStringList{scanned[p - 1]});
        EXPECT_TRUE(doc.find(p, QStringLiteral("NewLabel1"))) << doc.textOf(p).toStdString();
    }
    const QByteArray fonts = printTest::run(QStringLiteral("pdffonts"), {pdf});
    EXPECT_TRUE(fonts.contains("LiberationSans-Bold")) << fonts.toStdString();
}

INSTANTIATE_ON_BOTH_ENGINES(TemplatePrintTest);
