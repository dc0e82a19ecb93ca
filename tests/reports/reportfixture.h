#pragma once
#include "app/db/database.h"
#include "reports/reportdefinition.h"
#include <QString>

// The reports tests' shop: a table "Sales" (Location, Item, Amount) and the
// report that lists it, with a title and the print date, a page header with
// two rules and the page number, a group header per location, a detail line
// per sale, a subtotal per group and the total.
namespace reportFixture {

// Creates "Sales" with `perLocation` rows for each of East, North and West:
// items "Item 001" ..., amounts 1.25 × i + the location's number (the
// second row of North has no amount); the first row of West holds a long
// description. `extraLocations` adds locations L0001 ... with one row each.
void createSales(Database& db, int perLocation, int extraLocations = 0);

// The long description of the first West row.
QString longItem();

// The report; its group bands print only over grouped rows.
ReportDefinition salesReport(QPageLayout::Orientation orientation = QPageLayout::Portrait);

// The parent and child queries of the grouped report.
QString parentSql();
QString childSql();
}
