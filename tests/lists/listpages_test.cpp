/*
 * Tests the list pages that the main window hosts: the sort menu items and header clicks,
 * refreshing after a save made elsewhere, the demonstration database's lists, and column widths
 * against their captions. The ListPages tests share the hosted-list fixture's window `w` and run
 * on both database engines. DemoLists builds its own window over a freshly filled demonstration
 * database. Sort choices are checked three ways: in the page logic's sort field, in the kind's INI
 * section, and in the checked menu item.
 */
#include "app/core/appstate.h"
#include "app/db/windowsession.h"
#include "app/db/datachanges.h"
#include "app/db/demodatabase.h"
#include "app/db/viewdefinitions.h"
#include "app/mainwindow/ui/frmmain.h"
#include "app/mainwindow/ui/maincommands.h"
#include "app/core/mainpages.h"
#include "app/settings/inifile.h"
#include "hostedlists.h"
#include "lists/listformatter.h"
#include "lists/listkind.h"
#include "lists/listmodel.h"
#include "lists/ui/listpage.h"
#include "lists/ui/lists.h"
#include <QAction>
#include <QDir>
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTableView>
#include <gtest/gtest.h>

// Gives the hosted-list fixture a name of its own so the tests below can be instantiated on both
// engines.
class ListPages : public HostedListTest {};

TEST_P(ListPages, EverySortItemSortsTheListOfItsTabByTheCommandsColumn)
{
    // Each of the tabs 2 to 10 must host a list page whose kind carries the same regim as its main
    // page.
    for (int tab = 2; tab <= 10; ++tab) {
        w->ChangeTab(tab);
        ListPage* page = hostedList(*w);
        ASSERT_NE(page, nullptr) << tab;
        const ListKind& kind = page->logic().kind();
        EXPECT_EQ(kind.regim, MainPages::page(tab)->regim);
        for (const MainCommands::Command& c : MainCommands::table()) {
            // A column of 0 means the command does not sort this tab, so it is skipped along with
            // every command that is not a SortBy item.
            const int column = MainCommands::sortColumn(c, tab);
            if (c.kind != MainCommands::Kind::SortBy || column == 0)
                continue;
            SCOPED_TRACE(QStringLiteral("tab %1 %2").arg(tab).arg(c.name).toStdString());
            w->menuItem(c.name)->trigger();
            // The hosted page is fetched again after the trigger instead of reusing the earlier
            // pointer.
            page = hostedList(*w);
            // Card kinds count sort columns from 1, so column 2 reads sortColumns[1]; document
            // kinds index the view's columns directly by the same number.
            const QString expected = kind.isCard() ? kind.sortColumns[column - 1]
                                                   : ViewColumns::of(kind.view)[column].name;
            EXPECT_EQ(page->logic().sortField(), expected);
            // The chosen column is stored as its number under SortKey in the kind's INI section.
            EXPECT_EQ(ReadINI(appState().iniPath(), kind.section, "SortKey", ""), QString::number(column));
            EXPECT_TRUE(w->menuItem(c.name)->isChecked());
            // No message may be shown; on failure the shown texts are printed one per line.
            EXPECT_TRUE(fakeMessages().shown.isEmpty()) << fakeMessages().texts().join("\n").toStdString();
        }
    }
}

TEST_P(ListPages, TheSortOrderItemAndTheHeaderReachTheHostedList)
{
    w->ChangeTab(8);
    ListPage* page = hostedList(*w);
    ASSERT_NE(page, nullptr);
    // Emitting the header's click signal for section 6 sorts the invoice tab by Total, ascending
    // at first.
    emit page->grid()->horizontalHeader()->sectionClicked(6);
    EXPECT_EQ(page->logic().sortField(), "Total");
    // The sort order item flips to descending, which writes "Des" to the INI file, appends " Desc"
    // to the sort field and renames the item.
    w->menuItem("mnuSorting")->trigger();
    EXPECT_EQ(ReadINI(appState().iniPath(), "InvoiceList", "SortOrder", ""), "Des");
    EXPECT_EQ(page->logic().sortField(), "Total Desc");
    EXPECT_EQ(w->menuItem("mnuSorting")->text(), "Sort Descending");
    ListModel* m = page->logic().model();
    // After the descending sort the current row is IN-2.
    EXPECT_EQ(m->value(page->currentRow(), "InvNomer").toString(), "IN-2");
    // Hidden columns and widths from the rules.
    EXPECT_TRUE(page->grid()->isColumnHidden(0));
    // Column 1, unlike column 0, stays visible.
    EXPECT_FALSE(page->grid()->isColumnHidden(1));
}

// A save anywhere (here a payment written by another window) makes the open
// list read its shown rows again: the new balance shows without Refresh, and
// the current row and the marks stay.
TEST_P(ListPages, AListShowsWhatStandsAfterASaveElsewhere)
{
    w->ChangeTab(8);
    ListPage* page = hostedList(*w);
    ASSERT_NE(page, nullptr);
    ListModel* m = page->logic().model();
    ASSERT_GT(m->rowCount(), 1);
    // Row 1 is made current while row 0 is marked, so the test can check that both survive the
    // reload on their own.
    const int row = 1;
    page->setCurrentRow(row);
    m->toggleMark(0);
    const qint64 key = m->key(row);
    const double total = m->value(row, "Total").toDouble();
    const double before = m->value(row, "BalanceDue").toDouble();
    ASSERT_GT(total, 0.0);
    // The payment of 1 goes straight into the database, bypassing the page, against the current
    // row's invoice key and number.
    ASSERT_TRUE(shop().exec(QStringLiteral("INSERT INTO PaymentDetail (PaymentNomer, Payment, InvKey, InvNomer, PaidAmount) "
                                           "VALUES ('P-X', 'Invoice', ?, ?, 1)"),
                            {key, m->value(row, "InvNomer")}));
    EXPECT_DOUBLE_EQ(m->value(row, "BalanceDue").toDouble(), before);   // held until told
    // Only this notification makes the list read its rows again; the model object stays the same,
    // and the balance drops by exactly the 1 paid.
    DataChanges::notifySaved();
    EXPECT_EQ(page->logic().model(), m);
    EXPECT_DOUBLE_EQ(m->value(row, "BalanceDue").toDouble(), before - 1);
    EXPECT_EQ(page->currentRow(), row);
    EXPECT_TRUE(m->isMarked(0));
    // Total minus Paid must equal BalanceDue once both are formatted to two decimals, so tiny
    // floating-point differences do not count.
    const QString f = QStringLiteral("###,##0.00");
    EXPECT_EQ(ListFormatter::number(m->value(row, "Total").toDouble() - m->value(row, "Paid").toDouble(), f),
              ListFormatter::number(m->value(row, "BalanceDue").toDouble(), f));
}

INSTANTIATE_ON_BOTH_ENGINES(ListPages);

// The program on its demonstration database.
class DemoLists : public ::testing::TestWithParam<DbEngine> {
protected:
    // The temporary data folder and the installed lists live for the whole test, and DemoDatabase
    // fills from the folder's path.
    TempDataFolder data;
    InstalledLists lists;
};

TEST_P(DemoLists, TheInvoiceAndCustomerTabsListTheDemoRecords)
{
    DbParams pg;
    // For Postgres, a test server is required and a fresh database is created, then given its
    // schema, the views and the demo records.
    if (GetParam() == DbEngine::Postgres) {
        REQUIRE_PG();
        pg = PgTestServer::createDatabase(QStringLiteral("zdemo"));
        Database d;
        ASSERT_TRUE(d.open(pg));
        // Views and demo data must both succeed inside the schema callback; if the views fail, the
        // fill is skipped.
        ASSERT_TRUE(SchemaCatalogue::get(SchemaCatalogue::NarrowDescription).createSchema(d, [&](Database& x) {
            return ViewDefinitions::createAll(x) && DemoDatabase(data.path()).fill(x, QDate(2026, 3, 15));
        }));
    }
    frmMain w;
    if (GetParam() == DbEngine::Postgres)
        windowSession().ConnectionString = pg;
    w.resize(1000, 600);
    w.show();

    w.ChangeTab(6);
    ListPage* customers = hostedList(w);
    ASSERT_NE(customers, nullptr);
    // Every key is loaded first so that the row count covers all nine customers.
    customers->logic().model()->fetchAllKeys();
    EXPECT_EQ(customers->logic().model()->rowCount(), 9);

    w.ChangeTab(8);
    ListPage* invoices = hostedList(w);
    ASSERT_NE(invoices, nullptr);
    ListModel* m = invoices->logic().model();
    ASSERT_EQ(m->rowCount(), 1);
    EXPECT_EQ(invoices->currentRow(), 0);
    EXPECT_FALSE(m->data(m->index(0, 1)).toString().isEmpty());
    EXPECT_TRUE(fakeMessages().shown.isEmpty()) << fakeMessages().texts().join("\n").toStdString();

    // The screenshot's file name carries the engine name, so the two runs do not overwrite each
    // other.
    const QString shot = QDir(testOutputDir())
                             .filePath(QStringLiteral("invoice-list-%1.png")
                                           .arg(GetParam() == DbEngine::Postgres ? "postgres" : "sqlite"));
    EXPECT_TRUE(w.grab().save(shot));
    // The session's database connection is dropped before the test ends.
    windowSession().DbConnection.reset();
}

INSTANTIATE_ON_BOTH_ENGINES(DemoLists);

// Every list page at its default size: each column shown is at least as wide
// as its caption in the header's font with the header's margins, so no
// heading reads cut ("alesPrice"); a column whose caption and values fit in
// its designed width keeps that width.
TEST_P(ListPages, EveryColumnShowsItsWholeCaptionAndKeepsItsWidthWhereItFits)
{
    for (int tab = 2; tab <= 10; ++tab) {
        w->ChangeTab(tab);
        ListPage* page = hostedList(*w);
        ASSERT_NE(page, nullptr) << tab;
        QTableView* grid = page->grid();
        QHeaderView* header = grid->horizontalHeader();
        const QAbstractItemView* view = grid;
        const QList<ColumnFormat>& formats = page->logic().formats();
        // The DPI falls back to 96 when the grid reports none.
        const double dpi = grid->logicalDpiX() > 0 ? grid->logicalDpiX() : 96;
        for (int c = 0; c < formats.size(); ++c) {
            if (grid->isColumnHidden(c))
                continue;
            const QString caption = grid->model()->headerData(c, Qt::Horizontal).toString();
            SCOPED_TRACE(QStringLiteral("tab %1, %2").arg(tab).arg(caption).toStdString());
            QFont font = header->font();
            // A font given through FontRole overrides the header's own font for this caption.
            if (const QVariant f = grid->model()->headerData(c, Qt::Horizontal, Qt::FontRole); f.isValid())
                font = f.value<QFont>();
            QStyleOptionHeader option;
            option.initFrom(header);
            const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, &option, header);
            // The needed width is the caption's advance plus a margin on each side; a sort
            // indicator adds its mark size and one more margin. For example, 50 + 2×4 = 58, and
            // with a 12-pixel mark 58 + 12 + 4 = 74.
            int needed = QFontMetrics(font).horizontalAdvance(caption) + 2 * margin;
            if (header->isSortIndicatorShown())
                needed += header->style()->pixelMetric(QStyle::PM_HeaderMarkSize, &option, header) + margin;
            EXPECT_GE(grid->columnWidth(c), needed);
            // A column with no designed width is checked only against its caption.
            if (formats[c].widthTwips <= 0)
                continue;
            // There are 1440 twips to the inch, so at 96 DPI a width of 1440 twips is 96 pixels.
            const int designed = ListFormatter::twipsToPixels(formats[c].widthTwips, dpi);
            // The designed width must be kept only where it already covers both the header's hint
            // and the content's hint.
            if (designed >= header->sectionSizeHint(c) && designed >= view->sizeHintForColumn(c)) {
                EXPECT_EQ(grid->columnWidth(c), designed);
            }
        }
    }
}
