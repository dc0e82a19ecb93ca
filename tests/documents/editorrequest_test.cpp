#include "printtesttools.h"
#include "../app/enginefixture.h"
#include "../app/securitydb.h"
#include "app/core/appstate.h"
#include "app/db/windowsession.h"
#include "windowfactories.h"
#include "app/mainwindow/frmmain.h"
#include "app/core/windowregistry.h"
#include "app/mainwindow/maincommands.h"
#include "recordingwindows.h"
#include "documents/editor/documentkind.h"
#include "documents/editor/editorfactories.h"
#include "documents/editor/editoroutcome.h"
#include "app/core/windowrequests.h"
#include "documents/editor/standinservices.h"
#include "fakes.h"
#include "testenv.h"
#include <QDialog>
#include <gtest/gtest.h>

namespace {

// Removes every editor window when a test ends.
struct RestoreFactories {
    ~RestoreFactories()
    {
        for (const QString& w : EditorFactories::windows())
            EditorFactories::setEditor(w, nullptr);
        WindowRegistry::reset();
    }
};

}

TEST(EditorRequestTest, TheOutcomeIsReadFromTheWindow)
{
    const DocumentKind& k = *DocumentKinds::find(QStringLiteral("Invoice"));
    QDialog window;
    EditorOutcome o{true, false, 42, QStringLiteral("INV-9"), true};
    o.publish(window, k);
    EXPECT_EQ(window.property("pbInvKey").toString(), QStringLiteral("42"));
    const EditorOutcome back = EditorOutcome::read(window, k);
    EXPECT_TRUE(back.needSave);
    EXPECT_FALSE(back.isNew);
    EXPECT_EQ(back.key, 42);
    EXPECT_EQ(back.number, QStringLiteral("INV-9"));
    EXPECT_TRUE(back.repeat);
}

TEST(DocumentKindsTest, OneEntryPerKindWithItsLastNumberColumn)
{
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
        Module1::InstallWindowFactories();
    }
    void TearDown() override
    {
        w.reset();
        windowSession().DbConnection.reset();
    }

    RestoreFactories restore;
    TempDataFolder data;
    CatalogueFile shop{QStringLiteral("shop.sqlite")};
    std::unique_ptr<frmMain> w;
};

TEST_F(EditorOpeningTest, EachNewCommandReachesItsEditor)
{
    QList<QPair<QString, EditorRequest>> reached;
    for (const QString& window : EditorFactories::windows()) {
        EditorFactories::setEditor(window, [&reached, window](const EditorRequest& r, QWidget* owner) {
            reached << qMakePair(window, r);
            return std::make_unique<QDialog>(owner);
        });
    }
    int commands = 0;
    for (const MainCommands::Command& c : MainCommands::table()) {
        if (c.kind != MainCommands::Kind::NewRecord || !c.name.startsWith(QLatin1String("cmd")))
            continue;
        SCOPED_TRACE(c.name.toStdString());
        fakeModal().handlers.push_back([](QDialog&) { return int(QDialog::Rejected); });
        reached.clear();
        ASSERT_TRUE(w->runCommand(c.name));
        ASSERT_EQ(reached.size(), 1);
        const EditorRequest& r = reached[0].second;
        EXPECT_EQ(r.kind, std::get<EditorRequest>(c.target.request).kind);
        EXPECT_EQ(reached[0].first, DocumentKinds::find(r.kind)->window);
        EXPECT_EQ(r.key, -1);
        EXPECT_TRUE(r.isNew);
        EXPECT_EQ(r.party, -1);
        ++commands;
    }
    EXPECT_EQ(commands, 9);
}

TEST_F(EditorOpeningTest, AnUnknownKindOpensNothingAndAMissingEditorIsReported)
{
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
    EXPECT_EQ(missing, QStringList{QStringLiteral("EditorRequest (Invoice)")});
    EXPECT_EQ(fakeMessages().shown.size(), 1);
}

class StandInServicesTest : public CatalogueEngineTest {};

TEST_P(StandInServicesTest, TypedNumbersStandInForThePickers)
{
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Customer (CustomNomer, CompanyName) VALUES ('C-1', 'One'), ('C-2', 'Two')")));
    const int c2 = db().scalar(QStringLiteral("SELECT CustomerKey FROM Customer WHERE CustomNomer = 'C-2'")).toInt();
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Invoice (InvNomer, Customer) VALUES ('INV-1', ?)"), {c2}));
    const int inv = db().scalar(QStringLiteral("SELECT InvKey FROM Invoice")).toInt();
    StandInServices s(&db());
    struct Case {
        std::function<qint32()> ask;
        std::optional<QString> typed;
        qint32 key;
    };
    const Case cases[] = {
        {[&] { return s.pickCard(QStringLiteral("Customer"), -1); }, QStringLiteral("c-2"), c2},
        {[&] { return s.pickCard(QStringLiteral("Customer"), -1); }, QStringLiteral("C-9"), 0},
        {[&] { return s.pickCard(QStringLiteral("Customer"), -1); }, std::nullopt, 0},
        {[&] { return s.pickDocument(QStringLiteral("Invoice"), c2); }, QStringLiteral("inv-1"), inv},
        {[&] { return s.pickDocument(QStringLiteral("Invoice"), c2 + 1); }, QStringLiteral("INV-1"), 0},
    };
    for (const Case& c : cases) {
        fakeMessages().inputs = {c.typed};
        EXPECT_EQ(c.ask(), c.key) << c.typed.value_or(QStringLiteral("<cancel>")).toStdString();
    }
    fakeMessages().inputs = {QStringLiteral("abc"), std::nullopt};
    EXPECT_EQ(s.askFind(), std::optional<QString>(QStringLiteral("abc")));
    EXPECT_EQ(s.askFind(), std::nullopt);
}

INSTANTIATE_ON_BOTH_ENGINES(StandInServicesTest);

TEST(StandInServicesWindowsTest, OtherSubsystemsWindowsOpenByName)
{
    StandInServices s;
    RecordingWindows recorded;
    QStringList windows;
    fakeModal().handlers.push_back([&](QDialog& d) {
        windows << d.objectName();
        return int(QDialog::Rejected);
    });
    fakeModal().handlers.push_back([&](QDialog& d) {
        windows << d.objectName();
        return int(QDialog::Rejected);
    });
    // Preview reaches the real preview window, modally, on the key given.
    QList<qint32> previewed;
    fakeModal().handlers.push_back([&](QDialog& d) {
        windows << d.objectName();
        previewed = printTest::previewedKeys(d);
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(s.showPayments(QStringLiteral("PaymentOrd"), 5, QStringLiteral("SO-5"), 3));
    s.output(DocumentServices::Output::Options, QStringLiteral("POrder"), 0);
    s.output(DocumentServices::Output::Preview, QStringLiteral("Invoice"), 8);
    EXPECT_EQ(windows, (QStringList{QStringLiteral("PaymentInv"), QStringLiteral("frmProperties"),
                                    QStringLiteral("frmPreview")}));
    ASSERT_EQ(recorded.of<OpenPayments>().size(), 1);
    EXPECT_TRUE((recorded.of<OpenPayments>()[0] == OpenPayments{QStringLiteral("PaymentOrd"), 5, QStringLiteral("SO-5"), 3}));
    ASSERT_EQ(recorded.of<OpenPrintOptions>().size(), 1);
    EXPECT_TRUE((recorded.of<OpenPrintOptions>()[0]
                 == OpenPrintOptions{OpenPrintOptions::Family::Documents, QStringLiteral("POrder"), QStringLiteral("POrder Options")}));
    EXPECT_EQ(previewed, QList<qint32>{8});
}
