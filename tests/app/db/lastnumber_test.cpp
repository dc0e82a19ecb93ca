/*
 * Tests LastNumber, which keeps each kind's last used number in the single LastNum row and
 * proposes the next one. Kind words map to fixed column names, and any other text is refused
 * before reaching SQL. A write adds the row only when the table is empty. A new record's number is
 * written back once, at its first committed save, while a record opened for editing never writes
 * back. A proposal that is already taken steps on for a bounded number of tries or ends empty. The
 * engine tests run on both engines.
 */
#include "app/db/database.h"
#include "app/db/schemacatalogue.h"
#include "app/db/lastnumber.h"
#include "enginefixture.h"
#include <functional>
#include <gtest/gtest.h>

// The "Order" kind maps to SordNomer, while "SOrder" and the empty word map to no column.
TEST(LastNumber, KindWordsSelectTheirColumnAndNothingElseReachesTheSql)
{
    const struct {
        const char* kind;
        const char* column;
    } kinds[] = {{"Invoice", "InvNomer"},       {"Order", "SordNomer"},      {"POrder", "POrdNomer"},
                 {"Receiver", "ReceiverNomer"}, {"Payment", "PaymentNomer"}, {"PaymentVen", "PayVenNomer"},
                 {"Customer", "CustomNomer"},   {"Vendor", "VendorNomer"},   {"Product", "ProductCode"},
                 {"SOrder", ""},                {"", ""}};
    for (const auto& k : kinds)
        EXPECT_EQ(LastNumber::columnOfKind(QString::fromLatin1(k.kind)), QString::fromLatin1(k.column)) << k.kind;
    // Column names match regardless of case.
    EXPECT_TRUE(LastNumber::isColumn(QStringLiteral("invnomer")));
    // Text that is not one known column makes the number invalid, so it never reaches an SQL
    // statement.
    EXPECT_FALSE(LastNumber(QStringLiteral("InvNomer = InvNomer; DROP TABLE LastNum; --")).isValid());
    EXPECT_FALSE(LastNumber::isColumn(QStringLiteral("InvKey")));
}

class LastNumberOnEngine : public CatalogueEngineTest {
protected:
    // Reads one column of the LastNum row; the read fails when the table has no row.
    QVariant stored(const QString& column)
    {
        QVariant v;
        EXPECT_TRUE(LastNumber::read(db(), column, &v)) << errorText();
        return v;
    }
    int rows() { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM LastNum")).toInt(); }
};

TEST_P(LastNumberOnEngine, WriteAddsTheRowOnlyWhenTheTableIsEmpty)
{
    // With the row gone, the read fails, and a new number starts at 1.
    ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM LastNum")));
    QVariant v;
    EXPECT_FALSE(LastNumber::read(db(), QStringLiteral("InvNomer"), &v));
    LastNumber invoices(QStringLiteral("InvNomer"));
    EXPECT_EQ(invoices.startNew(db()), QStringLiteral("1"));

    // The first write inserts the row and the second updates that same row, so a single row
    // results.
    ASSERT_TRUE(LastNumber::write(db(), QStringLiteral("InvNomer"), QStringLiteral("A-17")));
    ASSERT_TRUE(LastNumber::write(db(), QStringLiteral("CustomNomer"), QStringLiteral("41")));
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(stored(QStringLiteral("InvNomer")).toString(), QStringLiteral("A-17"));
    EXPECT_EQ(stored(QStringLiteral("CustomNomer")).toString(), QStringLiteral("41"));
    // The trailing digits are stepped: 41 gives 42, and A-17 gives A-18 with its prefix kept.
    EXPECT_EQ(LastNumber(QStringLiteral("CustomNomer")).startNew(db()), QStringLiteral("42"));
    EXPECT_EQ(invoices.startNew(db()), QStringLiteral("A-18"));
    EXPECT_FALSE(LastNumber::write(db(), QStringLiteral("Nomer"), QStringLiteral("1")));
}

TEST_P(LastNumberOnEngine, TheSavedNumberIsWrittenBackAtTheFirstSaveOnly)
{
    LastNumber orders(QStringLiteral("POrdNomer"));
    const QString proposed = orders.startNew(db());
    EXPECT_EQ(proposed, QStringLiteral("1"));   // the new database's row of Nulls
    // The user typed another number; a failed save keeps the write-back armed.
    ASSERT_TRUE(db().begin());
    ASSERT_TRUE(orders.saved(db(), QStringLiteral("PO-7")));
    db().rollback();
    EXPECT_TRUE(stored(QStringLiteral("POrdNomer")).isNull());
    EXPECT_TRUE(orders.pendingWriteBack());

    ASSERT_TRUE(db().begin());
    ASSERT_TRUE(orders.saved(db(), QStringLiteral("PO-7")));
    ASSERT_TRUE(db().commit());
    EXPECT_EQ(stored(QStringLiteral("POrdNomer")).toString(), QStringLiteral("PO-7"));
    EXPECT_FALSE(orders.pendingWriteBack());

    // Someone else numbers on; a later save of this order leaves it alone.
    ASSERT_TRUE(LastNumber::write(db(), QStringLiteral("POrdNomer"), QStringLiteral("PO-9")));
    // Once the write-back has been done, this order's later saves leave a newer stored number
    // alone.
    ASSERT_TRUE(db().begin());
    ASSERT_TRUE(orders.saved(db(), QStringLiteral("PO-7")));
    ASSERT_TRUE(db().commit());
    EXPECT_EQ(stored(QStringLiteral("POrdNomer")).toString(), QStringLiteral("PO-9"));

    // An existing record opened in the editor never writes back.
    LastNumber edited(QStringLiteral("POrdNomer"));
    // startExisting disarms the write-back, so this save writes nothing, even outside a
    // transaction.
    edited.startExisting();
    ASSERT_TRUE(edited.saved(db(), QStringLiteral("PO-1")));
    EXPECT_EQ(stored(QStringLiteral("POrdNomer")).toString(), QStringLiteral("PO-9"));
    EXPECT_EQ(rows(), 1);
}

TEST_P(LastNumberOnEngine, ATakenProposalStepsOnToTheFirstFreeOneOrProposesNone)
{
    // Builds a check that counts any number starting with the prefix, in either case, as taken.
    const auto prefixed = [](const char* prefix) {
        return [p = QString::fromLatin1(prefix)](const QString& n) { return n.startsWith(p, Qt::CaseInsensitive); };
    };
    const struct {
        const char* name;
        const char* last;
        std::function<bool(const QString&)> taken;
        const char* proposal;
    } cases[] = {
        {"free at once", "41", [](const QString&) { return false; }, "42"},
        {"numbers taken ahead", "41", [](const QString& n) { return n == "42" || n == "43"; }, "44"},
        {"past Z the twins of stored letters",
         "X9`", [](const QString& n) { return n.compare("X9A", Qt::CaseInsensitive) == 0 || n == "X9b"; }, "X9c"},
        // The last character comes round again: every number of that stem is taken.
        {"the step comes round", "A}", prefixed("A"), ""},
        {"nothing free within the bound", "7", [](const QString&) { return true; }, ""},
    };
    // Each case stores its own last number first, so earlier cases do not carry over.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(LastNumber::write(db(), QStringLiteral("InvNomer"), QString::fromLatin1(c.last)));
        int asked = 0;
        LastNumber invoices(QStringLiteral("InvNomer"));
        // Counts how often the taken check is asked, to show that stepping stops within
        // MaxProposalSteps.
        const QString proposal = invoices.startNew(db(), [&](const QString& n) {
            ++asked;
            return c.taken(n);
        });
        EXPECT_EQ(proposal, QString::fromLatin1(c.proposal));
        EXPECT_LE(asked, LastNumber::MaxProposalSteps);
        // An empty proposal still leaves the write-back armed for when the user types a number.
        EXPECT_TRUE(invoices.pendingWriteBack());
    }
}

INSTANTIATE_ON_BOTH_ENGINES(LastNumberOnEngine);
