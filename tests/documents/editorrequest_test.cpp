#include "printtesttools.h"
#include "../app/enginefixture.h"
#include "../app/securitydb.h"
#include "app/core/appstate.h"
#include "app/db/windowsession.h"
#include "windowfactories.h"
#include "app/mainwindow/frmmain.h"
#include "app/mainwindow/maincommands.h"
#include "app/mainwindow/placeholderdialog.h"
#include "documents/editor/documentkind.h"
#include "documents/editor/editorfactories.h"
#include "documents/editor/editoroutcome.h"
#include "documents/editor/editorrequest.h"
#include "documents/editor/standinservices.h"
#include "fakes.h"
#include "testenv.h"
#include <QDialog>
#include <gtest/gtest.h>

namespace {

// Puts every editor window back to the placeholder when a test ends.
struct RestoreFactories {
    ~RestoreFactories()
    {
        for (const QString& w : EditorFactories::windows()) {
            EditorFactories::setEditor(w, nullptr);
            MainCommands::setDialogFactory(w, nullptr);
        }
    }
};

}

TEST(EditorRequestTest, KeysBecomeNumbersAtTheBoundary)
{
    struct Case {
        QVariantMap members;
        bool typed;
        qint32 key;
        qint32 document;
    };
    const Case cases[] = {
        {{{"pbRegim", "Invoice"}, {"pbInvKey", "-1"}, {"pbNew", true}}, true, -1, -1},
        {{{"pbRegim", "Order"}, {"pbInvKey", " 12 "}, {"pbNew", false}}, true, 12, -1},
        {{{"pbRegim", "POrder"}, {"pbPOrdKey", 7}}, true, 7, -1},
        {{{"pbRegim", "PaymentVenOrd"}, {"pbPaymentKey", "-1"}, {"pbInvKey", 40}}, true, -1, 40},
        {{{"pbRegim", "Invoice"}, {"pbInvKey", "abc"}}, false, 0, 0},
        {{{"pbRegim", "Payment"}, {"pbPaymentKey", "1; DROP TABLE Payment"}}, false, 0, 0},
        {{{"pbRegim", "Nonsense"}, {"pbInvKey", "1"}}, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.members.value(QStringLiteral("pbRegim")).toString().toStdString());
        QString error;
        const auto r = EditorRequest::fromMembers(c.members, &error);
        ASSERT_EQ(r.has_value(), c.typed);
        if (!c.typed) {
            EXPECT_FALSE(error.isEmpty());
            continue;
        }
        EXPECT_EQ(r->key, c.key);
        EXPECT_EQ(r->document, c.document);
        // And back to the members a window's opener sets.
        const auto again = EditorRequest::fromMembers(r->members(), &error);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->key, r->key);
        EXPECT_EQ(again->isNew, r->isNew);
    }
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
        EXPECT_EQ(reached[0].first, c.target.window);
        const EditorRequest& r = reached[0].second;
        EXPECT_EQ(r.kind, c.target.members.value(QStringLiteral("pbRegim")).toString());
        EXPECT_EQ(r.key, -1);
        EXPECT_TRUE(r.isNew);
        EXPECT_EQ(r.party, -1);
        ++commands;
    }
    EXPECT_EQ(commands, 9);
}

TEST_F(EditorOpeningTest, AKeyThatIsNoNumberOpensNothing)
{
    MainCommands::Target t{QStringLiteral("Invoice"),
                           {{QStringLiteral("pbRegim"), QStringLiteral("Invoice")}, {QStringLiteral("pbInvKey"), QStringLiteral("7 OR 1=1")}}};
    EXPECT_EQ(MainCommands::createDialog(t, nullptr), nullptr);
    ASSERT_EQ(fakeMessages().shown.size(), 1);
    EXPECT_TRUE(fakeMessages().shown[0].text.contains(QStringLiteral("7 OR 1=1")));

    // Until an editor is installed, the placeholder shows the typed request.
    EditorFactories::setEditor(t.window, nullptr);
    t.members[QStringLiteral("pbInvKey")] = QStringLiteral(" 12 ");
    auto d = MainCommands::createDialog(t, nullptr);
    auto* p = dynamic_cast<PlaceholderDialog*>(d.get());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->member(QStringLiteral("pbInvKey")).toString(), QStringLiteral("12"));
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
    QStringList windows;
    QVariantMap payments;
    fakeModal().handlers.push_back([&](QDialog& d) {
        auto& p = dynamic_cast<PlaceholderDialog&>(d);
        windows << p.window();
        payments = p.members();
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
    EXPECT_EQ(payments.value(QStringLiteral("pbRegim")).toString(), QStringLiteral("PaymentOrd"));
    EXPECT_EQ(payments.value(QStringLiteral("pbInvKey")).toInt(), 5);
    EXPECT_EQ(previewed, QList<qint32>{8});
}
