#pragma once
#include "app/db/dbparams.h"
#include "lists/filterlogic.h"
#include "reports/reportdefinition.h"
#include <QVariantList>

// The inventory report: every product under the report's condition with its
// stock on hand and the quantities received and sold in the period, and the
// totals of the three.
class RptProductReport {
public:
    static ReportDefinition definition(const FilterLogic::ReportCriteria& criteria);
    // The rows: the products of "Stock" under the condition, with the period's
    // sums of "ReceivReport" and "SalesReport" per product code (compared
    // without regard to case) as Sum_ToDayReceiv and Sum_Quantity; every value
    // bound, in `binds`.
    static QString sql(const FilterLogic::ReportCriteria& criteria, DbEngine engine, QVariantList* binds);
    // A bound of the period as the header prints it: "MM/dd/yy" (four year
    // digits where two would read in another century), or nothing.
    static QString dateText(const FilterLogic::ReportCriteria& criteria, bool from);
};
