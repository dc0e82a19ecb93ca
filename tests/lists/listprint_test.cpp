/*
 * Tests that the list tabs, a card picker and the inventory report print to a PDF whose text
 * matches the shop database. PrintedReport sends printing to a PDF file and queues a fake-modal
 * handler that catches the next preview window. That handler keeps its page count, optionally
 * saves a picture of it and clicks its print button; pdftotext then reads the file back as
 * laid-out text. Each test calls printToPdf in SetUp, then printNextReport before the click that
 * opens a report, then printed, printedPages or totalLine. Expected figures are summed in SQL over
 * the same database, and each fixture runs once per database engine.
 */
#include "../documents/demoshopwindow.h"
#include "app/db/windowsession.h"
#include "app/settings/inifile.h"
#include "documents/editor/ui/editorservices.h"
#include "hostedlists.h"
#include "lists/ui/filter.h"
#include "lists/listkind.h"
#include "lists/listmodel.h"
#include "lists/ui/listpage.h"
#include "lists/ui/listpicker.h"
#include "lists/ui/listpickerservices.h"
#include "printing/ui/previewwindow.h"
#include "printtesttools.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using K = FilterLogic::Key;
using FRow = FilterLogic::Row;

// The tab numbers handed to ChangeTab to reach each list.
constexpr int VendorTab = 2, VendorPaymentTab = 5, CustomerTab = 6, InvoiceTab = 8, PaymentTab = 9, ProductTab = 10;

// The next report window prints every page to the program's PDF printer
// and closes; what was printed is read back as text laid out as on paper.
class PrintedReport {
protected:
    // Must run before any report prints; the path is kept so printedPages reads the same file
    // back.
    void printToPdf(const QString& file)
    {
        pdf = file;
        printTest::usePdfPrinter(pdf);
    }
    // The next report window prints all its pages and closes; its page count is kept.
    void printNextReport()
    {
        // The handler is queued, not run: it answers the next modal dialog, so it must be pushed
        // before the click that opens the report.
        fakeModal().handlers.push_back([this](QDialog& d) {
            auto* report = qobject_cast<PreviewWindow*>(&d);
            EXPECT_NE(report, nullptr) << d.metaObject()->className();
            // A dialog that is not a preview fails the test and is rejected unprinted, so the PDF
            // keeps whatever it held before.
            if (!report)
                return int(QDialog::Rejected);
            // Read before printing so the long-list test can compare it with the number of sheets
            // found in the PDF.
            pages = report->logic().lastPage();
            // A picture is taken only when shot is set, at a fixed 900 by 700 window.
            if (!shot.isEmpty()) {
                report->resize(900, 700);
                report->show();
                EXPECT_TRUE(report->grab().save(shot));
            }
            // The print choice is queued before the click, because the print button asks for it
            // while the click runs; the preview is then rejected, having printed.
            CommonDialogs::PrintChoice all;
            all.flags = 4;
            fakeDialogs().printers.push_back(all);
            QTest::mouseClick(report->findChild<QToolButton*>(QStringLiteral("cmdPrint")), Qt::LeftButton);
            return int(QDialog::Rejected);
        });
    }
    // What was printed, laid out as on paper, pages split by form feeds.
    QStringList printedPages()
    {
        // Stays -1 unless run reports an exit status, so a tool that never ran fails the check
        // below.
        int status = -1;
        const QString text =
            QString::fromUtf8(printTest::run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")},
                                             &status));
        EXPECT_EQ(status, 0);
        // pdftotext ends every page with a form feed, so three pages split into four pieces, the
        // last empty; trailing blank pieces are dropped to leave one entry per sheet.
        QStringList out = text.split(QLatin1Char('\f'));
        while (!out.isEmpty() && out.last().trimmed().isEmpty())
            out.removeLast();
        return out;
    }
    // Pages are joined by a newline so multiline patterns anchored at line ends still work on each
    // page's last line.
    QString printed() { return printedPages().join(QLatin1Char('\n')); }
    // The figures after "Total:" on the printout.
    QString totalLine()
    {
        // Only the first "Total:" counts; simplified collapses the layout's blanks, so "  150.50
        // 300.00" becomes "150.50 300.00", and no total line gives an empty string.
        const auto m = QRegularExpression(QStringLiteral("Total:([^\\n]*)")).match(printed());
        return m.hasMatch() ? m.captured(1).simplified() : QString();
    }
    // Two decimals, as the printouts show money: 2.5 becomes "2.50".
    static QString money(double v) { return QString::number(v, 'f', 2); }

    QString pdf;
    int pages = 0;
    QString shot; // where the report window's picture is saved; empty for none
};

// The printed lists and the inventory report over the shop, through the real
// main window's list tabs.
class ListPrintTest : public HostedListTest, protected PrintedReport {
protected:
    // The base fixture may skip or fail fatally; no PDF path is set then.
    void SetUp() override
    {
        HostedListTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        printToPdf(data.file(QStringLiteral("printed.pdf")));
    }

    // The page may be null; callers assert on it.
    ListPage* open(int tab)
    {
        w->ChangeTab(tab);
        return hostedList(*w);
    }
    QString sum(const QString& sql) { return money(shop().scalar(sql).toDouble()); }
};
}

// Each kind's printout: its column headers and its totals.
TEST_P(ListPrintTest, PrintoutsShowTheKindsColumnsAndTotals)
{
    // Together with PM-2's deposit of 50.5 below, this gives the 150.50 expected as the payment
    // list's first total.
    ASSERT_TRUE(shop().exec(QStringLiteral("UPDATE Payment SET Deposit = 100 WHERE PaymentNomer = 'PM-1'")));
    ASSERT_TRUE(shop().exec(QStringLiteral("INSERT INTO Payment (PaymentNomer, Date, DatePaid, Customer, PaymentKind, "
                                           "Total, PaidAmount, Deposit) VALUES ('PM-2', ?, ?, 2, 'Cash', 60, 10, 50.5)"),
                            {QDate(2026, 3, 3), QDate(2026, 3, 3)}))
        << shopErrors();
    // Each case names a tab, words that must all appear, and the expected figures after "Total:".
    const struct Case {
        int tab;
        QStringList words;
        QString total; // the figures after "Total:"; empty for no total line
    } cases[] = {
        {PaymentTab, {"Invoice Num.", "Customer", "Deposit", "Date", "Paid", "PM-1", "PM-2", "03.02.26"},
         QStringLiteral("150.50 %1").arg(sum(QStringLiteral("SELECT SUM(Total) FROM PaymentApply")))},
        {VendorPaymentTab, {"Vendor", "Kredit", "PV-1"}, QStringLiteral("2.50 150.00")},
        {ProductTab, {"Product Code", "Product Description", "On Hand", "Sales Price", "P-1", "1234.50"}, {}},
        {CustomerTab, {"Customer Number", "Customer Name", "Phone", "Current Balance", "C-4", "555-2"},
         sum(QStringLiteral("SELECT SUM(BalanceDue) FROM CustomerBalance0"))},
        {VendorTab, {"Vendor Number", "Vendor Name", "Zeta supplies"},
         sum(QStringLiteral("SELECT SUM(BalanceDue) FROM VendorBalance0"))},
    };
    // Each case opens its tab and prints once, and the expected words and totals are checked
    // against that printout.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        ListPage* page = open(c.tab);
        ASSERT_NE(page, nullptr);
        printNextReport();
        page->button(QStringLiteral("cmdPrint"))->click();
        // Exactly one modal, the preview, must have run; the count is cleared so the next case
        // starts from zero.
        ASSERT_EQ(fakeModal().ran.size(), 1);
        fakeModal().ran.clear();
        const QString text = printed();
        // The kind's caption heads every printout.
        EXPECT_TRUE(text.contains(page->logic().kind().caption)) << text.toStdString();
        for (const QString& word : c.words)
            EXPECT_TRUE(text.contains(word)) << word.toStdString() << "\n" << text.toStdString();
        // The word boundary keeps "Page 12" from passing as "Page 1".
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Page\\s+1\\b"))));
        EXPECT_EQ(totalLine(), c.total) << text.toStdString();
    }
}

// A long list: several pages, each with "Page" and its number, the totals on
// the last; a filtered, sorted list prints exactly its rows in its order, and
// the grid stands on the same row afterwards.
TEST_P(ListPrintTest, TheListPrintsAsListedOverSeveralPages)
{
    // With the three invoices already in the shop this makes the 200 rows asserted below.
    addInvoices(197);
    ListPage* page = open(InvoiceTab);
    ListModel* model = page->logic().model();
    // All keys are fetched so rowCount is the full list and not only a first batch.
    model->fetchAllKeys();
    ASSERT_EQ(model->rowCount(), 200);
    // The row and its key are noted so the grid can be checked afterwards to stand on the same
    // record.
    page->setCurrentRow(7);
    const qint64 standing = model->key(7);
    printNextReport();
    page->button(QStringLiteral("cmdPrint"))->click();
    const QStringList sheets = printedPages();
    ASSERT_GT(sheets.size(), 2);
    // The PDF must hold as many sheets as the preview counted.
    EXPECT_EQ(sheets.size(), pages);
    for (int p = 0; p < sheets.size(); ++p) {
        EXPECT_TRUE(sheets[p].contains(QRegularExpression(QStringLiteral("Page\\s+%1\\b").arg(p + 1)))) << p;
        // "Total:" must appear on the last sheet and on no other.
        EXPECT_EQ(sheets[p].contains(QStringLiteral("Total:")), p + 1 == sheets.size()) << p;
    }
    // Balance due first, then total, the order the figures print in.
    EXPECT_EQ(totalLine(), QStringLiteral("%1 %2").arg(sum(QStringLiteral("SELECT SUM(BalanceDue) FROM InvPay0")),
                                                       sum(QStringLiteral("SELECT SUM(Total) FROM InvPay0"))));
    EXPECT_EQ(page->logic().model()->key(page->currentRow()), standing);

    // Filter: totals above 150, typed into the dialog; then a click on the Total header.
    fakeModal().handlers.push_back([](QDialog& d) {
        auto& f = static_cast<Filter&>(d);
        f.check(FRow::Total)->setChecked(true);
        f.operatorBox(K::cmbTotal)->setEditText(QStringLiteral(">"));
        f.box(K::txtTotal)->clear();
        QTest::keyClicks(f.box(K::txtTotal), QStringLiteral("150"));
        f.accept();
        return int(QDialog::Accepted);
    });
    page->button(QStringLiteral("cmdFilter"))->click();
    // The column is found by name in the query's columns, and the header click is emitted directly
    // for that section.
    const int totalColumn = ViewColumns::indexOf(page->logic().model()->query().columns(), QStringLiteral("Total"));
    ASSERT_GE(totalColumn, 0);
    emit page->grid()->horizontalHeader()->sectionClicked(totalColumn);
    // The model is read again after filtering and sorting instead of reusing the pointer taken
    // earlier.
    model = page->logic().model();
    model->fetchAllKeys();
    QStringList listed;
    for (int r = 0; r < model->rowCount(); ++r)
        listed << model->value(r, QStringLiteral("InvNomer")).toString();
    // The filter must have narrowed the 200 rows yet kept more than ten, so the order check means
    // something.
    ASSERT_GT(listed.size(), 10);
    ASSERT_LT(listed.size(), 100);
    page->setCurrentRow(3);
    const qint64 before = model->key(3);
    printNextReport();
    page->button(QStringLiteral("cmdPrint"))->click();
    QStringList numbers;
    // Invoice numbers at the start of a line, prefixed GEN- or IN-, collected in print order and
    // compared with the model's order.
    static const QRegularExpression line(QStringLiteral("^\\s*((?:GEN|IN)-\\d+)\\s"), QRegularExpression::MultilineOption);
    for (auto it = line.globalMatch(printed()); it.hasNext();)
        numbers << it.next().captured(1);
    EXPECT_EQ(numbers, listed);
    EXPECT_EQ(page->logic().model()->key(page->currentRow()), before);
}

// The customer picker of an invoice editor prints the customers from "&Print List".
TEST_P(ListPrintTest, TheCardPickerPrintsItsList)
{
    // The owner widget is given to the picker place and lives until the test ends.
    auto owner = std::make_unique<QWidget>();
    // The preview handler is queued from inside the picker's handler, so it is pushed only once
    // the picker is up and answers the preview opened from its menu.
    fakeModal().handlers.push_back([this](QDialog& d) {
        auto* picker = dynamic_cast<ListPicker*>(&d);
        EXPECT_NE(picker, nullptr);
        if (!picker)
            return 0;
        picker->show();
        printNextReport();
        QAction* item = picker->findChild<QAction*>(QStringLiteral("mnuPrintList"));
        EXPECT_NE(item, nullptr);
        if (item)
            item->trigger();
        return int(QDialog::Rejected);
    });
    // Opens the customer picker as a modal, which the handler above takes.
    EditorServices::get().pickCardAt("Customer", -1, PickerPlace{owner.get(), std::nullopt});
    const QString text = printed();
    for (const char* word : {"Customers", "Customer Number", "Current Balance", "C-1", "Cherry", "Total:"})
        EXPECT_TRUE(text.contains(QLatin1String(word))) << word << "\n" << text.toStdString();
}

// Runs each test once per database engine; isPg tells the two runs apart.
INSTANTIATE_ON_BOTH_ENGINES(ListPrintTest);

namespace {
// The program on its demonstration database, its Products tab printed.
class DemoProductPrintTest : public DemoMainWindowTest, protected PrintedReport {
protected:
    void SetUp() override
    {
        DemoMainWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The product printout and the inventory report both go to this file, each print replacing
        // the last.
        printToPdf(data.file(QStringLiteral("products.pdf")));
    }
};
}

// Every demo product prints on its own line with its description, stock and
// price, and the product printout has no total line.
TEST_P(DemoProductPrintTest, TheDemoProductListPrintsEveryDemoProduct)
{
    // The window is sized and shown before printing so the saved pictures are taken at a known
    // size.
    main->resize(1000, 600);
    main->show();
    main->ChangeTab(ProductTab);
    ListPage* page = hostedList(*main);
    ASSERT_NE(page, nullptr);
    // One picture per engine, so the two runs do not overwrite each other.
    shot = QDir(testOutputDir()).filePath(QStringLiteral("product-printout-%1.png").arg(isPg() ? "postgres" : "sqlite"));
    printNextReport();
    QTest::mouseClick(page->button(QStringLiteral("cmdPrint")), Qt::LeftButton);
    ASSERT_EQ(fakeModal().ran.size(), 1);
    const QString text = printed();
    EXPECT_TRUE(text.contains(QStringLiteral("Products"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Total:"))) << text.toStdString();
    int products = 0;
    // Each Stock row must print on one line: code, description, on hand and sales price, in that
    // order.
    auto q = db().query(QStringLiteral("SELECT CustomNomer, CompanyName, On_Hand, SalesPrice FROM Stock"));
    ASSERT_TRUE(q) << errorText();
    while (q->next()) {
        ++products;
        // The printout's text runs words apart by any number of blanks.
        QStringList words;
        // Each description word is escaped and joined by \s+, so "Red mug" matches "Red   mug"
        // whatever spacing the layout gives.
        for (const QString& word : q->value(1).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts))
            words << QRegularExpression::escape(word);
        const QString line = QStringLiteral("^\\s*%1\\s+%2\\s+%3\\s+%4\\s*$")
                                 .arg(QRegularExpression::escape(q->value(0).toString()), words.join(QStringLiteral("\\s+")),
                                      QString::number(q->value(2).toDouble()), money(q->value(3).toDouble()));
        EXPECT_TRUE(text.contains(QRegularExpression(line, QRegularExpression::MultilineOption)))
            << line.toStdString() << "\n" << text.toStdString();
    }
    // The demonstration database holds nine products.
    EXPECT_EQ(products, 9);
    // Worked figures: the first product at (1 + 1/5) / 0.8, the last at (9 + 81/5) / 0.8.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("^\\s*012345678911\\s.*\\s1\\.50\\s*$"),
                                                 QRegularExpression::MultilineOption)));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("^\\s*012345678919\\s.*\\s31\\.50\\s*$"),
                                                 QRegularExpression::MultilineOption)));

    // The inventory report, the dialog cancelled over fresh settings: all
    // time. The can cooler was received once, the ashtray received and sold
    // once: on hand 1 in all, 2 received, 1 sold.
    fakeModal().handlers.push_back([](QDialog& d) {
        // Rejecting leaves the inventory dialog's criteria unapplied; the handler also answers
        // Rejected.
        d.reject();
        return int(QDialog::Rejected);
    });
    shot = QDir(testOutputDir()).filePath(QStringLiteral("inventory-report-%1.png").arg(isPg() ? "postgres" : "sqlite"));
    printNextReport();
    // The Inventory button opens the criteria dialog, then the report's preview.
    QTest::mouseClick(page->button(QStringLiteral("cmdPrint2")), Qt::LeftButton);
    const QString report = printed();
    // The three figures are on hand, received and sold, the last anchored at the end of its line.
    EXPECT_TRUE(report.contains(QRegularExpression(QStringLiteral("012345678915\\s.*\\s1\\.00\\s+1\\.00\\s+0\\.00\\n"))))
        << report.toStdString();
    EXPECT_TRUE(report.contains(QRegularExpression(QStringLiteral("012345678913\\s.*\\s0\\.00\\s+1\\.00\\s+1\\.00\\n"))))
        << report.toStdString();
    EXPECT_EQ(totalLine(), QStringLiteral("1.00 2.00 1.00")) << report.toStdString();
}

INSTANTIATE_ON_BOTH_ENGINES(DemoProductPrintTest);

namespace {
// The inventory report over the shop with dated sales and receipts of three
// products, one whose code holds an apostrophe and is typed on the lines in
// another case.
class InventoryReportTest : public ListPrintTest {
protected:
    // The base SetUp sets up the shop and the PDF; nothing more is added when it skipped or
    // failed.
    void SetUp() override
    {
        ListPrintTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // A failing ASSERT inside the lambda only leaves the lambda, so the statements after it
        // still run.
        const auto run = [this](const char* sql, const QVariantList& binds = {}) {
            ASSERT_TRUE(shop().exec(QString::fromLatin1(sql), binds)) << sql << "\n" << shopErrors();
        };
        // Every existing sale and receipt line is put on P-1 first, so only P-1 and the tea carry
        // dated figures here.
        run("UPDATE InvoiceDetail SET ProductCode = 'P-1'");
        run("INSERT INTO Product (ProductCode, InvDescription, SalesPrice, TaxInv, NonStock, NonDepleting) "
            "VALUES ('O''Neil-1', 'Irish tea', 3, 0, 0, 0)");
        // The tea's key is bound into its detail lines, whose code is typed in three different
        // cases.
        const qint32 tea = shop().scalar(QStringLiteral("SELECT ProductKey FROM Product WHERE ProductCode = 'O''Neil-1'")).toInt();
        // The tea sells 4 on IN-30, dated the last day of January, and 7 on IN-31, dated the next
        // day; a to-date of 01/31/24 separates them.
        run("INSERT INTO Invoice (InvNomer, Date, Customer, Total) VALUES ('IN-30', ?, 1, 10)", {QDate(2024, 1, 31)});
        run("INSERT INTO Invoice (InvNomer, Date, Customer, Total) VALUES ('IN-31', ?, 1, 10)", {QDate(2024, 2, 1)});
        run("INSERT INTO InvoiceDetail (InvNomer, ProductKey, ProductCode, Quantity, UnitPrice) VALUES ('IN-30', ?, 'o''neil-1', 4, 3)",
            {tea});
        run("INSERT INTO InvoiceDetail (InvNomer, ProductKey, ProductCode, Quantity, UnitPrice) VALUES ('IN-30', 1, 'P-1', 2, 12.5)");
        run("INSERT INTO InvoiceDetail (InvNomer, ProductKey, ProductCode, Quantity, UnitPrice) VALUES ('IN-31', ?, 'O''Neil-1', 7, 3)",
            {tea});
        run("UPDATE ReceiverDetail SET ProductCode = 'P-1'");
        // The tea's 20 received are dated mid-January 2024.
        run("INSERT INTO Receiver (ReceiverNomer, Date, DateReceived, Vendor, Total) VALUES ('RL-30', ?, ?, 1, 0)",
            {QDate(2024, 1, 15), QDate(2024, 1, 15)});
        run("INSERT INTO ReceiverDetail (ReceiverNomer, ProductKey, ProductCode, Quantity, ToDayReceiv, Costs, ReceivPrice) "
            "VALUES ('RL-30', ?, 'O''NEIL-1', 20, 20, 1, 1)",
            {tea});
    }

    // The report's criteria typed into the filter dialog, then OK.
    struct Criteria {
        // The dates are ISO text and are typed even when the period box is left unchecked.
        bool period = false;
        QString from, to;
        QString name; // description equal to; empty: every product
    };
    void typeCriteria(const Criteria& c)
    {
        // The criteria are copied into the handler because it runs after typeCriteria returns.
        fakeModal().handlers.push_back([c](QDialog& d) {
            auto& f = static_cast<Filter&>(d);
            // The report must open its own saved section, not the product list's.
            EXPECT_EQ(f.logic().section(), QString::fromLatin1(FilterLogic::ReportSection));
            f.check(FRow::Date)->setChecked(c.period);
            // Both date boxes are cleared and typed, even with an empty text.
            for (const auto& [key, text] : {std::pair{K::txtDateFrom, c.from}, std::pair{K::txtDateTo, c.to}}) {
                f.box(key)->clear();
                QTest::keyClicks(f.box(key), text);
            }
            // The name row is checked only when a description is given, and then compared with
            // "=".
            f.check(FRow::Name)->setChecked(!c.name.isEmpty());
            if (!c.name.isEmpty()) {
                f.operatorBox(K::cmbName)->setEditText(QStringLiteral("="));
                f.box(K::txtName)->clear();
                QTest::keyClicks(f.box(K::txtName), c.name);
            }
            f.accept();
            return int(QDialog::Accepted);
        });
    }
    // The expected figures of one product, summed in SQL over the report views.
    QString expectedLine(const QString& code, const QString& from, const QString& to)
    {
        // Sales are filtered by Date and receipts by DateReceived, so each gets its own clause and
        // binds.
        QVariantList sb, rb;
        // lower() on both sides matches codes typed in any case: "O'Neil-1" finds 'o''neil-1' and
        // 'O''NEIL-1'.
        QString sw = QStringLiteral(" WHERE lower(ProductCode) = lower(?)"), rw = sw;
        sb << code;
        rb << code;
        if (!from.isEmpty()) {
            sw += QStringLiteral(" AND Date >= ?");
            rw += QStringLiteral(" AND DateReceived >= ?");
            sb << QDate::fromString(from, Qt::ISODate);
            rb << QDate::fromString(from, Qt::ISODate);
        }
        if (!to.isEmpty()) {
            sw += QStringLiteral(" AND Date <= ?");
            rw += QStringLiteral(" AND DateReceived <= ?");
            sb << QDate::fromString(to, Qt::ISODate);
            rb << QDate::fromString(to, Qt::ISODate);
        }
        // On hand is the current stock, not limited by the period, and is matched on the code
        // exactly.
        const double onHand =
            shop().scalar(QStringLiteral("SELECT On_Hand FROM Stock WHERE CustomNomer = ?"), {code}).toDouble();
        const double received =
            shop().scalar(QStringLiteral("SELECT SUM(ToDayReceiv) FROM ReceivReport") + rw, rb).toDouble();
        const double sold = shop().scalar(QStringLiteral("SELECT SUM(Quantity) FROM SalesReport") + sw, sb).toDouble();
        // A period with no rows sums to NULL, read as 0, so an empty period gives "0.00".
        return QStringLiteral("%1 %2 %3").arg(money(onHand), money(received), money(sold));
    }
    // The figures printed on a product's line.
    QString printedLine(const QString& text, const QString& code)
    {
        // Finds the line beginning with the escaped code, skips the description lazily and
        // captures the last three numbers, signs allowed: "  P-1  Widget  3.00  2.00  1.00" gives
        // "3.00 2.00 1.00".
        const auto m = QRegularExpression(QStringLiteral("^\\s*%1\\s.*?(-?[\\d.]+\\s+-?[\\d.]+\\s+-?[\\d.]+)\\s*$")
                                              .arg(QRegularExpression::escape(code)),
                                          QRegularExpression::MultilineOption)
                           .match(text);
        return m.hasMatch() ? m.captured(1).simplified() : QString();
    }
};
}

// The inventory report from the product list's Inventory button, as one table.
TEST_P(InventoryReportTest, InventoryReportSumsThePeriod)
{
    // Every case checks these three codes, whether listed or not.
    const QStringList codes{QStringLiteral("P-1"), QStringLiteral("P-2"), QStringLiteral("O'Neil-1")};
    const struct Case {
        const char* what;
        Criteria criteria;
        // Empty labels mean no date is printed after "from:" or "to:".
        QString fromLabel, toLabel; // what follows "from:" and "to:"
        QStringList listed;          // product codes printed
    } cases[] = {
        {"a period without invoices", {true, "2023-06-01", "2023-06-30", {}}, "06/01/23", "06/30/23", codes},
        {"no period", {false, "2024-01-01", "2024-12-31", {}}, "", "", codes},
        {"only a to-date", {true, "", "2024-01-31", {}}, "", "01/31/24", codes},
        {"a from-date after the to-date", {true, "2024-02-01", "2024-01-31", {}}, "02/01/24", "01/31/24", codes},
        // Two year digits would read back in another century.
        {"a period from 1940 to 2050", {true, "1940-01-05", "2050-12-31", {}}, "01/05/1940", "12/31/2050", codes},
        {"no product meets the condition", {false, "", "", QStringLiteral("Nobody")}, "", "", {}},
        {"a code with an apostrophe", {true, "2024-01-01", "2024-12-31", QStringLiteral("Irish tea")}, "01/01/24",
         "12/31/24", {QStringLiteral("O'Neil-1")}},
    };
    // One product page serves every case; each case queues fresh criteria and a fresh preview
    // handler.
    ListPage* page = open(ProductTab);
    ASSERT_NE(page, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        typeCriteria(c.criteria);
        printNextReport();
        page->button(QStringLiteral("cmdPrint2"))->click();
        const QString text = printed();
        EXPECT_TRUE(text.contains(QStringLiteral("Inventory Report"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("from:\\s*%1\\s+to:\\s*%2\\s*\\n")
                                                         .arg(QRegularExpression::escape(c.fromLabel),
                                                              QRegularExpression::escape(c.toLabel)))))
            << text.toStdString();
        // Dates typed with the period box unchecked must not limit the figures, so they are passed
        // only when the period is on.
        const QString from = c.criteria.period ? c.criteria.from : QString();
        const QString to = c.criteria.period ? c.criteria.to : QString();
        // Totals are built only from the listed products, so a report listing none expects 0.00
        // across.
        double onHand = 0, received = 0, sold = 0;
        for (const QString& code : codes) {
            const QString line = printedLine(text, code);
            // A product not listed must have no line.
            if (!c.listed.contains(code)) {
                EXPECT_TRUE(line.isEmpty()) << code.toStdString();
                continue;
            }
            // A from-date after the to-date matches no dates, so received and sold come out 0.00
            // while on hand stays.
            const QString expected = expectedLine(code, from, to);
            EXPECT_EQ(line, expected) << code.toStdString() << "\n" << text.toStdString();
            // The expected figures are split again to sum the total line.
            const QStringList f = expected.split(QLatin1Char(' '));
            onHand += f[0].toDouble();
            received += f[1].toDouble();
            sold += f[2].toDouble();
        }
        EXPECT_EQ(totalLine(), QStringLiteral("%1 %2 %3").arg(money(onHand), money(received), money(sold)));
    }
    // Worked figures: only the to-date 01/31/2024 counts IN-30's 4 of the tea, not IN-31's 7; all time 11.
    EXPECT_EQ(expectedLine(QStringLiteral("O'Neil-1"), {}, QStringLiteral("2024-01-31")).split(' ').last(), "4.00");
    EXPECT_EQ(expectedLine(QStringLiteral("O'Neil-1"), {}, {}).split(' ').mid(1),
              (QStringList{QStringLiteral("20.00"), QStringLiteral("11.00")}));
}

// Cancel runs the report with the criteria saved for it; F3 in the grid does
// what the button does; afterwards the list's Filter shows its own criteria.
TEST_P(InventoryReportTest, CancelUsesTheSavedCriteriaAndF3RunsTheReport)
{
    // The report's saved criteria: period on with only a to-date, description equal to Irish tea.
    setting(QString::fromLatin1(FilterLogic::ReportSection), "chkDate", "1");
    setting(QString::fromLatin1(FilterLogic::ReportSection), "txtDateTo", "2024-01-31");
    setting(QString::fromLatin1(FilterLogic::ReportSection), "chkName", "1");
    setting(QString::fromLatin1(FilterLogic::ReportSection), "cmbName", "=");
    setting(QString::fromLatin1(FilterLogic::ReportSection), "txtName", "Irish tea");
    // The product list's own filter section holds different criteria, which must survive the
    // report.
    setting("ProductList", "chkName", "1");
    setting("ProductList", "cmbName", "Like");
    setting("ProductList", "txtName", "Wid");
    ListPage* page = open(ProductTab);
    // Rejecting the criteria dialog makes the report run with what was saved for it.
    fakeModal().handlers.push_back([](QDialog& d) {
        d.reject();
        return int(QDialog::Rejected);
    });
    printNextReport();
    // F3 on the grid must open the same criteria dialog and report as the Inventory button.
    QTest::keyClick(page->grid(), Qt::Key_F3);
    const QString text = printed();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("from:\\s+to:\\s*01/31/24")))) << text.toStdString();
    EXPECT_EQ(printedLine(text, QStringLiteral("O'Neil-1")), expectedLine(QStringLiteral("O'Neil-1"), {}, QStringLiteral("2024-01-31")));
    // P-1's description is not Irish tea, so the saved name condition leaves it out.
    EXPECT_TRUE(printedLine(text, QStringLiteral("P-1")).isEmpty());

    QString section, name;
    // Captured by reference and read before rejecting, to see which section the list's Filter
    // opened with.
    fakeModal().handlers.push_back([&](QDialog& d) {
        auto& f = static_cast<Filter&>(d);
        section = f.logic().section();
        name = f.box(K::txtName)->text();
        d.reject();
        return int(QDialog::Rejected);
    });
    page->button(QStringLiteral("cmdFilter"))->click();
    EXPECT_EQ(section, QStringLiteral("ProductList"));
    EXPECT_EQ(name, QStringLiteral("Wid"));
}

// Under the C locale the period boxes read month first, as they write: a
// period typed so, by keys and OK by Return, prints that period and its
// figures, never those of every date.
TEST_P(InventoryReportTest, UnderTheCLocaleThePeriodTypedMonthFirstPrints)
{
    // IN-40 sells 5 of P-1 in March 2025, so the 2025 period has figures unlike every date's.
    ASSERT_TRUE(shop().exec(QStringLiteral("INSERT INTO Invoice (InvNomer, Date, Customer, Total) VALUES ('IN-40', ?, 1, 15)"),
                            {QDate(2025, 3, 1)}))
        << shopErrors();
    ASSERT_TRUE(shop().exec(QStringLiteral("INSERT INTO InvoiceDetail (InvNomer, ProductKey, ProductCode, Quantity, "
                                           "UnitPrice) VALUES ('IN-40', 1, 'P-1', 5, 3)")))
        << shopErrors();
    // Every date below is typed under the C locale.
    LocaleScope locale("C");
    // Each case gives the text typed, the same dates in ISO form for the expected figures, and the
    // labels as printed.
    const struct {
        const char* from;
        const char* to;
        const char* isoFrom;
        const char* isoTo;
        const char* fromLabel;
        const char* toLabel;
    } cases[] = {
        {"01/01/2025", "06/30/2025", "2025-01-01", "2025-06-30", "01/01/25", "06/30/25"},
        {"1/1/24", "1/31/24", "2024-01-01", "2024-01-31", "01/01/24", "01/31/24"},
    };
    ListPage* page = open(ProductTab);
    ASSERT_NE(page, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        // Captures the case by reference, which is safe because the handler runs within this
        // iteration's click.
        fakeModal().handlers.push_back([&](QDialog& d) {
            auto& f = static_cast<Filter&>(d);
            f.show();
            QCheckBox* period = f.check(FRow::Date);
            // Clicked only when unchecked, since a click toggles it; the point is 4 pixels in from
            // its left edge, at mid-height.
            if (!period->isChecked())
                QTest::mouseClick(period, Qt::LeftButton, {}, QPoint(4, period->height() / 2));
            for (const auto& [key, text] : {std::pair{K::txtDateFrom, c.from}, std::pair{K::txtDateTo, c.to}}) {
                // Each box is focused, selected, cleared with Delete and typed into, as a user
                // would.
                f.box(key)->setFocus();
                f.box(key)->selectAll();
                QTest::keyClick(f.box(key), Qt::Key_Delete);
                QTest::keyClicks(f.box(key), QString::fromLatin1(text));
            }
            // Return in the to-box closes the dialog; its result decides whether Accepted is
            // reported.
            QTest::keyClick(f.box(K::txtDateTo), Qt::Key_Return);
            return f.result() ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
        printNextReport();
        page->button(QStringLiteral("cmdPrint2"))->click();
        // A date the dialog could not read would show a message; none may appear.
        EXPECT_TRUE(fakeMessages().shown.isEmpty()) << fakeMessages().texts().join("\n").toStdString();
        const QString text = printed();
        EXPECT_TRUE(text.contains(QRegularExpression(
            QStringLiteral("from:\\s*%1\\s+to:\\s*%2\\s*\\n")
                .arg(QRegularExpression::escape(QString::fromLatin1(c.fromLabel)),
                     QRegularExpression::escape(QString::fromLatin1(c.toLabel))))))
            << text.toStdString();
        // Both products print exactly the period's figures.
        for (const QString& code : {QStringLiteral("P-1"), QStringLiteral("O'Neil-1")})
            EXPECT_EQ(printedLine(text, code), expectedLine(code, QString::fromLatin1(c.isoFrom), QString::fromLatin1(c.isoTo)))
                << code.toStdString() << "\n" << text.toStdString();
    }
    // The figures are the period's, not every date's.
    EXPECT_EQ(expectedLine(QStringLiteral("P-1"), QStringLiteral("2025-01-01"), QStringLiteral("2025-06-30")).split(' ').last(),
              "5.00");
    // All-time sales of P-1 differ from 5, so the check above tells the period from every date.
    EXPECT_NE(expectedLine(QStringLiteral("P-1"), {}, {}).split(' ').last(), "5.00");
}

// Runs the inventory report tests once per database engine.
INSTANTIATE_ON_BOTH_ENGINES(InventoryReportTest);
