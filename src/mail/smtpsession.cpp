/*
 * Sends one mail over SMTP to each recipient in turn, with one connection per recipient, as an
 * asynchronous state machine on a QSslSocket. send() checks the recipients, the server address,
 * the trust setting and the attachments before anything connects. connectNext() opens the socket,
 * readReplies() gathers whole reply lines, and onReply() moves m_state through EHLO or HELO,
 * optional STARTTLS and AUTH LOGIN, MAIL FROM, RCPT TO and DATA to the message, which
 * writePieces() streams. succeed() quits and starts the next recipient, while fail() and abort()
 * end the run. A single-shot timer, restarted on each command and write, fails the run when the
 * server stays silent.
 */
#include "mail/smtpsession.h"
#include "app/core/appcontext.h"
#include "app/settings/settingskeys.h"
#include "mail/mdlbase64.h"
#include <QHash>
#include <QHostInfo>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QSslSocket>

namespace {
// A reply line: three digits, then "-" for a line that more follow, else a
// blank or nothing.
const QRegularExpression kReplyLine(QStringLiteral(R"(^(\d{3})([ -]|$))"));

// This name goes into EHLO, HELO and the message headers. It falls back to "localhost" when the
// system reports none.
QString localHostName()
{
    const QString name = QHostInfo::localHostName().trimmed();
    return name.isEmpty() ? QStringLiteral("localhost") : name;
}
}

SmtpSession::SmtpSession(const QString& iniPath, QObject* parent) : QObject(parent)
{
    // Plain authentication without TLS is allowed only when the setting reads exactly "1"; any
    // other value, blank included, makes afterHello refuse it.
    m_allowPlainAuth = Ini::AllowPlainSmtpAuth().read(iniPath) == QLatin1String("1");
    // These certificates are added to the default CA list on every connection. They are read only
    // here, so a problem found now blocks every send of this session.
    m_extraCas = configuredAuthorities(iniPath, &m_trustProblem);
    m_timer.setSingleShot(true);
    // A timeout fails without sending QUIT.
    connect(&m_timer, &QTimer::timeout, this, [this] { fail(timeoutText(), false); });
}

SmtpSession::~SmtpSession()
{
    abort();
}

QList<QSslCertificate> SmtpSession::configuredAuthorities(const QString& iniPath, QString* problem)
{
    // Only the first unreadable file is reported, because the problem is set only while it is
    // still empty. The SSL_CERT_DIR folders never report one, so an empty folder passes silently.
    QList<QSslCertificate> found;
    const auto fromFile = [&](const QString& path) {
        const QList<QSslCertificate> certificates = QSslCertificate::fromPath(path, QSsl::Pem);
        if (certificates.isEmpty() && problem && problem->isEmpty())
            *problem = QStringLiteral("No certificate could be read from %1.").arg(path);
        found += certificates;
    };
    const QString setting = Ini::SmtpCaFile().read(iniPath).trimmed();
    if (!setting.isEmpty())
        fromFile(setting);
    // Qt reads only its own list of system folders; these are the variables
    // OpenSSL's own tools honour.
    const QString file = qEnvironmentVariable("SSL_CERT_FILE");
    if (!file.isEmpty())
        fromFile(file);
    const QString dirs = qEnvironmentVariable("SSL_CERT_DIR");
    for (const QString& dir : dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        found += QSslCertificate::fromPath(dir + QStringLiteral("/*"), QSsl::Pem, QSslCertificate::PatternSyntax::Wildcard);
    return found;
}

bool SmtpSession::isAddress(const QString& address)
{
    // These characters would break an SMTP command or split a list: CR, LF, NUL, angle brackets,
    // comma, semicolon, blank and tab.
    static const QRegularExpression forbidden(QStringLiteral("[\\r\\n\\x{0000}<>,; \\t]"));
    // The address needs exactly one @ with at least one character on each side, e.g. "@x" and "a@"
    // fail while "a@b" passes; no other syntax is checked.
    if (address.isEmpty() || address.contains(forbidden) || address.count(QLatin1Char('@')) != 1)
        return false;
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    return at > 0 && at < address.size() - 1;
}

std::optional<QStringList> SmtpSession::recipients(const QString& to)
{
    QStringList list;
    // Blank pieces are skipped, so "a@x,,b@y," gives two recipients. One bad piece rejects the
    // whole text, and so does a text with no address at all.
    for (const QString& piece : to.split(QLatin1Char(','))) {
        const QString address = piece.trimmed();
        if (address.isEmpty())
            continue;
        if (!isAddress(address))
            return std::nullopt;
        list << address;
    }
    if (list.isEmpty())
        return std::nullopt;
    return list;
}

std::optional<std::pair<QString, quint16>> SmtpSession::serverAddress(const QString& setting)
{
    QString s = setting.trimmed();
    if (s.isEmpty() || s.contains(QRegularExpression(QStringLiteral("[\\s/]"))))
        return std::nullopt;
    QString host = s;
    QString port;
    // The bracketed form is for IPv6: "[::1]:587" gives host "::1" and port 587, and "[::1]" alone
    // takes the default port. Anything after the bracket other than ":port" is refused.
    if (s.startsWith(QLatin1Char('['))) {
        const qsizetype close = s.indexOf(QLatin1Char(']'));
        if (close < 0)
            return std::nullopt;
        host = s.mid(1, close - 1);
        const QString rest = s.mid(close + 1);
        if (!rest.isEmpty()) {
            if (!rest.startsWith(QLatin1Char(':')))
                return std::nullopt;
            port = rest.mid(1);
        }
    } else if (s.count(QLatin1Char(':')) == 1) {
        // Only a single colon splits off the port; a bare IPv6 address with several colons is
        // taken whole as the host, with the default port.
        host = s.section(QLatin1Char(':'), 0, 0);
        port = s.section(QLatin1Char(':'), 1);
    }
    if (host.isEmpty())
        return std::nullopt;
    // The port is null only when no port part was found.
    if (port.isNull())
        return std::pair{host, DefaultPort};
    bool ok = false;
    const uint number = port.toUInt(&ok);
    // The port must be 1 to 65535, e.g. "host:0" or "host:70000" is refused.
    if (!ok || number == 0 || number > 65535)
        return std::nullopt;
    return std::pair{host, quint16(number)};
}

QString SmtpSession::GetWSAErrorString(int code)
{
    static const QHash<int, QString> texts{
        {10004, QStringLiteral("Interrupted system call.")},
        {10009, QStringLiteral("Bad file number.")},
        {10013, QStringLiteral("Permission Denied.")},
        {10014, QStringLiteral("Bad Address.")},
        {10022, QStringLiteral("Invalid Argument.")},
        {10024, QStringLiteral("Too many open files.")},
        {10035, QStringLiteral("Operation would block.")},
        {10036, QStringLiteral("Operation now in progress.")},
        {10037, QStringLiteral("Operation already in progress.")},
        {10038, QStringLiteral("Socket operation on nonsocket.")},
        {10039, QStringLiteral("Destination address required.")},
        {10040, QStringLiteral("Message too long.")},
        {10041, QStringLiteral("Protocol wrong type for socket.")},
        {10042, QStringLiteral("Protocol not available.")},
        {10043, QStringLiteral("Protocol not supported.")},
        {10044, QStringLiteral("Socket type not supported.")},
        {10045, QStringLiteral("Operation not supported on socket.")},
        {10046, QStringLiteral("Protocol family not supported.")},
        {10047, QStringLiteral("Address family not supported by protocol family.")},
        {10048, QStringLiteral("Address already in use.")},
        {10049, QStringLiteral("Can't assign requested address.")},
        {10050, QStringLiteral("Network is down.")},
        {10051, QStringLiteral("Network is unreachable.")},
        {10052, QStringLiteral("Network dropped connection.")},
        {10053, QStringLiteral("Software caused connection abort.")},
        {10054, QStringLiteral("Connection reset by peer.")},
        {10055, QStringLiteral("No buffer space available.")},
        {10056, QStringLiteral("Socket is already connected.")},
        {10057, QStringLiteral("Socket is not connected.")},
        {10058, QStringLiteral("Can't send after socket shutdown.")},
        {10059, QStringLiteral("Too many references: can't splice.")},
        {10060, QStringLiteral("Connection timed out.")},
        {10061, QStringLiteral("Connection refused.")},
        {10062, QStringLiteral("Too many levels of symbolic links.")},
        {10063, QStringLiteral("File name too long.")},
        {10064, QStringLiteral("Host is down.")},
        {10065, QStringLiteral("No route to host.")},
        {10066, QStringLiteral("Directory not empty.")},
        {10067, QStringLiteral("Too many processes.")},
        {10068, QStringLiteral("Too many users.")},
        {10069, QStringLiteral("Disk quota exceeded.")},
        {10070, QStringLiteral("Stale NFS file handle.")},
        {10071, QStringLiteral("Too many levels of remote in path.")},
        {10091, QStringLiteral("Network subsystem is unusable.")},
        {10092, QStringLiteral("Winsock DLL cannot support this application.")},
        {10093, QStringLiteral("Winsock not initialized.")},
        {10101, QStringLiteral("Disconnect.")},
        {11001, QStringLiteral("Host not found.")},
        {11002, QStringLiteral("Nonauthoritative host not found.")},
        {11003, QStringLiteral("Nonrecoverable error.")},
        {11004, QStringLiteral("Valid name, no data record of requested type.")},
    };
    // Codes not in the table, including the 0 from wsaCode, give an empty string, which callers
    // treat as having no text.
    return texts.value(code);
}

// Maps Qt socket errors onto the codes the table above names; any error not listed gives 0.
int SmtpSession::wsaCode(QAbstractSocket::SocketError error)
{
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError: return 10061;
    case QAbstractSocket::RemoteHostClosedError: return 10054;
    case QAbstractSocket::HostNotFoundError: return 11001;
    case QAbstractSocket::SocketAccessError: return 10013;
    case QAbstractSocket::SocketResourceError: return 10055;
    case QAbstractSocket::SocketTimeoutError: return 10060;
    case QAbstractSocket::DatagramTooLargeError: return 10040;
    case QAbstractSocket::NetworkError: return 10050;
    case QAbstractSocket::AddressInUseError: return 10048;
    case QAbstractSocket::SocketAddressNotAvailableError: return 10049;
    case QAbstractSocket::UnsupportedSocketOperationError: return 10045;
    case QAbstractSocket::TemporaryError: return 10035;
    default: return 0;
    }
}

bool SmtpSession::credentials() const
{
    // Authentication is attempted only when user and password are both non-blank after trimming;
    // with only one of them the mail goes without AUTH.
    return !m_mail.user.trimmed().isEmpty() && !m_mail.password.trimmed().isEmpty();
}

bool SmtpSession::send(const Mail& mail)
{
    // A run in progress is never disturbed: the call only returns false.
    if (isBusy())
        return false;
    const auto list = recipients(mail.to);
    if (!list) {
        // A bad To text is the one refusal shown as a message; the other refusals go to the
        // status.
        messages().info(badRecipientText());
        return false;
    }
    const auto address = serverAddress(mail.server);
    if (!address) {
        setStatus(QStringLiteral("Unknown Host: ") + mail.server.trimmed());
        return false;
    }
    // A trust file named but unreadable would only show later as a refused
    // certificate; say what is wrong with it before connecting.
    if (!m_trustProblem.isEmpty()) {
        setStatus(m_trustProblem);
        return false;
    }
    // Every attachment is read before a connection is made: one that cannot
    // be read stops the run while nothing has been sent.
    QList<MailAttachment> attachments;
    for (const QString& path : mail.attachments) {
        if (path.trimmed().isEmpty())
            continue;
        QString error;
        const auto a = MimeMessage::readAttachment(path, &error);
        if (!a) {
            // No reason: the program's ending cut its question, and nothing is sent.
            if (!error.isEmpty())
                setStatus(QStringLiteral("Cannot read the attachment \"%1\": %2").arg(path, error));
            return false;
        }
        attachments << *a;
    }
    // Run state is set only after every check has passed, so a refused send changes none of it.
    m_mail = mail;
    m_recipients = *list;
    m_attachments = attachments;
    m_host = address->first;
    m_port = address->second;
    m_index = 0;
    m_sentTo.clear();
    // Recipients are served from index 0, one connection each.
    connectNext();
    return true;
}

void SmtpSession::connectNext()
{
    // Any previous connection is released first, and each recipient starts with empty buffer,
    // reply lines and log, and with TLS off.
    dropSocket();
    m_state = State::Greeting;
    m_buffer.clear();
    m_replyLines.clear();
    m_tls = false;
    m_connected = false;
    m_log.clear();
    auto* socket = new QSslSocket(this);
    m_socket = socket;
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    if (!m_extraCas.isEmpty())
        tls.setCaCertificates(tls.caCertificates() + m_extraCas);
    // Peer verification is required, and sslErrors are only recorded below, never ignored, so a
    // bad certificate ends the handshake.
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    socket->setSslConfiguration(tls);
    connect(socket, &QSslSocket::connected, this, [this] {
        m_connected = true;
        setStatus(QStringLiteral("Connected to ") + m_host);
        emit progressChanged(10, 0);
    });
    connect(socket, &QSslSocket::readyRead, this, &SmtpSession::readReplies);
    // After STARTTLS a fresh EHLO is needed; its reply reaches afterHello with m_tls set, so
    // STARTTLS is not asked for again.
    connect(socket, &QSslSocket::encrypted, this, [this] {
        m_tls = true;
        ehlo();
    });
    m_certificateProblem.clear();
    connect(socket, &QSslSocket::sslErrors, this, [this](const QList<QSslError>& errors) {
        // Never ignored: the first error names what is wrong with the certificate.
        if (!errors.isEmpty() && m_certificateProblem.isEmpty())
            m_certificateProblem = errors.first().errorString();
    });
    connect(socket, &QSslSocket::bytesWritten, this, &SmtpSession::writePieces);
    // Plain and encrypted write progress both feed writePieces, so streaming works with or without
    // TLS.
    connect(socket, &QSslSocket::encryptedBytesWritten, this, &SmtpSession::writePieces);
    connect(socket, &QSslSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        // Errors after the run has ended, such as the server closing after QUIT, are ignored.
        if (m_state == State::Over)
            return;
        const QString text = GetWSAErrorString(wsaCode(error));
        const QString why = text.isEmpty() ? m_socket->errorString() : text;
        // Before the connection is up, the failure is about reaching the host. No socket error
        // sends QUIT.
        if (!m_connected) {
            if (error == QAbstractSocket::HostNotFoundError)
                fail(QStringLiteral("Unknown Host: ") + m_host, false);
            else
                fail(QStringLiteral("Cannot Connect to ") + m_host + QStringLiteral(": ") + why, false);
            return;
        }
        if (error == QAbstractSocket::SslHandshakeFailedError) {
            fail(QStringLiteral("The server's certificate was refused: ")
                     + (m_certificateProblem.isEmpty() ? m_socket->errorString() : m_certificateProblem),
                 false);
            return;
        }
        fail(QStringLiteral("Cannot Send Request. ") + why, false);
    });
    // The timer also bounds the connect and the wait for the greeting.
    m_timer.start(m_replyTimeout);
    socket->connectToHost(m_host, m_port);
}

void SmtpSession::readReplies()
{
    if (!m_socket)
        return;
    m_buffer.append(m_socket->readAll());
    // Only whole lines count: a reply may arrive in several receives.
    for (qsizetype end = m_buffer.indexOf('\n'); end >= 0 && m_socket; end = m_buffer.indexOf('\n')) {
        QString line = QString::fromUtf8(m_buffer.left(end));
        m_buffer.remove(0, end + 1);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        m_log += line + QStringLiteral("\r\n");
        emit replyReceived(line);
        m_replyLines << line;
        const QRegularExpressionMatch m = kReplyLine.match(line);
        // A "250-" line is a continuation, kept until the last line arrives, e.g. "250-host",
        // "250-STARTTLS", "250 OK" form one reply of three lines with code 250.
        if (m.hasMatch() && m.captured(2) == QLatin1String("-"))
            continue;
        // A line that does not start with three digits gets code 0, which no state accepts, so it
        // ends the run.
        const int code = m.hasMatch() ? m.captured(1).toInt() : 0;
        const QStringList lines = m_replyLines;
        m_replyLines.clear();
        onReply(code, line, lines);
    }
}

void SmtpSession::command(const QByteArray& line)
{
    if (!m_socket)
        return;
    m_socket->write(line + "\r\n");
    m_timer.start(m_replyTimeout);
}

void SmtpSession::onReply(int code, const QString& reply, const QStringList& lines)
{
    // The awaited reply has arrived; the next command or write restarts the timer.
    m_timer.stop();
    switch (m_state) {
    case State::Greeting:
        if (code == 220) {
            ehlo();
            return;
        }
        break;
    case State::Ehlo:
        if (code == 250) {
            afterHello(lines);
            return;
        }
        // A server that rejects EHLO with a 5xx code gets HELO, but only before TLS; after
        // STARTTLS a refused EHLO ends the run.
        if (code >= 500 && code < 600 && !m_tls) {
            m_state = State::Helo;
            command("HELO " + localHostName().toUtf8());
            return;
        }
        break;
    case State::Helo:
        if (code == 250) {
            // HELO returns no extension list, so STARTTLS is never offered: the mail goes
            // unencrypted, or fails if credentials need TLS.
            afterHello({});
            return;
        }
        break;
    case State::StartTls:
        if (code == 220) {
            m_timer.start(m_replyTimeout);
            // The handshake is bounded by the timer; encrypted() then resumes with EHLO.
            m_socket->startClientEncryption();
            return;
        }
        break;
    case State::AuthLogin:
        if (code == 334) {
            m_state = State::User;
            // Each 334 prompt is answered in turn, first with the trimmed user and then with the
            // untrimmed password, both Base64 encoded.
            command(mdlBase64::Base64Encode(m_mail.user.trimmed().toUtf8(), 0));
            return;
        }
        break;
    case State::User:
        if (code == 334) {
            m_state = State::Password;
            command(mdlBase64::Base64Encode(m_mail.password.toUtf8(), 0));
            return;
        }
        break;
    case State::Password:
        if (code == 235) {
            mailFrom();
            return;
        }
        break;
    case State::MailFrom:
        if (code == 250) {
            m_state = State::RcptTo;
            // One RCPT per connection, for the recipient at m_index; 251 also counts as accepted.
            command("RCPT TO:<" + m_recipients[m_index].toUtf8() + ">");
            return;
        }
        break;
    case State::RcptTo:
        if (code == 250 || code == 251) {
            m_state = State::Data;
            command("DATA");
            return;
        }
        break;
    case State::Data:
        if (code == 354) {
            startMessage();
            return;
        }
        break;
    case State::Message:
        if (code == 250) {
            succeed();
            return;
        }
        break;
    // Replies in Quit or Over, such as the answer to QUIT, are ignored.
    case State::Quit:
    case State::Over:
        return;
    }
    // Any other reply ends the session: the server's own words as the status.
    fail(reply, true);
}

void SmtpSession::afterHello(const QStringList& lines)
{
    bool offersTls = false;
    // An extension line reads "250-STARTTLS" or "250 STARTTLS": the text from the fifth character
    // on, trimmed, is compared without regard to case.
    for (const QString& l : lines)
        if (l.mid(4).trimmed().compare(QLatin1String("STARTTLS"), Qt::CaseInsensitive) == 0)
            offersTls = true;
    // STARTTLS is used whenever the server offers it, whether or not credentials are set.
    if (!m_tls && offersTls) {
        m_state = State::StartTls;
        command("STARTTLS");
        return;
    }
    if (credentials()) {
        // Credentials over an unencrypted link are refused, and the server is sent QUIT, unless
        // plain auth is allowed.
        if (!m_tls && !m_allowPlainAuth) {
            fail(noEncryptionText(), true);
            return;
        }
        m_state = State::AuthLogin;
        command("AUTH LOGIN");
        return;
    }
    // With no credentials the mail goes without authentication.
    mailFrom();
}

void SmtpSession::ehlo()
{
    m_state = State::Ehlo;
    command("EHLO " + localHostName().toUtf8());
}

void SmtpSession::mailFrom()
{
    m_state = State::MailFrom;
    command("MAIL FROM:<" + MimeMessage::headerText(m_mail.from.trimmed()).toUtf8() + ">");
}

void SmtpSession::startMessage()
{
    m_state = State::Message;
    MimeMessage::Input in;
    in.from = m_mail.from.trimmed();
    // Each message's To header names only this connection's recipient.
    in.to = m_recipients[m_index];
    in.subject = m_mail.subject;
    in.body = m_mail.body;
    in.attachments = m_attachments;
    in.multipart = !m_attachments.isEmpty();
    in.date = appClock().now();
    in.host = localHostName();
    // The message is built as pieces, each carrying its own status and progress values.
    m_pieces = MimeMessage(in).pieces();
    m_nextPiece = 0;
    writePieces();
}

// The next pieces while the socket has little left to write: its own flow
// control paces a large message.
void SmtpSession::writePieces()
{
    // writePieces runs on every bytesWritten signal, and does nothing outside the Message state or
    // once every piece has gone.
    if (!m_socket || m_state != State::Message || m_nextPiece >= m_pieces.size())
        return;
    while (m_nextPiece < m_pieces.size()
           && m_socket->bytesToWrite() + m_socket->encryptedBytesToWrite() < MimeMessage::PieceSize) {
        const MimeMessage::Piece& p = m_pieces[m_nextPiece++];
        m_socket->write(p.data);
        if (!p.status.isEmpty())
            setStatus(p.status);
        emit progressChanged(p.barWidth, p.percent);
    }
    // The timer restarts after each batch, so a large upload fails only when writing stalls for a
    // whole timeout; after the last piece it bounds the wait for the final 250.
    m_timer.start(m_replyTimeout);
}

void SmtpSession::succeed()
{
    m_state = State::Quit;
    // The reply to QUIT is never acted on, because the state is Over before it can be read.
    command("QUIT");
    m_sentTo << m_recipients[m_index];
    setStatus(sentText());
    // The bar shows full for this recipient; the next connection resets it to width 10.
    emit progressChanged(MimeMessage::TrackWidth, 100);
    emit recipientDone(m_recipients[m_index]);
    m_state = State::Over;
    m_timer.stop();
    if (m_socket)
        m_socket->disconnectFromHost();
    // With more recipients left, the next connection starts from the event loop, after this call
    // and its signals have returned.
    if (m_index + 1 < m_recipients.size()) {
        ++m_index;
        // The next connection once this one has let go.
        QTimer::singleShot(0, this, [this] {
            // This is skipped if abort() or fail() ran in the meantime, since both leave no
            // socket.
            if (m_state == State::Over && m_socket)
                connectNext();
        });
        return;
    }
    // finished(true) comes only after the last recipient, with the index reset and the socket
    // released.
    m_index = 0;
    dropSocket();
    emit finished(true);
}

void SmtpSession::fail(const QString& status, bool quit)
{
    // Once the run has ended and the socket is gone, later failures such as a second socket error
    // change nothing.
    if (m_state == State::Over && !m_socket)
        return;
    m_timer.stop();
    // QUIT is flushed only when asked for and still connected; timeouts and socket errors pass
    // quit as false.
    if (quit && m_socket && m_socket->state() == QAbstractSocket::ConnectedState) {
        m_socket->write("QUIT\r\n");
        m_socket->flush();
    }
    m_state = State::Over;
    setStatus(status);
    // A full bar beside a failure would read as sent.
    emit progressChanged(0, 0);
    if (m_socket)
        m_socket->disconnectFromHost();
    dropSocket();
    // The remaining recipients are not tried; those already served stay in m_sentTo.
    emit finished(false);
}

void SmtpSession::abort()
{
    // Stops without QUIT and without any finished signal. SmtpMailLogic::exit and both destructors
    // call it.
    m_timer.stop();
    // The password leaves with the window that gave it.
    m_mail.password.clear();
    m_state = State::Over;
    if (m_socket)
        m_socket->abort();
    dropSocket();
}

void SmtpSession::dropSocket()
{
    if (!m_socket)
        return;
    QSslSocket* socket = m_socket;
    m_socket = nullptr;
    // No later signal of the old connection reaches the session.
    socket->disconnect(this);
    // A socket that is still connected is deleted once it disconnects, which lets a pending QUIT
    // go out; an unconnected one is deleted on the next pass of the event loop.
    if (socket->state() != QAbstractSocket::UnconnectedState)
        connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    else
        socket->deleteLater();
}

void SmtpSession::setStatus(const QString& status)
{
    m_status = status;
    // Every status change, failures included, is signalled; SmtpMailLogic stores it and emits
    // changed().
    emit statusChanged(status);
}
