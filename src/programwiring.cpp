/*
 * Builds the program's wiring. Each ProgramWiring member is a Wired that runs a fill function in
 * its constructor and keeps the give-back closure that the function returns. The Wired destructor
 * runs that closure. A fill function does one of two things: it snapshots the registries a family
 * of subsystems writes into and then lets them install, or it swaps one value into a setter-style
 * slot through swapIn and remembers the value it displaced. Members are built in declaration order
 * and destroyed in reverse, so the slots are put back in the opposite order from the one they were
 * filled in.
 */
#include "programwiring.h"
#include "app/core/appstate.h"
#include "app/company/ui/companywindows.h"
#include "app/core/mainpages.h"
#include "app/db/session.h"
#include "app/core/windowregistry.h"
#include "app/dbcommands/ui/databasemenu.h"
#include "documents/cards/ui/cardwindows.h"
#include "documents/editor/ui/datebox.h"
#include "documents/editor/documenteditor.h"
#include "documents/editor/ui/editorfactories.h"
#include "documents/editor/ui/editorservices.h"
#include "documents/payments/ui/payments.h"
#include "documents/purchase/ui/purchaseorders.h"
#include "documents/receiving/ui/receivers.h"
#include "documents/sales/ui/saleswindows.h"
#include "lists/filterlogic.h"
#include "lists/listlogic.h"
#include "lists/ui/listpickerservices.h"
#include "lists/ui/lists.h"
#include "mail/previewmailservice.h"
#include "mail/ui/smtpmailformopener.h"
#include "printing/layouts/documentlayout.h"
#include "printing/layouts/paymentlayout.h"
#include "printing/layouts/statementlayout.h"
#include "printing/pageproducers.h"
#include "printing/ui/pagesetuppanel.h"
#include "printing/ui/previewwindow.h"
#include "printing/ui/previewwindowpresenter.h"
#include "printing/ui/printoptionswindows.h"
#include "printing/ui/qprintertarget.h"
#include "programdocumentservices.h"
#include "reports/ui/reportlistdin.h"
#include "templates/ui/frmnewproperties.h"
#include "templates/labels/ui/labelbc.h"
#include "templates/templaterenderer.h"
#include <memory>

namespace {

using GiveBack = std::function<void()>;

// Puts `mine` into a slot whose setter gives the value it replaces; that
// value goes back when the wiring goes.
template <class Value, class Setter>
GiveBack swapIn(Setter set, Value mine)
{
    // The setter returns the value it replaced. That value is held in a shared_ptr so the closure
    // stays copyable, as std::function requires even for a move-only value such as a unique_ptr,
    // and can move it back into the slot when it runs.
    auto before = std::make_shared<Value>(set(std::move(mine)));
    return [set, before] { set(std::move(*before)); };
}

// Snapshots the window registry, the main pages and the editor factories, then lets each subsystem
// register its windows. The returned closure puts the three snapshots back.
GiveBack windows()
{
    // What the registries hold before goes back when the wiring goes, also
    // a factory a test installed ahead of it.
    const auto registry = std::make_shared<WindowRegistry::Snapshot>(WindowRegistry::snapshot());
    const auto pages = std::make_shared<MainPages::Snapshot>(MainPages::snapshot());
    const auto editors = std::make_shared<EditorFactories::Snapshot>(EditorFactories::snapshot());
    // One line per subsystem that brings windows of its own.
    CompanyWindows::Install();
    DatabaseMenu::installWindowFactories();
    EditorFactories::install();
    PurchaseOrders::install();
    Receivers::install();
    SalesWindows::install();
    Payments::install();
    CardWindows::install();
    Printing::installOptionsDialogs();
    Lists::InstallWindowFactories();
    ReportListDin::install();
    LabelBC::install();
    frmNewProperties::install();
    // The snapshots sit behind shared_ptrs for the same reason as in swapIn: the closure must be
    // copyable and still move each snapshot into its restore call.
    return [registry, pages, editors] {
        WindowRegistry::restore(std::move(*registry));
        MainPages::restore(std::move(*pages));
        EditorFactories::restore(std::move(*editors));
    };
}

// Same pattern for the page producers: snapshot, let the three layouts and the template renderer
// register, and hand back a closure that restores the snapshot.
GiveBack pageProducers()
{
    const auto before = std::make_shared<PageProducers::Snapshot>(PageProducers::snapshot());
    DocumentLayout::install();
    PaymentLayout::install();
    StatementLayout::install();
    TemplateRenderer::install();
    return [before] { PageProducers::restore(std::move(*before)); };
}

}

// fill runs at once in the member initializer, so this slot is filled before any later member of
// ProgramWiring starts.
ProgramWiring::Wired::Wired(const std::function<std::function<void()>()>& fill)
    : m_giveBack(fill())
{
}

ProgramWiring::Wired::~Wired()
{
    // A fill that returned an empty function has nothing to give back, and calling an empty
    // std::function would throw bad_function_call.
    if (m_giveBack)
        m_giveBack();
}

// The lambdas for the editor services and the mail service capture session by reference. The
// session must therefore outlive this object and every service built from it.
ProgramWiring::ProgramWiring(Session& session)
    : m_windows(windows)
    // Every list re-applies the criteria saved for it when it is opened afresh.
    , m_savedFilter([] { return swapIn(&ListLogic::setSavedFilter, ListLogic::SavedFilter(&FilterLogic::savedFilter)); })
    , m_datePicker([] { return swapIn(&DocumentEditor::setDatePicker, DocumentEditor::DatePicker(&DateBox::choose)); })
    , m_pageProducers(pageProducers)
    , m_printer([] { return swapIn(&PrintTarget::install, std::unique_ptr<PrintTarget>(std::make_unique<QPrinterTarget>())); })
    , m_previewWindow([] {
        // The install setters take unique_ptrs to the base type, so the new object is converted to
        // that type before swapIn stores whatever it displaces.
        return swapIn(&PreviewPresenter::install, std::unique_ptr<PreviewPresenter>(std::make_unique<PreviewWindowPresenter>()));
    })
    , m_pageSetupPanel([] { return swapIn(&PreviewWindow::installPageSetupPanel, PreviewWindow::PageSetupHook(&PageSetupPanel::toggle)); })
    , m_editorServices([&session] {
        // The editors' document services wrap list pickers built on the session, so the editors
        // pick cards and documents through the lists.
        return swapIn(&EditorServices::install, std::unique_ptr<DocumentServices>(std::make_unique<ProgramDocumentServices>(
                                                    std::make_unique<ListPickerServices>(session))));
    })
    , m_previewMail([&session] {
        // The mail service gets a function that reads the session's connection each time it is
        // called, not a connection fixed at wiring time. It also gets the ini path from the app
        // state.
        return swapIn(&PreviewMail::install, std::unique_ptr<PreviewMail>(std::make_unique<PreviewMailService>(
                                                  session, [&session] { return session.DbConnection.get(); },
                                                  appState().iniPath())));
    })
    , m_mailForm([] {
        return swapIn(&MailFormOpener::install, std::unique_ptr<MailFormOpener>(std::make_unique<SmtpMailFormOpener>()));
    })
{
}
