#pragma once
#include <QByteArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The aiosmtpd server of tests/mail/smtpserver.py on a free port of
// 127.0.0.1, storing what it accepts in a folder of its own; messages are
// read back through python's email package.
class LocalSmtpServer {
public:
    struct Options {
        QString certificate; // PEM files: STARTTLS offered
        QString key;
        QString user;        // an authenticator for this login
        QString password;
        bool plainAuth = false; // AUTH accepted without TLS
    };

    LocalSmtpServer();
    explicit LocalSmtpServer(const Options& options, const QStringList& refused = {}); // refused: answered 550
    ~LocalSmtpServer();

    bool started() const { return m_port != 0; }
    QString error() const { return m_error; }
    // "127.0.0.1:port", as the company's SMTP setting names it.
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }
    int messageCount() const;
    QByteArray raw(int n) const;
    QStringList recipients(int n) const;
    // What a mail reader sees of message n (from 1): from, to, subject,
    // contentType, body, attachments [{filename, data (Base64)}], defects.
    QJsonObject parsed(int n) const;
    // The logins the server was given, "user password" a line.
    QString logins() const;

    // A self-signed certificate for 127.0.0.1 and its key, made by openssl
    // in the folder; false when openssl failed.
    static bool makeCertificate(const QString& folder, QString* certificate, QString* key);
    // A certificate authority (authority.pem) and a certificate for
    // 127.0.0.1 signed by it, with its key; false when openssl failed.
    static bool makeSignedCertificate(const QString& folder, QString* authority, QString* certificate, QString* key);

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
    QString m_error;
};
