/*
 * Drives the card lists' Export and Import menu items for tests: each call queues its answers on
 * the fake file dialog, message box and modal handler, then triggers the item, so the code under
 * test finds them when it asks. columnsOf and tabOf turn a kind name into its column list and its
 * tab, and rows and scalar read the results back through the shop connection.
 * switchToEmptyDatabase swaps the window session's connection for a fresh database with the full
 * schema. The free functions play the user inside the import window.
 */
#include "cardcsvtest.h"
#include "app/db/viewdefinitions.h"
#include "csv/ui/frmimport.h"
#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableView>

const QStringList& CardCsvTest::columnsOf(const QString& regim)
{
    // Customer and Vendor put their own number column in front of these 21 shared columns, so each
    // has 22; the product list has 23. The lists are function statics, built on the first call and
    // returned by reference.
    static const QStringList party = {"CompanyName", "Type", "PaymentTerm", "BillingAddress1", "BillingAddress2",
                                      "BillingAddress3", "BillingAddress4", "ShippAddress1", "ShippAddress2",
                                      "ShippAddress3", "ShippAddress4", "Phone1", "Phone2", "Email", "PrintNotesInv",
                                      "PrintNotesSt", "Comments", "Hold", "Salesperson", "KeyCode", "Web"};
    static const QStringList customer = QStringList{"CustomNomer"} + party;
    static const QStringList vendor = QStringList{"VendorNomer"} + party;
    static const QStringList product = {"ProductCode", "InvDescription", "PODescription", "StorageLoc", "YourCost",
                                        "ListPrice", "MethodList", "PercentList", "SalesPrice", "MethodSales",
                                        "PercentSales", "HoldSales", "Weight", "KeyCode", "TaxInv", "TaxPo",
                                        "NonStock", "NonDepleting", "MaxQuantity", "MinQuantity", "TargetQuantity",
                                        "PrefVendor", "Comments"};
    // Any name other than "Customer" or "Vendor" gets the product list, so a misspelt kind reads
    // as Product rather than failing.
    return regim == "Customer" ? customer : regim == "Vendor" ? vendor : product;
}

int CardCsvTest::tabOf(const QString& regim)
{
    // Same fall-through as columnsOf: an unknown name gives ProductTab.
    return regim == "Customer" ? CustomerTab : regim == "Vendor" ? VendorTab : ProductTab;
}

void CardCsvTest::exportTab(int tab, const std::optional<QString>& file)
{
    w->ChangeTab(tab);
    // The answer is queued before the trigger because the export asks the dialog while trigger()
    // runs; nullopt answers as Cancel.
    fakeDialogs().files.push_back(file ? std::optional<QStringList>(QStringList{*file}) : std::nullopt);
    w->menuItem("mnuExport")->trigger();
}

bool CardCsvTest::importTab(int tab, const std::optional<QString>& file, const std::function<void(frmImport&)>& drive,
                            MsgResult append)
{
    w->ChangeTab(tab);
    fakeDialogs().files.push_back(file ? std::optional<QStringList>(QStringList{*file}) : std::nullopt);
    // The append answer is queued whether or not the import ends up asking, and it is not removed
    // if it goes unused.
    fakeMessages().answers.push_back(append);
    bool opened = false;
    // The handler captures `opened` by reference, so it must run during the trigger below, while
    // this frame is alive; returning Accepted ends the modal loop as an accepted dialog would.
    fakeModal().handlers.push_back([&](QDialog& d) {
        opened = true;
        auto* window = qobject_cast<frmImport*>(&d);
        EXPECT_NE(window, nullptr);
        if (window && drive)
            drive(*window);
        return int(QDialog::Accepted);
    });
    w->menuItem("mnuImport")->trigger();
    // If no import window opened, the handler is dropped so it cannot answer some later modal and
    // write into a dead `opened`.
    if (!opened)
        fakeModal().handlers.clear();
    return opened;
}

QList<QVariantList> CardCsvTest::rows(const QString& sql, const QVariantList& binds)
{
    QList<QVariantList> out;
    auto q = shop().query(sql, binds);
    EXPECT_TRUE(q.has_value()) << shopErrors();
    // A failed query is recorded by the EXPECT above and the loop is skipped, giving an empty
    // list.
    while (q && q->next()) {
        QVariantList row;
        for (int c = 0; c < q->record().count(); ++c)
            row << q->value(c);
        out << row;
    }
    return out;
}

QVariant CardCsvTest::scalar(const QString& sql, const QVariantList& binds)
{
    return shop().scalar(sql, binds);
}

void CardCsvTest::switchToEmptyDatabase()
{
    DbParams params;
    if (isPg()) {
        params = PgTestServer::createDatabase(QStringLiteral("zcsv"));
    } else {
        params.engine = DbEngine::Sqlite;
        params.file = tempSqlitePath(otherDir, QStringLiteral("empty.sqlite"));
    }
    auto fresh = std::make_unique<Database>();
    // ASSERT_TRUE returns from this function only, and it does so before the swap, so a failed
    // open or schema leaves the shop connected.
    ASSERT_TRUE(fresh->open(params));
    ASSERT_TRUE(SchemaCatalogue::get().createSchema(*fresh, [](Database& x) { return ViewDefinitions::createAll(x); }));
    // The shop connection is kept alive in `previous` rather than destroyed, so the test can still
    // reach it after the switch.
    previous = std::move(windowSession().DbConnection);
    windowSession().DbConnection = std::move(fresh);
    windowSession().ConnectionString = windowSession().OpenedConnectionString = params;
}

void chooseTitle(frmImport& window, int column, const QString& title)
{
    // Emitting sectionClicked stands in for a click on the header, which must make the field list
    // visible to the window; the ASSERTs here end only this helper, not the calling test.
    emit window.grid()->horizontalHeader()->sectionClicked(column);
    QComboBox* list = window.fieldList();
    ASSERT_TRUE(list->isVisibleTo(&window));
    const int index = list->findText(title);
    ASSERT_GE(index, 0) << title.toStdString();
    list->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt sends only for user choices, so it is
    // emitted by hand as a user's pick would.
    emit list->activated(index);
}

void refreshFrom(frmImport& window, const QString& row)
{
    window.findChild<QLineEdit*>("txtBegin")->setText(row);
    window.findChild<QPushButton*>("cmdRefresh")->click();
}

void clickImport(frmImport& window)
{
    window.findChild<QPushButton*>("cmdImport")->click();
}

QStringList cardRow(const QStringList& columns, const QHash<QString, QString>& values)
{
    // Fields follow the order of `columns`; a name missing from `values` gives an empty string, so
    // {"CustomNomer": "N-1"} yields "N-1" followed by 21 empty fields.
    QStringList row;
    for (const QString& c : columns)
        row << values.value(c);
    return row;
}
