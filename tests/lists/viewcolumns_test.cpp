#include "app/db/viewdefinitions.h"
#include "listtestdb.h"
#include "lists/listkind.h"
#include "lists/viewcolumns.h"
#include <QSqlRecord>
#include <gtest/gtest.h>

class ViewColumnsOnEngine : public CatalogueEngineTest {};

// The lists choose their sort column by position before reading a row, so the
// column table must match what each view delivers, in order.
TEST_P(ViewColumnsOnEngine, TheTableMatchesTheViewsAsTheDatabaseDeliversThem)
{
    ASSERT_TRUE(ViewDefinitions::createAll(db())) << errorText();
    for (const QList<ListKind>* family : {&ListKind::cards(), &ListKind::documents()}) {
        for (const ListKind& kind : *family) {
            const QList<ViewColumn>& columns = ViewColumns::of(kind.view);
            ASSERT_FALSE(columns.isEmpty()) << kind.view.toStdString();
            auto q = db().query(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(kind.view));
            ASSERT_TRUE(q) << errorText();
            const QSqlRecord r = q->record();
            QStringList delivered, listed;
            for (int i = 0; i < r.count(); ++i)
                delivered << r.fieldName(i).toLower();
            for (const ViewColumn& c : columns)
                listed << c.name.toLower();
            EXPECT_EQ(listed, delivered) << kind.view.toStdString();
            EXPECT_GE(ViewColumns::indexOf(columns, kind.keyColumn), 0);
            EXPECT_GE(ViewColumns::indexOf(columns, kind.numberColumn), 0);
        }
    }
    // Classes come from the catalogue, and computed amounts are numbers.
    const QList<ViewColumn>& invoices = ViewColumns::of("InvPay0");
    EXPECT_EQ(invoices[ViewColumns::indexOf(invoices, "Date")].cls, ColumnClass::Date);
    EXPECT_TRUE(invoices[ViewColumns::indexOf(invoices, "CompanyName")].isText());
    EXPECT_EQ(invoices[ViewColumns::indexOf(invoices, "BalanceDue")].cls, ColumnClass::Dbl);
}

INSTANTIATE_ON_BOTH_ENGINES(ViewColumnsOnEngine);
