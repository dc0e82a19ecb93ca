// E-mail of a document up to the mail window, on both engines, with the
// window recorded instead of shown: the page in the data folder, the
// partner's address, subject, body, caption and the company's mail settings.
#include "../app/enginefixture.h"
#include "../app/sqliteshell.h"
#include "app/security/mailpassword.h"
#include "app/core/appstate.h"
#include "app/db/windowsession.h"
#include "eventwaits.h"
#include "fakes.h"
#include "mail/documenttohtml.h"
#include "mail/emaildocument.h"
#include "mail/previewmailservice.h"
#include "mail/htmlwriter.h"
#include "mail/ui/smtpmail.h"
#include "mail/statementtohtml.h"
#include <QDir>
#include <QTest>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <functional>

namespace {

// What the mail window was given when it opened.
struct Opened {
    // Holds the texts read from the window's boxes and title, the server, sender and login held by
    // its logic, and the entries of its attachment list.
    QString to, subject, body, caption, server, from, user, password;
    QStringList attachments;
};

}

// Fixture that fills the database with two customers, one with an e-mail address and one without,
// an invoice for each, a payment and a Company row. It wires up a session connection, the data
// folder and a preview service so that EmailDocument::Send can run up to the mail window.
class EmailDocumentTest : public ViewsEngineTest {
protected:
    void SetUp() override
    {
        ViewsEngineTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Customer 2, who has no e-mail address, owns invoice 1046. The payment's key is 7 and its
        // number is P-7.
        const QStringList rows = {
            "insert into Customer (CustomerKey, CustomNomer, CompanyName, Email) values (1, 'C1', 'Buyer', 'c@x.test')",
            "insert into Customer (CustomerKey, CustomNomer, CompanyName) values (2, 'C2', 'Silent')",
            "insert into Invoice (InvKey, InvNomer, Customer, Date, SubTotal, Total, BalanceDue) values "
            "(1, '1045', 1, '2026-12-14', 10, 10, 10)",
            "insert into Invoice (InvKey, InvNomer, Customer, Date, SubTotal, Total, BalanceDue) values "
            "(2, '1046', 2, '2026-12-14', 20, 20, 20)",
            "insert into Payment (PaymentKey, PaymentNomer, Customer, Date) values (7, 'P-7', 1, '2026-12-14')",
        };
        for (const QString& sql : rows)
            ASSERT_TRUE(db().exec(sql)) << sql.toStdString() << errorText();
        // The default company has authentication on and a server on a local port.
        setCompany(true, QStringLiteral("127.0.0.1:2525"));
        // A second connection to the same database is handed to the window session, so the code
        // under test reads through the session rather than through the fixture's db().
        auto shared = std::make_unique<Database>();
        ASSERT_TRUE(shared->open(m_params));
        windowSession().DbConnection = std::move(shared);
        // Pages are written into the temporary folder, whose files the tests then read and list.
        appState().DataFolder = data.path();
        windowSession().OwnCompanyName = QStringLiteral("Acme");
        windowSession().OwnCompanyEmail = QStringLiteral("shop@acme.test");
        PreviewMail::install(std::make_unique<PreviewMailService>(windowSession(), windowConnection, appState().iniPath()));
        // With no delay, email() finds the window already recorded when Send returns.
        EmailDocument::SetMailFormDelay(0);
    }
    // Restores the three-second delay and removes the service and the session connection, so a
    // later test starts from the program's defaults.
    void TearDown() override
    {
        PreviewMail::install(nullptr);
        EmailDocument::SetMailFormDelay(3000);
        windowSession().DbConnection.reset();
    }

    // The Company row with its mail settings; "Use authentication" on or off.
    void setCompany(bool authentication, const QString& smtp)
    {
        // The delete keeps exactly one Company row however often a test calls this.
        ASSERT_TRUE(db().exec(QStringLiteral("delete from Company")));
        // The binding puts the authentication flag in DefaultEmail, the login 'clerk' in
        // PaymentTerm and the protected form of "pa ss" in Type. The window is expected to show
        // these as its user and password.
        ASSERT_TRUE(db().exec(QStringLiteral("insert into Company (CompanyKey, CompanyName, Email, SMTP, DefaultEmail, "
                                             "PaymentTerm, Type) values (1, 'Acme', 'shop@acme.test', ?, ?, 'clerk', ?)"),
                              {smtp, authentication ? 1 : 0, *MailPassword::protect(QStringLiteral("pa ss"))}))
            << errorText();
        // An empty server is kept in the session as a single blank.
        windowSession().OwnCompanySmtp = smtp.isEmpty() ? QStringLiteral(" ") : smtp;
    }

    // Runs the e-mail with the window recorded; nothing when it did not open.
    std::optional<Opened> email(const QString& kind, const QList<qint32>& keys, qint32 key,
                                const std::function<void(SMTPmail&)>& inWindow = {})
    {
        // Queues a handler for the next modal dialog. If it is the mail window, the handler copies
        // its fields, runs inWindow and clicks Exit.
        std::optional<Opened> opened;
        fakeModal().handlers.push_back([&](QDialog& d) {
            auto* w = qobject_cast<SMTPmail*>(&d);
            // Any other dialog class fails the test and is closed with result 0.
            EXPECT_NE(w, nullptr) << d.metaObject()->className();
            if (!w)
                return 0;
            Opened o;
            o.to = w->findChild<QLineEdit*>(QStringLiteral("Tobox"))->text();
            o.subject = w->findChild<QLineEdit*>(QStringLiteral("Subjekt"))->text();
            o.body = w->findChild<QPlainTextEdit*>(QStringLiteral("Mailtxt"))->toPlainText();
            o.caption = w->windowTitle();
            auto* list = w->findChild<QListWidget*>(QStringLiteral("AttachmentList"));
            for (int i = 0; i < list->count(); ++i)
                o.attachments << list->item(i)->text();
            o.server = w->logic().pbMailServer;
            o.from = w->logic().pbEmailFrom;
            o.user = w->logic().strAuthUser;
            o.password = w->logic().strAuthPass;
            opened = o;
            if (inWindow)
                inWindow(*w);
            w->findChild<QPushButton*>(QStringLiteral("Exit"))->click();
            // Leaving the window must wipe the password from its logic.
            EXPECT_TRUE(w->logic().strAuthPass.isEmpty());
            return 0;
        });
        // The period from December 1 to 31 is the one the statement page is built for, as the
        // statement check in the first test confirms.
        EmailDocument::Send(MailSender::of(windowSession(), windowConnection), kind, keys, key, QDate(2026, 12, 1), QDate(2026, 12, 31));
        // A window that never opened leaves the handler unused; clearing it stops it from catching
        // a later dialog.
        if (!opened)
            fakeModal().handlers.clear();
        return opened;
    }

    // The bytes HtmlWriter makes of the page built directly, or empty when there is no page, for
    // comparison with the file Send saved.
    QByteArray documentPage(const QString& kind, const QList<qint32>& keys)
    {
        const std::optional<QString> page = DocumentToHtml(db(), windowSession().formats(), appState().iniPath(), kind).page(keys);
        return page ? HtmlWriter::fileBytes(*page) : QByteArray();
    }

    TempDataFolder data;
};

// In these cases a partner without an address yields a single blank, and key 0 leaves the number
// out of the subject and body. The batch takes its subject and address from key 2, that is invoice
// 1046 of the silent customer.
TEST_P(EmailDocumentTest, TheWindowOpensAddressedAndFilled)
{
    const QString invoiceFile = data.file(QStringLiteral("Invoice.htm"));
    const struct Case {
        const char* name;
        QString kind;
        QList<qint32> keys;
        qint32 key;
        QString to, subject, body;
    } cases[] = {
        {"invoice", "Invoice", {1}, 1, "c@x.test", "Invoice # 1045", "Invoice # 1045 from Acme"},
        {"partner without e-mail", "Invoice", {2}, 2, " ", "Invoice # 1046", "Invoice # 1046 from Acme"},
        {"key 0", "Invoice", {1}, 0, "", "Invoice # ", "Invoice #  from Acme"},
        {"statement", "Customer", {1}, 1, "", "Statement ", "Customer #  from Acme"},
        {"payment", "Payment", {7}, 7, "c@x.test", "Payment # P-7", "Payment # P-7 from Acme"},
        {"two-key batch", "Invoice", {2, 1}, 2, " ", "Invoice # 1046", "Invoice # 1046 from Acme"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<Opened> o = email(c.kind, c.keys, c.key);
        ASSERT_TRUE(o) << fakeMessages().texts().join(" | ").toStdString();
        EXPECT_EQ(o->to, c.to);
        EXPECT_EQ(o->subject, c.subject);
        EXPECT_EQ(o->body, c.body);
        // The caption is "E-mail:" followed directly by the subject, with no space.
        EXPECT_EQ(o->caption, QStringLiteral("E-mail:") + c.subject);
        // Exactly one attachment: the page file named after the kind, in the data folder.
        const QString file = data.file(c.kind + QStringLiteral(".htm"));
        EXPECT_EQ(o->attachments, QStringList{file});
        EXPECT_EQ(o->server, "127.0.0.1:2525");
        EXPECT_EQ(o->from, "shop@acme.test");
        EXPECT_EQ(o->user, "clerk");
        EXPECT_EQ(o->password, "pa ss");
        // Each invoice case is checked right after its own Send, because the next case of the kind
        // overwrites the same file.
        if (c.kind == QLatin1String("Invoice")) {
            EXPECT_EQ(testFile::bytes(file), documentPage(c.kind, c.keys));
        }
    }
    // No case may raise a message box.
    EXPECT_TRUE(fakeMessages().shown.isEmpty()) << fakeMessages().texts().join(" | ").toStdString();
    // Both documents of the batch are in the one file, which the last e-mail
    // of the kind replaced.
    const QByteArray both = testFile::bytes(invoiceFile);
    EXPECT_TRUE(both.contains("1045") && both.contains("1046"));
    EXPECT_LT(both.indexOf("1046"), both.indexOf("1045"));
    // One file per kind, no more.
    EXPECT_EQ(QDir(data.path()).entryList({QStringLiteral("*.htm")}, QDir::Files),
              (QStringList{"Customer.htm", "Invoice.htm", "Payment.htm"}));
    // The statement's page was built for its period.
    const std::optional<QString> statement =
        StatementToHtml(db(), windowSession().formats(), appState().iniPath(), QStringLiteral("Customer")).page({1}, QDate(2026, 12, 1), QDate(2026, 12, 31));
    ASSERT_TRUE(statement);
    EXPECT_EQ(testFile::bytes(data.file(QStringLiteral("Customer.htm"))), HtmlWriter::fileBytes(*statement));
}

// A partner without an address: Send refuses the single blank.
TEST_P(EmailDocumentTest, SendRefusesTheBlankAddress)
{
    bool refused = false;
    // Clicking send with the single-blank address must raise exactly one message and leave the
    // window idle.
    ASSERT_TRUE(email(QStringLiteral("Invoice"), {2}, 2, [&](SMTPmail& w) {
        w.findChild<QPushButton*>(QStringLiteral("SendMimeConnect"))->click();
        refused = fakeMessages().texts() == QStringList{QStringLiteral("To: Is not correct!")};
        EXPECT_FALSE(w.logic().busy());
    }));
    EXPECT_TRUE(refused) << fakeMessages().texts().join(" | ").toStdString();
}

// The company's settings decide whether the window opens and with what login.
TEST_P(EmailDocumentTest, TheCompanySettingsAreReadAtEachCall)
{
    // Without authentication the login and password come out empty although the row still stores
    // them.
    setCompany(false, QStringLiteral("mail.acme.test"));
    std::optional<Opened> o = email(QStringLiteral("Invoice"), {1}, 1);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->server, "mail.acme.test");
    EXPECT_TRUE(o->user.isEmpty());
    EXPECT_TRUE(o->password.isEmpty());

    // An empty server opens no window and names the SMTP setting.
    setCompany(true, QString());
    EXPECT_FALSE(email(QStringLiteral("Invoice"), {1}, 1));
    EXPECT_EQ(fakeMessages().texts(), QStringList{"Note the SMTP in settings of the  your Company"});

    fakeMessages().shown.clear();
    // With no Company row the session still holds a server, yet Send opens no window and raises a
    // different message. So the row is read at each call, not the session's value.
    ASSERT_TRUE(db().exec(QStringLiteral("delete from Company")));
    windowSession().OwnCompanySmtp = QStringLiteral("mail.acme.test");
    EXPECT_FALSE(email(QStringLiteral("Invoice"), {1}, 1));
    EXPECT_EQ(fakeMessages().texts(), QStringList{"Note the SMTP server in settings of the  your Company"});
}

// The box that says the mail settings are missing waits for the user as long
// as they like; meanwhile another program saves to the file at once: the
// Company row was read to the end before it opened.
TEST_P(EmailDocumentTest, TheSettingsBoxHoldsNoReadOfTheFile)
{
    // Only a file database can keep another program's write waiting, so the PostgreSQL instance is
    // skipped.
    if (isPg())
        GTEST_SKIP() << "a server's reads keep no other program's write waiting";
    REQUIRE_TOOL("sqlite3");
    const struct Case {
        const char* name;
        QString smtp;
        bool companyRow;
        QString box;
    } cases[] = {
        {"no server", QString(), true, "Note the SMTP in settings of the  your Company"},
        {"no Company row", "mail.acme.test", false, "Note the SMTP server in settings of the  your Company"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setCompany(true, c.smtp);
        if (!c.companyRow) {
            ASSERT_TRUE(db().exec(QStringLiteral("delete from Company")));
        }
        fakeMessages().shown.clear();
        // Each case writes a new address, so the second case cannot pass on the first case's
        // write.
        const QString address = QStringLiteral("new%1@x.test").arg(++n);
        QString said = QStringLiteral("the box never opened");
        // Runs while the box is open: the sqlite3 tool writes to the file from outside, and its
        // error text ends up in said, which is empty when the write went through.
        fakeMessages().whileOpen = [&](const MessageRequest&) {
            said = SqliteShell::writeNow(m_params.file,
                                         QStringLiteral("update Customer set Email = '%1' where CustomerKey = 1").arg(address));
        };
        EXPECT_FALSE(email(QStringLiteral("Invoice"), {1}, 1));
        fakeMessages().whileOpen = nullptr;
        EXPECT_EQ(fakeMessages().texts(), QStringList{c.box});
        EXPECT_EQ(said, QString()) << said.toStdString();
        // The outside write is visible through the fixture's connection.
        EXPECT_EQ(db().scalar(QStringLiteral("select Email from Customer where CustomerKey = 1")).toString(), address);
    }
}

// No page (a missing document), no window and no word; a data folder that
// cannot be written is named in a box.
TEST_P(EmailDocumentTest, NoPageOrNoFileOpensNoWindow)
{
    // A missing document gives no page, so there is no window, no box and no file.
    EXPECT_FALSE(email(QStringLiteral("Invoice"), {99}, 99));
    EXPECT_TRUE(fakeMessages().shown.isEmpty());
    EXPECT_FALSE(QFile::exists(data.file(QStringLiteral("Invoice.htm"))));

    // A data folder that does not exist makes the save fail, and exactly one box is raised.
    appState().DataFolder = data.file(QStringLiteral("missing/folder"));
    EXPECT_FALSE(email(QStringLiteral("Invoice"), {1}, 1));
    EXPECT_EQ(fakeMessages().shown.size(), 1);
}

// Runs every test of the fixture once per database engine.
INSTANTIATE_ON_BOTH_ENGINES(EmailDocumentTest);

// The pause before the window is asked of the clock: EmailDocument returns
// at once and the window opens only once the pause has passed. The page
// itself does not matter here.
TEST(EmailDocumentPauseTest, TheWindowOpensAfterThePauseWithoutBlocking)
{
    // Returns a fixed page for any kind and keys, so the test needs no documents.
    struct OnePage : PreviewMailService {
        OnePage() : PreviewMailService(windowSession(), windowConnection, appState().iniPath()) {}
        QString toHtml(const QString&, const QList<qint32>&, const QDate&, const QDate&) override
        {
            return QStringLiteral("<html><body>page</body></html>");
        }
    };
    TempDataFolder data;
    QTemporaryDir dir;
    DbParams params;
    params.engine = DbEngine::Sqlite;
    params.file = tempSqlitePath(dir);
    auto shared = std::make_unique<Database>();
    ASSERT_TRUE(shared->open(params));
    ASSERT_TRUE(SchemaCatalogue::get().createSchema(*shared));
    // The Company row has a server but no authentication flag.
    ASSERT_TRUE(shared->exec(QStringLiteral("insert into Company (CompanyKey, CompanyName, SMTP) values (1, 'Acme', 'm.test')")));
    windowSession().DbConnection = std::move(shared);
    windowSession().OwnCompanySmtp = QStringLiteral("m.test");
    PreviewMail::install(std::make_unique<OnePage>());
    bool opened = false;
    // Records only whether the dialog that opened is the mail window.
    fakeModal().handlers.push_back([&](QDialog& d) {
        opened = qobject_cast<SMTPmail*>(&d) != nullptr;
        return 0;
    });
    // The program's own pause, three seconds.
    EmailDocument::Send(MailSender::of(windowSession(), windowConnection), QStringLiteral("Customer"), {1}, 1, QDate(), QDate());
    // Send has returned, and the window has not opened.
    EXPECT_FALSE(opened);
    // Exactly one pause was asked of the fake clock, 3000 ms long.
    EXPECT_EQ(fakeClock().pauses, QList<int>{3000});
    // The page file is written before the pause, not after it.
    EXPECT_TRUE(QFile::exists(data.file(QStringLiteral("Customer.htm"))));
    // The event loop alone does not end the pause; only its length does.
    EXPECT_TRUE(drainEvents());
    // At 2999 ms the window is still closed; one more millisecond opens it, and the handler is
    // used up.
    fakeClock().advance(2999);
    EXPECT_FALSE(opened);
    fakeClock().advance(1);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(fakeModal().handlers.empty());

    // This test has no fixture, so it restores the delay, the service and the connection itself.
    EmailDocument::SetMailFormDelay(3000);
    PreviewMail::install(nullptr);
    windowSession().DbConnection.reset();
}
