#include "cardcsvtest.h"
#include "csv/ui/frmimport.h"
#include "pythoncsv.h"
#include "app/dialogs/ui/statusline.h"
#include <QComboBox>
#include <QHeaderView>
#include <QApplication>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

class ImportWindow : public CardCsvTest {};

namespace {

// Numbers the stem from 1, so repeat("h", 3) gives h1, h2, h3; a count below 1 gives an empty
// list.
QStringList repeat(const QString& stem, int count)
{
    QStringList out;
    for (int i = 1; i <= count; ++i)
        out << stem + QString::number(i);
    return out;
}

QList<QStringList> stagedRows(frmImport& window)
{
    ImportStaging& s = window.logic().staging();
    QList<QStringList> out;
    for (int r = 0; r < s.rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < s.columnCount(); ++c)
            row << (s.cell(r, c).isNull() ? QStringLiteral("<none>") : s.cell(r, c));
        out << row;
    }
    return out;
}

}

TEST_P(ImportWindow, StagesTitlesAndRowsAsTheUserSetsThemUp)
{
    // The second case expects exactly these titles: when a file has more pieces than the target
    // has fields, the extra pieces get no column.
    const QStringList customer = columnsOf("Customer");
    // Sixty characters; the third case expects only the first 50 of them to be staged.
    const QString n60(60, QLatin1Char('n'));
    const struct {
        const char* name;
        QList<QStringList> file;
        std::function<void(frmImport&)> act;
        QStringList titles;
        QList<QStringList> staged;
    } cases[] = {
        {"the first line's three names stage the target's first three fields",
         {{"Phone1", "Web", "Hold"}, {"C-9", "Nine", "T"}, {}},
         {},
         {"CustomNomer", "CompanyName", "Type"},
         {{"C-9", "Nine", "T"}, {"<none>", "<none>", "<none>"}}},
        {"thirty pieces against twenty-two fields stage twenty-two",
         {repeat("h", 30), repeat("v", 30)},
         {},
         customer,
         {repeat("v", 22)}},
        {"a long piece is cut, an empty one shows one blank, a missing one nothing",
         {{"a", "b", "c"}, {"C-9", n60, "", "dropped"}, {"C-8"}},
         {},
         {"CustomNomer", "CompanyName", "Type"},
         {{"C-9", n60.left(50), " "}, {"C-8", "<none>", "<none>"}}},
        {"a start row that is no number stages the header line",
         {{"a", "b"}, {"C-9", "Nine"}},
         [](frmImport& w) { refreshFrom(w, "abc"); },
         {"CustomNomer", "CompanyName"},
         {{"a", "b"}, {"C-9", "Nine"}}},
        {"start row 3 skips two lines",
         {{"a", "b"}, {"C-8", "Eight"}, {"C-9", "Nine"}},
         [](frmImport& w) { refreshFrom(w, "3"); },
         {"CustomNomer", "CompanyName"},
         {{"C-9", "Nine"}}},
        {"a field chosen twice leaves its former column feeding nothing",
         {{"a", "b", "c"}, {"1", "2", "3"}},
         [](frmImport& w) {
             // Moving CompanyName to column 0 turns column 1, its former column, into "Nothing"
             // before column 2 takes the name from column 0 in turn.
             chooseTitle(w, 0, "CompanyName");
             EXPECT_EQ(w.logic().staging().titles(), (QStringList{"CompanyName", "Nothing", "Type"}));
             chooseTitle(w, 2, "CompanyName");
         },
         {"Nothing", "Nothing", "CompanyName"},
         {{"1", "2", "3"}}},
        {"after Refresh a column feeding nothing is named by its number and cut to twelve",
         {{"a", "b", "c"}, {"1", "2", "a long text of the third column"}},
         [](frmImport& w) {
             chooseTitle(w, 2, "Nothing");
             refreshFrom(w, "2");
         },
         {"CustomNomer", "CompanyName", "Nothing_2"},
         {{"1", "2", "a long text "}}},
    };
    // Every case rewrites the same file and opens a new window, so no case sees what an earlier
    // case staged.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = data.file("window.csv");
        PythonCsv::write(file, c.file);
        const bool opened = importTab(CustomerTab, file, [&](frmImport& w) {
            EXPECT_EQ(w.windowTitle(), "Import from csv File");
            EXPECT_EQ(w.findChild<StatusLine*>("StatusBar1")->Stext(),
                      "You can change a title of column if will click on the grid header");
            if (c.act)
                c.act(w);
            EXPECT_EQ(w.logic().staging().titles(), c.titles);
            // The grid header must show the same titles as the staging, column by column.
            for (int k = 0; k < c.titles.size(); ++k)
                EXPECT_EQ(w.grid()->model()->headerData(k, Qt::Horizontal).toString(), c.titles[k]);
            // By default the header line is not staged, so the first staged row comes from the
            // file's second line.
            EXPECT_EQ(stagedRows(w), c.staged);
        });
        EXPECT_TRUE(opened);
        // The table still holds 4 rows, so staging alone appends nothing.
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM Customer").toInt(), 4);
    }
}

TEST_P(ImportWindow, OffersEveryFieldAndNothingOverTheClickedHeader)
{
    const QString file = data.file("offer.csv");
    PythonCsv::write(file, {{"a", "b", "c"}, {"1", "2", "3"}});
    EXPECT_TRUE(importTab(VendorTab, file, [](frmImport& w) {
        // On the Vendor tab the window's key field is VendorNomer.
        EXPECT_EQ(w.logic().pbKeyField, "VendorNomer");
        emit w.grid()->horizontalHeader()->sectionClicked(1);
        QStringList items;
        for (int i = 0; i < w.fieldList()->count(); ++i)
            items << w.fieldList()->itemText(i);
        // The list offers every field of the target in its column order, with "Nothing" last.
        EXPECT_EQ(items, columnsOf("Vendor") + QStringList{"Nothing"});
        // The list opens on the clicked column's current title.
        EXPECT_EQ(w.fieldList()->currentText(), "CompanyName");
        EXPECT_TRUE(w.fieldList()->isVisibleTo(&w));
        chooseTitle(w, 1, "Nothing");
        chooseTitle(w, 0, "Phone1");
        refreshFrom(w, "2");
        // A column named "Nothing_1" offers "Nothing".
        emit w.grid()->horizontalHeader()->sectionClicked(1);
        EXPECT_EQ(w.fieldList()->currentText(), "Nothing");
        // After Refresh, column 1 takes the name Nothing_1 from its zero-based index, and the
        // other columns keep their titles.
        EXPECT_EQ(w.logic().staging().titles(), (QStringList{"Phone1", "Nothing_1", "Type"}));
    }));
}

TEST_P(ImportWindow, TheCommandAsksForTheFileAndTheAppendAndStopsOnCancelOrNo)
{
    const QString file = data.file("CustomerList.csv");
    PythonCsv::write(file, {{"a"}, {"N-1"}});

    // With no file chosen, the command returns false before it shows any message.
    EXPECT_FALSE(importTab(CustomerTab, std::nullopt, {}));
    EXPECT_TRUE(fakeMessages().shown.isEmpty());
    const CommonDialogs::FileRequest asked = fakeDialogs().fileRequests.last();
    EXPECT_FALSE(asked.save);
    EXPECT_EQ(asked.title, "Import Table 'Customer' from .csv file");
    // The suggested file name is the table's name followed by "List", with no extension.
    EXPECT_EQ(asked.fileName, "CustomerList");
    EXPECT_EQ(asked.initialDir, data.path());
    EXPECT_EQ(asked.filters, (QList<QPair<QString, QString>>{
                                 {"Excel Files (*.csv)", "*.csv"}, {"Text Files (*.txt)", "*.txt"},
                                 {"All Files (*.*)", "*.*"}}));

    fakeMessages().answers.clear();
    // When the append question is answered No, the command stops and returns false.
    EXPECT_FALSE(importTab(CustomerTab, file, {}, MsgResult::No));
    // Exactly one message, the append question, so nothing else is shown before it or after it.
    ASSERT_EQ(fakeMessages().shown.size(), 1);
    const MessageRequest& question = fakeMessages().shown.first();
    EXPECT_EQ(question.text, "Are you sure you want append records to the database?");
    EXPECT_EQ(question.title, "Import");
    EXPECT_EQ(question.buttons, MsgButtons::YesNo);
    EXPECT_EQ(question.defaultButton, MsgResult::No);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Customer").toInt(), 4);
}

TEST_P(ImportWindow, AQuoteLeftOpenIsRefusedNamingItsLineAndNothingIsStaged)
{
    const QString file = data.file("open.csv");
    testFile::put(file, "CustomNomer,CompanyName\r\nN-1,a\r\nN-2,b\r\nN-3,c\r\nN-4,d\r\nN-5,e\r\nN-6,\"never closed\r\n"
                        "N-7,g\r\n");
    EXPECT_FALSE(importTab(CustomerTab, file, {}));
    // Two messages are shown, and the refusal is the last of them.
    ASSERT_EQ(fakeMessages().shown.size(), 2);
    const MessageRequest& refusal = fakeMessages().shown.last();
    EXPECT_EQ(refusal.title, "Error Message");
    EXPECT_TRUE(refusal.text.contains("line 7")) << refusal.text.toStdString();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Customer").toInt(), 4);
}

TEST_P(ImportWindow, ANulCharacterIsRefusedNamingItsLineAndNothingIsImported)
{
    const QString file = data.file("nul.csv");
    testFile::put(file, QByteArray("CustomNomer,CompanyName\r\nN-1,a\r\nN-2,b\0c\r\nN-3,\"d\0\"\r\n", 51));
    EXPECT_FALSE(importTab(CustomerTab, file, {}));
    ASSERT_EQ(fakeMessages().shown.size(), 2);
    const MessageRequest& refusal = fakeMessages().shown.last();
    EXPECT_EQ(refusal.text, "The file cannot be read: on line 3 it holds a NUL character.");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Customer").toInt(), 4);
}

// Customers exported and imported again, line 2's number typed over and its
// cell left open: Import by its Alt key, or a click, takes the typed number
// first and appends that customer; the rest are numbers already stored.
TEST_P(ImportWindow, ImportTakesTheNumberTypedInTheOpenCell)
{
    // The smallest and largest stored numbers; the file repeats them, so only the typed number can
    // add a row.
    const QStringList stored = {scalar("SELECT MIN(CustomNomer) FROM Customer").toString(),
                                scalar("SELECT MAX(CustomNomer) FROM Customer").toString()};
    const struct {
        const char* name;
        const char* typed;
        // Each road types its own number, so that road's single append can be counted by itself in
        // the shared table.
        std::function<void(frmImport&)> import;
    } roads[] = {
        {"Alt+I", "7701", [](frmImport&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_I, Qt::AltModifier); }},
        {"click Import", "7702",
         [](frmImport& w) { QTest::mouseClick(w.findChild<QPushButton*>("cmdImport"), Qt::LeftButton); }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        const QString file = data.file("CustomerList.csv");
        PythonCsv::write(file, {{"CustomNomer", "CompanyName"}, {stored[0], "One"}, {stored[1], "Two"}, {}});
        const QString typed = QString::fromLatin1(road.typed);
        fakeMessages().shown.clear();
        const bool opened = importTab(CustomerTab, file, [&](frmImport& w) {
            w.show();
            w.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
            QTableView* grid = w.grid();
            grid->setFocus();
            grid->setCurrentIndex(grid->model()->index(1, 0));
            // The first key on the current cell opens an editor there and starts its text.
            QTest::keyClicks(grid, typed.left(1));
            QWidget* editor = grid->indexWidget(grid->model()->index(1, 0));
            // Without an open editor the rest of the number has nowhere to go, so the road stops
            // here.
            ASSERT_NE(editor, nullptr);
            // The cell is left open: nothing commits the edit before Import runs.
            QTest::keyClicks(editor, typed.mid(1));
            road.import(w);
            // A button's Alt key clicks it a moment later.
            QTest::qWait(150);
        });
        EXPECT_TRUE(opened);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM Customer WHERE CustomNomer = ?", {typed}).toInt(), 1);
        // Only one record is appended, because the other staged number is already stored.
        EXPECT_TRUE(fakeMessages().texts().join(" ").contains("Append 1 records"))
            << fakeMessages().texts().join(" | ").toStdString();
    }
}

INSTANTIATE_ON_BOTH_ENGINES(ImportWindow);
