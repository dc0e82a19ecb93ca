#pragma once
#include "app/company/ui/companywindows.h"
#include "app/core/windowregistry.h"
#include "app/core/mainpages.h"
#include "app/mainwindow/ui/frmmain.h"
#include "app/mainwindow/ui/maincommands.h"
#include "companydb.h"
#include "recordingpage.h"
#include "securitydb.h"
#include "typelogin.h"
#include <memory>

// The main window with the company page and the Security window installed,
// over the company's database.
class CompanyWindowsTest : public CompanyDbTest {
protected:
    void SetUp() override
    {
        CompanyDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        clearPlacement();
        // The other tabs' pages stand in; the company's own is the real one.
        RecordingPage::installForEveryKind();
        CompanyWindows::Install();
        w = std::make_unique<frmMain>();
        MainWindowPort::setCurrent(w.get());
        // Pointed at the company's database once the window is up, as a connect does.
        windowSession().ConnectionString = m_params;
    }
    void TearDown() override
    {
        w.reset();
        MainWindowPort::setCurrent(nullptr);
        MainPages::setFactory(MainPages::Kind::Company, {});
        WindowRegistry::install<OpenSecurity>({});
        CompanyDbTest::TearDown();
    }

    std::unique_ptr<frmMain> w;
};
