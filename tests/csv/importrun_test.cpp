/*
 * Tests for the Customer import from the file to the table, on both engines: PythonCsv writes the
 * file, importTab opens the import window, the drive lambda clicks Import and checks the message
 * and the staging grid, and SQL reads back what was stored. The table-driven test covers the key
 * mapping, duplicate and case-insensitive numbers, conversion of flags and texts, encodings and
 * trimmed numbers; the others make one insert fail and run an export and import round trip into an
 * empty database.
 */
#include "cardcsvtest.h"
#include "csv/ui/frmimport.h"
#include "lists/listmodel.h"
#include "lists/ui/listpage.h"
#include "pythoncsv.h"
#include "app/dialogs/ui/statusline.h"
#include <QColor>
#include <gtest/gtest.h>

class ImportRunTest : public CardCsvTest {
protected:
    // Makes the insert of one number fail in the database, on either engine.
    void refuseNumber(const QString& number)
    {
        // On PostgreSQL the trigger needs a plpgsql function; NEW.customnomer is lowercase because
        // unquoted identifiers are folded to lowercase there. SQLite puts the test in a WHEN
        // clause and raises ABORT.
        if (isPg()) {
            ASSERT_TRUE(shop().exec(QStringLiteral(
                "CREATE FUNCTION zt_refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                "IF NEW.customnomer = '%1' THEN RAISE EXCEPTION 'number refused'; END IF; RETURN NEW; END $$")
                                        .arg(number)))
                << shopErrors();
            ASSERT_TRUE(shop().exec("CREATE TRIGGER zt_refuse BEFORE INSERT ON Customer "
                                    "FOR EACH ROW EXECUTE FUNCTION zt_refuse()"))
                << shopErrors();
        } else {
            ASSERT_TRUE(shop().exec(QStringLiteral("CREATE TRIGGER zt_refuse BEFORE INSERT ON Customer "
                                                   "WHEN NEW.CustomNomer = '%1' "
                                                   "BEGIN SELECT RAISE(ABORT, 'number refused'); END")
                                        .arg(number)))
                << shopErrors();
        }
    }
};

namespace {

// The warning text must match exactly, since the message is compared whole.
const QString kWarning = QStringLiteral(
    "Some lines are not added in the table. They have nonunique numbers. Try change CustomNomer and repeat import.");

QStringList customer(const QHash<QString, QString>& values)
{
    return cardRow(CardCsvTest::columnsOf("Customer"), values);
}

QList<QStringList> customersFile(const QList<QStringList>& rows, bool emptyLastLine = true)
{
    // Header, rows, then by default one empty row, the same shape the export writes.
    QList<QStringList> file = {CardCsvTest::columnsOf("Customer")};
    file += rows;
    if (emptyLastLine)
        file << QStringList();
    return file;
}

}

// In every case the staging keeps one row more than the rows not appended: ten appended leave 1,
// three refused leave 4.
TEST_P(ImportRunTest, AppendsTheRowsWithNewNumbersAndSaysHowMany)
{
    QList<QStringList> ten;
    for (int i = 1; i <= 10; ++i)
        ten << customer({{"CustomNomer", QStringLiteral("N-%1").arg(i)}, {"CompanyName", QStringLiteral("New %1").arg(i)}});
    const QString n60(60, QLatin1Char('n'));

    const struct {
        const char* name;
        QString setupSql;
        QList<QStringList> file;
        const char* encoding;
        std::function<void(frmImport&)> before;
        QString message;
        bool red;
        int stagedAfter;
        int customersAfter;
        // (number, column, value) read back by SQL; a null value is a Null.
        QList<std::tuple<QString, QString, QVariant>> stored;
    } cases[] = {
        {"no key column: nothing changes",
         {},
         customersFile({customer({{"CustomNomer", "N-1"}})}),
         "utf-8",
         [](frmImport& w) { chooseTitle(w, 0, "Nothing"); },
         "The import without column 'CustomNomer' is impossible",
         false,
         2,
         4,
         {}},
        {"only numbers the table has, in any case: none appended, the warning in red",
         {},
         customersFile({customer({{"CustomNomer", "C-1"}}), customer({{"CustomNomer", "c-2"}}),
                        customer({{"CustomNomer", "C-3"}})}),
         "utf-8",
         {},
         "Append 0 records. " + kWarning,
         true,
         4,
         4,
         {}},
        {"ten new rows and an empty last line: ten, no warning",
         {},
         customersFile(ten),
         "utf-8",
         {},
         "Append 10 records. ",
         false,
         1,
         14,
         {{"N-7", "CompanyName", "New 7"}}},
        {"one new number twice: the first is appended, the other warned about",
         {},
         customersFile({customer({{"CustomNomer", "N-1"}, {"CompanyName", "first"}}),
                        customer({{"CustomNomer", "n-1"}, {"CompanyName", "second"}})}),
         "utf-8",
         {},
         "Append 1 records. " + kWarning,
         true,
         2,
         5,
         {{"N-1", "CompanyName", "first"}}},
        {"flags, numbers and texts take what their column stores",
         {},
         customersFile({customer({{"CustomNomer", "N-1"}, {"CompanyName", n60}, {"Hold", "abc"},
                                  {"PrintNotesInv", "True"}, {"PrintNotesSt", "-1"}, {"Type", ""},
                                  {"Phone1", "555"}, {"Web", "w"}}),
                        customer({{"CustomNomer", "N-2"}, {"Hold", "yes"}, {"PrintNotesInv", "No"},
                                  {"PrintNotesSt", "1"}, {"Web", "w"}})}),
         "utf-8",
         [](frmImport& w) { chooseTitle(w, 12, "Nothing"); },
         "Append 2 records. ",
         false,
         1,
         6,
         {{"N-1", "CompanyName", n60.left(50)},
          {"N-1", "Hold", 0},
          {"N-1", "PrintNotesInv", 1},
          {"N-1", "PrintNotesSt", 1},
          {"N-1", "Type", " "},
          {"N-1", "Phone1", QVariant()},
          {"N-2", "Hold", 1},
          {"N-2", "PrintNotesInv", 0},
          {"N-2", "PrintNotesSt", 1},
          {"N-2", "UserKey", QVariant()},
          {"N-2", "DateEdit", QVariant()}}},
        {"a number with an apostrophe is found, another is appended",
         "INSERT INTO Customer (CustomNomer, CompanyName) VALUES ('O''Brien-1', 'Irish')",
         customersFile({customer({{"CustomNomer", "o'brien-1"}}), customer({{"CustomNomer", "D'Arcy"}})}),
         "utf-8",
         {},
         "Append 1 records. " + kWarning,
         true,
         2,
         6,
         {{"D'Arcy", "CustomNomer", "D'Arcy"}, {"O'Brien-1", "CompanyName", "Irish"}}},
        {"a Windows-1252 file reads right",
         {},
         customersFile({customer({{"CustomNomer", "N-1"}, {"CompanyName", "Caf\u00E9 \u00E0 la carte"}})}),
         "cp1252",
         {},
         "Append 1 records. ",
         false,
         1,
         5,
         {{"N-1", "CompanyName", "Caf\u00E9 \u00E0 la carte"}}},
        {"a number with spaces around it is the one the table has, or is stored without them",
         {},
         customersFile({customer({{"CustomNomer", "C-1 "}}), customer({{"CustomNomer", " N-9 "}, {"CompanyName", "Nine"}})}),
         "utf-8",
         {},
         "Append 1 records. " + kWarning,
         true,
         2,
         5,
         {{"N-9", "CustomNomer", "N-9"}, {"N-9", "CompanyName", "Nine"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the shop's four customers.
        ASSERT_TRUE(shop().exec("DELETE FROM Customer WHERE CustomNomer NOT IN ('C-1', 'C-2', 'C-3', 'C-4')"));
        fakeMessages().shown.clear();
        if (!c.setupSql.isEmpty()) {
            ASSERT_TRUE(shop().exec(c.setupSql)) << shopErrors();
        }
        const QString file = data.file("run.csv");
        PythonCsv::write(file, c.file, QString::fromLatin1(c.encoding));
        EXPECT_TRUE(importTab(CustomerTab, file, [&](frmImport& w) {
            const bool windows1252 = QLatin1String(c.encoding) == QLatin1String("cp1252");
            // The status line starts with the Windows-1252 note exactly when the file was written
            // as cp1252.
            EXPECT_EQ(w.findChild<StatusLine*>(QStringLiteral("StatusBar1"))->Stext().startsWith(
                          QStringLiteral("The file is not UTF-8 and was read as Windows-1252.")),
                      windows1252);
            if (c.before)
                c.before(w);
            clickImport(w);
            ASSERT_FALSE(fakeMessages().shown.isEmpty());
            EXPECT_EQ(fakeMessages().shown.last().text, c.message);
            EXPECT_EQ(fakeMessages().shown.last().buttons, MsgButtons::Ok);
            ImportStaging& staged = w.logic().staging();
            EXPECT_EQ(staged.rowCount(), c.stagedAfter);
            EXPECT_EQ(staged.warned(), c.red);
            if (c.red) {
                // Red cases check only the first cell of the first staged row.
                EXPECT_EQ(staged.data(staged.index(0, 0), Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
            }
        }));
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM Customer").toInt(), c.customersAfter);
        for (const auto& [number, column, value] : c.stored) {
            // The third argument is the value given when no row matches, so a missing row yields
            // "<no row>" and fails both checks below.
            const QVariant got = shop().scalar("SELECT " + column + " FROM Customer WHERE CustomNomer = ?", {number},
                                               QStringLiteral("<no row>"));
            if (value.isNull())
                EXPECT_TRUE(got.isNull()) << number.toStdString() << " " << column.toStdString();
            else
                EXPECT_EQ(got.toString(), value.toString()) << number.toStdString() << " " << column.toStdString();
        }
    }
}

TEST_P(ImportRunTest, AFailedInsertWritesNothingAndKeepsTheRowsStaged)
{
    // The trigger makes the fifth insert of the run fail.
    refuseNumber("N-5");
    QList<QStringList> rows;
    for (int i = 1; i <= 8; ++i)
        rows << customer({{"CustomNomer", QStringLiteral("N-%1").arg(i)}});
    const QString file = data.file("fails.csv");
    PythonCsv::write(file, customersFile(rows));
    EXPECT_TRUE(importTab(CustomerTab, file, [&](frmImport& w) {
        clickImport(w);
        EXPECT_TRUE(fakeMessages().shown.last().text.contains("number refused"))
            << fakeMessages().shown.last().text.toStdString();
        // Nothing was added, and all 8 rows plus the extra row are still staged; the rows before
        // N-5 are not kept either, since the count at the end is the shop's 4 plus 8.
        EXPECT_EQ(w.logic().pbAdd, 0);
        EXPECT_EQ(w.logic().staging().rowCount(), 9);
        EXPECT_FALSE(w.logic().staging().warned());
        // Mended in the grid, the rows go in on the next try.
        ImportStaging& s = w.logic().staging();
        // Row 4 is N-5; with its number changed the whole run is accepted.
        EXPECT_TRUE(s.setData(s.index(4, 0), "N-5b", Qt::EditRole));
        clickImport(w);
        EXPECT_EQ(fakeMessages().shown.last().text, "Append 8 records. ");
    }));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Customer").toInt(), 12);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Customer WHERE CustomNomer = 'N-5b'").toInt(), 1);
}

TEST_P(ImportRunTest, ExportThenImportIntoAnEmptyDatabaseGivesTheSameRows)
{
    ASSERT_TRUE(shop().exec("UPDATE Customer SET CompanyName = ?, Comments = ?, Hold = 1, PrintNotesInv = 1, "
                            "Type = '', Web = 'w' WHERE CustomNomer = 'C-2'",
                            {"Acme, Inc.", "line1\r\nline2"}))
        << shopErrors();
    ASSERT_TRUE(shop().exec("UPDATE Product SET Comments = ?, Weight = 0.125, PrefVendor = 'V-1' "
                            "WHERE ProductCode = 'P-2'",
                            {"say \"hi\""}))
        << shopErrors();
    // Each kind is read ordered by its first column, the number, so rows can be compared by
    // position after the round trip.
    QHash<QString, QList<QVariantList>> before;
    for (const QString regim : {"Customer", "Vendor", "Product"}) {
        const QStringList columns = columnsOf(regim);
        before[regim] = rows("SELECT " + columns.join(", ") + " FROM " + regim + " ORDER BY " + columns.first());
        exportTab(tabOf(regim), data.file(regim + ".csv"));
    }
    // The exported files stay in the data folder while the connection moves to the empty database.
    switchToEmptyDatabase();
    for (const QString regim : {"Customer", "Vendor", "Product"}) {
        SCOPED_TRACE(regim.toStdString());
        fakeMessages().shown.clear();
        EXPECT_TRUE(importTab(tabOf(regim), data.file(regim + ".csv"), [&](frmImport& w) {
            // The window must pick the number column as the key by itself.
            EXPECT_EQ(w.logic().pbKeyField, columnsOf(regim).first());
            clickImport(w);
        }));
        EXPECT_EQ(fakeMessages().shown.last().text,
                  QStringLiteral("Append %1 records. ").arg(before[regim].size()));

        const QStringList columns = columnsOf(regim);
        const QList<QVariantList> after =
            rows("SELECT " + columns.join(", ") + " FROM " + regim + " ORDER BY " + columns.first());
        ASSERT_EQ(after.size(), before[regim].size());
        const TableDef* def = SchemaCatalogue::get().table(regim);
        for (qsizetype r = 0; r < after.size(); ++r) {
            for (qsizetype c = 0; c < columns.size(); ++c) {
                const QVariant was = before[regim][r][c];
                const QVariant is = after[r][c];
                const ColumnDef* column = def->column(columns[c]);
                const std::string where = (columns[c] + " of row " + QString::number(r)).toStdString();
                // Numbers are compared as doubles, so 0.125 and its text form agree on either
                // engine.
                if (column->isNumeric()) {
                    EXPECT_DOUBLE_EQ(is.toDouble(), was.toDouble()) << where;
                } else if (was.toString().isEmpty() && c < columns.size() - 1) {
                    // An empty text comes back as the one blank the staging gives it.
                    EXPECT_EQ(is.toString(), " ") << where;
                } else {
                    EXPECT_EQ(is.toString(), was.toString()) << where;
                }
            }
        }
    }
    EXPECT_EQ(scalar("SELECT CompanyName FROM Customer WHERE CustomNomer = 'C-2'").toString(), "Acme, Inc.");
    EXPECT_EQ(scalar("SELECT Hold FROM Customer WHERE CustomNomer = 'C-2'").toInt(), 1);
    // The list on the tab shows what the import appended.
    ListPage* page = hostedList(*w);
    ASSERT_NE(page, nullptr);
    page->logic().model()->fetchAllKeys();
    EXPECT_EQ(page->logic().model()->rowCount(), before["Product"].size());
}

INSTANTIATE_ON_BOTH_ENGINES(ImportRunTest);
