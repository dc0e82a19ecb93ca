/*
 * Drives SmtpSession against ScriptedPeer, a local TCP server that answers each command line with
 * scripted reply pieces, to check replies split across receives or spread over several lines, a
 * refusal after RCPT TO, the HELO fallback, silence, unreachable servers, recipients refused
 * before connecting, the server-setting parser and an abort. Each test points the session at the
 * peer's address, waits for finished or a state, and then for the peer to see the connection close
 * before reading the lines it recorded. kAccepting answers every step with success, and with()
 * swaps the replies of one command.
 */
#include "eventwaits.h"
#include "app/core/appstate.h"
#include "fakes.h"
#include "testenv.h"
#include "mail/smtpsession.h"
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {
// A scripted SMTP peer on 127.0.0.1: the greeting's pieces, then for each
// command it receives the reply pieces of the first rule whose prefix the
// command starts with. Pieces go out 30 ms apart, so each is a receive of
// its own. Records every line it is sent.
class ScriptedPeer {
public:
    using Rules = QList<QPair<QByteArray, QList<QByteArray>>>;

    // Listens on a port the system picks; each new connection replaces m_socket and is counted,
    // and the greeting goes out on it at once.
    ScriptedPeer(QList<QByteArray> greeting, Rules rules) : m_greeting(std::move(greeting)), m_rules(std::move(rules))
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            m_socket = m_server.nextPendingConnection();
            ++connections;
            QObject::connect(m_socket, &QTcpSocket::readyRead, [this] { read(); });
            QObject::connect(m_socket, &QTcpSocket::disconnected, [this] { closed = true; });
            sendPieces(m_greeting);
        });
    }
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(m_server.serverPort()); }
    quint16 port() const { return m_server.serverPort(); }

    QList<QByteArray> lines;
    int connections = 0;
    bool closed = false;

private:
    // Keeps an incomplete line in m_buffer until its CR LF arrives. Between a 354 reply and the
    // lone "." line, lines are recorded but not answered; the "." is then answered as a command,
    // by the "." rule.
    void read()
    {
        m_buffer += m_socket->readAll();
        for (qsizetype end = m_buffer.indexOf("\r\n"); end >= 0; end = m_buffer.indexOf("\r\n")) {
            const QByteArray line = m_buffer.left(end);
            m_buffer.remove(0, end + 2);
            lines << line;
            if (m_inData) {
                if (line == ".") {
                    m_inData = false;
                    reply(".");
                }
                continue;
            }
            reply(line);
        }
    }
    // Rules are tried in list order and matched by prefix; a line that no rule matches gets no
    // reply, which leaves the session waiting.
    void reply(const QByteArray& line)
    {
        for (const auto& rule : m_rules)
            if (line.startsWith(rule.first)) {
                // value(0) gives an empty array for a rule with no replies, so an empty list
                // cannot start data mode.
                if (rule.second.value(0).startsWith("354"))
                    m_inData = true;
                sendPieces(rule.second);
                return;
            }
    }
    void sendPieces(const QList<QByteArray>& pieces)
    {
        int delay = 0;
        for (const QByteArray& p : pieces) {
            // The socket is captured by value, so a later connection does not take over pending
            // pieces, and as the timer's context it cancels them if destroyed. Three pieces go out
            // at 0, 30 and 60 ms.
            QTimer::singleShot(delay, m_socket, [socket = m_socket, p] { socket->write(p); });
            delay += 30;
        }
    }

    QTcpServer m_server;
    QTcpSocket* m_socket = nullptr;
    QByteArray m_buffer;
    QList<QByteArray> m_greeting;
    Rules m_rules;
    bool m_inData = false;
};

const ScriptedPeer::Rules kAccepting{{"EHLO", {"250 ok\r\n"}},     {"MAIL FROM", {"250 ok\r\n"}},
                                     {"RCPT TO", {"250 ok\r\n"}},  {"DATA", {"354 go on\r\n"}},
                                     {".", {"250 queued\r\n"}},    {"QUIT", {"221 bye\r\n"}}};

// Takes the rules by value and replaces the replies of the rule whose prefix equals command; a
// command with no rule leaves them unchanged, which is why HELO is appended separately.
ScriptedPeer::Rules with(ScriptedPeer::Rules rules, const QByteArray& command, QList<QByteArray> replies)
{
    for (auto& r : rules)
        if (r.first == command)
            r.second = std::move(replies);
    return rules;
}

int count(const QList<QByteArray>& lines, const QByteArray& prefix)
{
    return int(std::count_if(lines.begin(), lines.end(), [&](const QByteArray& l) { return l.startsWith(prefix); }));
}
}

TEST(SmtpFaultsTest, TheSessionReadsWholeRepliesAndStopsAtARefusal)
{
    struct Case {
        const char* what;
        QList<QByteArray> greeting;
        ScriptedPeer::Rules rules;
        bool sent;
        QString status;
        std::function<void(const ScriptedPeer&)> check;
    };
    const std::vector<Case> cases{
        {"a greeting in two receives", {"220-mail.example ESMTP\r\n", "220 ready\r\n"}, kAccepting, true,
         "Email has been sent!", [](const ScriptedPeer& p) { EXPECT_EQ(count(p.lines, "EHLO"), 1); }},
        {"a reply cut mid-line", {"22", "0 ready\r\n"}, with(kAccepting, "RCPT TO", {"25", "0 ", "ok\r\n"}), true,
         "Email has been sent!", [](const ScriptedPeer& p) { EXPECT_EQ(count(p.lines, "DATA"), 1); }},
        {"a multi-line 250", {"220 ready\r\n"},
         with(kAccepting, "EHLO", {"250-mail.example\r\n", "250-SIZE 1000000\r\n250-8BITMIME\r\n", "250 HELP\r\n"}),
         true, "Email has been sent!", [](const ScriptedPeer& p) { EXPECT_EQ(count(p.lines, "MAIL FROM"), 1); }},
        {"550 after RCPT TO", {"220 ready\r\n"},
         with(kAccepting, "RCPT TO", {"550 5.1.1 <ann@example.com>: Recipient address rejected\r\n"}), false,
         "550 5.1.1 <ann@example.com>: Recipient address rejected",
         [](const ScriptedPeer& p) {
             // A refusal stops before DATA, yet the session still says QUIT and closes.
             EXPECT_EQ(count(p.lines, "DATA"), 0);
             EXPECT_EQ(count(p.lines, "QUIT"), 1);
             EXPECT_TRUE(p.closed);
         }},
        {"an EHLO refused: HELO", {"220 ready\r\n"},
         with(kAccepting, "EHLO", {"502 not here\r\n"}) + ScriptedPeer::Rules{{"HELO", {"250 ok\r\n"}}},
         true, "Email has been sent!",
         [](const ScriptedPeer& p) {
             // The first line is the refused EHLO, so the HELO the session falls back to is the
             // second line sent; its argument carries nothing of the sender's address.
             ASSERT_GE(p.lines.size(), 2);
             EXPECT_TRUE(p.lines[1].startsWith("HELO "));
             EXPECT_FALSE(p.lines[1].contains("shop"));
         }},
        {"silence", {}, kAccepting, false, SmtpSession::timeoutText(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedPeer peer(c.greeting, c.rules);
        SmtpSession session(appState().iniPath());
        // A short reply timeout keeps the silent case near 1.5 s, well inside the 10 s wait for
        // finished.
        session.setReplyTimeout(1500);
        QSignalSpy finished(&session, &SmtpSession::finished);
        SmtpSession::Mail mail;
        mail.server = peer.address();
        mail.from = QStringLiteral("shop@example.com");
        mail.to = QStringLiteral("ann@example.com");
        mail.subject = QStringLiteral("Hello");
        mail.body = QStringLiteral("Body");
        ASSERT_TRUE(session.send(mail));
        ASSERT_TRUE(finished.wait(10000));
        // finished's first argument tells whether the mail went out.
        EXPECT_EQ(finished.first().first().toBool(), c.sent);
        EXPECT_EQ(session.statusText(), c.status);
        // The session lets the connection go once it is over; by the time the
        // peer sees it close, it has read every line sent before.
        EXPECT_TRUE(QTest::qWaitFor([&] { return peer.closed; }, 10000));
        if (c.check)
            c.check(peer);
        EXPECT_FALSE(session.isBusy());
    }
}

TEST(SmtpFaultsTest, ServersThatCannotBeReached)
{
    struct Case {
        QString server;
        QString startsWith;
        QString endsWith;
    };
    // A port that was listening a moment ago and is now closed refuses the connection.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    // .invalid is a top-level domain reserved never to resolve, so the lookup fails; the refused
    // connection's status ends with the same text GetWSAErrorString gives for 10061.
    for (const Case& c : {Case{QStringLiteral("no.such.host.invalid"), QStringLiteral("Unknown Host: no.such.host.invalid"), {}},
                          Case{QStringLiteral("127.0.0.1:%1").arg(port), QStringLiteral("Cannot Connect to 127.0.0.1"),
                               QStringLiteral("Connection refused.")}}) {
        SCOPED_TRACE(c.server.toStdString());
        SmtpSession session(appState().iniPath());
        QSignalSpy finished(&session, &SmtpSession::finished);
        SmtpSession::Mail mail;
        mail.server = c.server;
        mail.from = QStringLiteral("shop@example.com");
        mail.to = QStringLiteral("ann@example.com");
        ASSERT_TRUE(session.send(mail));
        // A longer wait than the scripted tests, since a name lookup can take a while to fail.
        ASSERT_TRUE(finished.wait(20000));
        EXPECT_FALSE(finished.first().first().toBool());
        EXPECT_TRUE(session.statusText().startsWith(c.startsWith)) << session.statusText().toStdString();
        EXPECT_TRUE(session.statusText().endsWith(c.endsWith)) << session.statusText().toStdString();
    }
}

// A recipient that would smuggle a command, or is no address: refused
// before any connection.
TEST(SmtpFaultsTest, BadRecipientsAreRefusedBeforeConnecting)
{
    // One peer serves all cases; it should see no connection from any of them.
    ScriptedPeer peer({"220 ready\r\n"}, kAccepting);
    // Line breaks that would smuggle a command, a blank, angle brackets, a doubled or missing part
    // around @, empty input, and a semicolon list.
    for (const char* to : {"ann@example.com\r\nRCPT TO:<eve@example.net>", "ann@example.com\nx", "ann example.com",
                           "<ann@example.com>", "ann@@example.com", "@example.com", "ann@", " ", "", "a@b;c@d"}) {
        SCOPED_TRACE(to);
        // A fresh Fakes per recipient, so its shown list holds this recipient's message alone.
        Fakes fakes;
        SmtpSession session(appState().iniPath());
        SmtpSession::Mail mail;
        mail.server = peer.address();
        mail.from = QStringLiteral("shop@example.com");
        mail.to = QString::fromLatin1(to);
        EXPECT_FALSE(session.send(mail));
        ASSERT_EQ(fakes.messages->shown.size(), 1);
        EXPECT_EQ(fakes.messages->shown[0].text, "To: Is not correct!");
    }
    // Once whatever send() queued has run, a probe connects: a connection
    // any session had started reaches the peer before it.
    ASSERT_TRUE(drainEvents());
    QTcpSocket probe;
    probe.connectToHost(QHostAddress::LocalHost, peer.port());
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer.connections > 0; }, 10000));
    // Only the probe connected, so no refused send reached the peer.
    EXPECT_EQ(peer.connections, 1);
    // Commas separate recipients; each is trimmed and empty entries are dropped, while a semicolon
    // is no separator, as the refused "a@b;c@d" shows.
    EXPECT_EQ(SmtpSession::recipients(QStringLiteral(" ann@example.com ,, bob@example.org")),
              (QStringList{"ann@example.com", "bob@example.org"}));
}

TEST(SmtpFaultsTest, TheServerSettingNamesHostAndPort)
{
    using Address = std::optional<std::pair<QString, quint16>>;
    // A bare host gets port 25; blanks are trimmed, brackets around an IPv6 address are removed,
    // and a zero, non-numeric or absent value gives no address.
    EXPECT_EQ(SmtpSession::serverAddress(QStringLiteral("mail.example.com")), Address({"mail.example.com", 25}));
    EXPECT_EQ(SmtpSession::serverAddress(QStringLiteral(" mail.example.com:587 ")), Address({"mail.example.com", 587}));
    EXPECT_EQ(SmtpSession::serverAddress(QStringLiteral("[::1]:2525")), Address({"::1", 2525}));
    EXPECT_EQ(SmtpSession::serverAddress(QStringLiteral("mail:0")), std::nullopt);
    EXPECT_EQ(SmtpSession::serverAddress(QStringLiteral("mail:x")), std::nullopt);
    EXPECT_EQ(SmtpSession::serverAddress(QString()), std::nullopt);
    EXPECT_EQ(SmtpSession::GetWSAErrorString(10061), "Connection refused.");
    // A code with no text gives an empty string.
    EXPECT_EQ(SmtpSession::GetWSAErrorString(1), "");
}

// Aborting while the message goes out closes the connection; nothing more
// is reported.
TEST(SmtpFaultsTest, AnAbortEndsTheSessionSilently)
{
    // The end of data gets no reply, so nothing moves the session on from sending the message
    // before the abort.
    ScriptedPeer peer({"220 ready\r\n"}, with(kAccepting, ".", {}));
    SmtpSession session(appState().iniPath());
    QSignalSpy finished(&session, &SmtpSession::finished);
    QSignalSpy status(&session, &SmtpSession::statusChanged);
    SmtpSession::Mail mail;
    mail.server = peer.address();
    mail.from = QStringLiteral("shop@example.com");
    mail.to = QStringLiteral("ann@example.com");
    mail.body = QString(100000, QLatin1Char('x'));
    ASSERT_TRUE(session.send(mail));
    QTRY_VERIFY_WITH_TIMEOUT(session.state() == SmtpSession::State::Message, 5000);
    session.abort();
    // The count taken right after abort() is the baseline; any later status change would fail the
    // check below.
    const auto shown = status.size();
    // The peer sees the connection go; what that queued on the session's
    // side has run once the loop is drained.
    EXPECT_TRUE(QTest::qWaitFor([&] { return peer.closed; }, 10000));
    ASSERT_TRUE(drainEvents());
    EXPECT_EQ(status.size(), shown);
    EXPECT_EQ(finished.size(), 0);
    EXPECT_FALSE(session.isBusy());
}
