/*
 * Drives the real main window as a clerk would: opens the Reports tab, picks the inventory report,
 * filters product codes from 012345678912 to 012345678915 and shows code, description and on-hand,
 * then saves as CSV through a faked file dialog. The file is read back by a separate CSV reader
 * and compared with the same query on InvReport. Header first, then the rows sorted on both sides,
 * so the export's row order does not matter. The test runs on both engines.
 */
#include "../csv/pythoncsv.h"
#include "../documents/demoshopwindow.h"
#include "csv/csvcodec.h"
#include "reportpagetest.h"
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>

using namespace ReportUi;

namespace {

class ReportExportWindowTest : public DemoMainWindowTest {};

}

// A clerk's export from the Reports tab of the real main window.
TEST_P(ReportExportWindowTest, SaveAsCsvWritesWhatTheConditionSelects)
{
    // A description holding a comma and double quotes, so the CSV writer must quote the field and
    // double its quotes for it to read back whole; the search at the end checks it came back
    // unchanged.
    const QString renamed = QStringLiteral("Bolt, 10 mm \"M6\"");
    ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Product SET InvDescription = ? WHERE ProductCode = ?"),
                          {renamed, QString::fromLatin1(Ashtray)}));
    main->show();
    click(main->button(QStringLiteral("cmdReports")));
    auto* page = qobject_cast<ReportListDin*>(main->hostedPage());
    ASSERT_NE(page, nullptr);
    chooseKind(*page, QStringLiteral("Inventory Report"));
    choose(page->Combo1[0], QStringLiteral("Product Code"));
    choose(page->Combo2[0], QStringLiteral("From"));
    type(page->Text1[0], QStringLiteral("012345678912"));
    type(page->Text2[0], QStringLiteral("012345678915"));
    click(page->chkReport[0]);
    choose(page->Combo1[1], QStringLiteral("Product Description"));
    click(page->chkReport[1]);
    choose(page->Combo1[2], QStringLiteral("On Hand"));
    click(page->chkReport[2]);

    const QString file = data.file(QStringLiteral("stock.csv"));
    // The queued file name answers the Save As dialog, and no message box may appear.
    fakeDialogs().files.push_back(QStringList{file});
    main->menuItem(QStringLiteral("mnuSaveAs"))->trigger();
    EXPECT_TRUE(fakeMessages().shown.isEmpty()) << fakeMessages().texts().join(QLatin1Char('|')).toStdString();

    const QList<QStringList> back = PythonCsv::read(file);
    ASSERT_FALSE(back.isEmpty());
    EXPECT_EQ(back[0], (QStringList{"Product Code", "Product Description", "On Hand"}));
    QList<QStringList> expected;
    auto q =
        db().query(QStringLiteral("SELECT ProductCode, InvDescription, OnHand FROM InvReport "
                                  "WHERE ProductCode >= ? AND ProductCode <= ?"),
                   {QStringLiteral("012345678912"), QStringLiteral("012345678915")});
    ASSERT_TRUE(q);
    while (q->next())
        expected.append({q->value(0).toString(), q->value(1).toString(), CsvCodec::value(q->value(2))});
    ASSERT_EQ(expected.size(), 4);
    QList<QStringList> rows = back.mid(1);
    std::sort(rows.begin(), rows.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(rows, expected);
    bool found = false;
    for (const QStringList& r : rows)
        found = found || r.value(1) == renamed;
    EXPECT_TRUE(found);
}

INSTANTIATE_ON_BOTH_ENGINES(ReportExportWindowTest);
