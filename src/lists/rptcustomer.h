#pragma once
#include "reports/reportdefinition.h"

struct ListKind;

// The card list printed as a table: number, name, phone and balance of every
// listed customer or vendor with the sum of the balances; products show
// their stock on hand and sales price instead, without a total line.
class RptCustomer {
public:
    static ReportDefinition definition(const ListKind& kind);
};
