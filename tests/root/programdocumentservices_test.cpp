/*
 * Checks ProgramDocumentServices, which wraps a picker object. Picks and finds go to the pickers
 * it was built with, while output requests open the program's own windows. FakeDocumentServices
 * records the requests and hands back queued answers, RecordingWindows captures the window
 * requests, and fakeModal handlers stand in for each modal dialog in the order they were queued.
 * The last test installs a template-designer factory to read the help context sent for each
 * document kind.
 */
#include "app/db/windowsession.h"
#include "programdocumentservices.h"
#include "app/core/windowregistry.h"
#include "app/core/windowrequests.h"
#include "documents/editor/typednumberpickers.h"
#include "fakedocumentservices.h"
#include "fakes.h"
#include "printtesttools.h"
#include "recordingwindows.h"
#include "testenv.h"
#include <QDialog>
#include <gtest/gtest.h>

// The editors choose through the pickers the program gives its services,
// as those pickers place them.
TEST(ProgramDocumentServicesTest, ChoicesGoToThePickersItWasGiven)
{
    // A reference is kept so the fake can still be inspected once ownership moves into s.
    auto pickers = std::make_unique<FakeDocumentServices>();
    FakeDocumentServices& fake = *pickers;
    // Queued answers are used in order: the first card pick gets 7, the second 8.
    fake.cards = {7, 8};
    fake.documents = {12};
    fake.finds = {QStringLiteral("bolt")};
    ProgramDocumentServices s(std::move(pickers));
    EXPECT_EQ(s.pickCard(QStringLiteral("Vendor"), 3), 7);
    EXPECT_EQ(s.pickCardAt(QStringLiteral("Product"), -1, {}), 8);
    EXPECT_EQ(s.pickDocumentAt(QStringLiteral("Invoice"), 4, {}), 12);
    // With the one queued document used up, the expected answer is -1.
    EXPECT_EQ(s.pickDocument(QStringLiteral("Order"), -1), -1);
    EXPECT_EQ(s.askFind(), std::optional<QString>(QStringLiteral("bolt")));
    // Each pick is recorded as its name and starting key; the extra argument of the At calls is
    // not part of the record.
    EXPECT_EQ(fake.cardRequests, (QList<QPair<QString, qint32>>{{QStringLiteral("Vendor"), 3}, {QStringLiteral("Product"), -1}}));
    EXPECT_EQ(fake.documentRequests, (QList<QPair<QString, qint32>>{{QStringLiteral("Invoice"), 4}, {QStringLiteral("Order"), -1}}));
    // The outputs are the program's own, never the pickers'.
    fakeModal().handlers.push_back([](QDialog&) { return int(QDialog::Rejected); });
    RecordingWindows recorded;
    // Options output goes to the program's print-options window, which the queued handler rejects.
    s.output(DocumentServices::Output::Options, QStringLiteral("Invoice"), 0);
    EXPECT_TRUE(fake.outputs.isEmpty());
    EXPECT_EQ(recorded.of<OpenPrintOptions>().size(), 1);
}

TEST(ProgramDocumentServicesTest, OtherSubsystemsWindowsOpenByName)
{
    // Uses the real TypedNumberPickers over the window session rather than a fake.
    ProgramDocumentServices s(std::make_unique<TypedNumberPickers>(windowSession()));
    RecordingWindows recorded;
    QStringList windows;
    // Three handlers, one for each dialog the three calls below are expected to open, each
    // recording the dialog's object name.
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
    // Expected to return false once the payments dialog is rejected.
    EXPECT_FALSE(s.showPayments(QStringLiteral("PaymentOrd"), 5, QStringLiteral("SO-5"), 3));
    s.output(DocumentServices::Output::Options, QStringLiteral("POrder"), 0);
    s.output(DocumentServices::Output::Preview, QStringLiteral("Invoice"), 8);
    EXPECT_EQ(windows, (QStringList{QStringLiteral("PaymentInv"), QStringLiteral("frmProperties"),
                                    QStringLiteral("frmPreview")}));
    ASSERT_EQ(recorded.of<OpenPayments>().size(), 1);
    // The payments request carries all four arguments unchanged.
    EXPECT_TRUE((recorded.of<OpenPayments>()[0] == OpenPayments{QStringLiteral("PaymentOrd"), 5, QStringLiteral("SO-5"), 3}));
    ASSERT_EQ(recorded.of<OpenPrintOptions>().size(), 1);
    // The print-options request belongs to the Documents family, and its title is the kind
    // followed by " Options".
    EXPECT_TRUE((recorded.of<OpenPrintOptions>()[0]
                 == OpenPrintOptions{OpenPrintOptions::Family::Documents, QStringLiteral("POrder"), QStringLiteral("POrder Options")}));
    EXPECT_EQ(previewed, QList<qint32>{8});
}

// The editors' "Template" hands the designer their help context: sale
// orders have a page of their own.
TEST(ProgramDocumentServicesTest, TheHelpContextFollowsTheKind)
{
    Fakes fakes;
    TempDataFolder data;
    QList<OpenTemplateDesigner> opened;
    // The factory records each request and returns an empty dialog, which the handler queued for
    // each kind then closes.
    WindowRegistry::install<OpenTemplateDesigner>([&](const OpenTemplateDesigner& t, QWidget*) {
        opened << t;
        return std::make_unique<QDialog>();
    });
    for (const char* kind : {"Order", "Invoice", "POrder", "Receiver", "Payment", "PaymentVen"}) {
        fakeModal().handlers.push_back([](QDialog&) { return 0; });
        // A new services object for each kind, so nothing carries from one kind to the next.
        ProgramDocumentServices(std::make_unique<TypedNumberPickers>(windowSession()))
            .output(DocumentServices::Output::Template, QString::fromLatin1(kind), 1);
    }
    // Removes the factory so later tests find no designer installed.
    WindowRegistry::reset();
    ASSERT_EQ(opened.size(), 6);
    // Order (sale orders) gets 1016; the other five kinds all get 1019.
    EXPECT_EQ(opened[0].help, 1016);
    for (int i = 1; i < 6; ++i)
        EXPECT_EQ(opened[i].help, 1019) << i;
    EXPECT_EQ(opened[1].section, "Invoice");
    EXPECT_EQ(opened[1].kind, "Invoice");
    // The template file is the kind's name with ".dtm" in the data folder.
    EXPECT_EQ(opened[1].file, data.file(QStringLiteral("Invoice.dtm")));
}
