#pragma once
#include "mail/mimemessage.h"
#include <QAbstractSocket>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QSslSocket>
#include <QStringList>
#include <QTimer>


// The SMTP exchange of one mail: one connection per recipient, driven by
// the server's replies (whole lines, multi-line replies gathered), every
// reply code checked, STARTTLS when the server offers it, AUTH LOGIN, the
// message written as the socket takes it. Reports status texts, the
// server's replies (never what AUTH sends) and progress through signals.
class SmtpSession : public QObject {
    Q_OBJECT
public:
    struct Mail {
        QString server; // "host" or "host:port"
        QString from;
        QString to;     // recipients separated by ","
        QString subject;
        QString body;
        QStringList attachments; // paths
        QString user;
        QString password;
    };

    // Session states; a reply is only acted on in the state that awaits it.
    enum class State {
        Greeting = 0, Ehlo = 2, AuthLogin = 3, User = 4, Password = 5, MailFrom = 6, RcptTo = 7, Data = 8,
        Message = 9, Quit = 10, Over = 11, StartTls = 12, Helo = 13
    };

    // The plain-authentication switch and the extra authorities are read
    // from the settings file at iniPath.
    explicit SmtpSession(const QString& iniPath, QObject* parent = nullptr);
    ~SmtpSession() override;

    static constexpr int DefaultReplyTimeout = 40000;
    static constexpr quint16 DefaultPort = 25;

    void setReplyTimeout(int milliseconds) { m_replyTimeout = milliseconds; }
    // Certificates trusted besides the system's authorities.
    void addCaCertificates(const QList<QSslCertificate>& certificates) { m_extraCas += certificates; }
    // The authorities trusted besides the system store: SmtpCaFile of the
    // settings file at iniPath, then SSL_CERT_FILE and SSL_CERT_DIR as
    // OpenSSL reads them. A named source that yields no certificate sets *problem.
    static QList<QSslCertificate> configuredAuthorities(const QString& iniPath, QString* problem);
    // Credentials may go to a server that offers no encryption.
    void setAllowPlainAuth(bool allow) { m_allowPlainAuth = allow; }

    // Checks the recipients and reads the attachments, then connects for the
    // first recipient; false, with the reason shown, when nothing was started.
    bool send(const Mail& mail);
    // Closes the connection; nothing more is sent or reported.
    void abort();
    bool isBusy() const { return m_socket != nullptr; }

    State state() const { return m_state; }
    QString statusText() const { return m_status; }
    QString log() const { return m_log; }
    QStringList sentTo() const { return m_sentTo; }

    // The recipients of a To text, trimmed, blanks skipped; nothing when one
    // of them is no single plain address.
    static std::optional<QStringList> recipients(const QString& to);
    static bool isAddress(const QString& address);
    // Host and port of the server setting; nothing when it names none.
    static std::optional<std::pair<QString, quint16>> serverAddress(const QString& setting);
    // The Windows Sockets wording of a socket error.
    static QString GetWSAErrorString(int code);
    static int wsaCode(QAbstractSocket::SocketError error);

    static QString sentText() { return QStringLiteral("Email has been sent!"); }
    static QString timeoutText() { return QStringLiteral("SMTP service error, timed out while waiting for response"); }
    static QString badRecipientText() { return QStringLiteral("To: Is not correct!"); }
    static QString noEncryptionText()
    {
        return QStringLiteral("The server offers no encryption: the user name and password were not sent.");
    }

signals:
    void statusChanged(const QString& status);
    void replyReceived(const QString& reply);
    void progressChanged(int barWidth, int percent);
    void recipientDone(const QString& recipient);
    // The run is over: every recipient served, or stopped.
    void finished(bool sent);

private:
    void connectNext();
    void readReplies();
    void onReply(int code, const QString& reply, const QStringList& lines);
    void command(const QByteArray& line);
    void startMessage();
    void writePieces();
    void fail(const QString& status, bool quit);
    void succeed();
    void setStatus(const QString& status);
    void dropSocket();
    void afterHello(const QStringList& lines);
    void ehlo();
    void mailFrom();
    bool credentials() const;

    Mail m_mail;
    QStringList m_recipients;
    QList<MailAttachment> m_attachments;
    int m_index = 0;
    QString m_host;
    quint16 m_port = DefaultPort;
    QPointer<QSslSocket> m_socket;
    QTimer m_timer;
    int m_replyTimeout = DefaultReplyTimeout;
    bool m_allowPlainAuth = false;
    QList<QSslCertificate> m_extraCas;
    QString m_trustProblem;
    QString m_certificateProblem;
    State m_state = State::Over;
    QByteArray m_buffer;
    QStringList m_replyLines;
    bool m_tls = false;
    bool m_connected = false;
    QList<MimeMessage::Piece> m_pieces;
    int m_nextPiece = 0;
    QString m_status;
    QString m_log;
    QStringList m_sentTo;
};
