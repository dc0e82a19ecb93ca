#include "app/db/windowsession.h"
#include "app/core/appstate.h"
#include "../csv/pythoncsv.h"
#include "reportdb.h"
#include "reports/reportcsvexport.h"
#include "testenv.h"
#include <QFile>

namespace {

class ReportCsvTest : public ReportDbTest {
protected:
    // "Save as csv." with the save dialog answering `file` (nullopt: Cancel).
    void saveAs(const ReportRows& rows, const std::optional<QString>& file)
    {
        fakeDialogs().files.push_back(file ? std::optional<QStringList>(QStringList{*file}) : std::nullopt);
        ReportCsvExport::mnuSaveAs_Click(windowSession().DbConnection.get(), rows, nullptr);
    }
    QString target() const { return data.file(QStringLiteral("Report.csv")); }
};

}

TEST_P(ReportCsvTest, ANoMatchWritesTheCaptionLineOnly)
{
    ReportRows rows = emptyRows(QStringLiteral("Inventory Report"));
    setRow(rows, 0, QStringLiteral("Product Code"), QStringLiteral("="), QStringLiteral("none such"), {}, true);
    setRow(rows, 1, QStringLiteral("On Hand"), QStringLiteral("All"), {}, {}, true);
    saveAs(rows, target());
    EXPECT_EQ(testFile::bytes(target()), QByteArray("Product Code,On Hand\r\n"));
    ASSERT_EQ(fakeDialogs().fileRequests.size(), 1);
    const CommonDialogs::FileRequest& asked = fakeDialogs().fileRequests[0];
    EXPECT_EQ(asked.title, QStringLiteral("Save Report As .csv file"));
    EXPECT_EQ(asked.fileName, QStringLiteral("Report"));
    EXPECT_EQ(asked.initialDir, appState().DataFolder);
    EXPECT_TRUE(fakeMessages().shown.isEmpty());
}

TEST_P(ReportCsvTest, ValuesComeBackWholeAndDatesAlikeOnBothEngines)
{
    ASSERT_TRUE(shop().exec(QStringLiteral("UPDATE Product SET InvDescription = ? WHERE ProductCode = 'Bolt'"),
                            {QStringLiteral("a,b \"c\"")}));
    ReportRows rows = emptyRows(QStringLiteral("Inventory Report"));
    setRow(rows, 0, QStringLiteral("Product Code"), QStringLiteral("From"), QStringLiteral("b"), QStringLiteral("c"),
           true);
    setRow(rows, 1, QStringLiteral("Product Description"), QStringLiteral("All"), {}, {}, true);
    setRow(rows, 2, QStringLiteral("Date Last Edit"), QStringLiteral("All"), {}, {}, true);
    setRow(rows, 3, QStringLiteral("Sales Price"), QStringLiteral("All"), {}, {}, true);
    rows.setSortRow(0);
    saveAs(rows, target());
    // Bolt and CLIP lie between "b" and "c" whatever their case; "clip" > "c".
    EXPECT_EQ(testFile::bytes(target()),
              QByteArray("Product Code,Product Description,Date Last Edit,Sales Price\r\n"
                         "Bolt,\"a,b \"\"c\"\"\",1960-06-01 09:00:00,12.5\r\n"));
    const QList<QStringList> back = PythonCsv::read(target());
    ASSERT_EQ(back.size(), 2);
    EXPECT_EQ(back[1], (QStringList{"Bolt", "a,b \"c\"", "1960-06-01 09:00:00", "12.5"}));
}

TEST_P(ReportCsvTest, AGroupedExportGivesTheDistinctCombinations)
{
    ReportRows rows = emptyRows(QStringLiteral("Inventory Report"));
    // Grouped by Location, which is not shown; Group shown; a condition on
    // the price, which is not exported.
    setRow(rows, 0, QStringLiteral("Location"), QStringLiteral("All"));
    setRow(rows, 1, QStringLiteral("Group"), QStringLiteral("All"), {}, {}, true);
    setRow(rows, 2, QStringLiteral("Sales Price"), QStringLiteral(">"), QStringLiteral("1"));
    rows.setGroupRow(0);
    saveAs(rows, target());
    // apple fruit, Bolt hardware, drill Null, Zeta tools; CLIP (price 0) out.
    const QList<QStringList> back = PythonCsv::read(target());
    ASSERT_EQ(back.size(), 5) << testFile::bytes(target()).toStdString();
    EXPECT_EQ(back[0], QStringList{"Group"});
    QStringList values;
    for (int i = 1; i < back.size(); ++i)
        values << back[i].value(0);
    EXPECT_EQ(values, (QStringList{"", "fruit", "hardware", "tools"}));

    // Shown, the group column leads; its condition keeps only its groups.
    setRow(rows, 0, QStringLiteral("Location"), QStringLiteral("="), QStringLiteral("b"), {}, true);
    fakeMessages().answers.push_back(MsgResult::Yes);
    saveAs(rows, target());
    EXPECT_EQ(testFile::bytes(target()), QByteArray("Location,Group\r\nB,\r\n"));
}

// One customer in two spellings is written in one of them, the first in
// code-point order, and the rows come in one order: the same bytes from
// both engines.
TEST_P(ReportCsvTest, AGroupedExportIsTheSameFileOnBothEngines)
{
    addInvoicesOfOneCustomerInTwoSpellings();
    struct Case {
        const char* what;
        QList<std::pair<const char*, bool>> rows;   // caption, shown; the first row groups
        int sortRow;                                // -1: none
        const char* file;
    };
    const Case cases[] = {
        {"the customer", {{"Customer Name", true}, {"Date", true}}, -1,
         "Customer Name,Date\r\nACME Trading,2026-03-02\r\nBolt Works,2026-03-02\r\n"},
        {"the customer with each number, sorted by the number", {{"Customer Name", true}, {"Customer #", true}}, 1,
         "Customer Name,Customer #\r\nACME Trading,C1\r\nACME Trading,C2\r\nBolt Works,C3\r\n"},
        {"the sub totals by customer", {{"Customer Name", true}, {"Sub Total", true}}, -1,
         "Customer Name,Sub Total\r\nACME Trading,1\r\nACME Trading,10.25\r\nACME Trading,20.5\r\n"
         "Bolt Works,5\r\n"},
        {"the sub totals, the customer not shown", {{"Customer Name", false}, {"Sub Total", true}}, -1,
         "Sub Total\r\n1\r\n5\r\n10.25\r\n20.5\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReportRows rows = emptyRows(QStringLiteral("Invoice Report"));
        for (int i = 0; i < c.rows.size(); ++i)
            setRow(rows, i, QString::fromLatin1(c.rows[i].first), QStringLiteral("All"), {}, {}, c.rows[i].second);
        rows.setGroupRow(0);
        rows.setSortRow(c.sortRow);
        QFile::remove(target());
        saveAs(rows, target());
        EXPECT_EQ(testFile::bytes(target()).toStdString(), std::string(c.file))
            << fakeMessages().texts().join('|').toStdString();
    }
}

TEST_P(ReportCsvTest, CancelAndTheReplaceQuestionLeaveTheOldFile)
{
    testFile::put(target(), "old");
    ReportRows rows = emptyRows(QStringLiteral("Inventory Report"));
    setRow(rows, 0, QStringLiteral("Product Code"));

    // Cancel: nothing asked, nothing written.
    saveAs(rows, std::nullopt);
    EXPECT_TRUE(fakeMessages().shown.isEmpty());
    EXPECT_EQ(testFile::bytes(target()), QByteArray("old"));

    // Yes to the replace question, then nothing is shown: "Report is empty".
    fakeMessages().answers.push_back(MsgResult::Yes);
    saveAs(rows, target());
    ASSERT_EQ(fakeMessages().shown.size(), 2);
    EXPECT_EQ(fakeMessages().shown[0].text, QStringLiteral("Are you sure you want to replace existing file?"));
    EXPECT_EQ(fakeMessages().shown[0].title, QStringLiteral("Save"));
    EXPECT_EQ(fakeMessages().shown[0].defaultButton, MsgResult::No);
    EXPECT_EQ(fakeMessages().shown[1].text, QStringLiteral("Report is empty"));
    EXPECT_EQ(testFile::bytes(target()), QByteArray("old"));
    // The dialog left the question to the export: it is asked once.
    EXPECT_FALSE(fakeDialogs().fileRequests.last().confirmOverwrite);

    // No keeps the file as well.
    setRow(rows, 0, QStringLiteral("Product Code"), QStringLiteral("All"), {}, {}, true);
    fakeMessages().answers.push_back(MsgResult::No);
    saveAs(rows, target());
    EXPECT_EQ(testFile::bytes(target()), QByteArray("old"));

    // Every row at "Nothing": nothing to write, nothing shown.
    fakeMessages().shown.clear();
    fakeMessages().answers.push_back(MsgResult::Yes);
    saveAs(emptyRows(QStringLiteral("Inventory Report")), target());
    EXPECT_EQ(fakeMessages().shown.size(), 1);
    EXPECT_EQ(testFile::bytes(target()), QByteArray("old"));
}

INSTANTIATE_ON_BOTH_ENGINES(ReportCsvTest);
