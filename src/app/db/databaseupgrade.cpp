#include "app/db/databaseupgrade.h"
#include "app/db/database.h"
#include "app/db/databaseviews.h"
#include "app/db/databaseschema.h"
#include "app/db/imagetable.h"
#include "app/db/schemacatalogue.h"
#include "app/settings/userstore.h"
#include <QElapsedTimer>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <functional>
#include <optional>
#include <sqlite3.h>

namespace {

// The integer a version part starts with (0 when it starts with no digit).
int leadingInt(const QString& text)
{
    const QString t = text.trimmed();
    qsizetype n = 0;
    while (n < t.size() && t[n].isDigit() && n < 9)
        ++n;
    return t.left(n).toInt();
}

// The advisory lock the clients of one PostgreSQL database take to upgrade it
// one at a time (any number of the program's own).
const qlonglong kUpgradeLock = 0x5a6f7276656c3031LL;
// The one a client holds while it changes the indexes: another than the
// upgrade's, whose transaction must never wait for a build.
const qlonglong kIndexLock = 0x5a6f7276656c3032LL;

// SQLSTATE of a statement the login has no right to run (not the owner).
const QLatin1String kNoRight("42501");

// PRAGMA user_version of an SQLite file whose indexes follow SQLite's built-in
// NOCASE. Version 1 marked files whose program overrode NOCASE to fold every
// letter: their indexes hold accented codes in another order.
constexpr int kBuiltInNocaseIndexes = 2;

std::optional<QString> registryValue(const QString& name)
{
    return UserStore::ReadRegistryString(
        QStringLiteral("HKEY_CURRENT_USER"),
        QStringLiteral("Software\\Microsoft\\Internet Account Manager\\Accounts\\00000001"), name);
}

QVariant orNull(const std::optional<QString>& v)
{
    return v ? QVariant(*v) : QVariant(QMetaType(QMetaType::QString));
}

}

std::function<void()> DatabaseUpgrade::beforeIndexStatement;

DatabaseUpgrade::MailDefaults DatabaseUpgrade::mailDefaults()
{
    return {registryValue(QStringLiteral("SMTP Server")), registryValue(QStringLiteral("SMTP Email Address"))};
}

QString DatabaseUpgrade::versionText()
{
    return QStringLiteral("%1.%2.%3").arg(Major).arg(Minor).arg(Revision);
}

DatabaseUpgrade::Version DatabaseUpgrade::parseVersion(const QString& text)
{
    Version v;
    const QString t = text.trimmed();
    const qsizetype first = t.indexOf(QLatin1Char('.'));
    if (first < 0)
        return v;
    v.major = leadingInt(t.left(first));
    const QString rest = t.mid(first + 1);
    const qsizetype second = rest.indexOf(QLatin1Char('.'));
    if (second >= 0) {
        v.minor = leadingInt(rest.left(second));
        v.revision = leadingInt(rest.mid(second + 1));
    }
    return v;
}

QStringList DatabaseUpgrade::outdatedViews(const Version& v)
{
    QStringList names;
    if (v.major < 2 && v.minor < 2)
        names << QStringLiteral("PaymentApply") << QStringLiteral("PaymentAppVen")
              << QStringLiteral("ReceivListReport") << QStringLiteral("ReceivReport");
    if (v.minor < 7 && v.revision < 4 && v.major < 2)
        names << QStringLiteral("SalesReport");
    return names;
}

DatabaseUpgrade::DatabaseUpgrade(Database& db, DatabaseViews& views)
    : m_db(db)
    , m_views(views)
{
}

bool DatabaseUpgrade::lockAgainstOtherClients()
{
    // SQLite: every write transaction of the program begins IMMEDIATE, so the
    // second client waits (busy timeout) for the first one's commit.
    if (!m_db.isPostgres())
        return true;
    // Held until the transaction ends; what follows reads the database only
    // after it, so the second client sees what the first one made.
    return m_db.query(QStringLiteral("SELECT pg_advisory_xact_lock(?)"), {kUpgradeLock}).has_value();
}

bool DatabaseUpgrade::reindexByBuiltInNocase(Database& db)
{
    // A file indexed under another NOCASE than SQLite's own keeps its codes in
    // that order, which other SQLite tools report as damage: sorted once
    // again by the built-in one, and marked as done.
    const std::optional<bool> needed = needsNocaseReindex(db);
    if (!needed || !*needed)
        return needed.has_value();
    // Never another program's file, whatever kept the look above from deciding.
    if (const std::optional<bool> books = holdsBooks(db); !books || !*books)
        return books.has_value();
    if (db.readOnly()) {
        db.addError(QString(), earlierVersionReadOnly(db.params().file));
        return false;
    }
    Transaction t(db);
    if (!t.started())
        return false;
    if (!db.exec(QStringLiteral("REINDEX NOCASE"))) {
        // Only a unique index the new order finds broken means twice-stored codes.
        if (!db.errors().isEmpty() && (db.errors().last().number.toInt() & 0xff) == SQLITE_CONSTRAINT)
            db.addError(QString(),
                        QStringLiteral("Codes or numbers that differ only in the case of a letter are stored twice; "
                                       "change one of them with the program of the earlier version."));
        return false;
    }
    return markBuiltInNocase(db) && t.commit();
}

bool DatabaseUpgrade::markBuiltInNocase(Database& db)
{
    return db.isPostgres() || db.exec(QStringLiteral("PRAGMA user_version = %1").arg(kBuiltInNocaseIndexes));
}

std::optional<bool> DatabaseUpgrade::needsNocaseReindex(Database& db)
{
    if (db.isPostgres())
        return false;
    // Read once at each opening: kept out of the statement cache. A file
    // whose mark cannot be read otherwise is one to sort again (its check
    // then says why).
    struct Mark {
        std::optional<int> version;
        QSqlError error;
    };
    const Mark mark = db.withOwnStatement([](QSqlQuery& q) {
        if (q.exec(QStringLiteral("PRAGMA user_version")) && q.next())
            return Mark{q.value(0).toInt(), {}};
        return Mark{std::nullopt, q.lastError()};
    });
    if (mark.version) {
        if (*mark.version >= kBuiltInNocaseIndexes)
            return false;
        // Many programs keep their own schema version in the same mark:
        // another program's file keeps it, and its order, as they are.
        const QList<DbError> before = db.errors();
        const std::optional<bool> books = holdsBooks(db);
        if (books || db.readOnly() || (!db.errors().isEmpty() && db.lockedOut(db.errors().last().number)))
            return books;
        // Tables that cannot be read (damage): sorted again, so the check says why.
        db.keepFirstErrors(before.size());
        return true;
    }
    // No database at all: nothing to sort, and the connect says what it is.
    if ((mark.error.nativeErrorCode().toInt() & 0xff) == SQLITE_NOTADB)
        return false;
    // A file it may not write cannot be sorted anyway: the read's own words.
    if (!db.lockedOut(mark.error.nativeErrorCode()) && !db.readOnly())
        return true;
    db.addError(mark.error);
    return std::nullopt;
}

bool DatabaseUpgrade::isBooks(const QStringList& tables)
{
    // The tables every version of the program has made in its books; the
    // others (the picture table, a view) may come later, at first use or at
    // the upgrade.
    static const QStringList kBooks{QStringLiteral("company"), QStringLiteral("customer"),
                                    QStringLiteral("vendor"),  QStringLiteral("product"),
                                    QStringLiteral("invoice"), QStringLiteral("invoicedetail")};
    return std::all_of(kBooks.cbegin(), kBooks.cend(), [&tables](const QString& t) { return tables.contains(t); });
}

std::optional<bool> DatabaseUpgrade::holdsBooks(Database& db)
{
    // A server's catalogue itself: information_schema hides the tables the
    // login has no right on.
    const QString sql = db.isPostgres()
        ? QStringLiteral("SELECT lower(relname) FROM pg_class WHERE relnamespace = current_schema()::regnamespace "
                         "AND relkind IN ('r', 'p')")
        : QString::fromLatin1(TableNamesSql);
    // Read once at an opening: kept out of the statement cache.
    return db.withOwnStatement([&db, &sql](QSqlQuery& q) -> std::optional<bool> {
        q.setForwardOnly(true);
        if (!q.exec(sql)) {
            // A text, a picture or an archive: SQLite finds no database in it.
            if (!db.isPostgres() && (q.lastError().nativeErrorCode().toInt() & 0xff) == SQLITE_NOTADB)
                return false;
            db.addError(q.lastError());
            return std::nullopt;
        }
        QStringList tables;
        while (q.next())
            tables << q.value(0).toString();
        return isBooks(tables);
    });
}

QString DatabaseUpgrade::notBooks(const QString& file, bool empty)
{
    return QStringLiteral("The file '%1' %2: it was not opened, and it was left as it is.")
        .arg(file, empty ? QStringLiteral("is empty or is not a database of this program")
                         : QStringLiteral("is not a database of this program"));
}

QString DatabaseUpgrade::notBooksOnServer(const DbParams& server)
{
    return QStringLiteral("The %1 holds no database of this program: it was not opened, and nothing in it was "
                          "changed.")
        .arg(server.describe());
}

QString DatabaseUpgrade::earlierVersionReadOnly(const QString& file)
{
    return QStringLiteral("The file '%1' was made by an earlier version of this program, and this version must "
                          "change it once before it can use it; but this program may not write to the file or to its "
                          "folder, so it was not opened and nothing in it was changed. Open it once where this "
                          "program may write it, or copy it to a folder where it may and open the copy.")
        .arg(file);
}

std::optional<DatabaseUpgrade::CompanyVersion> DatabaseUpgrade::readCompany()
{
    auto q = m_db.query(QStringLiteral("SELECT CompanyKey, TaxHead FROM Company ORDER BY CompanyKey"));
    if (!q)
        return std::nullopt;
    CompanyVersion c;
    c.hasRow = q->next();
    if (c.hasRow) {
        c.key = q->value(0);
        c.stored = q->value(1).toString().trimmed();
    }
    q->finish();
    return c;
}

QStringList DatabaseUpgrade::outdatedFor(const Version& version)
{
    QStringList outdated = outdatedViews(version);
    // Views that later versions built over two newer ones.
    if (!DatabaseSchema::ViewExists(QStringLiteral("ReceivbyPO"), m_db))
        outdated << QStringLiteral("ReceivbyPO") << QStringLiteral("POrderPay");
    if (!DatabaseSchema::ViewExists(QStringLiteral("OnOrder2"), m_db))
        outdated << QStringLiteral("OnOrder2") << QStringLiteral("InvReport");
    return outdated;
}

std::optional<DatabaseUpgrade::Work> DatabaseUpgrade::toDo()
{
    const auto company = readCompany();
    if (!company)
        return std::nullopt;
    Work work;
    work.upgrade = !company->hasRow || company->stored != versionText()
        || !m_views.toDo(m_db, outdatedFor(parseVersion(company->stored))).isEmpty()
        || (m_db.isPostgres() && !DatabaseSchema::TableExists(ImageTable::Name, m_db));
    const auto indexes = SchemaCatalogue::get().indexChanges(m_db);
    if (!indexes)
        return std::nullopt;
    work.indexes = !indexes->isEmpty();
    return work;
}

bool DatabaseUpgrade::run()
{
    // Looked at first without any lock: a current database (nearly every
    // connect) then never waits for, or fails on, another user's open write.
    const std::optional<Work> work = toDo();
    if (!work)
        return false;
    if (work->upgrade && m_db.readOnly()) {
        m_db.addError(QString(), earlierVersionReadOnly(m_db.params().file));
        return false;
    }
    if (work->upgrade && !upgradeInOneTransaction())
        return false;
    // A build runs outside any transaction: inside a caller's, it waits for a
    // later connect (on a file its failure would end the caller's too).
    if (work->indexes && !m_db.inTransaction())
        return m_db.isPostgres() ? changeIndexesOnServer() : changeIndexesOfFile();
    return true;
}

bool DatabaseUpgrade::upgradeInOneTransaction()
{
    // Its begin and commit wait for another program's locks once in all.
    const Database::LockWaitBound oneWait(m_db);
    QString change;
    if (upgradeSteps(change))
        return true;
    if (m_db.isPostgres()
        && std::any_of(m_db.errors().cbegin(), m_db.errors().cend(),
                       [](const DbError& e) { return e.number == kNoRight; }))
        explainRefusal(change);
    return false;
}

bool DatabaseUpgrade::upgradeSteps(QString& change)
{
    Transaction t(m_db);
    if (!t.started() || !lockAgainstOtherClients())
        return false;
    // Read again under the lock: another client may have upgraded meanwhile.
    const auto company = readCompany();
    if (!company)
        return false;

    Version version;
    if (!company->hasRow) {
        version = {Major, Minor, 0};
        const MailDefaults mail = mailDefaults();
        change = QStringLiteral("add the company's row to the table Company");
        if (!m_db.exec(QStringLiteral("INSERT INTO Company (CompanyNomer, BarCode, DataProvider, SMTP, Email, "
                                      "TaxHead) VALUES (?, ?, ?, ?, ?, ?)"),
                       {QStringLiteral("01"), 2, 2, orNull(mail.server), orNull(mail.email), versionText()}))
            return false;
    } else {
        version = parseVersion(company->stored);
    }

    const QStringList outdated = outdatedFor(version);
    if (m_db.isPostgres())
        change = QStringLiteral("re-create the views %1")
                     .arg(m_views.toDo(m_db, outdated).join(QStringLiteral(", ")));
    if (!m_views.createMissingOrOutdated(m_db, outdated))
        return false;
    // Made at first use, a server's picture table would be its maker's alone.
    if (m_db.isPostgres()) {
        change = QStringLiteral("create the table %1").arg(ImageTable::Name);
        if (!optionalStep(change, [this] { return ImageTable::createIfMissing(m_db); }))
            return false;
    }

    // Written only when it differs.
    change = QStringLiteral("store the version %1 in the table Company").arg(versionText());
    if (company->hasRow && company->stored != versionText() && !optionalStep(change, [&] {
            return m_db.exec(QStringLiteral("UPDATE Company SET TaxHead = ? WHERE CompanyKey = ?"),
                             {versionText(), company->key});
        }))
        return false;
    return t.commit();
}

DatabaseUpgrade::Logins DatabaseUpgrade::logins(Database& db)
{
    Logins out;
    if (!db.isPostgres())
        return out;
    if (auto q = db.query(QStringLiteral("SELECT current_user, (SELECT tableowner FROM pg_tables WHERE "
                                         "schemaname = current_schema() AND tablename = 'company')"));
        q && q->next()) {
        out.login = q->value(0).toString();
        out.owner = q->value(1).toString();
    }
    return out;
}

bool DatabaseUpgrade::optionalStep(const QString& change, const std::function<bool()>& step)
{
    if (!m_db.isPostgres())
        return step();
    const QList<DbError> before = m_db.errors();
    if (!m_db.exec(QStringLiteral("SAVEPOINT optional_step")))
        return false;
    if (step())
        return m_db.exec(QStringLiteral("RELEASE SAVEPOINT optional_step"));
    const QList<DbError> failures = m_db.errors().mid(before.size());
    // Only the server's answer that the login may not: a lost connection
    // (or anything else) fails the connect as a required step's failure does.
    const bool refused = !failures.isEmpty() && std::all_of(failures.cbegin(), failures.cend(), [](const DbError& e) {
        return e.number == kNoRight;
    });
    if (!refused)
        return false;
    m_db.keepFirstErrors(before.size());
    // Undone, the step leaves the transaction as it was before it; when
    // even that fails, its own error says why (never the refusal).
    if (!m_db.exec(QStringLiteral("ROLLBACK TO SAVEPOINT optional_step")))
        return false;
    QStringList words;
    for (const DbError& e : failures)
        words << e.number + QStringLiteral(" - ") + e.description;
    qWarning("The login may not %s; left for the owner's connect: %s", qUtf8Printable(change),
             qUtf8Printable(words.join(QStringLiteral("; "))));
    return true;
}

void DatabaseUpgrade::explainRefusal(const QString& change)
{
    // The transaction is over: the server answers again.
    const auto [login, owner] = logins(m_db);
    for (const DbError& e : m_db.errors())
        qWarning("The upgrade was refused: %s - %s", qUtf8Printable(e.number), qUtf8Printable(e.description));
    m_db.clearErrors();
    m_db.addError(kNoRight,
                  QStringLiteral("This version of the program must change the database (%1), and the login "
                                 "\"%2\" may not make that change. The database's owner%3 must connect once with "
                                 "this version; nothing was changed.")
                      .arg(change, login,
                           owner.isEmpty() ? QString() : QStringLiteral(" (\"%1\")").arg(owner)));
}

bool DatabaseUpgrade::changeIndexesOnServer()
{
    // An optimisation: whatever the server refuses (no right, another client
    // changing them, the bound reached, any failure) leaves the rest to a
    // later connect, which goes on from what this one made. The builds and
    // drops hold neither readers nor writers; a swap locks its table against
    // reads, and while it waits for that lock every later read of the table
    // queues behind it. Everything the step spends, the builds and their
    // waits for other clients' writes and snapshots included, counts against
    // the bound, and no statement starts past it. A drop or swap only waits:
    // it is cut at what is left. A build's own work is never cut (a table
    // that takes longer to sort would never get its index), only each of its
    // waits, at what was left when it began.
    // A concurrent build or drop holds an unusable index while it runs and
    // leaves it when cut. A build's last wait is for every older snapshot in
    // the database, whatever its table, so while another client keeps the
    // server busy any build may be cut. The step therefore stops at its
    // first cut: the next connect drops what it left before anything else,
    // and while that cannot be done starts nothing that could leave a second
    // one. Its steps put the tables another client holds, and the one cut
    // last, after the others, so each connect gets on with those first. A
    // small table's changes are one plain transaction, built while it is
    // locked (SmallTableBytes), which waits for no snapshot and is cut whole;
    // they all run before any concurrent build, which a long transaction
    // elsewhere may cut. A step that locks its table against readers (those
    // transactions and the swaps) waits for the lock LockWaitMs at most, as
    // every other desk's reads and saves of the table queue behind it: the
    // step goes on with the other tables and tries that one again after
    // them, a few times at most, each a short wait which lets the desks
    // queued behind it through; what those leave is left to a later connect.
    // Any other failure ends the step for this connect too.
    // The step relies on its session: the lock is the session's, and so are
    // a concurrent build's or drop's timeouts. A loss fails it whole; it is
    // never carried on over a new session, without its lock or its bounds.
    const Database::PinnedToSession pinned(m_db);
    const qsizetype before = m_db.errors().size();
    QString stopped;
    QElapsedTimer spent;
    spent.start();
    const auto next = [] {
        if (beforeIndexStatement)
            beforeIndexStatement();
    };
    // A build keeps the login's own statement timeout, if it has one.
    QString ownTimeout;
    // What a step may wait: nothing once the bound is spent. `locks`: its
    // statements lock their table against its readers.
    const auto bounds = [&](bool build, bool locks) -> std::optional<QVariantList> {
        const qint64 left = IndexWorkMs - spent.elapsed();
        if (left <= 0) {
            stopped = QStringLiteral("no time was left for them");
            return std::nullopt;
        }
        const QString ms = QString::number(left);
        return QVariantList{build ? ownTimeout : ms, locks ? QString::number(std::min<qint64>(left, LockWaitMs)) : ms};
    };
    // Those bounds for the transaction they are set in (they end with it),
    // or for the session, for what cannot run in a transaction.
    const auto setBounds = [&](const QVariantList& b, bool local) {
        next();
        return m_db.exec(QStringLiteral("SELECT set_config('statement_timeout', ?, %1), "
                                        "set_config('lock_timeout', ?, %1)")
                             .arg(local ? QStringLiteral("true") : QStringLiteral("false")),
                         b);
    };
    const auto resetSessionBounds = [&] {
        next();
        return m_db.exec(QStringLiteral("SELECT set_config(name, reset_val, false) FROM pg_settings "
                                        "WHERE name IN ('statement_timeout', 'lock_timeout')"));
    };
    // Statements in one transaction under the bounds; true when committed.
    const auto inTransaction = [&](const QVariantList& b, const std::function<bool()>& statements) {
        next();
        Transaction t(m_db);
        if (!t.started() || !setBounds(b, true) || !statements())
            return false;
        next();
        return t.commit();
    };
    next();
    if (!m_db.scalar(QStringLiteral("SELECT pg_try_advisory_lock(?)"), {kIndexLock}, false).toBool()) {
        if (m_db.errors().size() == before)
            stopped = QStringLiteral("another client is changing them");
    } else {
        next();
        ownTimeout = m_db.scalar(QStringLiteral("SELECT current_setting('statement_timeout')")).toString();
        // Read again under the lock: another client may have made them meanwhile.
        std::optional<SchemaCatalogue::IndexChanges> changes;
        if (const std::optional<QVariantList> b = bounds(false, false)) {
            inTransaction(*b, [&] {
                next();
                changes = SchemaCatalogue::get().indexChanges(m_db, SmallTableBytes);
                return changes.has_value();
            });
        }
        QList<SchemaCatalogue::IndexStep> steps =
            changes ? SchemaCatalogue::get().indexChangeSteps(*changes, m_db.engine())
                    : QList<SchemaCatalogue::IndexStep>{};
        // A table whose lock another client held past a step's wait has its
        // steps tried again after the others', HeldTableRetries times at
        // most; that is no failure. Then its steps are left to a later
        // connect.
        QHash<QString, int> heldWaits;   // by table: the waits that met another client's hold
        QStringList held;                // the tables left for that
        qsizetype i = 0;
        for (; i < steps.size() && !m_db.lost();) {
            const SchemaCatalogue::IndexStep step = steps.at(i);
            if (held.contains(step.table)) {
                ++i;
                continue;
            }
            const std::optional<QVariantList> b = bounds(step.build, !step.alone);
            if (!b)
                break;
            const qsizetype errorsBefore = m_db.errors().size();
            bool ok = true;
            if (step.alone) {
                // A concurrent build or drop runs in no transaction: its
                // bounds are the session's until it ends.
                ok = setBounds(*b, false);
                next();
                ok = ok && m_db.exec(step.statements.first());
                ok = (m_db.lost() || resetSessionBounds()) && ok;
            } else {
                ok = inTransaction(*b, [&] {
                    for (const QString& sql : step.statements) {
                        next();
                        if (!m_db.exec(sql))
                            return false;
                    }
                    return true;
                });
            }
            if (!ok && !step.alone && m_db.errors().size() > errorsBefore
                && m_db.errors().at(errorsBefore).number == QLatin1String("55P03")) {
                m_db.keepFirstErrors(errorsBefore);
                if (++heldWaits[step.table] > HeldTableRetries) {
                    held << step.table;
                    ++i;
                    continue;
                }
                // This step and the table's later ones go after the others,
                // in their order, so its next try comes once they are done.
                QList<SchemaCatalogue::IndexStep> others;
                QList<SchemaCatalogue::IndexStep> table;
                for (const SchemaCatalogue::IndexStep& left : steps.mid(i))
                    (left.table == step.table ? table : others) << left;
                steps = steps.first(i) + others + table;
                continue;
            }
            if (!ok)
                break;
            ++i;
        }
        for (const SchemaCatalogue::IndexStep& left : steps.mid(i))
            if (heldWaits.contains(left.table) && !held.contains(left.table))
                held << left.table;
        if (!held.isEmpty())
            stopped += (stopped.isEmpty() ? QString() : QStringLiteral("; "))
                + QStringLiteral("another client held %1 past each lock timeout").arg(held.join(QStringLiteral(", ")));
        if (!m_db.lost()) {
            next();
            m_db.scalar(QStringLiteral("SELECT pg_advisory_unlock(?)"), {kIndexLock});
        }
    }
    const QList<DbError> failures = m_db.errors().mid(before);
    // The server shut down or restarted, an administrator ended the
    // session, or the network: no refusal, and no connection to go on with.
    // The steps done stay done, each whole; the rest waits for a connect.
    const bool lost = m_db.lost();
    if (!lost && failures.isEmpty() && stopped.isEmpty())
        return true;
    m_db.keepFirstErrors(before);
    if (lost) {
        m_db.addError(QString(),
                      QStringLiteral("The connection to the server was lost while the program was changing the "
                                     "database's indexes; the books are as they were. Connect again."));
        // The failures' own words say no more than that, or only in the driver's terms.
        logIndexesLeft(QStringLiteral("the connection was lost"), failures);
        return false;
    }
    logIndexesLeft(stopped, failures);
    return true;
}

bool DatabaseUpgrade::changeIndexesOfFile()
{
    // Files made before an index joined or changed in the catalogue get it
    // here, all in one transaction. Another program reading the file holds
    // up its commit: waited for within the bound, then left to a later
    // opening.
    const QList<DbError> before = m_db.errors();
    {
        const Database::LockWaitBound bound(m_db, std::chrono::milliseconds(IndexWorkMs));
        Transaction t(m_db);
        if (t.started() && SchemaCatalogue::get().applyIndexChanges(m_db))
            t.commit();
    }
    const QList<DbError> failures = m_db.errors().mid(before.size());
    if (failures.isEmpty())
        return true;
    m_db.keepFirstErrors(before.size());
    logIndexesLeft({}, failures);
    return true;
}

void DatabaseUpgrade::logIndexesLeft(QString stopped, const QList<DbError>& failures)
{
    for (const DbError& e : failures)
        stopped += (stopped.isEmpty() ? QString() : QStringLiteral("; ")) + e.number + QStringLiteral(" - ")
            + e.description;
    qWarning("The indexes are left for a later connect to change: %s", qUtf8Printable(stopped));
}
