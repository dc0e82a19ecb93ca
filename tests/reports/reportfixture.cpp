/*
 * Builds the reports tests' shop: createSales fills the Sales table in one transaction,
 * salesReport lays out the banded report, and parentSql and childSql give the grouped report's two
 * queries, both ordered by Location so that each parent row's children come together in the same
 * order.
 */
#include "reportfixture.h"
#include <QDate>
#include <QStringList>
#include <gtest/gtest.h>

namespace reportFixture {

QString longItem()
{
    return QStringLiteral("Stainless steel kitchen sink with two basins, drainer and overflow kit, model 2026");
}

// Keys run 1, 2, 3 ... across all locations in insertion order, and a failed statement ends the
// test before the commit.
void createSales(Database& db, int perLocation, int extraLocations)
{
    ASSERT_TRUE(db.exec(QStringLiteral("create table Sales (SaleKey integer primary key, Location varchar(50), "
                                       "Item varchar(250), Amount double precision, Sold date)")));
    ASSERT_TRUE(db.begin());
    const QString insert =
        QStringLiteral("insert into Sales (SaleKey, Location, Item, Amount, Sold) values (?, ?, ?, ?, ?)");
    int key = 0;
    const QStringList locations{QStringLiteral("East"), QStringLiteral("North"), QStringLiteral("West")};
    for (int l = 0; l < locations.size(); ++l) {
        for (int i = 1; i <= perLocation; ++i) {
            // North (l = 1) row 3 gets 1.25 × 3 + 2 = 5.75; its row 2 holds a Null double instead,
            // which the engine tests expect to print blank and count as 0 in the sums.
            QVariant amount = 1.25 * i + (l + 1);
            if (l == 1 && i == 2)
                amount = QVariant(QMetaType::fromType<double>());
            // Numbers are padded to three digits, so i = 7 gives "Item 007"; the first West row
            // takes the long description in its place.
            const QString item = l == 2 && i == 1 ? longItem() : QStringLiteral("Item %1").arg(i, 3, 10, QLatin1Char('0'));
            ASSERT_TRUE(db.exec(insert, {++key, locations[l], item, amount, QDate(2024, 1, 1).addDays(i)}));
        }
    }
    // Extra locations are named L0001, L0002 ..., each with one "Extra" row of amount 1.0.
    for (int e = 1; e <= extraLocations; ++e)
        ASSERT_TRUE(db.exec(insert, {++key, QStringLiteral("L%1").arg(e, 4, 10, QLatin1Char('0')),
                                     QStringLiteral("Extra"), 1.0, QDate(2024, 2, 1)}));
    ASSERT_TRUE(db.commit());
}

// Positions and sizes are in twips, 1440 to the inch; the "%d" and "%p" labels print as the
// report's date and the page number.
ReportDefinition salesReport(QPageLayout::Orientation orientation)
{
    using B = ReportBandKind;
    ReportDefinition d;
    d.caption = QStringLiteral("Sales");
    d.orientation = orientation;
    d.band(B::ReportHeader).height = 825;
    ReportBox& title = d.addLabel(B::ReportHeader, QStringLiteral("lblHeaderReport"), QStringLiteral("Sales by Location"),
                                  0, 0, 5610);
    title.font.size = 14.4;
    title.font.bold = true;
    d.addLabel(B::ReportHeader, QStringLiteral("LblDate"), QStringLiteral("%d"), 5790, 60, 1440);

    d.band(B::PageHeader).height = 789;
    d.addLabel(B::PageHeader, QStringLiteral("Label1"), QStringLiteral("Item"), 30, 405, 2500, 2);
    d.addLabel(B::PageHeader, QStringLiteral("Label2"), QStringLiteral("Amount"), 2630, 405, 1300, 2);
    d.addLine(B::PageHeader, QStringLiteral("Line1"), 15, 330, 4100);
    d.addLine(B::PageHeader, QStringLiteral("Line2"), 15, 690, 4100);
    d.addLabel(B::PageHeader, QStringLiteral("lblPage"), QStringLiteral("Page"), 5550, 45, 750);
    d.addLabel(B::PageHeader, QStringLiteral("lblPageNom"), QStringLiteral("%p"), 6390, 30, 495);

    d.band(B::GroupHeader).height = 345;
    d.addLabel(B::GroupHeader, QStringLiteral("lblGroup"), QStringLiteral("Location: "), 120, 60, 1200);
    d.addField(B::GroupHeader, QStringLiteral("txtGroup"), QStringLiteral("location"), 1420, 60, 2250);

    d.band(B::Detail).height = 291;
    d.addField(B::Detail, QStringLiteral("Text1"), QStringLiteral("Item"), 30, 0, 2500);
    // The field is bound as "AMOUNT", and the group field as "location", unlike the columns' case,
    // yet the engine tests see both printed; "0.00" gives two decimals, so 2 prints as "2.00".
    d.addField(B::Detail, QStringLiteral("Text2"), QStringLiteral("AMOUNT"), 2630, 0, 1300, 1, QStringLiteral("0.00"));

    d.band(B::GroupFooter).height = 435;
    d.addLine(B::GroupFooter, QStringLiteral("Line3"), 510, 60, 3590);
    d.addLabel(B::GroupFooter, QStringLiteral("lblSubTotal"), QStringLiteral("Sub Total:"), 75, 135, 1200);
    d.addSum(B::GroupFooter, QStringLiteral("SubTotal1"), QStringLiteral("Amount"), 2630, 135, 1300, QStringLiteral("0.00"));

    d.band(B::PageFooter).height = 30;

    d.band(B::ReportFooter).height = 882;
    d.addLine(B::ReportFooter, QStringLiteral("Line4"), 30, 75, 4070);
    d.addLabel(B::ReportFooter, QStringLiteral("lblTotal"), QStringLiteral("Total"), 270, 150, 1000);
    d.addSum(B::ReportFooter, QStringLiteral("Total1"), QStringLiteral("Amount"), 2630, 150, 1300, QStringLiteral("0.00"));
    return d;
}

QString parentSql()
{
    return QStringLiteral("select Location from Sales group by Location order by Location");
}

QString childSql()
{
    return QStringLiteral("select * from Sales order by Location, SaleKey");
}
}
