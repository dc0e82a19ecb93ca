#pragma once
#include "app/company/ui/companywindows.h"
#include "app/core/appstate.h"
#include "app/db/windowsession.h"
#include "app/db/database.h"
#include "app/mainwindow/ui/frmmain.h"
#include "app/core/windowregistry.h"
#include "recordingpage.h"
#include "app/mainwindow/ui/maincommands.h"
#include "app/core/mainpages.h"
#include "enginefixture.h"
#include "fakes.h"
#include "securitydb.h"
#include "testenv.h"
#include <QSettings>
#include <memory>

// The main window with the company page and the Security window installed,
// on a complete database of the parameter's engine that holds the company
// "Demo Trade" (version current, two decimals). db() looks at the data
// beside the program's own connection.
class CompanyWindowsTest : public CatalogueEngineTest {
protected:
    void SetUp() override
    {
        CatalogueEngineTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Company (CompanyNomer, CompanyName, BarCode, DataProvider, "
                                             "TaxHead) VALUES ('01', 'Demo Trade', 2, 2, '1.7.5')")))
            << errorText();
        clearPlacement();
        clearMailDefaults();
        appState().IsAccessEdition = false;
        // The other tabs' pages stand in; the company's own is the real one.
        RecordingPage::installForEveryKind();
        CompanyWindows::Install();
        w = std::make_unique<frmMain>();
        MainWindowPort::setCurrent(w.get());
        windowSession().ConnectionString = m_params;
    }
    void TearDown() override
    {
        w.reset();
        MainWindowPort::setCurrent(nullptr);
        windowSession().DbConnection.reset();
        MainPages::setFactory(MainPages::Kind::Company, {});
        WindowRegistry::install<OpenSecurity>({});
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
    std::unique_ptr<frmMain> w;
};
