/*
 * Checks that a ProgramWiring object, while it lives, fills the program's global slots. These are
 * the window factories, editor factories, page producers, print target, preview presenter and
 * mail, mail-form opener, editor services, and the date-picker, saved-filter and page-setup hooks.
 * When it is destroyed, every slot holds again what it held before. The test puts its own values
 * in several slots first and notes, through Called, which of its factories run. It then checks the
 * program's values inside a scope, calls each slot afterwards to show its own entries are back,
 * and empties them itself.
 */
#include "programwiring.h"
#include "app/core/mainpages.h"
#include "app/core/windowregistry.h"
#include "app/core/windowrequests.h"
#include "app/db/windowsession.h"
#include "documents/editor/ui/datebox.h"
#include "documents/editor/documenteditor.h"
#include "documents/editor/ui/editorfactories.h"
#include "documents/editor/ui/editorservices.h"
#include "lists/filterlogic.h"
#include "lists/listlogic.h"
#include "mail/mailformopener.h"
#include "mail/previewmailservice.h"
#include "mail/ui/smtpmailformopener.h"
#include "printing/pageproducers.h"
#include "printing/ui/pagesetuppanel.h"
#include "printing/previewmail.h"
#include "printing/previewpresenter.h"
#include "printing/ui/previewwindow.h"
#include "printing/ui/previewwindowpresenter.h"
#include "printing/printtarget.h"
#include "printing/ui/qprintertarget.h"
#include "programdocumentservices.h"
#include <gtest/gtest.h>

namespace {

// What a function slot holds, left as it was.
template <class Value, class Setter>
Value held(Setter set)
{
    // set(Value()) puts in an empty value and returns the one held; the second call puts that
    // back, so reading a slot leaves it as it was.
    Value value = set(Value());
    set(value);
    return value;
}

// The criteria a test's saved-filter source gives: the file's and the section's name.
ListFilter marked(const QString& iniPath, const QString& section)
{
    // Builds a filter from its arguments, so the saved-filter slot's output can be matched against
    // a known value later.
    return ListFilter{{ListFilterTerm{section, ListFilterTerm::Op::Equal, iniPath}}};
}

// True only when all eight window request types have a factory.
bool everyWindowInstalled()
{
    return WindowRegistry::installed<EditorRequest>() && WindowRegistry::installed<OpenSecurity>()
        && WindowRegistry::installed<OpenDatabaseCommand>() && WindowRegistry::installed<OpenTemplateDesigner>()
        && WindowRegistry::installed<OpenLabelWizard>() && WindowRegistry::installed<OpenBalanceBox>()
        && WindowRegistry::installed<OpenPayments>() && WindowRegistry::installed<OpenPrintOptions>();
}

// Every request but the payments', which the test fills itself.
bool anyOtherWindowInstalled()
{
    return WindowRegistry::installed<EditorRequest>() || WindowRegistry::installed<OpenSecurity>()
        || WindowRegistry::installed<OpenDatabaseCommand>() || WindowRegistry::installed<OpenTemplateDesigner>()
        || WindowRegistry::installed<OpenLabelWizard>() || WindowRegistry::installed<OpenBalanceBox>()
        || WindowRegistry::installed<OpenPrintOptions>();
}

// Which of the test's own factories ran since the last look.
struct Called {
    QStringList names;
    // Returns the names and clears them, so each check sees only the calls made since the last
    // one.
    QStringList take() { return std::exchange(names, {}); }
};

}

// The wiring fills every slot with the program's own, and once it goes
// each slot holds what it held before: a test that made one leaves nothing
// behind for the next.
TEST(ProgramWiringTest, FillsEverySlotAndGivesBackWhatEachHeld)
{
    const QDate picked(2026, 2, 3);
    // A picker with a fixed date, recognisable after the wiring is gone.
    DocumentEditor::setDatePicker([picked](const QString&, const QPoint&, QWidget*) { return std::optional<QDate>(picked); });
    ListLogic::setSavedFilter(&marked);
    PreviewWindow::installPageSetupPanel([](PreviewWindow&) {});
    // Addresses of the current singletons, compared after the wiring ends to prove each one was
    // put back.
    PrintTarget* const printer = &PrintTarget::program();
    PreviewPresenter* const presenter = &PreviewPresenter::instance();
    PreviewMail* const mail = &PreviewMail::instance();
    MailFormOpener* const mailForm = &MailFormOpener::instance();
    DocumentServices* const services = &EditorServices::get();
    // The test starts from an empty registry, so anything installed later comes from this test or
    // the wiring.
    ASSERT_FALSE(anyOtherWindowInstalled());
    ASSERT_FALSE(WindowRegistry::installed<OpenPayments>());
    // Factories installed ahead of the wiring, each in a slot the wiring fills too.
    Called called;
    WindowRegistry::install<OpenPayments>([&called](const OpenPayments&, QWidget*) {
        called.names << QStringLiteral("payments");
        return std::unique_ptr<QDialog>();
    });
    MainPages::setFactory(MainPages::Kind::Company, [&called](const MainPages::Page&, QWidget*) -> QWidget* {
        called.names << QStringLiteral("company page");
        return nullptr;
    });
    EditorFactories::setEditor(QStringLiteral("Invoice"), [&called](const EditorRequest&, QWidget*) {
        called.names << QStringLiteral("invoice editor");
        return std::unique_ptr<QDialog>();
    });
    PageProducers::install(PreviewMode::Fixed, QStringLiteral("Invoice"), [&called](const PreviewBatch&) {
        called.names << QStringLiteral("invoice layout");
        return std::unique_ptr<PageProducer>();
    });

    {
        // Scoped so the wiring's destructor runs at the closing brace, before the restore checks.
        const ProgramWiring wiring(windowSession());
        EXPECT_TRUE(everyWindowInstalled());
        EXPECT_TRUE(EditorFactories::snapshot().contains(QStringLiteral("Invoice")));
        // As many editor factories as editor windows: each window has one.
        EXPECT_EQ(EditorFactories::snapshot().size(), EditorFactories::windows().size());
        for (const char* kind : {"Invoice", "Order", "POrder", "Receiver", "Payment", "PaymentVen", "Customer", "Vendor"})
            EXPECT_TRUE(PageProducers::has(PreviewMode::Fixed, QString::fromLatin1(kind))) << kind;
        for (const char* kind : {"Invoice", "Payment", "Product", "CustomerLabel"})
            EXPECT_TRUE(PageProducers::has(PreviewMode::Template, QString::fromLatin1(kind))) << kind;
        EXPECT_NE(dynamic_cast<QPrinterTarget*>(&PrintTarget::program()), nullptr);
        EXPECT_NE(dynamic_cast<PreviewWindowPresenter*>(&PreviewPresenter::instance()), nullptr);
        EXPECT_NE(dynamic_cast<PreviewMailService*>(&PreviewMail::instance()), nullptr);
        EXPECT_NE(dynamic_cast<SmtpMailFormOpener*>(&MailFormOpener::instance()), nullptr);
        EXPECT_NE(dynamic_cast<ProgramDocumentServices*>(&EditorServices::get()), nullptr);
        EXPECT_NE(&EditorServices::get(), services);
        // Read through held, so the check leaves the wiring's hook in place.
        const auto panel = held<PreviewWindow::PageSetupHook>(&PreviewWindow::installPageSetupPanel);
        ASSERT_NE(panel.target<void (*)(PreviewWindow&)>(), nullptr);
        // target gives null when the function holds another type, hence the ASSERT before it is
        // dereferenced.
        EXPECT_EQ(*panel.target<void (*)(PreviewWindow&)>(), &PageSetupPanel::toggle);
        using DatePick = std::optional<QDate> (*)(const QString&, const QPoint&, QWidget*);
        const auto picker = held<DocumentEditor::DatePicker>(&DocumentEditor::setDatePicker);
        ASSERT_NE(picker.target<DatePick>(), nullptr);
        EXPECT_EQ(*picker.target<DatePick>(), &DateBox::choose);
        using Saved = ListFilter (*)(const QString&, const QString&);
        const auto saved = held<ListLogic::SavedFilter>(&ListLogic::setSavedFilter);
        ASSERT_NE(saved.target<Saved>(), nullptr);
        EXPECT_EQ(*saved.target<Saved>(), &FilterLogic::savedFilter);
    }

    // Each slot the test filled holds the test's factory again; the others are empty.
    EXPECT_FALSE(anyOtherWindowInstalled());
    // None of the test's factories ran while the wiring held the slots.
    EXPECT_TRUE(called.take().isEmpty());
    // Calls each restored slot; each call should reach the test's factory and add its name.
    WindowRegistry::create(OpenPayments{}, nullptr);
    MainPages::create(*MainPages::page(MainPages::CompanyTab), nullptr);
    PageProducers::make(PreviewBatch{QStringLiteral("Invoice"), {1}, PreviewMode::Fixed, {}, {}, {}});
    EXPECT_EQ(called.take(), (QStringList{"payments", "company page", "invoice layout"}));
    const EditorFactories::Snapshot editors = EditorFactories::snapshot();
    ASSERT_EQ(editors.keys(), QStringList{QStringLiteral("Invoice")});
    // The restored Invoice editor is the test's own factory again.
    editors.value(QStringLiteral("Invoice"))(EditorRequest{}, nullptr);
    EXPECT_EQ(called.take(), QStringList{QStringLiteral("invoice editor")});
    // Producers the wiring added are gone; only the test's Fixed Invoice producer stays.
    EXPECT_FALSE(PageProducers::has(PreviewMode::Fixed, QStringLiteral("Payment")));
    EXPECT_FALSE(PageProducers::has(PreviewMode::Template, QStringLiteral("Invoice")));
    EXPECT_EQ(&PrintTarget::program(), printer);
    EXPECT_EQ(&PreviewPresenter::instance(), presenter);
    EXPECT_EQ(&PreviewMail::instance(), mail);
    EXPECT_EQ(&MailFormOpener::instance(), mailForm);
    EXPECT_EQ(&EditorServices::get(), services);
    // The restored picker still returns the fixed date.
    EXPECT_EQ(held<DocumentEditor::DatePicker>(&DocumentEditor::setDatePicker)({}, {}, nullptr), picked);
    EXPECT_EQ(held<ListLogic::SavedFilter>(&ListLogic::setSavedFilter)(QStringLiteral("a.ini"), QStringLiteral("InvoiceList")),
              marked(QStringLiteral("a.ini"), QStringLiteral("InvoiceList")));
    const auto panel = held<PreviewWindow::PageSetupHook>(&PreviewWindow::installPageSetupPanel);
    ASSERT_TRUE(panel);
    // The restored hook is the test's lambda, not a plain function pointer, so target gives null.
    EXPECT_EQ(panel.target<void (*)(PreviewWindow&)>(), nullptr);
    PreviewWindow::installPageSetupPanel(nullptr);
    ListLogic::setSavedFilter(nullptr);
    WindowRegistry::install<OpenPayments>(nullptr);
    MainPages::setFactory(MainPages::Kind::Company, nullptr);
    EditorFactories::setEditor(QStringLiteral("Invoice"), nullptr);
    PageProducers::uninstall(PreviewMode::Fixed, QStringLiteral("Invoice"));
}
