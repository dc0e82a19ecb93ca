#pragma once
#include "../app/enginefixture.h"
#include "app/db/windowsession.h"
#include "fakes.h"
#include "reports/reportrows.h"
#include <QDateTime>

// Products behind the inventory report's view on either engine, as the
// shared connection, with a data folder: mixed case, Null, an apostrophe,
// dates on both sides of the open range's bounds.
//   code   description    location  group     price  last edit
//   apple  Green apple    A         fruit     3      2026-03-01 10:00
//   Bolt   Bolt, 10 mm    A         hardware  12.5   1960-06-01 09:00
//   CLIP   It's Here      B         hardware  0      2035-12-31 08:00
//   drill  ""             B         Null      7      Null
//   Zeta   Null           Null      tools     5      2162-01-01 12:00
class ReportDbTest : public ViewsEngineTest {
protected:
    void SetUp() override
    {
        ViewsEngineTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        const QVariant null;
        const QList<QVariantList> products = {
            {"apple", "Green apple", "A", "fruit", 3.0, QDateTime(QDate(2026, 3, 1), QTime(10, 0))},
            {"Bolt", "Bolt, 10 mm", "A", "hardware", 12.5, QDateTime(QDate(1960, 6, 1), QTime(9, 0))},
            {"CLIP", "It's Here", "B", "hardware", 0.0, QDateTime(QDate(2035, 12, 31), QTime(8, 0))},
            {"drill", "", "B", null, 7.0, null},
            {"Zeta", null, null, "tools", 5.0, QDateTime(QDate(2162, 1, 1), QTime(12, 0))},
        };
        for (const QVariantList& p : products)
            ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Product (ProductCode, InvDescription, StorageLoc, KeyCode, "
                                                 "SalesPrice, DateEdit, TaxInv, NonStock, NonDepleting) "
                                                 "VALUES (?, ?, ?, ?, ?, ?, 0, 0, 0)"),
                                  p))
                << errorText();
        windowSession().DbConnection = std::move(m_db);
    }
    void TearDown() override { windowSession().DbConnection.reset(); }
    Database& shop() { return *windowSession().DbConnection; }

    // One customer written in two spellings, and another, with invoices:
    //   I-1 "acme trading" 10.25, I-2 "ACME Trading" 20.5, I-3 "Bolt Works" 5,
    //   I-4 "acme trading" 1.
    void addInvoicesOfOneCustomerInTwoSpellings()
    {
        const QList<std::pair<const char*, const char*>> customers = {
            {"C1", "acme trading"}, {"C2", "ACME Trading"}, {"C3", "Bolt Works"}};
        for (const auto& [number, name] : customers)
            ASSERT_TRUE(shop().exec(QStringLiteral("INSERT INTO Customer (CustomNomer, CompanyName) VALUES (?, ?)"),
                                    {QString::fromLatin1(number), QString::fromLatin1(name)}))
                << shop().errors().value(0).description.toStdString();
        const QList<std::tuple<const char*, const char*, double>> invoices = {
            {"I-1", "C1", 10.25}, {"I-2", "C2", 20.5}, {"I-3", "C3", 5}, {"I-4", "C1", 1}};
        for (const auto& [number, customer, subTotal] : invoices)
            ASSERT_TRUE(shop().exec(QStringLiteral("INSERT INTO Invoice (InvNomer, Customer, Date, SubTotal, Total) "
                                                   "SELECT ?, CustomerKey, ?, ?, ? FROM Customer WHERE CustomNomer = ?"),
                                    {QString::fromLatin1(number), QDate(2026, 3, 2), subTotal, subTotal,
                                     QString::fromLatin1(customer)}))
                << shop().errors().value(0).description.toStdString();
    }

    // Sets a row as the page would: the column by caption, the operator by text.
    static void setRow(ReportRows& rows, int i, const QString& caption, const QString& op = QStringLiteral("All"),
                       const QString& first = {}, const QString& second = {}, bool show = false)
    {
        int column = -1;
        for (int c = 0; c < rows.kind()->columns.size(); ++c)
            if (rows.kind()->columns[c].caption == caption)
                column = c;
        ASSERT_GE(column, 0) << caption.toStdString();
        rows.setColumn(i, column);
        const int index = rows.operators(i).indexOf(op);
        ASSERT_TRUE(index >= 0 || rows.operators(i).isEmpty()) << op.toStdString();
        rows.setOperator(i, index);
        rows.setFirst(i, first);
        rows.setSecond(i, second);
        rows.setShow(i, show);
    }
    // Rows of a kind with every row at "Nothing".
    static ReportRows emptyRows(const QString& kind)
    {
        ReportRows rows;
        rows.load(*ReportKind::find(kind));
        for (int i = 0; i < ReportRows::Count; ++i)
            rows.setColumn(i, 0);
        return rows;
    }

    TempDataFolder data;
};
