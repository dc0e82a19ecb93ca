#pragma once
#include <QSqlRecord>
#include <QString>
#include <vector>

// What the document layout reads beyond the header row the preview opened.
// Columns keep the names the layout prints from; a failed read gives no row.
class DocumentDataSource {
public:
    virtual ~DocumentDataSource() = default;
    // The customer (Order, Invoice) or vendor (POrder, Receiver) row by key:
    // account number as "Nomer", CompanyName, BillingAddress1 to 4.
    virtual QSqlRecord partner(const QString& kind, qint64 key) = 0;
    // The first Company row: CompanyName, BillingAddress1 to 4, Phone1.
    virtual QSqlRecord company() = 0;
    // The document's lines in print order: ProductCode, Description,
    // DescriptionS, Taxable, Quantity, Price, Extention.
    virtual std::vector<QSqlRecord> lines(const QString& kind, const QString& number) = 0;
    // Comments of the first Product row with the code; empty when none.
    virtual QString productComments(const QString& productCode) = 0;
};
