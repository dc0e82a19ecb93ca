/*
 * Checks the schema catalogue, first as data and then as the schema it creates on both engines.
 * Column lookups ignore case, description columns take their width from the chosen form, and an
 * open database reports which form it has. The engine tests cover creation, case-folded unique
 * document numbers, keys that are not reused, and the upgrade that adds missing indexes and
 * replaces older ones. The last tests create new SQLite files and PostgreSQL databases and check
 * that a failed creation leaves nothing behind. They also check that a file's form is read once
 * per opening.
 */
#include "app/db/database.h"
#include "app/db/schemacatalogue.h"
#include "app/db/databaseschema.h"
#include "enginefixture.h"
#include "sqliteshell.h"
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <chrono>

namespace {

// The expected shape of one table: its name, column count and key column.
struct TableShape {
    const char* table;
    int columns;
    const char* key; // "" = no key
};

// Order matters: entry i is compared with catalogue table i, and the column counts must sum to
// 373.
const TableShape kTables[] = {
    {"Company", 26, "CompanyKey"},       {"Customer", 26, "CustomerKey"},
    {"Vendor", 26, "VendorKey"},         {"Product", 27, "ProductKey"},
    {"ImageP", 3, "PKey"},               {"location", 1, ""},
    {"Users", 25, "UserKey"},            {"LastNum", 9, ""},
    {"POrder", 35, "POrdKey"},           {"POrderDetail", 10, "POrdDetKey"},
    {"Receiver", 29, "ReceiverKey"},     {"ReceiverDetail", 16, "RecDetKey"},
    {"SOrder", 35, "InvKey"},            {"OrderDetail", 12, "InvDetKey"},
    {"Invoice", 35, "InvKey"},           {"InvoiceDetail", 12, "InvDetKey"},
    {"Payment", 14, "PaymentKey"},       {"PaymentDetail", 9, "PayDetKey"},
    {"PaymentVen", 14, "PaymentKey"},    {"PaymentDetailVen", 9, "PayDetKey"},
};

} // namespace

TEST(SchemaCatalogue, HoldsTheTwentyTablesWithTheirColumnsAndKeysFirst)
{
    const SchemaCatalogue& cat = SchemaCatalogue::get();
    ASSERT_EQ(cat.tables().size(), 20);
    int total = 0;
    for (int i = 0; i < 20; ++i) {
        const TableShape& s = kTables[i];
        const TableDef& t = cat.tables()[i];
        SCOPED_TRACE(s.table);
        EXPECT_EQ(t.name, QString::fromLatin1(s.table));
        EXPECT_EQ(t.columns.size(), s.columns);
        // keyColumn() gives an empty name for a table without a key, as location and LastNum are.
        EXPECT_EQ(t.keyColumn(), QString::fromLatin1(s.key));
        int keys = 0;
        for (const auto& c : t.columns) {
            keys += c.isKey();
            // Only Text columns carry a size; every other class, Memo included, has 0.
            EXPECT_EQ(c.size > 0, c.cls == ColumnClass::Text) << c.name.toStdString();
        }
        // A table with a key has exactly one Key-class column; one without a key has none.
        EXPECT_EQ(keys, *s.key ? 1 : 0);
        total += t.columns.size();
    }
    EXPECT_EQ(total, 373);
    // The grid hides columns by position: the digest must stay at position 2.
    EXPECT_EQ(cat.table("Users")->indexOf("UserPwd"), 2);
}

TEST(SchemaCatalogue, AnswersColumnQuestionsWithoutRegardToCase)
{
    struct Case {
        const char* table;
        const char* column;
        ColumnClass cls;
        int size;
        bool notNull;
        QVariant def;
        QVariant newRow;
    };
    // def is the database default and newRow is what a new RowSet row starts with, and the two can
    // differ: Product.Stock has no default yet starts at 0.0, and a key has neither. Only nullness
    // and the number are compared, not the type.
    const Case cases[] = {
        {"company", "barcode", ColumnClass::Int, 0, true, 2, 0},
        {"COMPANY", "TaxPO", ColumnClass::YesNo, 0, true, 0, 0},
        {"Product", "taxpo", ColumnClass::YesNo, 0, true, 0, 0},
        {"Product", "ProductCode", ColumnClass::Text, 20, false, {}, {}},
        {"Product", "KeyCode", ColumnClass::Text, 10, false, {}, {}},
        {"Product", "SalesPrice", ColumnClass::Dbl, 0, false, 0, 0.0},
        {"Product", "Stock", ColumnClass::Dbl, 0, false, {}, 0.0},
        {"Product", "ProductKey", ColumnClass::Key, 0, true, {}, {}},
        {"InvoiceDetail", "ProductKey", ColumnClass::Int, 0, false, {}, 0},
        {"InvoiceDetail", "Taxable", ColumnClass::Text, 1, false, {}, {}},
        {"Invoice", "Date", ColumnClass::Date, 0, false, {}, {}},
        {"Invoice", "DateEdit", ColumnClass::Timestamp, 0, false, {}, {}},
        {"Invoice", "Comments", ColumnClass::Memo, 0, false, {}, {}},
        {"ImageP", "ImageI", ColumnClass::Bytes, 0, false, {}, {}},
        {"ImageP", "ProductKey", ColumnClass::Int, 0, true, 0, 0},
        {"POrder", "RECEIVEDON", ColumnClass::YesNo, 0, true, 0, 0},
        {"location", "Location", ColumnClass::Text, 20, false, {}, {}},
        {"PaymentDetail", "InvKey", ColumnClass::Int, 0, false, {}, 0},
    };
    const SchemaCatalogue& cat = SchemaCatalogue::get();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        const ColumnDef* col = cat.column(c.table, c.column);
        ASSERT_NE(col, nullptr);
        EXPECT_EQ(col->cls, c.cls);
        EXPECT_EQ(cat.columnSize(c.table, c.column), c.size);
        EXPECT_EQ(col->notNull, c.notNull);
        EXPECT_EQ(cat.columnDefault(c.table, c.column).isNull(), c.def.isNull());
        if (!c.def.isNull()) {
            EXPECT_EQ(cat.columnDefault(c.table, c.column).toInt(), c.def.toInt());
        }
        const QVariant nr = cat.newRowValue(c.table, c.column);
        EXPECT_EQ(nr.isNull(), c.newRow.isNull());
        if (!c.newRow.isNull()) {
            EXPECT_EQ(nr.toDouble(), 0.0);
        }
    }
    EXPECT_EQ(cat.column("Invoice", "NoSuchColumn"), nullptr);
    EXPECT_EQ(cat.table("NoSuchTable"), nullptr);
    // The answer carries the catalogue's spelling, whatever case the question used.
    EXPECT_EQ(cat.column("invoice", "invnomer")->name, QStringLiteral("InvNomer"));
}

TEST(SchemaCatalogue, DescriptionWidthFollowsTheForm)
{
    const char* const described[][2] = {
        {"Product", "InvDescription"}, {"Product", "PODescription"},   {"POrderDetail", "Description"},
        {"ReceiverDetail", "Description"}, {"OrderDetail", "Description"}, {"InvoiceDetail", "Description"},
    };
    // get(width) returns the catalogue for that form, so each pass checks the same six columns at
    // another size.
    for (int width : {50, 250}) {
        const SchemaCatalogue& cat = SchemaCatalogue::get(width);
        EXPECT_EQ(cat.descriptionWidth(), width);
        for (const auto& d : described)
            EXPECT_EQ(cat.columnSize(d[0], d[1]), width) << d[0] << "." << d[1];
        // Other texts keep their own sizes.
        EXPECT_EQ(cat.columnSize("Customer", "CompanyName"), 50);
        EXPECT_EQ(cat.columnSize("Invoice", "OrdNomer"), 255);
    }
}

// ---- on both engines ----

class SchemaOnEngine : public EngineTest {
protected:
    void createAll(int width = SchemaCatalogue::WideDescription)
    {
        // The ASSERT here returns from this helper only.
        ASSERT_TRUE(SchemaCatalogue::get(width).createSchema(db())) << errorText();
    }
    // The names of the database's indexes, in lower case and sorted.
    QStringList indexes()
    {
        // PostgreSQL keeps unquoted index names in lower case while SQLite keeps their spelling,
        // so both are lowered before comparing; current_schema() limits the PostgreSQL list to the
        // test's schema.
        auto q = db().query(isPg() ? QStringLiteral("SELECT lower(indexname) FROM pg_indexes WHERE schemaname = current_schema()")
                                   : QStringLiteral("SELECT lower(name) FROM sqlite_master WHERE type = 'index'"));
        QStringList out;
        while (q && q->next())
            out << q->value(0).toString();
        out.sort();
        return out;
    }
};

TEST_P(SchemaOnEngine, CreatesEveryTableWithItsColumnsInOrderAndOneEmptyLastNumRow)
{
    createAll();
    for (const TableDef& t : SchemaCatalogue::get().tables()) {
        // WHERE 1 = 0 returns no rows, yet the record still lists every column.
        auto q = db().query(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(t.name));
        ASSERT_TRUE(q) << t.name.toStdString() << errorText();
        const QSqlRecord rec = q->record();
        ASSERT_EQ(rec.count(), t.columns.size()) << t.name.toStdString();
        // Names are compared without case, as PostgreSQL hands back unquoted names in lower case.
        for (int i = 0; i < rec.count(); ++i)
            EXPECT_EQ(rec.fieldName(i).compare(t.columns[i].name, Qt::CaseInsensitive), 0)
                << t.name.toStdString() << " " << rec.fieldName(i).toStdString();
    }
    auto q = db().query(QStringLiteral("SELECT * FROM LastNum"));
    ASSERT_TRUE(q);
    // next() must succeed once and then fail, so there is a single row.
    ASSERT_TRUE(q->next());
    for (int i = 0; i < 9; ++i)
        EXPECT_TRUE(q->value(i).isNull());
    EXPECT_FALSE(q->next());
}

TEST_P(SchemaOnEngine, KnowsTheDescriptionWidthOfAnOpenDatabase)
{
    createAll(SchemaCatalogue::NarrowDescription);
    // of(db) reads the form from the open database rather than from the catalogue used to make it.
    EXPECT_EQ(SchemaCatalogue::of(db()).descriptionWidth(), 50);
}

TEST_P(SchemaOnEngine, DocumentNumbersAreUniqueWithoutRegardToCaseCardNumbersAreNot)
{
    createAll();
    const char* const documents[][2] = {
        {"POrder", "POrdNomer"},     {"Receiver", "ReceiverNomer"}, {"SOrder", "InvNomer"},
        {"Invoice", "InvNomer"},     {"Payment", "PaymentNomer"},   {"PaymentVen", "PaymentNomer"},
    };
    // The same number in other cases, accented and other letters too: one
    // number on both engines for the program's own lookup, which a save asks
    // first. The index folds what the engine's built-in comparison folds:
    // every letter on PostgreSQL, ASCII letters only on SQLite, whose file
    // keeps to the built-in NOCASE so other SQLite tools can check it.
    const struct {
        const char* first;
        const char* second;
        const char* lookup;
        bool asciiCaseOnly;
    } spellings[] = {
        {"Ab-1", "aB-1", "AB-1", true},
        {"Ä-1", "ä-1", "Ä-1", false},
        {"Ωmega-ß", "ωMEGA-ß", "ΩMEGA-ß", false},
        {"Éa-1", "éA-1", "ÉA-1", false},
    };
    for (const auto& d : documents) {
        // The table and column names go in through arg; only the numbers are bound.
        const QString ins = QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(d[0], d[1]);
        const auto lookup = [&](const char* number) {
            QVariantList binds;
            // ciEquals returns the condition and appends its bound values to binds, which scalar
            // then uses.
            const QString where = db().ciEquals(d[1], QString::fromUtf8(number), binds);
            return db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(d[0], where), binds).toInt();
        };
        for (const auto& sp : spellings) {
            SCOPED_TRACE(std::string(d[0]) + " " + sp.first);
            EXPECT_TRUE(db().exec(ins, {QString::fromUtf8(sp.first)}));
            EXPECT_EQ(lookup(sp.second), 1) << "a save finds it first";
            db().clearErrors();
            // The second spelling is refused exactly when the unique index folds its case: for
            // every pair on PostgreSQL, and only for the ASCII pair on SQLite.
            const bool indexFolds = isPg() || sp.asciiCaseOnly;
            const bool stored = db().exec(ins, {QString::fromUtf8(sp.second)});
            EXPECT_EQ(stored, !indexFolds);
            EXPECT_EQ(db().errors().isEmpty(), !indexFolds);
            // An accepted second spelling is removed again, so each number exists once before the
            // next lookup.
            if (stored) {
                ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(d[0], d[1]),
                                      {QString::fromUtf8(sp.second)}));
            }
            // The upper-case lookup still finds one row on both engines, even for letters that
            // SQLite's index does not fold.
            EXPECT_EQ(lookup(sp.lookup), 1);
        }
        // Of the "Ä-1" pair only one row is left on either engine, so the search for "ä" finding
        // exactly one shows that ciLike folds non-ASCII case on SQLite too.
        EXPECT_TRUE(db().exec(ins, {QStringLiteral("Ab-2")})) << d[0];
        // A search for part of a number, in the other case.
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(d[0], db().ciLike(d[1])),
                              {Database::likePattern(QStringLiteral("ä"), QStringLiteral("%"), QStringLiteral("%"))})
                      .toInt(),
                  1)
            << d[0];
        // The underscore must count as a plain character. As a wildcard, "ωmega_" followed by
        // anything would match the stored "Ωmega-ß", but the count must be 0.
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(d[0], db().ciLike(d[1])),
                              {Database::likePattern(QStringLiteral("ωmega_"), QStringLiteral(""), QStringLiteral("%"))})
                      .toInt(),
                  0)
            << d[0];
    }
    const char* const cards[][2] = {
        {"Customer", "CustomNomer"}, {"Vendor", "VendorNomer"}, {"Product", "ProductCode"}};
    for (const auto& c : cards) {
        const QString ins = QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(c[0], c[1]);
        // Card numbers have no unique index, so C1 and c1 are both stored.
        EXPECT_TRUE(db().exec(ins, {QStringLiteral("C1")})) << c[0];
        EXPECT_TRUE(db().exec(ins, {QStringLiteral("c1")})) << c[0];
    }
}

TEST_P(SchemaOnEngine, KeysCountFromOneAndAreNeverReused)
{
    createAll();
    const QString ins = QStringLiteral("INSERT INTO Customer (CustomNomer) VALUES (?)");
    // insertReturningKey gives back the new row's value in the named key column; the first key is
    // 1.
    EXPECT_EQ(db().insertReturningKey(ins, {QStringLiteral("1")}, QStringLiteral("CustomerKey")).toInt(), 1);
    EXPECT_EQ(db().insertReturningKey(ins, {QStringLiteral("2")}, QStringLiteral("CustomerKey")).toInt(), 2);
    ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM Customer WHERE CustomerKey = 2")));
    // After key 2 is deleted, the next row gets 3, not 2 again.
    EXPECT_EQ(db().insertReturningKey(ins, {QStringLiteral("3")}, QStringLiteral("CustomerKey")).toInt(), 3);
    // A new row left to the defaults gets 0 in yes/no columns and 2 decimals.
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Company (CompanyNomer) VALUES ('01')")));
    auto q = db().query(QStringLiteral("SELECT BarCode, DataProvider, DefaultEmail, CompanyName FROM Company"));
    ASSERT_TRUE(q && q->next());
    // BarCode and DataProvider default to 2 and DefaultEmail to 0; CompanyName has no default and
    // stays null.
    EXPECT_EQ(q->value(0).toInt(), 2);
    EXPECT_EQ(q->value(1).toInt(), 2);
    EXPECT_EQ(q->value(2).toInt(), 0);
    EXPECT_TRUE(q->value(3).isNull());
}

TEST_P(SchemaOnEngine, TheUpgradeCreatesTheIndexesAnOlderDatabaseLacks)
{
    createAll();
    // A database from before the lists paged by date, without the picture table.
    ASSERT_TRUE(db().exec(QStringLiteral("DROP INDEX ix_Invoice_Date_InvKey")));
    ASSERT_TRUE(db().exec(QStringLiteral("DROP INDEX ix_PaymentVen_Date_PaymentKey")));
    ASSERT_TRUE(db().exec(QStringLiteral("DROP TABLE ImageP")));
    // Numbers stored twice while their unique index was missing.
    ASSERT_TRUE(db().exec(QStringLiteral("DROP INDEX ux_Invoice_InvNomer")));
    // Two rows with the same number mean the unique index cannot be built again.
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Invoice (InvNomer) VALUES ('7'), ('7')")));
    ASSERT_FALSE(indexes().contains(QStringLiteral("ix_invoice_date_invkey")));

    ASSERT_TRUE(DatabaseSchema::UpgradeDatabase(db())) << errorText();
    const QStringList after = indexes();
    EXPECT_TRUE(after.contains(QStringLiteral("ix_invoice_date_invkey")));
    EXPECT_TRUE(after.contains(QStringLiteral("ix_paymentven_date_paymentkey")));
    // A server gets the picture table at connect, with its index; a file at first use.
    EXPECT_EQ(after.contains(QStringLiteral("ix_imagep_productkey")), isPg());
    // The unique index is not recreated over the duplicate '7's, yet the upgrade still reports
    // success.
    EXPECT_FALSE(after.contains(QStringLiteral("ux_invoice_invnomer")));
    // A second run finds nothing to do.
    ASSERT_TRUE(DatabaseSchema::UpgradeDatabase(db())) << errorText();
    EXPECT_EQ(indexes().size(), after.size());
}

TEST_P(SchemaOnEngine, TheUpgradeReplacesTheIndexesOfEarlierVersions)
{
    createAll();
    const QStringList current = indexes();
    // The indexes as an earlier version made them: every invoice's order, the
    // product code without the key.
    const QString number = isPg() ? QStringLiteral("lower(ProductCode)") : QStringLiteral("ProductCode COLLATE NOCASE");
    for (const QString& sql : {QStringLiteral("DROP INDEX ix_Invoice_OrdKey_NotNull"),
                               QStringLiteral("DROP INDEX ix_Product_ProductCode_ProductKey"),
                               QStringLiteral("CREATE INDEX ix_Invoice_OrdKey ON Invoice (OrdKey)"),
                               QStringLiteral("CREATE INDEX ix_Product_ProductCode ON Product (%1)").arg(number)})
        ASSERT_TRUE(db().exec(sql)) << errorText();

    // The upgrade must drop both older indexes and build the current ones, ending with exactly the
    // list made at creation.
    ASSERT_TRUE(DatabaseSchema::UpgradeDatabase(db())) << errorText();
    EXPECT_EQ(indexes(), current);
    // Only the invoices from an order.
    const QString invoiceIndex = isPg()
        ? db().scalar(QStringLiteral("SELECT indexdef FROM pg_indexes WHERE indexname = 'ix_invoice_ordkey_notnull'")).toString()
        : db().scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'ix_Invoice_OrdKey_NotNull'")).toString();
    // IS NOT NULL marks the partial index that covers only invoices with an OrdKey.
    EXPECT_TRUE(invoiceIndex.contains(QStringLiteral("IS NOT NULL"))) << invoiceIndex.toStdString();
    ASSERT_TRUE(DatabaseSchema::UpgradeDatabase(db())) << errorText();
    EXPECT_EQ(indexes(), current);
}

INSTANTIATE_ON_BOTH_ENGINES(SchemaOnEngine);

// ---- creation of new databases ----

TEST(NewDatabase, SqliteFileIsCreatedOpenAndNeverReplacesAFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("New Books.sqlite");
    Database db;
    // get(50) is the narrow-form catalogue, and the new file is left open in db.
    ASSERT_TRUE(SchemaCatalogue::get(50).createSqliteDatabase(db, file));
    EXPECT_TRUE(db.isOpen());
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM LastNum").toInt(), 1);
    EXPECT_EQ(SchemaCatalogue::of(db).descriptionWidth(), 50);
    ASSERT_TRUE(db.exec("INSERT INTO Invoice (InvNomer) VALUES ('1')"));
    db.close();
    // Only the file itself is left in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"New Books.sqlite"});

    // A second creation on the same name is refused and the books stay.
    Database again;
    // The file exists, so creation is refused even with another catalogue. Reopening shows the
    // earlier invoice is still there.
    EXPECT_FALSE(SchemaCatalogue::get().createSqliteDatabase(again, file));
    EXPECT_FALSE(again.errors().isEmpty());
    DbParams p;
    p.file = file;
    ASSERT_TRUE(db.open(p));
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM Invoice").toInt(), 1);
}

TEST(NewDatabase, FailedSqliteCreationLeavesNoFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("books.sqlite");
    Database db;
    // The third argument runs in the new database before creation finishes; its false result makes
    // the whole creation fail.
    const bool made = SchemaCatalogue::get().createSqliteDatabase(db, file, [](Database& d) {
        return d.exec("INSERT INTO Invoice (InvNomer) VALUES ('7')")
            && d.exec("INSERT INTO Invoice (InvNomer) VALUES ('7')"); // clashes
    });
    EXPECT_FALSE(made);
    EXPECT_FALSE(db.isOpen());
    EXPECT_FALSE(db.errors().isEmpty());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());

    // A path into a missing folder fails without creating that folder.
    EXPECT_FALSE(SchemaCatalogue::get().createSqliteDatabase(db, dir.filePath("no/such/folder/x.sqlite")));
    EXPECT_FALSE(db.errors().isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath("no")));
}

TEST(NewDatabase, ACrashedCreationsTemporaryFileIsRemovedByTheNext)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("books.sqlite");
    // leave writes a file and back-dates its modification time by ageSeconds, so it looks like a
    // temporary file of that age.
    const auto leave = [&dir](const char* name, int ageSeconds) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("half a database");
        f.flush();
        EXPECT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds), QFileDevice::FileModificationTime));
    };
    leave(".books.sqlite.Ab12Cd.tmp", 3600);       // a crash an hour ago
    leave(".books.sqlite.Ab12Cd.tmp-journal", 3600);
    leave(".books.sqlite.Zz99Yy.tmp", 5);          // another program creating it now
    leave(".other.sqlite.Ab12Cd.tmp", 3600);       // not ours to touch
    Database db;
    ASSERT_TRUE(SchemaCatalogue::get().createSqliteDatabase(db, file));
    QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    left.sort();
    // Only this name's hour-old temporary file and its journal are removed; the five-second-old
    // one and the other name's file stay.
    EXPECT_EQ(left, (QStringList{".books.sqlite.Zz99Yy.tmp", ".other.sqlite.Ab12Cd.tmp", "books.sqlite"}));
}

// The form of an open file is read once per opening: asked again while
// another program holds the file, it answers at once without a word. A
// schema changed since, by this connection or by another program (as the
// next statement finds), is read anew.
TEST(FormOfAnOpenFile, IsReadOncePerOpeningAndAgainOnceTheSchemaChanged)
{
    // The other program is the sqlite3 command, which SqliteShell drives; without it the test
    // cannot run.
    REQUIRE_TOOL("sqlite3");
    QTemporaryDir dir;
    const QString file = dir.filePath("shop.sqlite");
    Database db;
    ASSERT_TRUE(SchemaCatalogue::get(50).createSqliteDatabase(db, file));
    EXPECT_EQ(SchemaCatalogue::of(db).descriptionWidth(), 50);
    {
        // other holds the file under BEGIN EXCLUSIVE for the length of this block.
        SqliteShell::Hold other(file, QStringLiteral("BEGIN EXCLUSIVE"));
        const auto began = std::chrono::steady_clock::now();
        EXPECT_EQ(SchemaCatalogue::of(db).descriptionWidth(), 50);
        // Waiting on the lock could take up to BusyTimeoutMs, so an answer in under half of that
        // shows it came from the earlier read.
        EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::milliseconds(Database::BusyTimeoutMs / 2));
        EXPECT_TRUE(db.errors().isEmpty());
    }
    const auto productMadeWith = [](int width) {
        return QStringLiteral("DROP TABLE Product; CREATE TABLE Product (ProductKey INTEGER PRIMARY KEY, "
                              "InvDescription VARCHAR(%1))")
            .arg(width);
    };
    // Another program makes the table anew; this connection's next statement sees it.
    EXPECT_EQ(SqliteShell::writeNow(file, productMadeWith(250)), QString());
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM LastNum").toInt(), 1);
    // The statement above saw the changed schema, so the form is read again: 250 now.
    EXPECT_EQ(SchemaCatalogue::of(db).descriptionWidth(), 250);
    // This connection's own change.
    for (const QString& statement : productMadeWith(50).split(QStringLiteral("; ")))
        ASSERT_TRUE(db.exec(statement));
    // This connection's own DROP and CREATE are noticed too, giving 50 again.
    EXPECT_EQ(SchemaCatalogue::of(db).descriptionWidth(), 50);
    // A lock met at the first read tells nothing to keep: the next opening's read is the file's.
    db.close();
    DbParams p;
    p.file = file;
    ASSERT_TRUE(db.open(p));
    {
        SqliteShell::Hold other(file, QStringLiteral("BEGIN EXCLUSIVE"));
        // With nothing read yet in this opening and the file locked, the answer is 250 and an
        // error is recorded, but the answer is not kept.
        EXPECT_EQ(SchemaCatalogue::of(db).descriptionWidth(), 250);
        EXPECT_FALSE(db.errors().isEmpty());
    }
    db.clearErrors();
    // Once the lock is released, the file's real 50 is read, without error.
    EXPECT_EQ(SchemaCatalogue::of(db).descriptionWidth(), 50);
    EXPECT_TRUE(db.errors().isEmpty());
}

TEST(NewDatabase, PostgresDatabaseIsCreatedUnderAQuotedNameAndDroppedOnFailure)
{
    REQUIRE_PG();
    Database admin;
    ASSERT_TRUE(admin.open(PgTestServer::adminParams()));
    // The name holds quotes and spaces, so it must be quoted; the process id keeps runs of the
    // test apart.
    const QString name = QStringLiteral("Zorvel \"New\" Books %1").arg(QCoreApplication::applicationPid());
    const QString failing = name + QStringLiteral(" failed");
    const QString exists = QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = ?");
    // Any database left under either name is dropped first, and the result is not checked.
    for (const QString& n : {name, failing})
        admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(SchemaCatalogue::quoteIdentifier(n)));

    DbParams server = PgTestServer::adminParams();
    server.database = name;
    Database db;
    // The database named in server.database is created, given the schema, and left open in db.
    ASSERT_TRUE(SchemaCatalogue::get().createPostgresDatabase(db, server));
    EXPECT_TRUE(db.isOpen());
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM LastNum").toInt(), 1);
    EXPECT_EQ(SchemaCatalogue::of(db).descriptionWidth(), 250);
    db.close();
    EXPECT_EQ(admin.scalar(exists, {name}).toInt(), 1);

    // Creating it again fails on the existing name and leaves it alone.
    EXPECT_FALSE(SchemaCatalogue::get().createPostgresDatabase(db, server));
    EXPECT_FALSE(db.errors().isEmpty());
    EXPECT_EQ(admin.scalar(exists, {name}).toInt(), 1);

    server.database = failing;
    // The setup step fails on a missing table, and the half-made database is dropped, so
    // pg_database has no row of that name.
    EXPECT_FALSE(SchemaCatalogue::get().createPostgresDatabase(db, server, [](Database& d) {
        return d.exec("INSERT INTO no_such_table VALUES (1)");
    }));
    EXPECT_FALSE(db.errors().isEmpty());
    EXPECT_EQ(admin.scalar(exists, {failing}).toInt(), 0);

    // Only the first name needs dropping, as the failed creation already dropped the other.
    admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(SchemaCatalogue::quoteIdentifier(name)));
}
