#pragma once
#include "reports/reportdefinition.h"

struct ListKind;

// The document list printed as a table: number, party, balance (the deposit
// for payments), date and total of every listed document, with the sums of
// the balance and the total in the report footer.
class RptInvoice {
public:
    static ReportDefinition definition(const ListKind& kind);
};
