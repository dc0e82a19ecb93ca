/*
 * Checks that the balance box picks its captions and facts from the word of the list or card it is
 * opened for, on both engines through the views fixture. SetUp fills a few parties, products and
 * documents and reads back their generated keys by number. The one test loads a fresh box per case
 * and compares all nine texts as one list, so a mismatch shows every field at once. It then checks
 * that only an unknown word raises a message.
 */
#include "../app/enginefixture.h"
#include "app/db/viewdefinitions.h"
#include "documents/cards/balancebox.h"
#include "fakes.h"
#include <gtest/gtest.h>

// The balance box's facts from the balance views and the documents, on both engines.
class BalanceBoxTest : public ViewsEngineTest {
protected:
    void SetUp() override
    {
        ViewsEngineTest::SetUp();
        // A skipped engine or a failed base setup leaves no database to fill, so the inserts are
        // not attempted.
        if (IsSkipped() || HasFatalFailure())
            return;
        const QStringList sql = {
            "INSERT INTO Customer (CustomNomer, CompanyName, Phone1) VALUES ('C1', 'Acme', '555-1'), ('C2', 'Quiet', NULL)",
            "INSERT INTO Vendor (VendorNomer, CompanyName, Phone1) VALUES ('V1', 'Supplier', '555-9')",
            "INSERT INTO Product (ProductCode, InvDescription) VALUES ('P1', 'Sold'), ('P2', 'Never sold')",
        };
        for (const QString& s : sql)
            ASSERT_TRUE(db().exec(s)) << errorText();
        // Keys are read back, not assumed, because each engine generates its own key values.
        c1 = key("Customer", "CustomerKey", "CustomNomer", "C1");
        c2 = key("Customer", "CustomerKey", "CustomNomer", "C2");
        v1 = key("Vendor", "VendorKey", "VendorNomer", "V1");
        p1 = key("Product", "ProductKey", "ProductCode", "P1");
        p2 = key("Product", "ProductKey", "ProductCode", "P2");
        // Customer C1 owes 300 + 200 − 120 = 380.00 and its later invoice is 1042. Vendor V1 has a
        // purchase order and one vendor payment of 10, and its balance reads −10.00. Product P1 is
        // on PO-3 and invoice 1041, and P2 is on nothing.
        const QList<QPair<QString, QVariantList>> rows = {
            {"INSERT INTO Invoice (InvNomer, Date, Customer, Total) VALUES (?, ?, ?, ?)", {"1041", QDate(2024, 2, 1), c1, 300}},
            {"INSERT INTO Invoice (InvNomer, Date, Customer, Total) VALUES (?, ?, ?, ?)", {"1042", QDate(2024, 3, 15), c1, 200}},
            {"INSERT INTO Payment (PaymentNomer, Date, Customer, PaidAmount) VALUES (?, ?, ?, ?)", {"P-7", QDate(2024, 3, 20), c1, 120}},
            {"INSERT INTO POrder (POrdNomer, Date, Vendor) VALUES (?, ?, ?)", {"PO-3", QDate(2024, 1, 5), v1}},
            {"INSERT INTO POrderDetail (POrdNomer, ProductKey) VALUES (?, ?)", {"PO-3", p1}},
            {"INSERT INTO InvoiceDetail (InvNomer, ProductKey) VALUES (?, ?)", {"1041", p1}},
            {"INSERT INTO PaymentVen (PaymentNomer, Date, Customer, PaidAmount) VALUES (?, ?, ?, ?)", {"VP-1", QDate(2024, 4, 2), v1, 10}},
        };
        for (const auto& [s, binds] : rows)
            ASSERT_TRUE(db().exec(s, binds)) << errorText();
    }
    // Only the value is bound; the table and column names are pasted into the SELECT text, so
    // callers must pass plain identifiers.
    int key(const char* table, const char* keyColumn, const char* number, const char* value)
    {
        return db().scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(QLatin1String(keyColumn), QLatin1String(table), QLatin1String(number)),
                           {QString::fromLatin1(value)})
            .toInt();
    }
    int c1 = 0, c2 = 0, v1 = 0, p1 = 0, p2 = 0;
};

TEST_P(BalanceBoxTest, FactsBySourceWord)
{
    struct Case {
        const char* regim;
        int key;
        BalanceBox::Texts expected;
    };
    // Dates show as month/day/two-digit year. C2 has a NULL phone, which shows as a single space,
    // and no documents, so its balance reads 0.00. The Product rows put the last sale in the
    // document text and the last purchase in the phone text. An empty word still loads and leaves
    // every text empty.
    const Case cases[] = {
        {"Customer", c1,
         {"Customer Balance", "Customer Number:", "Last Invoice:", "Acme", "C1", "380.00", "Number: 1042    03/15/24",
          "Number: P-7    03/20/24", "555-1"}},
        {"InvoiceList", c2,
         {"Customer Balance", "Customer Number:", "Last Invoice:", "Quiet", "C2", "0.00", "", "", " "}},
        {"SOrderList", c1,
         {"Customer Balance", "Customer Number:", "Last Sale Order", "Acme", "C1", "380.00", "", "Number: P-7    03/20/24", "555-1"}},
        {"POrderList", v1,
         {"Vendor Balance", "Vendor Number", "Last Purchase Order", "Supplier", "V1", "-10.00", "Number: PO-3    01/05/24",
          "Number: VP-1    04/02/24", "555-9"}},
        {"Product", p1,
         {"Last sale and buy", "Customer Number:", "Last Invoice:", "", "", "", "Number: 1041    02/01/24", "",
          "Number: PO-3    01/05/24"}},
        {"Product", p2,
         {"Last sale and buy", "Customer Number:", "Last Invoice:", "", "", "", "", "", ""}},
        {"", c1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.regim);
        // A new box per case, so texts from an earlier load cannot carry over into the comparison.
        BalanceBox box(db(), NumberFormats());
        EXPECT_TRUE(box.load(c.key, QString::fromLatin1(c.regim)));
        const BalanceBox::Texts& t = box.texts();
        const BalanceBox::Texts& e = c.expected;
        EXPECT_EQ((QStringList{t.caption, t.numberCaption, t.documentCaption, t.name, t.number, t.balance, t.document,
                               t.payment, t.phone}),
                  (QStringList{e.caption, e.numberCaption, e.documentCaption, e.name, e.number, e.balance, e.document,
                               e.payment, e.phone}));
    }
    // The known words, the empty one included, must raise no message. The unknown word below makes
    // load return false and shows exactly one.
    EXPECT_TRUE(fakeMessages().shown.isEmpty());
    BalanceBox unknown(db(), NumberFormats());
    EXPECT_FALSE(unknown.load(c1, QStringLiteral("Nonsense")));
    EXPECT_EQ(fakeMessages().shown.size(), 1);
}

INSTANTIATE_ON_BOTH_ENGINES(BalanceBoxTest);
