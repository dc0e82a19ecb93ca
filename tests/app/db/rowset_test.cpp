/*
 * Runs RowSet against both engines through the catalogue fixture. Rows are opened from a query,
 * edited, added and deleted in the held set, then written by save, and the result is checked with
 * plain queries. The tests cover conversion of each value to its column's class in setValue, and
 * saves that land whole or leave both the database and the pending edits as they were. A second
 * connection plays another user whose writes make a save refuse with a conflict. RowSetModel is
 * checked as a grid that writes through the same RowSet.
 */
#include "app/db/database.h"
#include "app/db/rowset.h"
#include "app/db/rowsetmodel.h"
#include "app/db/schemacatalogue.h"
#include "enginefixture.h"
#include <QDate>
#include <QDateTime>
#include <QSqlRecord>
#include <gtest/gtest.h>
#include <functional>

namespace {

// Text that must stay data: quotes, apostrophes, letters beyond ASCII, SQL.
const QString kTricky = QStringLiteral("O'Brien \"Ltd\"; DROP TABLE Invoice; -- Zoë Ærøskøbing ¿ñ? 100% _x_ \\ ");

// A value of the column's class, cut to its defined size; what it reads back as.
struct Sample {
    QVariant written;
    QVariant expected;
};

// The seed is the column's position in its table, so each column gets its own value and later
// checks can name a value by position. Invoice's Date at position 3 becomes 2024-03-03, and its
// Total at position 17 becomes 1251.56789.
Sample sampleFor(const ColumnDef& c, int seed)
{
    switch (c.cls) {
    case ColumnClass::Int:
        return {-1000 - seed, -1000 - seed};
    case ColumnClass::Dbl:
        // Written with five decimals and expected back rounded to four by Database::round4.
        return {1234.56789 + seed, Database::round4(1234.56789 + seed)};
    case ColumnClass::YesNo:
        // The editors write "1" as text, check boxes write true.
        return seed % 2 ? Sample{QStringLiteral("1"), 1} : Sample{true, 1};
    case ColumnClass::Text: {
        // left(c.size) keeps the value within the column's declared size. The seed goes first so
        // it survives the cut.
        const QString s = (QString::number(seed) + kTricky).left(c.size);
        return {s, s};
    }
    case ColumnClass::Memo: {
        // Memo has no size, so the whole text is kept, with a newline and a tab added to check
        // that control characters survive.
        const QString s = kTricky + QStringLiteral("\nsecond line\tand a tab ") + QString::number(seed);
        return {s, s};
    }
    case ColumnClass::Date:
        return {QDate(2024, 2, 29).addDays(seed), QDate(2024, 2, 29).addDays(seed)};
    case ColumnClass::Timestamp: {
        // Milliseconds are written but read back dropped: 23:59:58.750 comes back as 23:59:58.
        const QDateTime dt(QDate(2023, 12, 31), QTime(23, 59, 58, 750));
        return {dt, QDateTime(QDate(2023, 12, 31), QTime(23, 59, 58))};
    }
    case ColumnClass::Bytes: {
        static const char raw[] = "\x89PNG\r\n\x1a\n\x00\xff'\"";
        // sizeof raw - 1 drops only the literal's terminating zero, so zero bytes inside the
        // literal are kept; a constructor reading a C string would stop at the first one.
        const QByteArray b(raw, sizeof raw - 1);
        return {b, b};
    }
    // Key columns are filled by the database, so no sample is made; the caller skips them.
    case ColumnClass::Key:
        break;
    }
    // Reached for the Key class, giving an invalid written and expected value.
    return {};
}

} // namespace

class RowSetOnEngine : public CatalogueEngineTest {
protected:
    // Every row of a table as text, in key order: compares database states.
    QStringList dump(const QString& table)
    {
        const TableDef* t = SchemaCatalogue::get().table(table);
        // q is tested before each next(), so a failed query yields an empty list instead of a
        // dereference of nothing.
        auto q = db().query(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(t->name));
        QStringList rows;
        while (q && q->next()) {
            QStringList v;
            for (int i = 0; i < q->record().count(); ++i)
                v.append(q->value(i).isNull() ? QStringLiteral("<null>") : q->value(i).toString());
            rows.append(v.join(QLatin1Char('|')));
        }
        return rows;
    }

    void addInvoices(const QStringList& numbers)
    {
        RowSet rs;
        // The query matches no rows, so the RowSet gets the column layout with nothing loaded, and
        // one invoice is appended per number. The ASSERTs return from this helper only.
        ASSERT_TRUE(rs.open(db(), "Invoice", "SELECT * FROM Invoice WHERE 1 = 0")) << errorText();
        for (const QString& n : numbers) {
            rs.addNew();
            rs.setValue("InvNomer", n);
        }
        ASSERT_TRUE(rs.save()) << errorText();
    }
};

TEST_P(RowSetOnEngine, EveryTableRoundTripsEveryColumnClass)
{
    // The empty numbering row would only be in the way of the comparison.
    ASSERT_TRUE(db().exec("DELETE FROM LastNum"));
    for (const TableDef& t : SchemaCatalogue::get().tables()) {
        SCOPED_TRACE(t.name.toStdString());
        RowSet rs;
        // Every table is empty at this point, LastNum included after the DELETE, so each opens
        // with no rows.
        ASSERT_TRUE(rs.open(db(), t.name, QStringLiteral("SELECT * FROM %1").arg(t.name))) << errorText();
        ASSERT_EQ(rs.rowCount(), 0);
        ASSERT_EQ(rs.fieldCount(), t.columns.size());
        rs.addNew();
        QList<QVariant> expected;
        for (int i = 0; i < t.columns.size(); ++i) {
            const ColumnDef& c = t.columns[i];
            // Field names keep the catalogue's spelling on both engines.
            EXPECT_EQ(rs.fieldName(i), c.name);
            const Sample s = sampleFor(c, i);
            expected.append(s.expected);
            // A key column refuses any value the program writes.
            if (c.isKey()) {
                EXPECT_FALSE(rs.setValue(i, 5));
                continue;
            }
            // Set by name in another case, as a lower-casing engine hands names back.
            EXPECT_TRUE(rs.setValue(c.name.toUpper(), s.written)) << c.name.toStdString();
        }
        // After a successful save the row is Unchanged again. The key the database filled in is 1
        // because the table was empty.
        ASSERT_TRUE(rs.save()) << errorText();
        EXPECT_EQ(rs.rowState(0), RowSet::RowState::Unchanged);
        if (rs.keyField() >= 0) {
            EXPECT_EQ(rs.value(rs.keyField()).toInt(), 1);
        }

        RowSet back;
        // A fresh RowSet reads the row from the database, so the checks see what was stored, not
        // what the first RowSet holds.
        ASSERT_TRUE(back.open(db(), t.name, QStringLiteral("SELECT * FROM %1").arg(t.name))) << errorText();
        ASSERT_EQ(back.rowCount(), 1);
        for (int i = 0; i < t.columns.size(); ++i) {
            const ColumnDef& c = t.columns[i];
            SCOPED_TRACE(c.name.toStdString());
            const QVariant v = back.value(0, i);
            if (c.isKey()) {
                EXPECT_EQ(v.toInt(), 1);
                continue;
            }
            // Compared with the expected sample, not the written one: "1" and true both read back
            // as 1, and the timestamp loses its milliseconds.
            EXPECT_EQ(v, expected[i]);
            // Dates come back as dates, yes/no as whole numbers.
            EXPECT_EQ(v.typeId(), expected[i].typeId());
        }
    }
    // Stored as the engines' own dates; on SQLite as ISO text that sorts.
    const QVariant raw = db().scalar("SELECT Date FROM Invoice");
    // Date is Invoice's column 3, so it holds 2024-02-29 plus three days, which is 2024-03-03 in
    // that leap year.
    if (isPg()) {
        EXPECT_EQ(raw.toDate(), QDate(2024, 2, 29).addDays(3));
    } else {
        EXPECT_EQ(raw.toString(), QStringLiteral("2024-03-03"));
    }
    EXPECT_EQ(db().scalar("SELECT DateEdit FROM Invoice").toDateTime(),
              QDateTime(QDate(2023, 12, 31), QTime(23, 59, 58)));
    // Total is Invoice's column 17, so it holds 1234.56789 + 17 rounded to four places, 1251.5679.
    EXPECT_EQ(db().scalar("SELECT Total FROM Invoice").toDouble(), Database::round4(1234.56789 + 17));
}

TEST_P(RowSetOnEngine, ValuesAreConvertedToTheColumnClassOrRefused)
{
    RowSet rs;
    ASSERT_TRUE(rs.open(db(), "InvoiceDetail", "SELECT * FROM InvoiceDetail"));
    rs.addNew();
    struct Case {
        const char* field;
        QVariant in;
        bool accepted;
        QVariant stored;
    };
    // A refused value leaves the earlier one in place: after "abc" Quantity is still 2.5, and
    // after "1e20", beyond any 64-bit integer, ProductKey is still -1. Blank text becomes null,
    // 0.123449 becomes 0.1234, and both an unknown field and the key are refused.
    const Case cases[] = {
        {"Quantity", QStringLiteral(" 2.5 "), true, 2.5},
        {"Quantity", QStringLiteral("abc"), false, 2.5},
        {"Quantity", QStringLiteral("   "), true, QVariant()},
        {"UnitPrice", 0.123449, true, 0.1234},
        {"ProductKey", QStringLiteral("-1"), true, -1},
        {"ProductKey", QStringLiteral("1e20"), false, -1},
        {"InvKey", QVariant(), true, QVariant()},
        {"Taxable", QStringLiteral("Y"), true, QStringLiteral("Y")},
        {"NoSuchField", 1, false, QVariant()},
        {"InvDetKey", 9, false, QVariant()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " <- " + c.in.toString().toStdString());
        EXPECT_EQ(rs.setValue(c.field, c.in), c.accepted);
        EXPECT_EQ(rs.value(c.field), c.stored);
    }
    RowSet inv;
    // Only four columns are selected, yet the new row still starts with CalcTax's catalogue
    // default.
    ASSERT_TRUE(inv.open(db(), "Invoice", "SELECT InvKey, Date, DateEdit, CalcTax FROM Invoice"));
    inv.addNew();
    EXPECT_EQ(inv.value("CalcTax"), QVariant(0)); // the column's default
    EXPECT_TRUE(inv.setValue("Date", QStringLiteral("2024-05-06")));
    EXPECT_EQ(inv.value("Date"), QVariant(QDate(2024, 5, 6)));
    // A date in year-month-day form is accepted; the two-digit-year form is refused and the
    // earlier date stays.
    EXPECT_FALSE(inv.setValue("Date", QStringLiteral("05/06/24")));
    EXPECT_TRUE(inv.setValue("CalcTax", QStringLiteral("0")));
    EXPECT_EQ(inv.value("CalcTax"), QVariant(0));
    // A yes/no column stores -1 as 1.
    EXPECT_TRUE(inv.setValue("CalcTax", -1));
    EXPECT_EQ(inv.value("CalcTax"), QVariant(1));
}

TEST_P(RowSetOnEngine, AddChangeAndDeleteAreWrittenByOneSave)
{
    // The three invoices get keys 1, 2 and 3 in that order.
    addInvoices({"A1", "A2", "A3"});
    RowSet rs;
    ASSERT_TRUE(rs.open(db(), "Invoice", "SELECT * FROM Invoice ORDER BY InvKey"));
    ASSERT_EQ(rs.rowCount(), 3);
    EXPECT_TRUE(rs.setValue(0, rs.fieldIndex("Notes"), QStringLiteral("changed")));
    // Deleting row 1 takes A2 out of the visible rows and counts it in pendingDeletes, so the
    // first new row lands at index 2.
    EXPECT_TRUE(rs.deleteRow(1));
    rs.addNew();
    rs.setValue("InvNomer", QStringLiteral("B1"));
    rs.addNew();
    rs.setValue("InvNomer", QStringLiteral("B2"));
    rs.deleteCurrent(); // a new row deleted before saving is simply dropped
    EXPECT_EQ(rs.rowState(0), RowSet::RowState::Changed);
    EXPECT_EQ(rs.rowState(2), RowSet::RowState::Added);
    EXPECT_EQ(rs.pendingDeletes(), 1);
    ASSERT_TRUE(rs.save()) << errorText();

    EXPECT_FALSE(rs.hasChanges());
    // Three rows remain, A1, A3 and B1; the deleted A2 and the dropped B2 are gone from the set.
    ASSERT_EQ(rs.rowCount(), 3);
    // B1 gets key 4, one past the highest, not the 2 that A2 freed.
    EXPECT_EQ(rs.value(2, rs.keyField()).toInt(), 4);
    auto q = db().query("SELECT InvKey, InvNomer, Notes FROM Invoice ORDER BY InvKey");
    QStringList rows;
    while (q && q->next())
        rows << q->value(0).toString() + "/" + q->value(1).toString() + "/" + q->value(2).toString();
    EXPECT_EQ(rows, (QStringList{"1/A1/changed", "3/A3/", "4/B1/"}));

    // The row written back by key: a second change to it is an update, not a new row.
    rs.setValue(2, rs.fieldIndex("Notes"), QStringLiteral("again"));
    ASSERT_TRUE(rs.save()) << errorText();
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Invoice").toInt(), 3);
    EXPECT_EQ(db().scalar("SELECT Notes FROM Invoice WHERE InvKey = 4").toString(), QStringLiteral("again"));
}

TEST_P(RowSetOnEngine, FailedSaveLeavesTheDatabaseAsItWasAndKeepsTheChanges)
{
    addInvoices({"A1", "A2", "A3"});
    const QStringList before = dump("Invoice");
    RowSet rs;
    ASSERT_TRUE(rs.open(db(), "Invoice", "SELECT * FROM Invoice ORDER BY InvKey"));
    rs.setValue(0, rs.fieldIndex("Notes"), QStringLiteral("changed"));
    rs.deleteRow(1);
    // The third of five new rows clashes with A3 (numbers ignore case).
    for (const char* n : {"N1", "N2", "a3", "N4", "N5"}) {
        rs.addNew();
        rs.setValue("InvNomer", QString::fromLatin1(n));
    }
    db().clearErrors();
    // "a3" clashes with A3 when case is ignored, so the whole save fails. The change to A1 and the
    // deletion of A2 do not reach the database either.
    EXPECT_FALSE(rs.save());
    EXPECT_FALSE(db().errors().isEmpty());
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(dump("Invoice"), before);

    // The set is as it was before the save: 3 rows minus the deleted one plus 5 new makes 7. The
    // new rows have their keys cleared again.
    ASSERT_EQ(rs.rowCount(), 7);
    EXPECT_EQ(rs.pendingDeletes(), 1);
    EXPECT_EQ(rs.rowState(0), RowSet::RowState::Changed);
    EXPECT_EQ(rs.value(0, rs.fieldIndex("Notes")).toString(), QStringLiteral("changed"));
    for (int r = 2; r < 7; ++r) {
        EXPECT_EQ(rs.rowState(r), RowSet::RowState::Added);
        EXPECT_TRUE(rs.value(r, rs.keyField()).isNull()) << r;
    }

    // The user mends the number and saves again: everything lands once.
    rs.setValue(4, rs.fieldIndex("InvNomer"), QStringLiteral("N3"));
    ASSERT_TRUE(rs.save()) << errorText();
    auto q = db().query("SELECT InvNomer FROM Invoice ORDER BY InvNomer");
    QStringList numbers;
    while (q && q->next())
        numbers << q->value(0).toString();
    EXPECT_EQ(numbers, (QStringList{"A1", "A3", "N1", "N2", "N3", "N4", "N5"}));
    EXPECT_EQ(db().scalar("SELECT Notes FROM Invoice WHERE InvNomer = 'A1'").toString(), QStringLiteral("changed"));
}

TEST_P(RowSetOnEngine, InsideALargerSaveARollbackPutsTheRowsBack)
{
    addInvoices({"A1"});
    RowSet head;
    ASSERT_TRUE(head.open(db(), "Invoice", "SELECT * FROM Invoice"));
    head.setValue("Notes", QStringLiteral("first"));
    RowSet lines;
    ASSERT_TRUE(lines.open(db(), "InvoiceDetail", "SELECT * FROM InvoiceDetail"));
    lines.addNew();
    lines.setValue("InvNomer", QStringLiteral("1"));

    // The transaction is opened outside the RowSets, so both saves join it and the rollback undoes
    // them together.
    ASSERT_TRUE(db().begin());
    ASSERT_TRUE(head.save()) << errorText();
    ASSERT_TRUE(lines.save()) << errorText();
    // The new key is there at once, for the rows that refer to it.
    EXPECT_FALSE(lines.value(0, lines.keyField()).isNull());
    lines.setValue("Quantity", 3); // typed while the save is still open
    // Something later in the same save fails: the whole save is undone.
    db().rollback();
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM InvoiceDetail").toInt(), 0);
    EXPECT_EQ(db().scalar("SELECT Notes FROM Invoice").toString(), QString());
    // After the rollback, each RowSet returns to its state before the save: lines is Added with no
    // key, head is Changed, and the Quantity typed after the save is kept.
    EXPECT_EQ(lines.rowState(0), RowSet::RowState::Added);
    EXPECT_TRUE(lines.value(0, lines.keyField()).isNull());
    EXPECT_EQ(lines.value("Quantity").toDouble(), 3.0);
    EXPECT_EQ(head.rowState(0), RowSet::RowState::Changed);

    // Saved again outside any transaction, both sets now land.
    ASSERT_TRUE(head.save()) << errorText();
    ASSERT_TRUE(lines.save()) << errorText();
    EXPECT_EQ(db().scalar("SELECT Notes FROM Invoice").toString(), QStringLiteral("first"));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM InvoiceDetail").toInt(), 1);
    EXPECT_EQ(db().scalar("SELECT Quantity FROM InvoiceDetail").toDouble(), 3.0);
}

TEST_P(RowSetOnEngine, SavingTwiceInOneTransactionWritesEachRowOnce)
{
    RowSet lines;
    ASSERT_TRUE(lines.open(db(), "InvoiceDetail", "SELECT * FROM InvoiceDetail"));
    lines.addNew();
    lines.setValue("InvNomer", QStringLiteral("1"));
    ASSERT_TRUE(db().begin());
    // This row is inserted inside the open transaction. The change that follows must then be
    // written as an update, so the commit holds two rows, not three.
    ASSERT_TRUE(lines.save()) << errorText();
    lines.setValue("Quantity", 2);
    lines.addNew();
    lines.setValue("InvNomer", QStringLiteral("2"));
    ASSERT_TRUE(lines.save()) << errorText();
    ASSERT_TRUE(db().commit()) << errorText();
    EXPECT_FALSE(lines.hasChanges());
    auto q = db().query("SELECT InvNomer, Quantity FROM InvoiceDetail ORDER BY InvDetKey");
    QStringList rows;
    while (q && q->next())
        rows << q->value(0).toString() + "=" + q->value(1).toString();
    // The second row's Quantity was never set and reads back as 0.
    EXPECT_EQ(rows, (QStringList{"1=2", "2=0"}));
}

TEST_P(RowSetOnEngine, FailedStatementsInsideATransactionLeaveNoPreparedStatementBehind)
{
    // pg_prepared_statements lists the server-side prepared statements of the session; SQLite has
    // nothing of the kind to count.
    if (!isPg())
        GTEST_SKIP() << "prepared statements are kept by the server only";
    addInvoices({"A1"});
    const QString count = QStringLiteral("SELECT COUNT(*) FROM pg_prepared_statements");
    const int before = db().scalar(count).toInt();
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(db().begin());
        RowSet rs;
        ASSERT_TRUE(rs.open(db(), "Invoice", "SELECT * FROM Invoice WHERE 1 = 0"));
        rs.addNew();
        // "a1" clashes with A1 when case is ignored, so the insert fails inside the transaction.
        // The UPDATE then names a missing column and fails as well.
        rs.setValue("InvNomer", QStringLiteral("a1"));
        EXPECT_FALSE(rs.save());
        EXPECT_FALSE(db().exec("UPDATE Invoice SET NoSuchColumn = ? WHERE InvKey = ?", {1, 1}));
        db().rollback();
    }
    // The statement cache may have let a form go that the transactions
    // made stale; none is left that nobody holds.
    EXPECT_LE(db().scalar(count).toInt(), before);
}

// Two users on one database: the second connection is another client.
class TwoUsers : public RowSetOnEngine {
protected:
    void SetUp() override
    {
        RowSetOnEngine::SetUp();
        // The base SetUp may skip the test, or fail an assertion that returns only from it, so
        // this one stops before touching the database.
        if (IsSkipped() || HasFatalFailure())
            return;
        // other is a separate connection on the same parameters, standing for a second client.
        ASSERT_TRUE(other.open(m_params));
        addInvoices({"A1", "A2"});
        ASSERT_TRUE(db().exec("UPDATE Invoice SET Total = 10, Notes = 'old'"));
        // mine loads after the update, so its originals are Total 10 and Notes 'old' until other
        // writes.
        ASSERT_TRUE(mine.open(db(), "Invoice", "SELECT * FROM Invoice ORDER BY InvKey"));
    }
    Database other;
    RowSet mine;
};

TEST_P(TwoUsers, AChangeOfOtherFieldsIsKeptAndAClashIsRefused)
{
    // other changes A1's Total to 99 while mine still holds 10.
    ASSERT_TRUE(other.exec("UPDATE Invoice SET Total = 99 WHERE InvNomer = 'A1'"));
    // My edit of another field keeps the other user's price.
    mine.setValue(0, mine.fieldIndex("Notes"), QStringLiteral("mine"));
    // Only the changed field is compared and written, so the save succeeds and other's 99 is kept.
    ASSERT_TRUE(mine.save()) << errorText();
    EXPECT_FALSE(mine.lastSaveConflict());
    EXPECT_EQ(db().scalar("SELECT Total FROM Invoice WHERE InvNomer = 'A1'").toDouble(), 99.0);
    EXPECT_EQ(db().scalar("SELECT Notes FROM Invoice WHERE InvNomer = 'A1'").toString(), QStringLiteral("mine"));

    // My edit of the field the other user changed is refused, whole.
    const QStringList before = dump("Invoice");
    mine.setValue(1, mine.fieldIndex("Notes"), QStringLiteral("second row"));
    // mine's copy of A1's Total is 10 but the database has 99, so this change clashes, and row 1's
    // Notes edit is refused with it.
    mine.setValue(0, mine.fieldIndex("Total"), 50);
    db().clearErrors();
    EXPECT_FALSE(mine.save());
    EXPECT_TRUE(mine.lastSaveConflict());
    ASSERT_FALSE(db().errors().isEmpty());
    // The last recorded error is the conflict text that RowSet provides.
    EXPECT_EQ(db().errors().last().description, RowSet::conflictMessage());
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(dump("Invoice"), before);
    // After the refusal, both rows keep their edits and their Changed state.
    EXPECT_EQ(mine.rowState(0), RowSet::RowState::Changed);
    EXPECT_EQ(mine.rowState(1), RowSet::RowState::Changed);
    EXPECT_EQ(mine.value(0, mine.fieldIndex("Total")).toDouble(), 50.0);
}

// Another SQLite tool may store a text as bytes: it reads as its text, a
// save over it passes the change check, and a real change of those bytes
// by the other user is still a clash.
TEST_P(TwoUsers, ATextStoredAsBytesIsComparedAsItsText)
{
    // Only SQLite lets a text column hold a BLOB value, which typeof reports as blob.
    if (GetParam() != DbEngine::Sqlite)
        GTEST_SKIP() << "only SQLite keeps bytes in a text column";
    // Both text columns of every invoice are set to byte values, which rs is expected to read as
    // the texts checked below.
    ASSERT_TRUE(other.exec("UPDATE Invoice SET Notes = CAST(x'42797465732d6e6f7465' AS BLOB), "
                           "Comments = CAST(x'6e6f7465' AS BLOB)"));
    ASSERT_EQ(db().scalar("SELECT typeof(Notes) FROM Invoice WHERE InvNomer = 'A1'").toString(), QStringLiteral("blob"));
    RowSet rs;
    ASSERT_TRUE(rs.open(db(), "Invoice", "SELECT * FROM Invoice ORDER BY InvKey"));
    EXPECT_EQ(rs.value(0, rs.fieldIndex("Notes")), QVariant(QStringLiteral("Bytes-note")));
    rs.setValue(0, rs.fieldIndex("Notes"), QStringLiteral("Text note"));
    rs.setValue(0, rs.fieldIndex("Comments"), QStringLiteral("note, kept"));
    // The stored bytes, compared as text, match what rs loaded, so there is no clash, and both
    // columns are written back as text.
    ASSERT_TRUE(rs.save()) << errorText();
    EXPECT_EQ(db().scalar("SELECT Notes || '|' || typeof(Notes) || '|' || Comments FROM Invoice WHERE InvNomer = 'A1'")
                  .toString(),
              QStringLiteral("Text note|text|note, kept"));

    // other now changes A2's bytes, so they differ from what rs loaded. A2's save is a conflict
    // and other's value stays.
    ASSERT_TRUE(other.exec("UPDATE Invoice SET Notes = CAST(x'6f74686572' AS BLOB) WHERE InvNomer = 'A2'"));
    rs.setValue(1, rs.fieldIndex("Notes"), QStringLiteral("mine"));
    EXPECT_FALSE(rs.save());
    EXPECT_TRUE(rs.lastSaveConflict());
    EXPECT_EQ(db().scalar("SELECT CAST(Notes AS TEXT) FROM Invoice WHERE InvNomer = 'A2'").toString(), QStringLiteral("other"));
}

TEST_P(TwoUsers, ARowTheOtherUserDeletedIsNeitherSavedNorDeletedSilently)
{
    struct Case {
        const char* what;
        std::function<void(RowSet&)> edit;
    };
    const Case cases[] = {
        {"edit", [](RowSet& rs) { rs.setValue(0, rs.fieldIndex("Notes"), QStringLiteral("lost")); }},
        {"delete", [](RowSet& rs) { rs.deleteRow(0); }},
    };
    // After each case a fresh invoice is added, B0 then B1 (&c - cases is the case's index), so
    // the next case has a first row to lose.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RowSet rs;
        ASSERT_TRUE(rs.open(db(), "Invoice", "SELECT * FROM Invoice ORDER BY InvKey"));
        // The other connection deletes the first row, binding the key rs loaded for it.
        ASSERT_TRUE(other.exec("DELETE FROM Invoice WHERE InvKey = ?", {rs.value(0, rs.keyField())}));
        c.edit(rs);
        // The last row is edited too, to show that nothing of the save lands when one of its rows
        // is gone.
        rs.setValue(rs.rowCount() - 1, rs.fieldIndex("Notes"), QStringLiteral("kept back too"));
        const QStringList before = dump("Invoice");
        EXPECT_FALSE(rs.save());
        EXPECT_TRUE(rs.lastSaveConflict());
        EXPECT_EQ(dump("Invoice"), before);
        EXPECT_TRUE(rs.hasChanges());
        // What is left for the next case.
        addInvoices({QStringLiteral("B%1").arg(&c - cases)});
    }
}

TEST_P(RowSetOnEngine, MovesThroughRowsAndSkipsDeletedOnes)
{
    addInvoices({"1", "2", "3"});
    RowSet rs;
    // InvNomer is text, so > '3' compares as text and none of "1", "2", "3" qualifies. An empty
    // set is at bof and eof at once.
    ASSERT_TRUE(rs.open(db(), "Invoice", "SELECT InvKey, InvNomer FROM Invoice WHERE InvNomer > ? ORDER BY InvNomer",
                        {QStringLiteral("3")}));
    EXPECT_TRUE(rs.bof());
    EXPECT_TRUE(rs.eof());
    EXPECT_FALSE(rs.hasCurrent());
    rs.moveNext();
    EXPECT_TRUE(rs.eof());

    ASSERT_TRUE(rs.open(db(), "Invoice", "SELECT InvKey, InvNomer FROM Invoice ORDER BY InvNomer"));
    QStringList seen;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        seen << rs.value("invnomer").toString();
    EXPECT_EQ(seen, (QStringList{"1", "2", "3"}));
    // From eof, a step back reaches the last row.
    rs.movePrevious();
    EXPECT_EQ(rs.value("InvNomer").toString(), "3");
    const int mark = rs.bookmark();
    rs.moveFirst();
    // A step before the first row gives bof without eof, unlike the empty set.
    rs.movePrevious();
    EXPECT_TRUE(rs.bof());
    EXPECT_FALSE(rs.eof());
    ASSERT_TRUE(rs.setBookmark(mark));
    EXPECT_EQ(rs.value("InvNomer").toString(), "3");

    // Delete every row in a loop: each deletion is followed by a move to the next.
    seen.clear();
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        seen << rs.value("InvNomer").toString();
        // deleteCurrent leaves no current row, and the loop's moveNext reaches the row that
        // followed, so no row is skipped.
        ASSERT_TRUE(rs.deleteCurrent());
        EXPECT_FALSE(rs.hasCurrent());
    }
    EXPECT_EQ(seen, (QStringList{"1", "2", "3"}));
    EXPECT_EQ(rs.rowCount(), 0);
    // The three deletions stay pending until save writes them.
    ASSERT_TRUE(rs.save()) << errorText();
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Invoice").toInt(), 0);
}

TEST_P(RowSetOnEngine, GridModelEditsThroughTheRowSet)
{
    addInvoices({"7"});
    RowSet rs;
    ASSERT_TRUE(rs.open(db(), "Invoice", "SELECT InvKey, InvNomer, Total, CalcTax FROM Invoice"));
    // The model edits the RowSet passed in, so its changes show in rs's row states and are written
    // by rs.save.
    RowSetModel model(rs);
    ASSERT_EQ(model.columnCount(), 4);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("InvKey"));
    EXPECT_EQ(model.headerData(3, Qt::Horizontal).toString(), QStringLiteral("CalcTax"));
    // Column 0 is the key and is not editable; Total is.
    EXPECT_FALSE(model.flags(model.index(0, 0)).testFlag(Qt::ItemIsEditable));
    EXPECT_TRUE(model.flags(model.index(0, 2)).testFlag(Qt::ItemIsEditable));

    int changedSignals = 0;
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&] { ++changedSignals; });
    // Only the accepted edit emits dataChanged. The refused text and the key write leave the count
    // at one, and 12.345678 is stored as 12.3457.
    EXPECT_TRUE(model.setData(model.index(0, 2), QStringLiteral("12.345678")));
    EXPECT_FALSE(model.setData(model.index(0, 2), QStringLiteral("twelve")));
    EXPECT_FALSE(model.setData(model.index(0, 0), 99));
    EXPECT_EQ(changedSignals, 1);
    EXPECT_EQ(model.data(model.index(0, 2)).toDouble(), 12.3457);
    EXPECT_EQ(rs.rowState(0), RowSet::RowState::Changed);

    EXPECT_FALSE(model.insertRows(0, 1)); // rows are appended only
    // Row 1 equals rowCount, the end, so two rows are appended there.
    ASSERT_TRUE(model.insertRows(1, 2));
    EXPECT_EQ(model.rowCount(), 3);
    model.setData(model.index(1, 1), QStringLiteral("8"));
    model.setData(model.index(2, 1), QStringLiteral("9"));
    // Removing the unsaved row 2 drops it, so only "8" is inserted, with Total at its new-row 0.
    ASSERT_TRUE(model.removeRows(2, 1));
    ASSERT_TRUE(rs.save()) << errorText();
    auto q = db().query("SELECT InvNomer, Total FROM Invoice ORDER BY InvKey");
    QStringList rows;
    while (q && q->next())
        rows << q->value(0).toString() + "=" + q->value(1).toString();
    EXPECT_EQ(rows, (QStringList{"7=12.3457", "8=0"}));
}

// A database of the narrow form, reached through a connection that is
// opened again and then closed for good while the rows are held.
class RowSetOnNarrowFile : public EngineTest {};

TEST_P(RowSetOnNarrowFile, TakesItsDatabasesFormAndOutlivesItsConnection)
{
    // db() is the fixture's own connection; the narrow form is created through it.
    ASSERT_TRUE(SchemaCatalogue::get(SchemaCatalogue::NarrowDescription).createSchema(db())) << errorText();
    // conn is a second connection on the same parameters, owned here so it can be destroyed while
    // rs is alive.
    auto conn = std::make_unique<Database>();
    ASSERT_TRUE(conn->open(m_params));
    RowSet rs;
    ASSERT_TRUE(rs.open(*conn, "Product", "SELECT * FROM Product"));
    // The column size comes from the opened database, 50 in the narrow form, not from the default
    // catalogue.
    EXPECT_EQ(rs.fieldColumn(rs.fieldIndex("InvDescription"))->size, 50);

    // Opened again in place, as a reconnect does: the rows save through it.
    ASSERT_TRUE(conn->open(m_params));
    rs.addNew();
    rs.setValue("ProductCode", QStringLiteral("P1"));
    ASSERT_TRUE(rs.save());
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Product").toInt(), 1);

    // Closed for good: a save fails instead of reaching a dead connection.
    conn.reset();
    rs.setValue("ProductCode", QStringLiteral("P2"));
    EXPECT_FALSE(rs.save());
    // The failed save keeps the change pending.
    EXPECT_TRUE(rs.hasChanges());
}

// Each fixture runs once per engine; tests tell which one through GetParam or isPg.
INSTANTIATE_ON_BOTH_ENGINES(RowSetOnEngine);
INSTANTIATE_ON_BOTH_ENGINES(RowSetOnNarrowFile);
INSTANTIATE_ON_BOTH_ENGINES(TwoUsers);
