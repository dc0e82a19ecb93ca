/*
 * Builds the printed card list of a kind: number, name, phone and balance columns, with the
 * balance summed in the report footer. A kind whose partyWord is empty is printed as a product
 * list, with code, description, on-hand and sales-price columns and no sum.
 */
#include "lists/rptcustomer.h"
#include "lists/listkind.h"
#include "lists/listreport.h"

ReportDefinition RptCustomer::definition(const ListKind& kind)
{
    const bool product = kind.partyWord.isEmpty();
    const QString party = kind.partyWord;
    // Headers begin with the party word, so "Customer" gives "Customer Number" and "Customer
    // Name".
    ListReportColumn number{QStringLiteral("lblNumber"), party + QStringLiteral(" Number"), QStringLiteral("txtNomer"),
                            QStringLiteral("CustomNomer"), 1800, 0, {}, {}, {}};
    ListReportColumn name{QStringLiteral("lblName"), party + QStringLiteral(" Name"), QStringLiteral("txtName"),
                          QStringLiteral("CompanyName"), 4200, 0, {}, {}, {}};
    ListReportColumn phone{QStringLiteral("lblPhone"), QStringLiteral("Phone"), QStringLiteral("txtPhone"),
                           QStringLiteral("Phone1"), 1800, 0, {}, {}, {}};
    ListReportColumn balance{QStringLiteral("lblBalance"), QStringLiteral("Current Balance"),
                             QStringLiteral("txtBalanse"), QStringLiteral("BalanceDue"), 1600, 1,
                             QStringLiteral("0.00"), {}, QStringLiteral("SumReport")};
    // Product lists keep the box names but bind On_Hand and SalesPrice, both right aligned.
    if (product) {
        number.header = QStringLiteral("Product Code");
        name.header = QStringLiteral("Product Description");
        phone.header = QStringLiteral("On Hand");
        phone.field = QStringLiteral("On_Hand");
        phone.align = 1;
        balance.header = QStringLiteral("Sales Price");
        balance.field = QStringLiteral("SalesPrice");
        // Clearing sumName drops the footer sum, and with it the "Total:" label.
        balance.sumName.clear();
    }
    // The widths give a right edge of 1800 + 4200 + 1800 + 1600 + 3 × 100 = 9700 twips.
    return ListReport::build(kind.caption, {number, name, phone, balance});
}
