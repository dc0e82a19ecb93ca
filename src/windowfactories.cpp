#include "windowfactories.h"
#include "app/company/ui/companywindows.h"
#include "app/db/windowsession.h"
#include "app/dbcommands/ui/databasemenu.h"
#include "documents/cards/ui/cardwindows.h"
#include "documents/editor/ui/datebox.h"
#include "documents/editor/documenteditor.h"
#include "documents/editor/ui/editorfactories.h"
#include "documents/payments/ui/payments.h"
#include "documents/purchase/ui/purchaseorders.h"
#include "documents/receiving/ui/receivers.h"
#include "documents/sales/ui/saleswindows.h"
#include "printing/ui/pagesetuppanel.h"
#include "printing/ui/previewwindowpresenter.h"
#include "printing/ui/qprintertarget.h"
#include "printing/layouts/documentlayout.h"
#include "printing/layouts/paymentlayout.h"
#include "printing/layouts/statementlayout.h"
#include "printing/ui/printoptionswindows.h"
#include "lists/ui/lists.h"
#include "reports/ui/reportlistdin.h"
#include "mail/previewmailservice.h"
#include "mail/ui/smtpmailformopener.h"
#include "templates/labels/ui/labelbc.h"
#include "templates/ui/frmnewproperties.h"
#include "templates/templaterenderer.h"
#include "programdocumentservices.h"

namespace Module1 {

void InstallWindowFactories()
{
    // One line per subsystem that brings windows of its own.
    CompanyWindows::Install();
    DatabaseMenu::installWindowFactories();
    EditorFactories::install();
    DocumentEditor::setDatePicker(&DateBox::choose);
    PurchaseOrders::install();
    Receivers::install();
    SalesWindows::install();
    Payments::install();
    CardWindows::install();
    Printing::installOptionsDialogs();
    PageSetupPanel::install();
    QPrinterTarget::install();
    PreviewWindowPresenter::install();
    DocumentLayout::install();
    PaymentLayout::install();
    StatementLayout::install();
    TemplateRenderer::install();
    Lists::InstallWindowFactories();
    // The editors choose cards and documents through the lists' pickers.
    ProgramDocumentServices::install();
    ReportListDin::install();
    PreviewMailService::install(windowSession());
    SmtpMailFormOpener::install();
    LabelBC::install();
    frmNewProperties::install();
}

}
