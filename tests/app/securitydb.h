#pragma once
#include "app/core/appstate.h"
#include "app/db/windowsession.h"
#include "app/db/connection.h"
#include "app/db/database.h"
#include "app/db/schemacatalogue.h"
#include "app/security/passworddigest.h"
#include "fakes.h"
#include <QList>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A new SQLite file in a temporary folder with every table of the schema
// catalogue, open on `setup`.
class CatalogueFile {
public:
    explicit CatalogueFile(const QString& name)
    {
        params.engine = DbEngine::Sqlite;
        params.file = dir.filePath(name);
        created = SchemaCatalogue::get().createSqliteDatabase(setup, params.file);
        EXPECT_TRUE(created);
    }

    QTemporaryDir dir;
    DbParams params;
    Database setup;
    bool created = false;
};

// Such a file with the two tables the login reads, and the shared
// connection's parameters pointing at it.
class SecurityDb : public CatalogueFile {
public:
    SecurityDb()
        : CatalogueFile(QStringLiteral("login.sqlite"))
    {
        EXPECT_TRUE(setup.exec(QStringLiteral("INSERT INTO Company (CompanyName) VALUES ('Test Shop')")));
        windowSession().ConnectionString = params;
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

    // Opens the shared connection as a successful login would let it.
    static bool connectLoggedIn()
    {
        FakeLoginGate gate;
        gate.answer = [](const AdminLogin&) { return true; };
        LoginGate* before = appContext().loginGate;
        appContext().loginGate = &gate;
        const bool ok = Connection::ConnectDatabase(windowSession());
        appContext().loginGate = before;
        return ok;
    }

    static QStringList rightColumns()
    {
        return {"Company", "VendorList", "POrderList", "ReceiveList", "PayList", "CustomerList",
                "OrderList", "InvoiceList", "PaymentList", "Report", "VendorNew", "POrderNew",
                "ReceiveNew", "PayNew", "CustomerNew", "OrderNew", "InvoiceNew", "PaymentNew",
                "ProductNew", "ProductList", "DbBackup", "DbRestore"};
    }
};

// The registry store of the application, emptied of the main window's placement.
inline void clearPlacement()
{
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, appState().AppTitle, appState().AppTitle);
    s.remove(QStringLiteral("Settings"));
}
