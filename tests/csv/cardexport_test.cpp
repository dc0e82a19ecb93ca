/*
 * Tests for the card tabs' Export, run on both engines, which read what was written back through
 * Python's csv module. They cover an empty table, quoting of awkward values and flags, the exact
 * save request, Cancel, the replace question and an unwritable folder.
 */
#include "cardcsvtest.h"
#include "pythoncsv.h"
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

class CardExport : public CardCsvTest {};

TEST_P(CardExport, AnEmptyTableGivesTheHeaderOfItsKindAndTwoLineEnds)
{
    for (const QString regim : {"Customer", "Vendor", "Product"}) {
        SCOPED_TRACE(regim.toStdString());
        // Every row of the kind is deleted first, so only the header can be written.
        ASSERT_TRUE(shop().exec("DELETE FROM " + regim)) << shopErrors();
        const QString chosen = data.file(regim + "-empty");
        // The dialog answers a name without an extension; the file is then expected at that name
        // plus ".csv".
        exportTab(tabOf(regim), chosen);
        EXPECT_TRUE(fakeMessages().shown.isEmpty()) << fakeMessages().texts().join("\n").toStdString();

        // The header followed by two CRLFs: the header's own line end and one for an empty line
        // after it.
        const QByteArray expected = columnsOf(regim).join(",").toUtf8() + "\r\n\r\n";
        EXPECT_EQ(testFile::bytes(chosen + ".csv"), expected);
        const QList<QStringList> read = PythonCsv::read(chosen + ".csv");
        // Python reads the trailing empty line as an empty row, so the file reads as exactly two
        // rows.
        ASSERT_EQ(read.size(), 2);
        EXPECT_EQ(read[0], columnsOf(regim));
        // 22 is the number column plus the 21 shared party columns; Product has 23 of its own.
        EXPECT_EQ(read[0].size(), regim == "Product" ? 23 : 22);
        EXPECT_TRUE(read[1].isEmpty());

        // last() is the request made by this iteration's export.
        const CommonDialogs::FileRequest& asked = fakeDialogs().fileRequests.last();
        EXPECT_TRUE(asked.save);
        EXPECT_EQ(asked.title, "Save Table '" + regim + "' As .csv file");
        EXPECT_EQ(asked.fileName, regim + "List");
        EXPECT_EQ(asked.initialDir, data.path());
        EXPECT_EQ(asked.defaultExt, "csv");
        EXPECT_EQ(asked.filters, (QList<QPair<QString, QString>>{{"Excel Files (*.csv)", "*.csv"}}));
    }
}

// A comma and a CRLF inside fields have to come back as one field each, and the flags are written
// as 1 and 0.
TEST_P(CardExport, ACommaAndALineBreakReadBackWholeAndFlagsAreOneAndZero)
{
    // Only C-2 is changed; its other fields keep the shop's values, checked below.
    ASSERT_TRUE(shop().exec("UPDATE Customer SET CompanyName = ?, Comments = ?, Hold = 1, PrintNotesSt = 0 "
                            "WHERE CustomNomer = 'C-2'",
                            {"Acme, Inc.", "line1\r\nline2"}))
        << shopErrors();
    const QString file = data.file("customers.csv");
    exportTab(CustomerTab, file);

    const QList<QStringList> read = PythonCsv::read(file);
    ASSERT_EQ(read.size(), 6);   // the header, four customers and the empty last line
    EXPECT_TRUE(read.last().isEmpty());
    const QStringList& columns = columnsOf("Customer");
    QStringList acme;
    // Rows 1 to 4 are the customers; their order is not assumed, so C-2 is picked out by its
    // number in the first column.
    for (const QStringList& r : read.mid(1, 4)) {
        EXPECT_EQ(r.size(), 22);
        if (r.value(0) == "C-2")
            acme = r;
    }
    ASSERT_FALSE(acme.isEmpty());
    EXPECT_EQ(acme[columns.indexOf("CompanyName")], "Acme, Inc.");
    EXPECT_EQ(acme[columns.indexOf("Comments")], "line1\r\nline2");
    EXPECT_EQ(acme[columns.indexOf("Hold")], "1");
    EXPECT_EQ(acme[columns.indexOf("PrintNotesSt")], "0");
    // Phone1 and Web were not touched by the update, so they show the shop's own values, one of
    // them empty.
    EXPECT_EQ(acme[columns.indexOf("Phone1")], "555-1");
    EXPECT_EQ(acme[columns.indexOf("Web")], "");

    // Numbers keep their decimal point.
    const QString products = data.file("products.csv");
    exportTab(ProductTab, products);
    const QList<QStringList> p = PythonCsv::read(products);
    ASSERT_GE(p.size(), 3);
    // Row 2 is the second product; 1234.5 checks that the decimal part is kept as written.
    EXPECT_EQ(p[2][columnsOf("Product").indexOf("SalesPrice")], "1234.5");
    // TaxInv is a flag, exported as 1 like Hold.
    EXPECT_EQ(p[1][columnsOf("Product").indexOf("TaxInv")], "1");
}

TEST_P(CardExport, CancelNoAndAnUnwritableFolderLeaveEveryFileAsItWas)
{
    // Cancel: nothing asked, nothing written.
    exportTab(CustomerTab, std::nullopt);
    EXPECT_TRUE(fakeMessages().shown.isEmpty());
    // After a Cancel no .csv file of any name exists in the data folder.
    EXPECT_TRUE(QDir(data.path()).entryList({"*.csv"}).isEmpty());

    // No to replacing: the old file byte for byte.
    const QString file = data.file("old.csv");
    const QByteArray old("keep,these\r\nbytes\r\n");
    // The file exists before the export, so the export asks before it replaces it.
    testFile::put(file, old);
    // The No is queued before the export that asks the question.
    fakeMessages().answers.push_back(MsgResult::No);
    exportTab(CustomerTab, file);
    ASSERT_EQ(fakeMessages().shown.size(), 1);
    const MessageRequest& asked = fakeMessages().shown.first();
    EXPECT_EQ(asked.text, "Are you sure you want to replace existing file?");
    EXPECT_EQ(asked.title, "Save");
    EXPECT_EQ(asked.buttons, MsgButtons::YesNo);
    EXPECT_EQ(asked.icon, MsgIcon::Question);
    EXPECT_EQ(asked.defaultButton, MsgResult::No);
    EXPECT_EQ(testFile::bytes(file), old);

    // Yes replaces it.
    fakeMessages().answers.push_back(MsgResult::Yes);
    exportTab(CustomerTab, file);
    EXPECT_TRUE(testFile::bytes(file).startsWith("CustomNomer,CompanyName,"));

    // A folder that cannot be written: a message and no file.
    testFile::put(data.file("notafolder"), "x");
    const QString blocked = data.file("notafolder/customers.csv");
    // The earlier replace question is cleared so the single message counted here is the error.
    fakeMessages().shown.clear();
    exportTab(CustomerTab, blocked);
    ASSERT_EQ(fakeMessages().shown.size(), 1);
    EXPECT_EQ(fakeMessages().shown.first().title, "Error Message");
    EXPECT_FALSE(fakeMessages().shown.first().text.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(blocked));
}

INSTANTIATE_ON_BOTH_ENGINES(CardExport);
