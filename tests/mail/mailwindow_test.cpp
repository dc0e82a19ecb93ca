// E-mail as a clerk sends it from the real main window on the demo database:
// the mail settings typed on the company page, the customer's address on
// the card, E-mail in the invoice, the payment and the statement preview,
// Send in the mail window, and what a local mail server (STARTTLS, login)
// stores.
#include "app/db/windowsession.h"
#include "app/core/appstate.h"
#include "../documents/demomainwindow.h"
#include "app/db/windowsession.h"
#include "app/company/ui/companypage.h"
#include "documents/cards/partycard.h"
#include "documents/cards/ui/partycardwindow.h"
#include "lists/ui/filter.h"
#include "lists/listmodel.h"
#include "lists/ui/listpage.h"
#include "eventwaits.h"
#include "localsmtpserver.h"
#include "testenv.h"
#include "mail/documenttohtml.h"
#include "mail/emaildocument.h"
#include "hostedlists.h"
#include "mail/htmlwriter.h"
#include "mail/previewmailservice.h"
#include "mail/ui/smtpmail.h"
#include "printing/ui/previewwindow.h"
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QJsonArray>
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QTcpSocket>
#include <QToolButton>

namespace {
// Positions passed to ChangeTab to bring up the customer, invoice and payment lists.
constexpr int CustomerTab = 6, InvoiceTab = 8, PaymentTab = 9;
// The login the server is started with and the clerk types. expectDelivered checks that the
// password never appears in what the window shows, whether as typed or in Base64.
const QString kUser = QStringLiteral("clerk");
const QString kPassword = QStringLiteral("s3cret pass");
const QString kAddress = QStringLiteral("buyer@shop.test");

// What the mail window showed after Send.
struct Sent {
    // Read right after the Send click; the button must be disabled until the run ends.
    bool disabledWhileSending = false;
    // status, percent and log are read from the window once Send is enabled again. caption is the
    // window title, which carries the subject.
    QString status, percent, log, caption;
    QStringList attachments;
};
}

// Runs each test on the demo database in the real main window, against a local server that offers
// STARTTLS and needs a login. The fixture is parameterised by database engine.
class MailWindowTest : public DemoEditorWindowTest {
protected:
    void SetUp() override
    {
        // Tool checks come before the base SetUp, so a missing python3 or openssl skips the test
        // before any window is built.
        REQUIRE_TOOL(QStringLiteral("/usr/bin/python3"));
        REQUIRE_TOOL(QStringLiteral("openssl"));
        DemoEditorWindowTest::SetUp();
        // The base SetUp may skip or fail, and nothing below should run then.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(certificates.isValid());
        ASSERT_TRUE(LocalSmtpServer::makeCertificate(certificates.path(), &certificate, &key));
        // plainAuth is false, so the server takes the login only after STARTTLS.
        server = std::make_unique<LocalSmtpServer>(LocalSmtpServer::Options{certificate, key, kUser, kPassword, false});
        ASSERT_TRUE(server->started()) << server->error().toStdString();
        // The test's own authority, as a company would install its server's.
        systemTls = QSslConfiguration::defaultConfiguration();
        QSslConfiguration trusted = systemTls;
        trusted.setCaCertificates(trusted.caCertificates() + QSslCertificate::fromPath(certificate));
        QSslConfiguration::setDefaultConfiguration(trusted);
        // Set to 0 for the test and back to 3000 in TearDown.
        EmailDocument::SetMailFormDelay(0);
    }
    void TearDown() override
    {
        QSslConfiguration::setDefaultConfiguration(systemTls);
        EmailDocument::SetMailFormDelay(3000);
        // Removes the preview mail service one test installs, so it does not carry over to the
        // next.
        PreviewMail::install(nullptr);
        DemoEditorWindowTest::TearDown();
    }

    // The company page: server, sender, "Use authentication", user and
    // password typed and saved.
    void typeMailSettings()
    {
        ASSERT_TRUE(main->runCommand(QStringLiteral("cmdCompany")));
        auto* page = qobject_cast<CompanyPage*>(main->hostedPage());
        ASSERT_NE(page, nullptr);
        // The login user goes into the box named PaymentTerm, next to the server and sender boxes.
        type(page->textBox(QStringLiteral("SMTP")), server->address());
        type(page->textBox(QStringLiteral("Email")), QStringLiteral("office@demo.test"));
        // Clicks only when unchecked, since a click toggles the box.
        if (!page->chkAuthentication->isChecked())
            QTest::mouseClick(page->chkAuthentication, Qt::LeftButton);
        ASSERT_TRUE(page->chkAuthentication->isChecked());
        type(page->textBox(QStringLiteral("PaymentTerm")), kUser);
        type(page->txtPassword, kPassword);
        QTest::mouseClick(page->cmdOK, Qt::LeftButton);
        // The saved SMTP column proves OK wrote the page. The Type column must not hold the
        // password as typed.
        ASSERT_EQ(one(QStringLiteral("SELECT SMTP FROM Company")).toString(), server->address());
        ASSERT_FALSE(one(QStringLiteral("SELECT Type FROM Company")).toString().contains(kPassword));
    }

    // The customer's card from the Customers tab, the address typed and saved.
    void giveAddress(qint32 customer)
    {
        main->ChangeTab(CustomerTab);
        ListPage* page = hostedList(*main);
        ASSERT_NE(page, nullptr);
        // The row must be current before Edit, because the card opens on the current row.
        page->setCurrentRow(page->logic().model()->rowOfKey(customer));
        // The card opens modally inside cmdEdit_Click, so its handler is queued before the click.
        // A dialog of another type fails the expectation and is answered with 0.
        fakeModal().handlers.push_back([](QDialog& d) {
            auto* card = qobject_cast<PartyCardWindow*>(&d);
            EXPECT_NE(card, nullptr) << d.metaObject()->className();
            if (!card)
                return 0;
            card->show();
            type(card->box(PartyCard::Email), kAddress);
            QTest::mouseClick(card->okButton(), Qt::LeftButton);
            return 1;
        });
        page->cmdEdit_Click();
        // The address is read back from the database to prove the card saved it.
        ASSERT_EQ(one(QStringLiteral("SELECT Email FROM Customer WHERE CustomerKey = ?"), {customer}).toString(), kAddress);
    }

    // The mail window as the user meets it: what `first` types, Send, wait
    // for the server, Exit.
    void sendInWindow(Sent& sent, const std::function<void(SMTPmail&)>& first = {})
    {
        // Only queues the handler; the mail window opens later, from an E-mail button. The handler
        // then fills `sent`, which must still exist at that point.
        fakeModal().handlers.push_back([this, &sent, first](QDialog& d) {
            auto* w = qobject_cast<SMTPmail*>(&d);
            EXPECT_NE(w, nullptr) << d.metaObject()->className();
            if (!w)
                return 0;
            w->show();
            if (first)
                first(*w);
            auto* send = w->findChild<QPushButton*>(QStringLiteral("SendMimeConnect"));
            QTest::mouseClick(send, Qt::LeftButton);
            // Read at once after the click, before the wait lets the run finish.
            sent.disabledWhileSending = !send->isEnabled();
            // Send enabled again marks the end of the run, success or failure, within 30 s.
            EXPECT_TRUE(QTest::qWaitFor([&] { return send->isEnabled(); }, 30000));
            sent.status = w->findChild<QLabel*>(QStringLiteral("Process"))->text();
            sent.percent = w->findChild<QLabel*>(QStringLiteral("lblpcent"))->text();
            sent.log = w->findChild<QPlainTextEdit*>(QStringLiteral("DataArrival"))->toPlainText();
            sent.caption = w->windowTitle();
            auto* list = w->findChild<QListWidget*>(QStringLiteral("AttachmentList"));
            for (int i = 0; i < list->count(); ++i)
                sent.attachments << list->item(i)->text();
            // A picture of the window is kept per engine in the test output.
            w->grab().save(testOutputDir() + QStringLiteral("/mail-window-") + engine() + QStringLiteral(".png"));
            QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Exit")), Qt::LeftButton);
            return 0;
        });
    }

    // One message stored for the address, its attachment the file of the
    // data folder; the login received exactly; the password nowhere shown.
    void expectDelivered(const Sent& sent, const QString& fileName)
    {
        EXPECT_TRUE(sent.disabledWhileSending);
        EXPECT_EQ(sent.status, QStringLiteral("Email has been sent!"));
        EXPECT_EQ(sent.percent, QStringLiteral("100%"));
        const QString file = data.file(fileName);
        // The window lists the attachment's full path in the data folder, while the server sees
        // only its file name.
        EXPECT_EQ(sent.attachments, QStringList{file});
        ASSERT_EQ(server->messageCount(), 1);
        EXPECT_EQ(server->recipients(1), QStringList{kAddress});
        const QJsonObject m = server->parsed(1);
        EXPECT_EQ(m["to"].toString(), kAddress);
        EXPECT_EQ(m["from"].toString(), "office@demo.test");
        // The subject is the caption without its "E-mail:" prefix.
        EXPECT_EQ(m["subject"].toString(), sent.caption.mid(QStringLiteral("E-mail:").size()));
        const QJsonArray parts = m["attachments"].toArray();
        ASSERT_EQ(parts.size(), 1);
        EXPECT_EQ(parts[0].toObject()["filename"].toString(), fileName);
        const QByteArray bytes = testFile::bytes(file);
        EXPECT_FALSE(bytes.isEmpty());
        // The stored attachment decodes to the same bytes as the file on disk.
        EXPECT_EQ(QByteArray::fromBase64(parts[0].toObject()["data"].toString().toLatin1()), bytes);
        // Exactly one login arrives, user and password as given, on one line.
        EXPECT_EQ(server->logins(), kUser + QLatin1Char(' ') + kPassword + QLatin1Char('\n'));
        // The password must not show in the log, the status or any message box. This holds both as
        // typed and in the Base64 form an AUTH exchange would carry.
        for (const QString& shown : QStringList{sent.log, sent.status, fakeMessages().texts().join('\n')}) {
            EXPECT_FALSE(shown.contains(QStringLiteral("s3cret")));
            EXPECT_FALSE(shown.contains(QString::fromLatin1(kPassword.toUtf8().toBase64())));
        }
    }

    // The record's editor opened from its tab, and its E-mail button; `inEditor`
    // runs in the open editor first.
    void emailFromEditor(int tab, qint32 key, const std::function<void()>& inEditor = {})
    {
        main->ChangeTab(tab);
        ListPage* page = hostedList(*main);
        ASSERT_NE(page, nullptr);
        page->setCurrentRow(page->logic().model()->rowOfKey(key));
        // push_front puts the editor's handler ahead of the mail window's, which was queued
        // earlier with push_back. The order matters because the editor opens first and the mail
        // window opens from within it.
        fakeModal().handlers.push_front([inEditor](QDialog& d) {
            d.show();
            if (inEditor)
                inEditor();
            auto* email = d.findChild<QAbstractButton*>(QStringLiteral("cmdEmail"));
            EXPECT_NE(email, nullptr) << d.metaObject()->className();
            if (email)
                QTest::mouseClick(email, Qt::LeftButton);
            d.close();
            return 0;
        });
        page->cmdEdit_Click();
        // An empty queue shows both handlers ran: the editor opened and, from it, the mail window.
        EXPECT_TRUE(fakeModal().handlers.empty());
    }

    // Used only in the screenshot's file name.
    QString engine() const { return GetParam() == DbEngine::Postgres ? QStringLiteral("pg") : QStringLiteral("sqlite"); }

    QTemporaryDir certificates;
    QString certificate, key;
    std::unique_ptr<LocalSmtpServer> server;
    QSslConfiguration systemTls;
};

TEST_P(MailWindowTest, TheDemoInvoiceGoesToItsCustomer)
{
    typeMailSettings();
    if (HasFatalFailure())
        return;
    // Takes the demo's first invoice, its customer and its number. The number is trimmed so it
    // compares with the caption.
    const qint32 invoice = one(QStringLiteral("SELECT MIN(InvKey) FROM Invoice")).toInt();
    const qint32 customer = one(QStringLiteral("SELECT Customer FROM Invoice WHERE InvKey = ?"), {invoice}).toInt();
    const QString number = one(QStringLiteral("SELECT InvNomer FROM Invoice WHERE InvKey = ?"), {invoice}).toString().trimmed();
    giveAddress(customer);
    if (HasFatalFailure())
        return;

    QByteArray exported;
    Sent sent;
    // Queued before the editor is opened; emailFromEditor puts the editor's handler ahead of this
    // one.
    sendInWindow(sent);
    // inEditor builds the page while the editor is open, as Export would, so the attachment can be
    // compared with it byte for byte.
    emailFromEditor(InvoiceTab, invoice, [&] {
        // The page "Export to html" writes for the invoice, as the window stands.
        const std::optional<QString> html = DocumentToHtml(db(), windowSession().formats(), appState().iniPath(), QStringLiteral("Invoice")).page({invoice});
        EXPECT_TRUE(html && html->contains(number));
        if (html)
            exported = HtmlWriter::fileBytes(*html);
    });
    EXPECT_EQ(sent.caption, QStringLiteral("E-mail:Invoice # ") + number);
    expectDelivered(sent, QStringLiteral("Invoice.htm"));
    // The attached file must equal the page built in the editor.
    EXPECT_EQ(testFile::bytes(data.file(QStringLiteral("Invoice.htm"))), exported);
}

TEST_P(MailWindowTest, ThePaymentAndTheStatementTakeTheSameRoad)
{
    // The payment and statement mail run through the preview mail service, installed here and
    // removed in TearDown.
    PreviewMail::install(std::make_unique<PreviewMailService>(windowSession(), windowConnection, appState().iniPath()));
    typeMailSettings();
    if (HasFatalFailure())
        return;
    const qint32 payment = one(QStringLiteral("SELECT MIN(PaymentKey) FROM Payment")).toInt();
    const qint32 customer = one(QStringLiteral("SELECT Customer FROM Payment WHERE PaymentKey = ?"), {payment}).toInt();
    giveAddress(customer);
    if (HasFatalFailure())
        return;

    Sent sent;
    sendInWindow(sent);
    emailFromEditor(PaymentTab, payment);
    expectDelivered(sent, QStringLiteral("Payment.htm"));

    // The statement's preview: the To box starts empty, the clerk types the address.
    main->ChangeTab(CustomerTab);
    ListPage* page = hostedList(*main);
    ASSERT_NE(page, nullptr);
    // Opens the statement preview for the customer. The visible PreviewWindow among the top-level
    // widgets is taken as the one it opened.
    runStatement(*page, customer, QStringLiteral("2026-03-01"), QStringLiteral("2026-03-31"));
    PreviewWindow* preview = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<PreviewWindow*>(w); p && p->isVisible())
            preview = p;
    ASSERT_NE(preview, nullptr);
    Sent statement;
    // The statement brings no address, so the handler types it into the empty To box.
    sendInWindow(statement, [](SMTPmail& w) {
        auto* to = w.findChild<QLineEdit*>(QStringLiteral("Tobox"));
        EXPECT_TRUE(to->text().isEmpty());
        QTest::keyClicks(to, kAddress);
    });
    // Counted first because the payment's message is already stored.
    const int before = server->messageCount();
    preview->findChild<QToolButton*>(QStringLiteral("cmdEmail"))->click();
    preview->close();
    EXPECT_TRUE(fakeModal().handlers.empty());
    EXPECT_EQ(statement.status, QStringLiteral("Email has been sent!"));
    // The caption ends with a blank after "Statement".
    EXPECT_EQ(statement.caption, QStringLiteral("E-mail:Statement "));
    ASSERT_EQ(server->messageCount(), before + 1);
    const QJsonArray parts = server->parsed(before + 1)["attachments"].toArray();
    ASSERT_EQ(parts.size(), 1);
    EXPECT_EQ(parts[0].toObject()["filename"].toString(), "Customer.htm");
    EXPECT_EQ(QByteArray::fromBase64(parts[0].toObject()["data"].toString().toLatin1()),
              testFile::bytes(data.file(QStringLiteral("Customer.htm"))));
}

// Runs every MailWindowTest once on each database engine.
INSTANTIATE_ON_BOTH_ENGINES(MailWindowTest);

// Exit while a message is under way: the window closes, the connection goes
// and nothing more is sent or shown.
TEST(MailWindowExitTest, ExitWhileSendingClosesTheConnection)
{
    // A bare TCP peer that greets once and records what the client sends but never replies, so the
    // session stalls after EHLO.
    QTcpServer peer;
    ASSERT_TRUE(peer.listen(QHostAddress::LocalHost));
    QByteArray heard;
    QTcpSocket* connection = nullptr;
    // connection is set only here, when the client connects; the later wait on its state depends
    // on that.
    QObject::connect(&peer, &QTcpServer::newConnection, [&] {
        connection = peer.nextPendingConnection();
        connection->write("220 slow.test ESMTP\r\n");
        QObject::connect(connection, &QTcpSocket::readyRead, [&] { heard += connection->readAll(); });
    });
    SMTPmail w;
    // The window is given server and sender directly, with no company settings.
    w.logic().pbMailServer = QStringLiteral("127.0.0.1:%1").arg(peer.serverPort());
    w.logic().pbEmailFrom = QStringLiteral("office@demo.test");
    w.load(QStringLiteral("a@b.test"), QStringLiteral("Invoice # 1"), QStringLiteral("Invoice # 1 from Acme"));
    w.show();
    auto* send = w.findChild<QPushButton*>(QStringLiteral("SendMimeConnect"));
    QTest::mouseClick(send, Qt::LeftButton);
    EXPECT_FALSE(send->isEnabled());
    // The server greets and hears EHLO, then keeps silent.
    ASSERT_TRUE(QTest::qWaitFor([&] { return heard.contains("\r\n"); }, 10000));
    EXPECT_TRUE(heard.startsWith("EHLO "));
    auto* status = w.findChild<QLabel*>(QStringLiteral("Process"));
    // The status before Exit must still stand after the late reply.
    const QString before = status->text();
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("Exit")), Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    // The peer's socket going unconnected shows the window closed its side.
    EXPECT_TRUE(QTest::qWaitFor([&] { return connection->state() == QAbstractSocket::UnconnectedState; }, 10000));
    // A reply after the close cannot reach the window; what the close
    // queued on the window's side has run once the loop is drained.
    connection->write("250 late reply\r\n");
    // drainEvents runs whatever the close queued. After it, no handler may have touched the status
    // or log.
    ASSERT_TRUE(drainEvents());
    EXPECT_EQ(status->text(), before);
    EXPECT_FALSE(w.findChild<QPlainTextEdit*>(QStringLiteral("DataArrival"))->toPlainText().contains("late"));
    // The session never got past EHLO, so no MAIL FROM was sent.
    EXPECT_FALSE(heard.contains("MAIL FROM"));
    // The password field is empty after Exit.
    EXPECT_TRUE(w.logic().strAuthPass.isEmpty());
}

// A recipient the server refuses: the run stops there, the bar does not
// stand at 100 % beside the failure, a screen reader hears the whole status,
// and the next Send serves only those who have not had the mail.
TEST(MailWindowRefusalTest, TheNextSendGoesOnlyToThoseNotYetServed)
{
    REQUIRE_TOOL(QStringLiteral("/usr/bin/python3"));
    TempDataFolder data;
    LocalSmtpServer server({QString(), QString(), QString(), QString(), false}, {QStringLiteral("gone@shop.test")});
    ASSERT_TRUE(server.started()) << server.error().toStdString();
    SMTPmail w;
    w.logic().pbMailServer = server.address();
    w.logic().pbEmailFrom = QStringLiteral("office@demo.test");
    // The To box starts empty so the test types the recipients itself; the subject gives the
    // caption.
    w.load(QString(), QStringLiteral("Invoice # 1"), QStringLiteral("Invoice # 1 from Acme"));
    w.show();
    // A screen reader names the window by the caption it shows.
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&w);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("E-mail:Invoice # 1"));
    EXPECT_EQ(window->text(QAccessible::Name), w.windowTitle());
    auto* to = w.findChild<QLineEdit*>(QStringLiteral("Tobox"));
    auto* send = w.findChild<QPushButton*>(QStringLiteral("SendMimeConnect"));
    auto* status = w.findChild<QLabel*>(QStringLiteral("Process"));
    auto* percent = w.findChild<QLabel*>(QStringLiteral("lblpcent"));
    // selectAll then typing replaces the whole To box. Send enabled again marks the run's end.
    const auto sendTo = [&](const QString& recipients) {
        to->selectAll();
        QTest::keyClicks(to, recipients);
        QTest::mouseClick(send, Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return send->isEnabled(); }, 30000));
    };

    // ann is accepted, then gone is refused and the run stops, so bob is not served: one message,
    // for ann only.
    sendTo(QStringLiteral("ann@shop.test, gone@shop.test, bob@shop.test"));
    ASSERT_EQ(server.messageCount(), 1);
    EXPECT_EQ(server.recipients(1), QStringList{QStringLiteral("ann@shop.test")});
    EXPECT_TRUE(status->text().startsWith(QStringLiteral("550"))) << status->text().toStdString();
    EXPECT_EQ(status->accessibleName(), QStringLiteral("Status: ") + status->text());
    // The bar shows 0% beside the failure, not 100%.
    EXPECT_EQ(percent->text(), QStringLiteral("0%"));
    EXPECT_EQ(percent->accessibleName(), QStringLiteral("Percent: 0%"));
    EXPECT_FALSE(w.findChild<QFrame*>(QStringLiteral("frm2"))->isVisible());
    // The reply is longer than the window is wide: it wraps, all of it shown.
    EXPECT_GE(status->height(), status->heightForWidth(status->width()));

    // ann was served already, so only bob gets this run's message.
    sendTo(QStringLiteral("ann@shop.test, bob@shop.test"));
    ASSERT_EQ(server.messageCount(), 2);
    EXPECT_EQ(server.recipients(2), QStringList{QStringLiteral("bob@shop.test")});
    EXPECT_EQ(status->text(), SmtpSession::sentText());
    EXPECT_EQ(percent->accessibleName(), QStringLiteral("Percent: 100%"));

    // Everyone in the list has had this mail, so nothing is sent and the status says so.
    sendTo(QStringLiteral("ann@shop.test, bob@shop.test"));
    EXPECT_EQ(server.messageCount(), 2);
    EXPECT_EQ(status->text(), SmtpMailLogic::alreadySentText());

    // Another message is a new mail: everyone gets it.
    QTest::keyClicks(w.findChild<QLineEdit*>(QStringLiteral("Subjekt")), QStringLiteral(" again"));
    // Editing the subject makes a new mail. The count goes from 2 to 4, one stored message per
    // recipient, as the earlier counts also show.
    sendTo(QStringLiteral("ann@shop.test, bob@shop.test"));
    EXPECT_EQ(server.messageCount(), 4);
}
