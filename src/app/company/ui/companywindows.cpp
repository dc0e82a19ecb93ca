/*
 * Installs the company page as the factory for the Company kind of main page, and registers a
 * builder that answers an OpenSecurity request with a SecurityWindow owned by the requesting
 * widget.
 */
#include "app/company/ui/companywindows.h"
#include "app/company/ui/companypage.h"
#include "app/core/windowregistry.h"
#include "app/core/windowrequests.h"
#include "app/core/mainpages.h"
#include "app/security/ui/securitywindow.h"
#include <QDialog>

namespace CompanyWindows {

void Install()
{
    MainPages::setFactory(MainPages::Kind::Company,
                          [](const MainPages::Page&, QWidget* parent) { return new CompanyPage(parent); });
    WindowRegistry::install<OpenSecurity>([](const OpenSecurity&, QWidget* owner) {
        return std::unique_ptr<QDialog>(std::make_unique<SecurityWindow>(owner));
    });
}

}
