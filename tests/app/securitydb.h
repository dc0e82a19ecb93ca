#pragma once
#include "app/appstate.h"
#include "app/db/database.h"
#include "app/passworddigest.h"
#include <QList>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A SQLite file with the two tables the login reads, and the shared
// connection's parameters pointing at it.
class SecurityDb {
public:
    SecurityDb()
    {
        params.engine = DbEngine::Sqlite;
        params.file = dir.filePath(QStringLiteral("login.sqlite"));
        EXPECT_TRUE(setup.open(params));
        QString rights;
        // Right columns in the order of table Users.
        for (const QString& c : rightColumns())
            rights += QStringLiteral(", %1 INTEGER NOT NULL DEFAULT 0").arg(c);
        EXPECT_TRUE(setup.exec(QStringLiteral("CREATE TABLE Company (CompanyKey INTEGER PRIMARY KEY, "
                                              "CompanyName VARCHAR(50), AdminName VARCHAR(50), AdminPwd VARCHAR(255))")));
        EXPECT_TRUE(setup.exec(QStringLiteral("CREATE TABLE Users (UserKey INTEGER PRIMARY KEY, UserName VARCHAR(50), "
                                              "UserPwd VARCHAR(255)%1)").arg(rights)));
        EXPECT_TRUE(setup.exec(QStringLiteral("INSERT INTO Company (CompanyName) VALUES ('Test Shop')")));
        appState().ConnectionString = params;
    }

    // A cheap digest: the iteration count travels with it.
    static QString digest(const QString& password) { return PasswordDigest::make(password, 1000); }

    void setAdmin(const QVariant& name, const QVariant& storedPwd)
    {
        EXPECT_TRUE(setup.exec(QStringLiteral("UPDATE Company SET AdminName = ?, AdminPwd = ?"), {name, storedPwd}));
    }
    // A user holding the rights named (right columns of table Users).
    int addUser(const QString& name, const QVariant& storedPwd, const QStringList& granted = {})
    {
        QVariantList binds{name, storedPwd};
        QStringList marks;
        for (const QString& c : rightColumns()) {
            binds << (granted.contains(c) ? 1 : 0);
            marks << QStringLiteral("?");
        }
        return setup
            .insertReturningKey(QStringLiteral("INSERT INTO Users (UserName, UserPwd, %1) VALUES (?, ?, %2)")
                                    .arg(rightColumns().join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                                binds, QStringLiteral("UserKey"))
            .toInt();
    }

    static QStringList rightColumns()
    {
        return {"Company", "VendorList", "POrderList", "ReceiveList", "PayList", "CustomerList",
                "OrderList", "InvoiceList", "PaymentList", "Report", "VendorNew", "POrderNew",
                "ReceiveNew", "PayNew", "CustomerNew", "OrderNew", "InvoiceNew", "PaymentNew",
                "ProductNew", "ProductList", "DbBackup", "DbRestore"};
    }

    QTemporaryDir dir;
    DbParams params;
    Database setup;
};

// The registry store of the application, emptied of the main window's placement.
inline void clearPlacement()
{
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, appState().AppTitle, appState().AppTitle);
    s.remove(QStringLiteral("Settings"));
}
