/*
 * Runs a Python SMTP server as a child process and reads back what it stored. The constructor
 * starts smtpserver.py with a temporary folder and the chosen TLS, login and refusal options. It
 * then takes the listening port from the first line the server prints; started() and address()
 * depend on that port. The readers open files the server leaves in the folder (n.eml, n.rcpt and
 * auth.txt) or run parsemail.py over a message to get JSON. The static helpers call openssl to
 * make the PEM files the TLS option needs.
 */
#include "localsmtpserver.h"
#include <QDir>
#include <QFile>
#include <QJsonDocument>

namespace {
QString script(const char* name)
{
    // Scripts are found in the source tree, not the build folder.
    return QStringLiteral(ZORVEL_SOURCE_DIR "/tests/mail/") + QString::fromLatin1(name);
}

bool openssl(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral("openssl"), args);
    // True only when openssl ends within 60 s, normally and with exit code 0.
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    // A missing or unreadable file reads as empty, so raw, recipients and logins give empty
    // results for a message never stored.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}

LocalSmtpServer::LocalSmtpServer() : LocalSmtpServer(Options{}) {}

LocalSmtpServer::LocalSmtpServer(const Options& o, const QStringList& refused)
{
    // The folder path is the script's second argument. m_dir is a member built before the body
    // runs, so the folder already exists.
    QStringList args{script("smtpserver.py"), m_dir.path()};
    if (!o.certificate.isEmpty())
        args << QStringLiteral("--tls") << o.certificate << o.key;
    if (!o.user.isEmpty())
        args << QStringLiteral("--auth") << o.user << o.password;
    if (o.plainAuth)
        args << QStringLiteral("--plain-auth");
    for (const QString& address : refused)
        args << QStringLiteral("--refuse") << address;
    m_process.start(QStringLiteral("/usr/bin/python3"), args);
    // Waits for the server's first output. A process that dies or stays silent leaves m_port at 0
    // and keeps its error text.
    if (!m_process.waitForStarted(10000) || !m_process.waitForReadyRead(20000)) {
        m_error = QString::fromLocal8Bit(m_process.readAllStandardError());
        return;
    }
    // The first line is the port number. A line that doesn't parse gives 0, which started()
    // reports as failure.
    m_port = quint16(m_process.readLine().trimmed().toUInt());
    if (m_port == 0)
        m_error = QString::fromLocal8Bit(m_process.readAllStandardError());
}

LocalSmtpServer::~LocalSmtpServer()
{
    // The child's standard input is closed first; a server still running 5 s later is killed and
    // then reaped.
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

int LocalSmtpServer::messageCount() const
{
    // Counts stored messages by their .eml files in the server's folder.
    return int(QDir(m_dir.path()).entryList({QStringLiteral("*.eml")}, QDir::Files).size());
}

QByteArray LocalSmtpServer::raw(int n) const
{
    return readFile(m_dir.filePath(QStringLiteral("%1.eml").arg(n)));
}

QStringList LocalSmtpServer::recipients(int n) const
{
    return QString::fromUtf8(readFile(m_dir.filePath(QStringLiteral("%1.rcpt").arg(n))))
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QJsonObject LocalSmtpServer::parsed(int n) const
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {script("parsemail.py"), m_dir.filePath(QStringLiteral("%1.eml").arg(n))});
    p.waitForFinished(20000);
    // Output that is not a JSON object, including no output after the 20 s wait, gives an empty
    // object.
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

QString LocalSmtpServer::logins() const
{
    return QString::fromUtf8(readFile(m_dir.filePath(QStringLiteral("auth.txt"))));
}

bool LocalSmtpServer::makeSignedCertificate(const QString& folder, QString* authority, QString* certificate,
                                            QString* key)
{
    *authority = folder + QStringLiteral("/authority.pem");
    const QString authorityKey = folder + QStringLiteral("/authority-key.pem");
    const QString request = folder + QStringLiteral("/server.csr");
    const QString extensions = folder + QStringLiteral("/server.ext");
    *certificate = folder + QStringLiteral("/server.pem");
    *key = folder + QStringLiteral("/server-key.pem");
    QFile ext(extensions);
    if (!ext.open(QIODevice::WriteOnly)
        || ext.write("subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n") < 0)
        return false;
    ext.close();
    return openssl({QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                    QStringLiteral("-nodes"), QStringLiteral("-keyout"), authorityKey, QStringLiteral("-out"), *authority,
                    QStringLiteral("-days"), QStringLiteral("1"), QStringLiteral("-subj"),
                    QStringLiteral("/CN=Shop Test Authority")})
        && openssl({QStringLiteral("req"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"), QStringLiteral("-nodes"),
                    QStringLiteral("-keyout"), *key, QStringLiteral("-out"), request, QStringLiteral("-subj"),
                    QStringLiteral("/CN=127.0.0.1")})
        && openssl({QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), request, QStringLiteral("-CA"),
                    *authority, QStringLiteral("-CAkey"), authorityKey, QStringLiteral("-CAcreateserial"),
                    QStringLiteral("-out"), *certificate, QStringLiteral("-days"), QStringLiteral("1"),
                    QStringLiteral("-extfile"), extensions});
}

bool LocalSmtpServer::makeCertificate(const QString& folder, QString* certificate, QString* key)
{
    *certificate = folder + QStringLiteral("/cert.pem");
    *key = folder + QStringLiteral("/key.pem");
    QProcess p;
    p.start(QStringLiteral("openssl"),
            {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
             QStringLiteral("-nodes"), QStringLiteral("-keyout"), *key, QStringLiteral("-out"), *certificate,
             QStringLiteral("-days"), QStringLiteral("1"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
             QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost")});
    return p.waitForFinished(60000) && p.exitCode() == 0 && QFile::exists(*certificate);
}
