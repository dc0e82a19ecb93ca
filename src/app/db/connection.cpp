#include "app/db/connection.h"
#include "app/core/mainwindowport.h"
#include "app/util/conversions.h"
#include "app/core/appcontext.h"
#include "app/core/appstate.h"
#include "app/db/database.h"
#include "app/db/databaseschema.h"
#include "app/settings/encryption.h"
#include "app/db/connectionerrors.h"
#include "app/settings/settingskeys.h"
#include <QCursor>
#include <QGuiApplication>
#include <QSqlRecord>
#include <memory>

namespace Connection {

namespace {

class WaitCursor {
public:
    WaitCursor()
        : m_set(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
    {
        if (m_set)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~WaitCursor()
    {
        if (m_set)
            QGuiApplication::restoreOverrideCursor();
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool m_set;
};

QString blankToSpace(const QVariant& v)
{
    return BlankToSpace(v).toString();
}

// A Null in a column with a default reads as that default.
int intOr(const QVariant& v, int fallback)
{
    if (v.isNull())
        return fallback;
    bool ok = false;
    const int n = v.toInt(&ok);
    return ok ? n : fallback;
}

void setCaption(const QString& caption)
{
    if (MainWindowPort* main = MainWindowPort::current())
        main->setCaption(caption);
}

// Reads the Company row into the caption and the own-company globals, after
// the login when an administrator password is set. False on a provider
// failure (errors kept), without a login gate, or on a refused login
// (`refused` set: the login window has asked the program to end).
bool readCompany(Session& s, Database& db, bool* refused, bool* found = nullptr)
{
    auto q = db.query(QStringLiteral("SELECT CompanyName, Email, SMTP, DefaultEmail, AdminName, AdminPwd, "
                                     "BarCode, DataProvider, TaxHead FROM Company ORDER BY CompanyKey"));
    if (!q)
        return false;
    if (!q->next())
        return true;   // the upgrade adds the row
    if (found)
        *found = true;
    const QSqlRecord row = q->record();
    q->finish();

    const QVariant adminPwd = row.value(QStringLiteral("AdminPwd"));
    if (!adminPwd.isNull() && !adminPwd.toString().trimmed().isEmpty()) {
        const AdminLogin admin{blankToSpace(row.value(QStringLiteral("AdminName"))).trimmed(),
                               blankToSpace(adminPwd).trimmed()};
        LoginGate* gate = appContext().loginGate;
        if (!gate)
            return false;   // nobody to ask: never open a protected database
        if (!gate->login(admin)) {
            *refused = true;
            return false;
        }
    }

    setCaption(appState().AppTitle + QStringLiteral(" of ") + blankToSpace(row.value(QStringLiteral("CompanyName"))));
    s.OwnCompanyName = blankToSpace(row.value(QStringLiteral("CompanyName")));
    s.OwnCompanyEmail = blankToSpace(row.value(QStringLiteral("Email")));
    s.OwnCompanySmtp = blankToSpace(row.value(QStringLiteral("SMTP")));
    s.UseDefaultEmail = intOr(row.value(QStringLiteral("DefaultEmail")), 0) != 0;

    // A database without a version still has two decimals, whatever the columns hold.
    const bool versioned = !blankToSpace(row.value(QStringLiteral("TaxHead"))).trimmed().isEmpty();
    s.PriceFormat = NumberFormat(versioned ? intOr(row.value(QStringLiteral("BarCode")), 2) : 2);
    s.AmountFormat = NumberFormat(versioned ? intOr(row.value(QStringLiteral("DataProvider")), 2) : 2);
    return true;
}

// A failed connect says which database it was for: the provider's own text
// often names neither the file nor the database.
void nameTheDatabase(Database& db, const DbParams& params)
{
    const QString target = params.describe();
    const QList<DbError> errors = db.errors();
    db.clearErrors();
    for (const DbError& e : errors) {
        const bool named = (params.engine == DbEngine::Sqlite && e.description.contains(params.file))
            || e.description.contains(target);
        db.addError(e.number, named ? e.description : target + QStringLiteral(": ") + e.description);
    }
}

bool openShared(Session& s)
{
    // Opened again in place: editors holding the connection keep working.
    if (!s.DbConnection)
        s.DbConnection = std::make_unique<Database>();
    s.ReopenRequested = false;
    // Any other file (another program's database, a text, a picture, an
    // archive, an empty file) is refused before the opening, the upgrade or
    // a login writes to it.
    if (!s.DbConnection->open(s.ConnectionString, Database::Takes::OnlyBooks))
        return false;
    s.OpenedConnectionString = s.ConnectionString;
    return true;
}

}

QString NumberFormat(int decimals)
{
    QString format = QStringLiteral("###,##0");
    if (decimals > 0)
        format += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
    return format;
}

namespace {

bool connectSession(Session& s)
{
    WaitCursor wait;
    bool ok = true;
    bool refused = false;
    bool companyFound = false;
    // A connection the server lost is the session's still: its statements
    // connect it again as it was, with no login.
    const bool mustOpen = !s.DbConnection || !(s.DbConnection->isOpen() || s.DbConnection->lost()) || s.ReopenRequested
        || !(s.DbConnection->params() == s.ConnectionString);
    if (s.DbConnection)
        s.DbConnection->clearErrors();
    if (mustOpen) {
        if (s.DbConnection)
            s.DbConnection->close();
        ok = openShared(s) && readCompany(s, *s.DbConnection, &refused, &companyFound);
    }
    if (ok)
        ok = DatabaseSchema::UpgradeDatabase(*s.DbConnection);
    // A new database gets its Company row from the upgrade: read it now, so
    // the caption names the database at once.
    if (ok && mustOpen && !companyFound)
        ok = readCompany(s, *s.DbConnection, &refused);
    if (ok)
        return true;
    if (!refused) {
        nameTheDatabase(*s.DbConnection, s.ConnectionString);
        ConnectionErrors::ShowConnectionErrors(*s.DbConnection);
    }
    // The server out of reach is no reason to give up the books: the
    // connection stays, lost, and the next statement tries again, as the
    // clerk who is logged in now (the caption still names the company).
    const bool keep = !mustOpen && s.DbConnection->lost();
    if (!keep)
        setCaption(appState().AppTitle);
    if (!refused)
        messages().info(QStringLiteral("Not connect with Database"));
    if (keep) {
        s.DbConnection->clearErrors();
        return false;
    }
    s.DbConnection.reset();
    return false;
}

}

bool ConnectDatabase(Session& s)
{
    return connectSession(s);
}

namespace {

// What a connect changes in the session besides its connection: put back
// when a connect to other books is refused.
struct SessionValues {
    explicit SessionValues(const Session& s)
        : connectionString(s.ConnectionString)
        , opened(s.OpenedConnectionString)
        , type(s.ConnectionType)
        , reopen(s.ReopenRequested)
        , isAdmin(s.IsAdmin)
        , userKey(s.CurrentUserKey)
        , name(s.OwnCompanyName)
        , email(s.OwnCompanyEmail)
        , smtp(s.OwnCompanySmtp)
        , defaultEmail(s.UseDefaultEmail)
        , price(s.PriceFormat)
        , amount(s.AmountFormat)
    {
    }
    void putBack(Session& s) const
    {
        s.ConnectionString = connectionString;
        s.OpenedConnectionString = opened;
        s.ConnectionType = type;
        s.ReopenRequested = reopen;
        s.IsAdmin = isAdmin;
        s.CurrentUserKey = userKey;
        s.OwnCompanyName = name;
        s.OwnCompanyEmail = email;
        s.OwnCompanySmtp = smtp;
        s.UseDefaultEmail = defaultEmail;
        s.PriceFormat = price;
        s.AmountFormat = amount;
    }

    DbParams connectionString;
    DbParams opened;
    qint32 type;
    bool reopen;
    bool isAdmin;
    qint32 userKey;
    QString name;
    QString email;
    QString smtp;
    bool defaultEmail;
    QString price;
    QString amount;
};

}

bool ConnectInstead(Session& s, const DbParams& target, qint32 type)
{
    const SessionValues before(s);
    // Kept open beside the connect: a refused database leaves the session on
    // the books it had, as they were.
    std::unique_ptr<Database> kept = std::move(s.DbConnection);
    s.ConnectionString = target;
    s.ConnectionType = type;
    s.ReopenRequested = true;
    if (connectSession(s)) {
        kept.reset();
        return true;
    }
    s.DbConnection = std::move(kept);
    before.putBack(s);
    if (s.DbConnection && s.DbConnection->isOpen())
        setCaption(appState().AppTitle + QStringLiteral(" of ") + s.OwnCompanyName);
    return false;
}

void SplitServer(const QString& server, QString* host, int* port)
{
    const QString text = server.trimmed();
    *host = text;
    *port = -1;
    QString hostPart;
    QString portPart;
    if (text.startsWith(QLatin1Char('['))) {
        const qsizetype close = text.indexOf(QLatin1Char(']'));
        if (close < 0)
            return;
        hostPart = text.mid(1, close - 1);
        const QString rest = text.mid(close + 1);
        if (rest.isEmpty()) {
            *host = hostPart;
            return;
        }
        if (!rest.startsWith(QLatin1Char(':')))
            return;
        portPart = rest.mid(1);
    } else {
        if (text.count(QLatin1Char(':')) != 1)
            return;   // a name, or a bare IPv6 address
        hostPart = text.section(QLatin1Char(':'), 0, 0);
        portPart = text.section(QLatin1Char(':'), 1);
    }
    bool digits = !portPart.isEmpty();
    for (QChar c : portPart)
        digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    const int n = digits ? portPart.toInt() : 0;
    if (!digits || n < 1 || n > 65535)
        return;
    *host = hostPart;
    *port = n;
}

DbParams BuildConnectionString(Session& session, const QString& type, const QString& database, const QString& user,
                               const QString& password, const QString& server)
{
    session.ConnectionType = type.trimmed().toInt();
    return ConnectionParams(type, database, user, password, server);
}

DbParams ConnectionParams(const QString& type, const QString& database, const QString& user, const QString& password,
                          const QString& server)
{
    const int t = type.trimmed().toInt();
    DbParams p;
    if (t == 0 || t == 1) {
        p.engine = DbEngine::Sqlite;
        p.file = database;
    } else if (t == 2) {
        p.engine = DbEngine::Postgres;
        SplitServer(server, &p.host, &p.port);
        p.database = database;
        p.user = user;
        p.password = password;
        p.connectTimeoutSec = 10;
    }
    return p;
}

DatabaseTypeMark SetDatabaseType(Session& s, const QString& iniPath, const QString& type)
{
    // Written only when it changes: a settings file that cannot be written
    // then troubles nobody for a type it holds already.
    if (Ini::Type().read(iniPath, QString()) != type && !Ini::Type().write(iniPath, type))
        messages().info(QStringLiteral("The settings file %1 cannot be written.").arg(iniPath));
    const QString t = type.trimmed();
    if (t == QLatin1String("0") || t == QLatin1String("1")) {
        s.ConnectionString = BuildConnectionString(s, type, Ini::Database().read(iniPath), {}, {}, {});
        s.ReopenRequested = true;
        return DatabaseTypeMark::File;
    }
    if (t == QLatin1String("2")) {
        const QString password =
            Encryption::DecryptText(Ini::Password().read(iniPath), Encryption::StoredPasswordKey(iniPath));
        s.ConnectionString = BuildConnectionString(s, type, Ini::DatabaseSQL().read(iniPath),
                                                   Ini::UserID().read(iniPath), password, Ini::Server().read(iniPath));
        s.ReopenRequested = true;
        return DatabaseTypeMark::Server;
    }
    return DatabaseTypeMark::None;
}

}
