/*
 * Registers the company page as the factory for the Company kind of main page, and makes the
 * "Security" dialog command build a SecurityWindow owned by the requesting widget.
 */
#include "app/company/companywindows.h"
#include "app/company/companypage.h"
#include "app/mainwindow/maincommands.h"
#include "app/mainwindow/mainpages.h"
#include "app/security/securitywindow.h"
#include <QDialog>

namespace CompanyWindows {

void Install()
{
    MainPages::setFactory(MainPages::Kind::Company,
                          [](const MainPages::Page&, QWidget* parent) { return new CompanyPage(parent); });
    MainCommands::setDialogFactory(QStringLiteral("Security"), [](const MainCommands::Target&, QWidget* owner) {
        return std::unique_ptr<QDialog>(std::make_unique<SecurityWindow>(owner));
    });
}

}
