/*
 * Registers the windows, dialogs, printing targets, layouts and mail services of each subsystem by
 * calling each one's install function in turn, keeping no state of its own.
 */
#include "windowfactories.h"
#include "app/company/companywindows.h"
#include "app/db/windowsession.h"
#include "app/dbcommands/databasemenu.h"
#include "documents/cards/cardwindows.h"
#include "documents/editor/datebox.h"
#include "documents/editor/documenteditor.h"
#include "documents/editor/editorfactories.h"
#include "documents/payments/payments.h"
#include "documents/purchase/purchaseorders.h"
#include "documents/receiving/receivers.h"
#include "documents/sales/saleswindows.h"
#include "printing/pagesetuppanel.h"
#include "printing/previewwindowpresenter.h"
#include "printing/qprintertarget.h"
#include "printing/layouts/documentlayout.h"
#include "printing/layouts/paymentlayout.h"
#include "printing/layouts/statementlayout.h"
#include "printing/printoptionswindows.h"
#include "lists/lists.h"
#include "reports/reportlistdin.h"
#include "mail/previewmailservice.h"
#include "mail/smtpmailformopener.h"
#include "templates/labels/labelbc.h"
#include "templates/frmnewproperties.h"
#include "templates/templaterenderer.h"
#include "programdocumentservices.h"

namespace Module1 {

void InstallWindowFactories()
{
    // One line per subsystem that brings windows of its own.
    CompanyWindows::Install();
    DatabaseMenu::installWindowFactories();
    EditorFactories::install();
    // Rather than installing windows, this hands the document editor DateBox::choose as the
    // function it calls when a date is to be picked.
    DocumentEditor::setDatePicker(&DateBox::choose);
    PurchaseOrders::install();
    Receivers::install();
    SalesWindows::install();
    Payments::install();
    CardWindows::install();
    // The printing calls: option dialogs, page setup, the printer target, preview, then the
    // layouts for documents, payments, statements and templates.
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
    // Unlike the other calls, the preview mail service is given the current window session and its
    // connection when it is installed.
    PreviewMailService::install(windowSession(), windowConnection);
    SmtpMailFormOpener::install();
    LabelBC::install();
    frmNewProperties::install();
}

}
