/*
 * Produces the inventory report's SQL and its layout. sql takes the product list's own query with
 * the criteria's filter and uses it as a subquery. It left-joins two per-code sums for the period,
 * one over ReceivReport and one over SalesReport, so a product with no movement still appears with
 * 0. The bound values are gathered in placeholder order: the product filter's, then the received
 * dates, then the sold dates. definition lays out five columns and prints the period's bounds in
 * the header.
 */
#include "lists/rptproductreport.h"
#include "app/util/displayformat.h"
#include "lists/listkind.h"
#include "lists/listquery.h"
#include "lists/listreport.h"

namespace {
// The period's sum of one quantity per product code.
QString periodSum(const QString& view, const QString& quantity, const QString& dateColumn, const QString& fold,
                  const FilterLogic::ReportCriteria& c, QVariantList* binds)
{
    // A bound only applies while the period is on and that bound is set. With no bound, the
    // subquery sums every row of the view. Each condition adds exactly one value to binds, in the
    // order its placeholder appears.
    QStringList where;
    if (c.periodOn && c.from) {
        where << dateColumn + QStringLiteral(" >= ?");
        *binds << *c.from;
    }
    if (c.periodOn && c.to) {
        where << dateColumn + QStringLiteral(" <= ?");
        *binds << *c.to;
    }
    // fold is a template with one %1. For example, "lower(%1)" gives lower(ProductCode). Grouping
    // by the folded code merges "ab1" and "AB1" into a single sum.
    const QString code = fold.arg(QStringLiteral("ProductCode"));
    // Example: for SalesReport, Quantity and Date with only a start date, this gives (SELECT
    // lower(ProductCode) AS Code, SUM(Quantity) AS SumQuantity FROM SalesReport WHERE Date >= ?
    // GROUP BY lower(ProductCode)). Both uses of %1 take the folded code.
    return QStringLiteral("(SELECT %1 AS Code, SUM(%2) AS SumQuantity FROM %3%4 GROUP BY %1)")
        .arg(code, quantity, view,
             where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND ")));
}
}

QString RptProductReport::dateText(const FilterLogic::ReportCriteria& criteria, bool from)
{
    // This returns empty text when the period is off or the chosen bound is unset. The header then
    // shows just "from: " or " to: ".
    const std::optional<QDate>& d = from ? criteria.from : criteria.to;
    return criteria.periodOn && d ? DisplayFormat::fixedDay(*d) : QString();
}

QString RptProductReport::sql(const FilterLogic::ReportCriteria& criteria, DbEngine engine, QVariantList* binds)
{
    // The product kind's list query supplies the rows and the filter condition. Its values start
    // binds, so the two sums append theirs after it.
    ListQuery products(*ListKind::find(QStringLiteral("Product")), engine);
    products.setFilter(criteria.filter);
    *binds = products.binds();
    // Lines record codes as typed: they count for the product whatever their case.
    const QString fold = engine == DbEngine::Postgres ? QStringLiteral("lower(%1)") : QStringLiteral("fold(%1)");
    const QString received = periodSum(QStringLiteral("ReceivReport"), QStringLiteral("ToDayReceiv"),
                                       QStringLiteral("DateReceived"), fold, criteria, binds);
    // The received sum is built before the sold sum. That matches the order %2 and %3 take in the
    // final text, so the values in binds line up with the placeholders.
    const QString sold = periodSum(QStringLiteral("SalesReport"), QStringLiteral("Quantity"), QStringLiteral("Date"),
                                   fold, criteria, binds);
    // The product's own code is folded the same way as the grouped codes, so both joins match
    // without regard to case. COALESCE turns a missing sum into 0.
    const QString code = fold.arg(QStringLiteral("s.CustomNomer"));
    return QStringLiteral("SELECT s.CustomerKey AS CustomerKey, s.CustomNomer AS CustomNomer, "
                          "s.CompanyName AS CompanyName, s.On_Hand AS On_Hand, "
                          "COALESCE(r.SumQuantity, 0) AS Sum_ToDayReceiv, COALESCE(q.SumQuantity, 0) AS Sum_Quantity "
                          "FROM (%1) s LEFT JOIN %2 r ON r.Code = %4 LEFT JOIN %3 q ON q.Code = %4 "
                          "ORDER BY s.CustomerKey")
        .arg(products.allRowsSql(), received, sold, code);
}

ReportDefinition RptProductReport::definition(const FilterLogic::ReportCriteria& criteria)
{
    using B = ReportBandKind;
    const QString quantity = QStringLiteral("0.00");
    ReportDefinition d = ListReport::build(
        QStringLiteral("Inventory Report"),
        {
            {QStringLiteral("lblNumber"), QStringLiteral("Product Code"), QStringLiteral("txtNomer"),
             QStringLiteral("CustomNomer"), 1800, 0, {}, {}, {}},
            {QStringLiteral("lblName"), QStringLiteral("Product Description"), QStringLiteral("txtName"),
             QStringLiteral("CompanyName"), 3600, 0, {}, {}, {}},
            {QStringLiteral("lblOnhand"), QStringLiteral("On Hand"), QStringLiteral("txtOnhand"),
             QStringLiteral("On_Hand"), 1200, 1, quantity, {}, QStringLiteral("SumOnhand")},
            {QStringLiteral("lblReceived"), QStringLiteral("Received"), QStringLiteral("txtReceived"),
             QStringLiteral("Sum_ToDayReceiv"), 1200, 1, quantity, {}, QStringLiteral("SumReceived")},
            {QStringLiteral("lblSold"), QStringLiteral("Sold"), QStringLiteral("txtSold"),
             QStringLiteral("Sum_Quantity"), 1200, 1, quantity, {}, QStringLiteral("SumSold")},
        });
    // The header band is set to height 900 so it can hold the two period labels placed at top 540.
    d.band(B::ReportHeader).height = 900;
    // The from label starts at left 0 and the to label at 2000, each 2000 wide, so they stand side
    // by side.
    d.addLabel(B::ReportHeader, QStringLiteral("lblDateFrom"), QStringLiteral("from: ") + dateText(criteria, true), 0,
               540, 2000);
    d.addLabel(B::ReportHeader, QStringLiteral("lblDateTo"), QStringLiteral(" to: ") + dateText(criteria, false), 2000,
               540, 2000);
    return d;
}
