/*
 * Builds the statement test data for either party kind. Each Party names the tables, columns and
 * Payment values of one kind, so insert writes the same company, two parties, five documents,
 * three payments and four application rows into that kind's tables. ASSERT_TRUE sits inside a
 * lambda, so a failed statement returns only from the lambda and insert carries on. Callers
 * therefore wrap insert in ASSERT_NO_FATAL_FAILURE. clear empties the tables of both kinds.
 */
#include "statementfixture.h"
#include <QDateTime>
#include <gtest/gtest.h>

namespace StatementFixture {

const QList<Party>& parties()
{
    // The fields follow Party's order. The vendor kind keeps its documents in Receiver and its
    // payments in PaymentVen and PaymentDetailVen.
    static const QList<Party> list = {
        {"Customer", "Customer", "CustomerKey", "CustomNomer", "Invoice", "InvKey", "InvNomer", "Customer", "Payment",
         "PaymentDetail", "Invoice", "Order", "Invoice #"},
        {"Vendor", "Vendor", "VendorKey", "VendorNomer", "Receiver", "ReceiverKey", "ReceiverNomer", "Vendor",
         "PaymentVen", "PaymentDetailVen", "Receive", "POrder", "Receive #"},
    };
    return list;
}

void insert(Database& db, const Party& p)
{
    const auto run = [&](const QString& sql, const QVariantList& binds) {
        ASSERT_TRUE(db.exec(sql, binds)) << sql.toStdString();
    };
    const QString l1 = QString::fromLatin1(p.partyTable);
    run(QStringLiteral("insert into Company (CompanyName, BillingAddress1, Phone1) values ('Own Co', '1 Main', '555')"),
        {});
    // Party 1, "C001" "Acme", is the statement's party. Party 2 holds the rows that must be left
    // out.
    for (const auto& [key, number, name] : {std::tuple{1, "C001", "Acme"}, std::tuple{2, "C002", "Other"}})
        run(QStringLiteral("insert into %1 (%2, %3, CompanyName, BillingAddress1) values (?, ?, ?, '1 Road')")
                .arg(l1, QString::fromLatin1(p.partyKey), QString::fromLatin1(p.partyNumber)),
            {key, QString::fromLatin1(number), QString::fromLatin1(name)});

    struct Doc {
        int key;
        const char* number;
        int party;
        QVariant date;
        double total;
        const char* notes;
    };
    // N1 falls before the period, N2 on its first day, N3 on its last day with a time of day, and
    // N4 the day after. N5 is in the period but belongs to party 2.
    const QList<Doc> docs = {
        {1, "N1", 1, QDate(2024, 1, 10), 100, ""},
        {2, "N2", 1, QDate(2024, 2, 1), 200, "first of February"},
        {3, "N3", 1, QDateTime(QDate(2024, 3, 31), QTime(10, 30)), 300, ""},
        {4, "N4", 1, QDate(2024, 4, 1), 400, ""},
        {5, "N5", 2, QDate(2024, 3, 1), 999, ""},
    };
    for (const Doc& d : docs)
        run(QStringLiteral("insert into %1 (%2, %3, %4, Date, Total, Notes) values (?, ?, ?, ?, ?, ?)")
                .arg(QString::fromLatin1(p.documents), QString::fromLatin1(p.documentKey),
                     QString::fromLatin1(p.documentNumber), QString::fromLatin1(p.documentParty)),
            {d.key, QString::fromLatin1(d.number), d.party, d.date, d.total, QString::fromLatin1(d.notes)});

    struct Pay {
        int key;
        const char* number;
        int party;
        QDate date;
        double total;
        const char* comments;
    };
    const QList<Pay> pays = {
        {1, "P1", 1, QDate(2024, 1, 20), 50, ""},
        {2, "P2", 1, QDate(2024, 2, 15), 120, "by cheque"},
        {3, "P3", 2, QDate(2024, 2, 20), 888, ""},
    };
    // Both payment tables take the party in a column named Customer. PaidAmount equals the total
    // and the deposit is 0.
    for (const Pay& y : pays)
        run(QStringLiteral("insert into %1 (PaymentKey, PaymentNomer, Customer, Date, Total, PaidAmount, Deposit,"
                           " Comments) values (?, ?, ?, ?, ?, ?, 0, ?)")
                .arg(QString::fromLatin1(p.payments)),
            {y.key, QString::fromLatin1(y.number), y.party, y.date, y.total, y.total, QString::fromLatin1(y.comments)});

    const QString details = QStringLiteral("insert into %1 (PaymentNomer, Payment, InvKey, PaidAmount) values (?, ?, ?, ?)")
                                .arg(QString::fromLatin1(p.details));
    const QString applied = QString::fromLatin1(p.applied);
    // Application rows link a payment number to a document key. Their Payment value marks which
    // document kind the key refers to.
    run(details, {QStringLiteral("P1"), applied, 1, 50.0});
    run(details, {QStringLiteral("P2"), applied, 2, 70.0});
    // P2 is applied to N2 in two rows, so the paid amount read for N2 must add them: 70 + 50 =
    // 120.
    run(details, {QStringLiteral("P2"), applied, 2, 50.0});
    // Uses N3's key but the other kind's value, so it must not count as paid on N3.
    run(details, {QStringLiteral("P3"), QString::fromLatin1(p.otherApplied), 3, 77.0});
}

void clear(Database& db)
{
    // Deletes from the tables of both kinds whichever party was inserted, so a test can insert the
    // other kind next.
    for (const char* table : {"Company", "Customer", "Vendor", "Invoice", "Receiver", "Payment", "PaymentVen",
                              "PaymentDetail", "PaymentDetailVen"})
        ASSERT_TRUE(db.exec(QStringLiteral("delete from %1").arg(QString::fromLatin1(table))));
}

}
