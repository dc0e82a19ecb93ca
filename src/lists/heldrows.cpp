/*
 * Keeps one process-wide record per data source of what blocks its reads, a lock or a lost
 * connection, together with the words to show about it. met records the first hold for a source
 * and schedules its message. refused replaces a pending message with the command's own, said at
 * once. passed removes the hold and emits freed so that lists read again. Holds are keyed by
 * sourceOf, so every list on the same books shares one.
 */
#include "lists/heldrows.h"
#include "app/core/appcontext.h"
#include "app/db/database.h"
#include <QFileInfo>
#include <QTimer>

HeldRows& HeldRows::instance()
{
    static HeldRows holds;
    return holds;
}

QString HeldRows::sourceOf(const Database& db)
{
    // An SQLite file is keyed by its absolute path, so different relative spellings of one file
    // share a hold.
    return db.isPostgres() ? db.params().describe() : QFileInfo(db.params().file).absoluteFilePath();
}

QString HeldRows::why(const Database& db, Cause cause)
{
    if (cause == Cause::Lost && !db.unreachable().isEmpty())
        return QStringLiteral("The %1 could not be reached (%2)").arg(db.params().describe(), db.unreachable());
    if (cause == Cause::Lost)
        return QStringLiteral("The connection to the server was lost (the server ended it, or the network failed)");
    return QStringLiteral("Another program is using the file '%1'").arg(db.params().file);
}

QString HeldRows::again(Cause cause, const QString& command)
{
    if (cause == Cause::Lost)
        return QStringLiteral("%1 again once the server answers.").arg(command);
    return QStringLiteral("%1 again once that program has finished.").arg(command);
}

std::optional<HeldRows::Cause> HeldRows::held(const Database& db) const
{
    const auto it = m_holds.constFind(sourceOf(db));
    return it == m_holds.constEnd() ? std::nullopt : std::optional(it->cause);
}

void HeldRows::met(const Database& db, Cause cause, const QObject* list)
{
    const QString source = sourceOf(db);
    // Only the first read to meet a source's hold queues words; later ones add nothing until
    // passed clears it.
    if (m_holds.contains(source))
        return;
    const QString then = cause == Cause::Lost
        ? QStringLiteral("Nothing was changed. They are read again at your next move in the list, once the server "
                         "answers.")
        : QStringLiteral("Nothing in the file was changed. They are read again at your next move in the list, and as "
                         "soon as that program has finished.");
    // With list as the timer's context, the words are never said if the list is destroyed before
    // the event loop runs.
    m_holds.insert(source, {cause, QStringLiteral("%1, so some rows of this list could not be read: they are left "
                                                  "empty, or not listed yet. %2")
                                       .arg(why(db, cause), then)});
    // Never a box while the grid paints: it shows once the grid is drawn.
    QTimer::singleShot(0, list, [this, source] { sayPending(source); });
}

void HeldRows::refused(const Database& db, Cause cause, const QString& words)
{
    // operator[] creates the hold when none exists, so a refused command also marks the source
    // held; clearing pending keeps a queued read message from following the command's own.
    Hold& hold = m_holds[sourceOf(db)];
    hold.cause = cause;
    hold.pending.clear();
    messages().info(words);
}

void HeldRows::passed(const Database& db)
{
    const QString source = sourceOf(db);
    // freed is emitted only when a hold was actually removed.
    if (m_holds.remove(source))
        emit freed(source);
}

void HeldRows::sayPending(const QString& source)
{
    const auto it = m_holds.find(source);
    if (it == m_holds.end() || it->pending.isEmpty())
        return;
    // std::exchange empties pending as the words are said, so they show once.
    messages().info(std::exchange(it->pending, QString()));
}
