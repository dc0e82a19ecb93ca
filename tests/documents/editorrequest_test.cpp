/*
 * Tests how a document editor is asked for and how its result comes back. An EditorOutcome is
 * written onto the window as properties and read back. Document kinds are looked up by their exact
 * word. The main window's New commands reach the editor factories as EditorRequests.
 * WindowRegistry reports unknown kinds and editors that were never installed. Last, EditorServices
 * with nothing installed chooses and opens nothing.
 */
#include "../app/securitydb.h"
#include "app/core/appstate.h"
#include "app/db/windowsession.h"
#include "programwiring.h"
#include "app/mainwindow/frmmain.h"
#include "app/core/windowregistry.h"
#include "app/mainwindow/maincommands.h"
#include "documents/editor/documentkind.h"
#include "documents/editor/editorfactories.h"
#include "documents/editor/editorservices.h"
#include "documents/editor/editoroutcome.h"
#include "app/core/windowrequests.h"
#include "recordingwindows.h"
#include "fakes.h"
#include "testenv.h"
#include <QDialog>
#include <optional>
#include <gtest/gtest.h>

TEST(EditorRequestTest, TheOutcomeIsReadFromTheWindow)
{
    // Dereferenced without a check, so "Invoice" must be a known kind; the next test asserts this
    // for every word.
    const DocumentKind& k = *DocumentKinds::find(QStringLiteral("Invoice"));
    QDialog window;
    EditorOutcome o{true, false, 42, QStringLiteral("INV-9"), true};
    o.publish(window, k);
    // The key goes onto the window as the text property "pbInvKey", so 42 reads back as "42".
    EXPECT_EQ(window.property("pbInvKey").toString(), QStringLiteral("42"));
    // read takes the properties that publish set, so every field of the outcome comes back.
    const EditorOutcome back = EditorOutcome::read(window, k);
    EXPECT_TRUE(back.needSave);
    EXPECT_FALSE(back.isNew);
    EXPECT_EQ(back.key, 42);
    EXPECT_EQ(back.number, QStringLiteral("INV-9"));
    EXPECT_TRUE(back.repeat);
}

TEST(DocumentKindsTest, OneEntryPerKindWithItsLastNumberColumn)
{
    // Each of the eleven words must find a kind, have a last-number column and name a window the
    // factories know.
    for (const char* word : {"Invoice", "Order", "POrder", "Receiver", "Payment", "PaymentOrd", "PaymentVen",
                             "PaymentVenOrd", "Customer", "Vendor", "Product"}) {
        const DocumentKind* k = DocumentKinds::find(QString::fromLatin1(word));
        ASSERT_NE(k, nullptr) << word;
        EXPECT_FALSE(k->lastNumColumn.isEmpty()) << word;
        EXPECT_TRUE(EditorFactories::windows().contains(k->window)) << word;
    }
    EXPECT_EQ(DocumentKinds::find(QStringLiteral("Order"))->lastNumColumn, QStringLiteral("SordNomer"));
    EXPECT_EQ(DocumentKinds::find(QStringLiteral("PaymentVenOrd"))->lastNumColumn, QStringLiteral("PayVenNomer"));
    EXPECT_EQ(DocumentKinds::find(QStringLiteral("Receiver"))->missingParty(), QStringLiteral("You must enter a  Vendor name"));
    // Lookup is case sensitive: "invoice" finds nothing.
    EXPECT_EQ(DocumentKinds::find(QStringLiteral("invoice")), nullptr);
}

// The main window's New commands reach the editors with typed requests.
class EditorOpeningTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clearPlacement();
        ASSERT_TRUE(shop.created);
        shop.setup.close();
        w = std::make_unique<frmMain>();
        windowSession().ConnectionString = shop.params;
        wiring.emplace(windowSession());
    }
    void TearDown() override
    {
        // Torn down in order: the window first, then the session's connection, then the wiring.
        w.reset();
        windowSession().DbConnection.reset();
        wiring.reset();
    }

    TempDataFolder data;
    CatalogueFile shop{QStringLiteral("shop.sqlite")};
    std::optional<ProgramWiring> wiring;
    std::unique_ptr<frmMain> w;
};

TEST_F(EditorOpeningTest, EachNewCommandReachesItsEditor)
{
    QList<QPair<QString, EditorRequest>> reached;
    for (const QString& window : EditorFactories::windows()) {
        // Every factory becomes a recorder that returns a plain dialog under the owner, so no real
        // editor opens and each request is captured.
        EditorFactories::setEditor(window, [&reached, window](const EditorRequest& r, QWidget* owner) {
            reached << qMakePair(window, r);
            return std::make_unique<QDialog>(owner);
        });
    }
    int commands = 0;
    for (const MainCommands::Command& c : MainCommands::table()) {
        // Only New-record commands whose names start with "cmd" are counted.
        if (c.kind != MainCommands::Kind::NewRecord || !c.name.startsWith(QLatin1String("cmd")))
            continue;
        SCOPED_TRACE(c.name.toStdString());
        // One queued handler per command answers the dialog it runs modally with Rejected.
        fakeModal().handlers.push_back([](QDialog&) { return int(QDialog::Rejected); });
        reached.clear();
        ASSERT_TRUE(w->runCommand(c.name));
        ASSERT_EQ(reached.size(), 1);
        const EditorRequest& r = reached[0].second;
        EXPECT_EQ(r.kind, std::get<EditorRequest>(c.target.request).kind);
        EXPECT_EQ(reached[0].first, DocumentKinds::find(r.kind)->window);
        // A new record carries -1 for both key and party.
        EXPECT_EQ(r.key, -1);
        EXPECT_TRUE(r.isNew);
        EXPECT_EQ(r.party, -1);
        ++commands;
    }
    // Exactly nine commands qualify, so adding or removing one breaks this count.
    EXPECT_EQ(commands, 9);
}

TEST_F(EditorOpeningTest, AnUnknownKindOpensNothingAndAMissingEditorIsReported)
{
    // An unknown kind yields no window and exactly one message that names it.
    EXPECT_EQ(WindowRegistry::create(EditorRequest{QStringLiteral("Nonsense"), 1, false, -1, -1}, nullptr), nullptr);
    ASSERT_EQ(fakeMessages().shown.size(), 1);
    EXPECT_TRUE(fakeMessages().shown[0].text.contains(QStringLiteral("Nonsense")));

    // An editor window nobody installed: reported under its name, nothing stands in.
    EditorFactories::setEditor(QStringLiteral("Invoice"), nullptr);
    QStringList missing;
    const WindowRegistry::MissingHandler before =
        WindowRegistry::setMissingHandler([&](const char* request) { missing << QString::fromLatin1(request); });
    EXPECT_EQ(WindowRegistry::create(EditorRequest{QStringLiteral("Order"), 12, false, -1, -1}, nullptr), nullptr);
    WindowRegistry::setMissingHandler(before);
    // The Order request is reported under the Invoice window, so Order opens in the editor
    // installed as "Invoice".
    EXPECT_EQ(missing, QStringList{QStringLiteral("EditorRequest (Invoice)")});
    // The missing editor goes only to the handler; no second message is shown.
    EXPECT_EQ(fakeMessages().shown.size(), 1);
}

// Editors of a program that installed no services choose, find and open
// nothing: no guessed record is written and no window appears.
TEST(EditorServicesTest, WithoutInstalledServicesNothingIsChosenOrOpened)
{
    // install returns the services it replaces; they are reinstalled at the end of the test.
    std::unique_ptr<DocumentServices> installed = EditorServices::install(nullptr);
    RecordingWindows recorded;
    DocumentServices& none = EditorServices::get();
    // Two inputs are queued; they are still both there afterwards, which proves no service asked
    // the user anything.
    fakeMessages().inputs = {QStringLiteral("C-1"), QStringLiteral("abc")};
    // A choice that was not made gives a key of zero or less.
    EXPECT_LE(none.pickCard(QStringLiteral("Customer"), 3), 0);
    EXPECT_LE(none.pickDocumentAt(QStringLiteral("Invoice"), -1, {}), 0);
    EXPECT_EQ(none.askFind(), std::nullopt);
    EXPECT_FALSE(none.showPayments(QStringLiteral("Payment"), 5, QStringLiteral("INV-5"), 3));
    none.output(DocumentServices::Output::Preview, QStringLiteral("Invoice"), 5);
    none.labelOutput(DocumentServices::LabelOutput::Wizard, QStringLiteral("Product"), {});
    EXPECT_EQ(fakeMessages().inputs.size(), 2u);
    EXPECT_TRUE(fakeModal().ran.isEmpty());
    EXPECT_TRUE(recorded.requests.isEmpty());
    EditorServices::install(std::move(installed));
}
