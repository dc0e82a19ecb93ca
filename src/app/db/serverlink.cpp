#include "app/db/serverlink.h"
#include "app/db/commandwait.h"
#include "app/db/database.h"
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <algorithm>

std::chrono::milliseconds ServerLink::movesWaitAfterRefusal{10000};

namespace {

// The statement with its string literals, quoted names and comments blanked
// out: only its own words are left to read.
QString wordsOnly(QStringView sql)
{
    QString out;
    out.reserve(sql.size());
    qsizetype i = 0;
    const auto skipTo = [&](qsizetype end) {
        out += QString(end - i, QLatin1Char(' '));
        i = end;
    };
    while (i < sql.size()) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') {
            // A doubled quote inside stays inside.
            qsizetype end = i + 1;
            while (end < sql.size() && !(sql[end] == c && (end + 1 >= sql.size() || sql[end + 1] != c)))
                end += sql[end] == c ? 2 : 1;
            skipTo(std::min(end + 1, sql.size()));
        } else if (sql.mid(i, 2) == u"--") {
            const qsizetype end = sql.indexOf(u'\n', i);
            skipTo(end < 0 ? sql.size() : end);
        } else if (sql.mid(i, 2) == u"/*") {
            const qsizetype end = sql.indexOf(u"*/", i + 2);
            skipTo(end < 0 ? sql.size() : end + 2);
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

bool sameToken(const std::weak_ptr<const void>& a, const std::weak_ptr<const void>& b)
{
    return !a.expired() && !a.owner_before(b) && !b.owner_before(a);
}

}

ServerLink::ServerLink(Database& db)
    : m_db(db)
{
}

void ServerLink::reset()
{
    m_lost = false;
    m_lostAtCommit = false;
    m_unreachable.clear();
    m_refusedFor.reset();
    m_refusedAt.reset();
}

bool ServerLink::foundLost(const QString& sqlState, bool committing)
{
    if (!m_db.isPostgres())
        return false;
    // The server shut down or restarted, an administrator ended the
    // session, or the network failed; libpq then holds the connection bad.
    const bool ended = m_lost || sqlState.startsWith(QLatin1String("08")) || sqlState == QLatin1String("57P01")
        || sqlState == QLatin1String("57P02") || sqlState == QLatin1String("57P03") || !m_db.isOpen();
    if (!ended)
        return false;
    if (!m_lost && committing)
        m_lostAtCommit = true;
    m_lost = true;
    return true;
}

bool ServerLink::mayTryNow(const std::weak_ptr<const void>& command) const
{
    if (m_unreachable.isEmpty())
        return true;
    // One short wait a command: its later statements say the same words at once.
    if (sameToken(command, m_refusedFor))
        return false;
    // Every wheel turn and key is a move of its own: the reads of what is
    // shown as the person moves wait for the next command, or for a while.
    return !CommandWait::readsWhatIsShown() || !m_refusedAt
        || std::chrono::steady_clock::now() - *m_refusedAt >= movesWaitAfterRefusal;
}

bool ServerLink::reconnect()
{
    if (!m_lost || !m_db.isPostgres() || m_db.m_depth > 0 || m_reconnecting || m_pinned > 0)
        return false;
    const std::weak_ptr<const void> command = CommandWait::command();
    if (!mayTryNow(command))
        return false;
    ++m_tries;
    m_reconnecting = true;
    const QList<DbError> kept = m_db.m_errors;
    const bool atCommit = m_lostAtCommit;
    m_db.close();
    m_db.m_errors.clear();
    const int opening = m_db.params().connectTimeoutSec;
    const int wait = opening > 0 ? std::min(opening, Database::ReconnectTimeoutSec) : Database::ReconnectTimeoutSec;
    const bool ok = m_db.connectHandle(wait);
    const QString refusal = ok || m_db.m_errors.isEmpty() ? QString() : m_db.m_errors.constLast().description;
    m_db.m_errors = kept;
    // What the lost connection left unknown stays so until Save looks.
    m_lostAtCommit = atCommit;
    m_reconnecting = false;
    if (ok) {
        m_lost = false;
        m_unreachable.clear();
        m_refusedFor.reset();
        m_refusedAt.reset();
        return true;
    }
    m_db.close();
    qWarning("The server could not be reached again: %s", qUtf8Printable(refusal));
    m_unreachable = refusal.simplified();
    if (m_unreachable.isEmpty())
        m_unreachable = QStringLiteral("no answer");
    m_refusedFor = command;
    m_refusedAt = std::chrono::steady_clock::now();
    return false;
}

bool ServerLink::reconnectAfterLoss(qsizetype errorsBefore, Meant meant)
{
    if (!m_lost || m_db.m_depth > 0)
        return false;
    m_db.keepFirstErrors(errorsBefore);
    if (reconnect())
        return true;
    notOpen(meant);
    return false;
}

bool ServerLink::runRetryingRead(const QString& sql, const std::function<bool()>& run)
{
    return runRetrying(meantBy(sql) == Meant::Read, Meant::Read, run);
}

bool ServerLink::runRetryingBegin(const std::function<bool()>& run)
{
    return runRetrying(true, Meant::Change, run);
}

bool ServerLink::runRetrying(bool retriable, Meant meant, const std::function<bool()>& run)
{
    const qsizetype errorsBefore = m_db.m_errors.size();
    const unsigned long long triesBefore = m_tries;
    if (run())
        return true;
    // Nothing of it can have been written: it runs once more, connected
    // again, unless it already waited for a connect of its own.
    if (!retriable || m_rerunning || m_tries != triesBefore || !reconnectAfterLoss(errorsBefore, meant))
        return false;
    const QScopedValueRollback once(m_rerunning, true);
    return run();
}

void ServerLink::notOpen(Meant meant)
{
    if (m_lost && !m_unreachable.isEmpty() && m_db.m_depth == 0)
        m_db.addError(QStringLiteral("08001"), unreachableInPlainWords(meant));
    else if (m_lost)
        m_db.addError(QStringLiteral("08006"), lostInPlainWords());
    else
        m_db.addError(QString(), QStringLiteral("The database connection is not open."));
}

ServerLink::Meant ServerLink::meantBy(const QString& sql)
{
    // A SELECT that calls what changes something (a sequence, a lock, a
    // setting) may have done it before the connection went.
    static const QRegularExpression changer(QStringLiteral("\\b(nextval|setval|set_config|pg_(try_)?advisory\\w*|"
                                                           "pg_terminate_backend|pg_cancel_backend|lo_\\w+)\\s*\\("),
                                            QRegularExpression::CaseInsensitiveOption);
    return onlyReads(sql) && !changer.match(sql).hasMatch() ? Meant::Read : Meant::Change;
}

bool ServerLink::onlyReads(QStringView sql)
{
    const QString words = wordsOnly(sql);
    static const QRegularExpression read(QStringLiteral("^\\s*(SELECT|WITH|VALUES|SHOW|TABLE)\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    // A write anywhere (a data-modifying WITH), a new table filled from the
    // read, a row lock (which asks for the right to change), or a second
    // statement after the first.
    static const QRegularExpression changes(
        QStringLiteral("\\b(INSERT|UPDATE|DELETE|MERGE|INTO)\\b|\\bFOR\\s+(NO\\s+KEY\\s+UPDATE|UPDATE|KEY\\s+SHARE|"
                       "SHARE)\\b|;\\s*\\S"),
        QRegularExpression::CaseInsensitiveOption);
    return read.match(words).hasMatch() && !changes.match(words).hasMatch();
}

QString ServerLink::lostInPlainWords() const
{
    // The server may have kept a transaction whose COMMIT it got before
    // the connection went: only a look after connecting again tells.
    if (m_lostAtCommit)
        return QStringLiteral("The connection to the server was lost while the save was being stored, so whether "
                              "the server kept it is not known. The window keeps what was typed: Save again connects "
                              "to the server again first and looks, so what the server kept is not stored twice.");
    return QStringLiteral("The connection to the server was lost (the server ended it, or the network failed), so "
                          "this was not done: nothing of it was stored, and the window keeps what was typed. Save, "
                          "or the command, connects to the server again and works once the server answers.");
}

QString ServerLink::unreachableInPlainWords(Meant meant) const
{
    if (m_db.m_storing > 0)
        meant = Meant::Change;
    const QString notDone = meant == Meant::Read
        ? QStringLiteral("this could not be read, and nothing was changed")
        : meant == Meant::Change ? QStringLiteral("nothing was saved or changed, and the window keeps what was typed")
                                 : QStringLiteral("this was not done, and nothing was saved or changed");
    return QStringLiteral("The %1 could not be reached, so %2. Try again once the server answers (%3).")
        .arg(m_db.params().describe(), notDone, m_unreachable);
}
