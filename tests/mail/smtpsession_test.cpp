/*
 * Tests SmtpSession against a LocalSmtpServer that records what it receives. Each test builds a
 * Mail with mailTo, sends it through a session made from the app's ini path, and then checks three
 * things: what the server stored (message count, envelope recipients, parsed headers, body and
 * attachments, logins), the session's signals and status text, and its log. Settings are read
 * through the ini path, so each test writes a setting before it constructs the session that should
 * see it.
 */
#include "fakes.h"
#include "app/core/appstate.h"
#include "localsmtpserver.h"
#include "testenv.h"
#include "app/settings/settingskeys.h"
#include "mail/mimemessage.h"
#include "mail/smtpsession.h"
#include <QFile>
#include <QJsonArray>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Builds a one-recipient Mail with a fixed sender and subject; callers change its fields as
// needed.
SmtpSession::Mail mailTo(const QString& server, const QString& to)
{
    SmtpSession::Mail m;
    m.server = server;
    m.from = QStringLiteral("shop@example.com");
    m.to = to;
    m.subject = QStringLiteral("Invoice 1");
    // The lines "." and ".x" test SMTP dot handling: a bare "." line would end the DATA section
    // early unless the session stuffs it and the server unstuffs it.
    m.body = QStringLiteral("Dear customer,\n.\n.x\nthe invoice is attached.");
    return m;
}

// Sends and waits for the end of the run; the run's result.
bool run(SmtpSession& session, const SmtpSession::Mail& mail)
{
    // The spy is created before send, so a finished signal emitted during send itself is still
    // recorded.
    QSignalSpy finished(&session, &SmtpSession::finished);
    if (!session.send(mail))
        return false;
    // Waits up to 30 seconds; a timeout counts as a failed run.
    if (!finished.wait(30000))
        return false;
    // The first emission's first argument is the run's success flag.
    return finished.first().first().toBool();
}

// Each test gets a fresh TempDataFolder and a temporary dir; dir holds the attachments and
// certificates the tests write.
class SmtpServerTest : public ::testing::Test {
protected:
    void SetUp() override { REQUIRE_TOOL(QStringLiteral("/usr/bin/python3")); }
    TempDataFolder data;
    QTemporaryDir dir;
};
}

// Two recipients: two connections, two messages, each To naming only its own.
TEST_F(SmtpServerTest, EachRecipientGetsAMessageOfItsOwn)
{
    LocalSmtpServer server;
    ASSERT_TRUE(server.started()) << server.error().toStdString();
    SmtpSession session(appState().iniPath());
    QStringList done;
    QObject::connect(&session, &SmtpSession::recipientDone, [&](const QString& r) { done << r; });
    // The trailing ", " leaves an empty last entry, and the expected list shows it is dropped and
    // the names trimmed.
    ASSERT_TRUE(run(session, mailTo(server.address(), QStringLiteral("ann@example.com, bob@example.org,"))));
    EXPECT_EQ(done, (QStringList{"ann@example.com", "bob@example.org"}));
    EXPECT_EQ(session.statusText(), "Email has been sent!");
    // The server numbers messages from 1, and they appear in the order recipientDone reported
    // them.
    ASSERT_EQ(server.messageCount(), 2);
    for (int n : {1, 2}) {
        const QString to = done[n - 1];
        EXPECT_EQ(server.recipients(n), QStringList{to});
        const QJsonObject m = server.parsed(n);
        EXPECT_EQ(m["to"].toString(), to);
        EXPECT_EQ(m["from"].toString(), "shop@example.com");
        EXPECT_EQ(m["subject"].toString(), "Invoice 1");
        EXPECT_FALSE(m["date"].toString().isEmpty());
        EXPECT_FALSE(m["messageId"].toString().isEmpty());
        // Lines "." and ".x" are stored as typed.
        EXPECT_EQ(m["body"].toString(), "Dear customer,\n.\n.x\nthe invoice is attached.\n");
    }
}

// The attachment arrives byte for byte; an empty file gives an empty part.
TEST_F(SmtpServerTest, AttachmentsArriveByteForByte)
{
    LocalSmtpServer server;
    ASSERT_TRUE(server.started()) << server.error().toStdString();
    // Every byte value appears, zero and CR/LF included, so any text-mode damage would show.
    QByteArray bytes(10000, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 7919) % 256);
    const QString file = dir.filePath(QStringLiteral("Invoice.htm"));
    const QString empty = dir.filePath(QStringLiteral("empty.txt"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        // Opening for writing and closing without a write leaves a zero-byte file.
        QFile e(empty);
        ASSERT_TRUE(e.open(QIODevice::WriteOnly));
    }
    SmtpSession session(appState().iniPath());
    QList<int> percents;
    // Only the percent argument is kept; the run must end at 100.
    QObject::connect(&session, &SmtpSession::progressChanged, [&](int, int percent) { percents << percent; });
    SmtpSession::Mail mail = mailTo(server.address(), QStringLiteral("ann@example.com"));
    mail.attachments = {file, empty};
    ASSERT_TRUE(run(session, mail)) << session.statusText().toStdString();
    ASSERT_EQ(server.messageCount(), 1);
    const QJsonObject m = server.parsed(1);
    EXPECT_EQ(m["contentType"].toString(), "multipart/mixed");
    EXPECT_TRUE(m["defects"].toArray().isEmpty());
    const QJsonArray parts = m["attachments"].toArray();
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts[0].toObject()["filename"].toString(), "Invoice.htm");
    // The parsed JSON carries each part's content as base64.
    EXPECT_EQ(QByteArray::fromBase64(parts[0].toObject()["data"].toString().toLatin1()), bytes);
    EXPECT_EQ(parts[1].toObject()["filename"].toString(), "empty.txt");
    EXPECT_TRUE(parts[1].toObject()["data"].toString().isEmpty());
    ASSERT_FALSE(percents.isEmpty());
    EXPECT_EQ(percents.last(), 100);
}

// The program ends while the question about a large attachment waits: the
// question answered nothing, so nothing is sent and no connection is made.
TEST_F(SmtpServerTest, ALargeAttachmentQuestionCutByTheEndingSendsNothing)
{
    LocalSmtpServer server;
    ASSERT_TRUE(server.started()) << server.error().toStdString();
    const QString large = dir.filePath(QStringLiteral("large.bin"));
    {
        QFile f(large);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // One byte above MimeMessage::AskAbove, the smallest size that brings up the question.
        f.write(QByteArray(MimeMessage::AskAbove + 1, 'x'));
    }
    // Asked, whatever an earlier test answered.
    Reg::TooBig().write(QStringLiteral("False"));
    // While the fake message box is open, the program starts ending, so the question gets no
    // answer.
    fakeMessages().whileOpen = [](const MessageRequest&) { programExit().beginEnding(); };
    SmtpSession session(appState().iniPath());
    QSignalSpy finished(&session, &SmtpSession::finished);
    SmtpSession::Mail mail = mailTo(server.address(), QStringLiteral("ann@example.com"));
    mail.attachments = {large};
    // send fails at once, so no run starts and finished is never emitted.
    EXPECT_FALSE(session.send(mail));
    EXPECT_EQ(fakeMessages().shown.size(), 1);
    EXPECT_FALSE(session.isBusy());
    EXPECT_FALSE(finished.wait(1000));
    EXPECT_EQ(server.messageCount(), 0);
    EXPECT_TRUE(session.statusText().isEmpty()) << session.statusText().toStdString();
}

TEST_F(SmtpServerTest, TextThatIsNotAsciiArrivesAsTyped)
{
    LocalSmtpServer server;
    ASSERT_TRUE(server.started()) << server.error().toStdString();
    SmtpSession session(appState().iniPath());
    SmtpSession::Mail mail = mailTo(server.address(), QStringLiteral("ann@example.com"));
    // The en dash and umlauts test header encoding: the parsed subject must decode back to exactly
    // this string.
    mail.subject = QStringLiteral("Rechnung Nr. 5 – Müller & Söhne");
    mail.body = QStringLiteral("Grüße aus Köln\n€ 12,50\n.\nEnde");
    ASSERT_TRUE(run(session, mail)) << session.statusText().toStdString();
    const QJsonObject m = server.parsed(1);
    EXPECT_EQ(m["subject"].toString(), mail.subject);
    // As in the first test, the stored body gains a final newline.
    EXPECT_EQ(m["body"].toString(), "Grüße aus Köln\n€ 12,50\n.\nEnde\n");
}

// STARTTLS when offered: the login goes over the encrypted connection only.
TEST_F(SmtpServerTest, CredentialsGoOnlyOverTls)
{
    REQUIRE_TOOL(QStringLiteral("openssl"));
    QString certificate, key;
    ASSERT_TRUE(LocalSmtpServer::makeCertificate(dir.path(), &certificate, &key));
    {
        LocalSmtpServer server({certificate, key, QStringLiteral("clerk"), QStringLiteral("s3cret pass"), false});
        ASSERT_TRUE(server.started()) << server.error().toStdString();
        SmtpSession session(appState().iniPath());
        // With plain login forbidden, a successful login can only have gone over STARTTLS.
        session.setAllowPlainAuth(false);
        // Trusts the test certificate; the second block leaves this out and so must fail.
        session.addCaCertificates(QSslCertificate::fromPath(certificate));
        SmtpSession::Mail mail = mailTo(server.address(), QStringLiteral("ann@example.com"));
        mail.user = QStringLiteral("clerk");
        mail.password = QStringLiteral("s3cret pass");
        ASSERT_TRUE(run(session, mail)) << session.statusText().toStdString();
        // logins() records each login as "user password" followed by a newline.
        EXPECT_EQ(server.logins(), "clerk s3cret pass\n");
        EXPECT_EQ(server.messageCount(), 1);
        EXPECT_FALSE(session.log().contains(QStringLiteral("s3cret")));
        // Checks the base64 form too, since SMTP AUTH sends credentials base64-encoded.
        EXPECT_FALSE(session.log().contains(QString::fromLatin1(QByteArray("s3cret pass").toBase64())));
    }
    // An untrusted certificate: nothing sent.
    {
        // Same certificate but no credentials: the refusal comes from trust alone.
        LocalSmtpServer server({certificate, key, QString(), QString(), false});
        ASSERT_TRUE(server.started());
        SmtpSession session(appState().iniPath());
        EXPECT_FALSE(run(session, mailTo(server.address(), QStringLiteral("ann@example.com"))));
        EXPECT_EQ(server.messageCount(), 0);
    }
}

// Without STARTTLS the login is not sent unless the setting allows it.
TEST_F(SmtpServerTest, WithoutTlsTheSettingDecidesOnTheLogin)
{
    LocalSmtpServer server({QString(), QString(), QStringLiteral("clerk"), QStringLiteral("pw"), true});
    ASSERT_TRUE(server.started()) << server.error().toStdString();
    SmtpSession::Mail mail = mailTo(server.address(), QStringLiteral("ann@example.com"));
    mail.user = QStringLiteral("clerk");
    mail.password = QStringLiteral("pw");
    {
        // Without a write, the setting reads "0".
        EXPECT_EQ(Ini::AllowPlainSmtpAuth().read(appState().iniPath()), "0");
        SmtpSession session(appState().iniPath());
        EXPECT_FALSE(run(session, mail));
        // The refusal happens before any login and reports noEncryptionText.
        EXPECT_EQ(session.statusText(), SmtpSession::noEncryptionText());
        EXPECT_TRUE(server.logins().isEmpty());
        EXPECT_EQ(server.messageCount(), 0);
    }
    // Only a session created after this write sees the new value.
    ASSERT_TRUE(Ini::AllowPlainSmtpAuth().write(appState().iniPath(), QStringLiteral("1")));
    SmtpSession session(appState().iniPath());
    ASSERT_TRUE(run(session, mail)) << session.statusText().toStdString();
    EXPECT_EQ(server.logins(), "clerk pw\n");
    EXPECT_EQ(server.messageCount(), 1);
}

// A server whose certificate the shop's own authority signed: trusted when
// the settings file or OpenSSL's variables name the authority, refused with
// the certificate's problem named otherwise.
TEST_F(SmtpServerTest, TheShopsOwnAuthorityIsTrustedWhereItIsNamed)
{
    REQUIRE_TOOL(QStringLiteral("openssl"));
    QString authority, certificate, key;
    // Writes an authority plus a server certificate and key signed by it, and returns their paths.
    ASSERT_TRUE(LocalSmtpServer::makeSignedCertificate(dir.path(), &authority, &certificate, &key));
    QTemporaryDir authorityFolder;
    // A folder holding only the authority, for the SSL_CERT_DIR case.
    ASSERT_TRUE(QFile::copy(authority, authorityFolder.filePath(QStringLiteral("shop.pem"))));
    LocalSmtpServer server({certificate, key, QString(), QString(), false});
    ASSERT_TRUE(server.started()) << server.error().toStdString();

    struct Case {
        const char* trust;
        QString setting, certFile, certDir;
        bool delivered;
    };
    const QString missing = dir.filePath(QStringLiteral("no-such.pem"));
    for (const Case& c : std::initializer_list<Case>{
             {"nothing named", {}, {}, {}, false},
             {"the settings file", authority, {}, {}, true},
             {"SSL_CERT_FILE", {}, authority, {}, true},
             {"SSL_CERT_DIR", {}, {}, authorityFolder.path(), true},
             {"a settings file naming no file", missing, {}, {}, false},
         }) {
        SCOPED_TRACE(c.trust);
        // Each case writes the setting and both variables, so no case inherits another's trust.
        ASSERT_TRUE(Ini::SmtpCaFile().write(appState().iniPath(), c.setting));
        qputenv("SSL_CERT_FILE", c.certFile.toLocal8Bit());
        qputenv("SSL_CERT_DIR", c.certDir.toLocal8Bit());
        // The server is shared by all cases, so delivery is counted relative to the messages
        // already stored.
        const int before = server.messageCount();
        SmtpSession session(appState().iniPath());
        const bool sent = run(session, mailTo(server.address(), QStringLiteral("ann@example.com")));
        EXPECT_EQ(sent, c.delivered) << session.statusText().toStdString();
        EXPECT_EQ(server.messageCount(), before + (c.delivered ? 1 : 0));
        if (c.delivered)
            continue;
        // A named file that does not exist gives its own message naming the path, instead of the
        // certificate refusal.
        if (c.setting == missing)
            EXPECT_EQ(session.statusText(), QStringLiteral("No certificate could be read from %1.").arg(missing));
        else
            EXPECT_TRUE(session.statusText().startsWith(QStringLiteral("The server's certificate was refused: ")))
                << session.statusText().toStdString();
        // Both failure messages mention the certificate.
        EXPECT_TRUE(session.statusText().contains(QStringLiteral("certificate"), Qt::CaseInsensitive));
    }
    // Clears the variables so later tests run without this test's trust paths.
    qunsetenv("SSL_CERT_FILE");
    qunsetenv("SSL_CERT_DIR");
}
