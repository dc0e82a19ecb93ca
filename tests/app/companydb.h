#pragma once
#include "app/core/appstate.h"
#include "app/db/windowsession.h"
#include "app/db/database.h"
#include "enginefixture.h"
#include "fakes.h"
#include "testenv.h"
#include <QSettings>

// A complete database of the parameter's engine that holds the company
// "Demo Trade" (version current, two decimals), and no mail defaults. db() looks at the data beside the
// program's own connection.
class CompanyDbTest : public CatalogueEngineTest {
protected:
    void SetUp() override
    {
        CatalogueEngineTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Company (CompanyNomer, CompanyName, BarCode, DataProvider, "
                                             "TaxHead) VALUES ('01', 'Demo Trade', 2, 2, '1.7.5')")))
            << errorText();
        clearMailDefaults();
        appState().IsAccessEdition = false;
    }
    void TearDown() override
    {
        windowSession().DbConnection.reset();
        clearMailDefaults();
    }

    // One value of the company row, read beside the program.
    QVariant company(const QString& column)
    {
        return db().scalar(QStringLiteral("SELECT %1 FROM Company").arg(column));
    }
    // The mail client's first account, which gives the mail defaults.
    static void setMailDefaults(const QString& server, const QString& email)
    {
        QSettings registry(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Zorvel Inventory System"),
                           QStringLiteral("Registry"));
        const QString account = QStringLiteral(
            "HKEY_CURRENT_USER/Software/Microsoft/Internet Account Manager/Accounts/00000001/");
        registry.setValue(account + QStringLiteral("SMTP Server"), server);
        registry.setValue(account + QStringLiteral("SMTP Email Address"), email);
        registry.sync();
    }
    static void clearMailDefaults()
    {
        QSettings registry(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Zorvel Inventory System"),
                           QStringLiteral("Registry"));
        registry.remove(QStringLiteral("HKEY_CURRENT_USER"));
        registry.sync();
    }

    TempDataFolder data;
};
