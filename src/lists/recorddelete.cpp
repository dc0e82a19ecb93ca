/*
 * Deletes a list's current record by a DeletePlan: run() asks the user and checks the connection,
 * then deleteRecord() locks, probes for referring rows and runs the plan's deletes in one
 * transaction. Only run() shows message boxes, after the transaction has ended. On success the row
 * leaves the model by key; on a refusal the probe's rows are listed; on failure the connection's
 * errors are shown and then cleared.
 */
#include "lists/recorddelete.h"
#include "app/core/appcontext.h"
#include "app/db/session.h"
#include "app/db/database.h"
#include "app/db/rowlock.h"
#include "app/util/conversions.h"
#include "app/util/displayformat.h"
#include "app/db/connectionerrors.h"
#include "documents/editor/documentbalance.h"
#include "lists/deleteplan.h"
#include "lists/listformatter.h"
#include "lists/listmodel.h"
#include <QDateTime>
#include <QSqlQuery>

RecordDelete::RecordDelete(const DeletePlan& plan, ListModel& model, const Session& session)
    : m_plan(plan)
    , m_model(model)
    , m_session(session)
{
}

QString RecordDelete::dateText(const QVariant& value)
{
    // Null and invalid values give an empty text.
    if (!value.isValid() || value.isNull())
        return QString();
    QDateTime t;
    if (value.typeId() == QMetaType::QDate)
        t = QDateTime(value.toDate(), QTime(0, 0));
    else if (value.typeId() == QMetaType::QDateTime)
        t = value.toDateTime();
    else
        t = QDateTime::fromString(value.toString().trimmed().replace(QLatin1Char(' '), QLatin1Char('T')),
                                  Qt::ISODate);
    if (!t.isValid()) {
        // A plain date string is tried next; text that parses neither way is returned unchanged.
        const QDate d = QDate::fromString(value.toString().trimmed(), Qt::ISODate);
        if (!d.isValid())
            return value.toString();
        t = QDateTime(d, QTime(0, 0));
    }
    // The clerk reads it in their own order.
    return t.time() == QTime(0, 0) ? DisplayFormat::localeDay(t.date()) : DisplayFormat::localeMoment(t);
}

QString RecordDelete::refusal(const DeleteProbe& probe, QSqlQuery& rows)
{
    QString text = probe.heading + QStringLiteral("\r\n");
    // The query must already stand on a row; if it does not, only the heading is returned.
    if (!rows.isValid())
        return text;
    // One entry is added for each row from the current one on.
    do {
        text += probe.entry + BlankToSpace(rows.value(0)).toString();
        if (!probe.date.isEmpty())
            text += QStringLiteral(" from: ") + dateText(rows.value(1));
        if (!probe.amount.isEmpty())
            text += QStringLiteral(" Amount: ")
                    + ListFormatter::number(NullToZero(rows.value(2)).toDouble(), QStringLiteral("0.00"));
        text += probe.entryEnd;
    } while (rows.next());
    return text;
}

RecordDelete::Outcome RecordDelete::run(int row)
{
    // Rows outside the model give NoRow before the user is asked anything.
    if (row < 0 || row >= m_model.rowCount())
        return Outcome::NoRow;
    const qint64 key = m_model.key(row);
    const QString name = NullToEmpty(m_model.value(row, m_plan.titleColumn)).toString();
    if (!messages().askYesNo(QStringLiteral("Are you sure you want to delete this record?"),
                             QStringLiteral("Delete ") + name))
        return Outcome::Declined;
    if (!m_session.DbConnection) {
        messages().info(QStringLiteral("Not connect with Database"));
        return Outcome::Failed;
    }
    // A null number becomes an empty one.
    const QString number = NullToEmpty(m_model.value(row, QStringLiteral("InvNomer"))).toString().trimmed();
    Database& d = m_session.db();
    // Earlier errors are cleared first, so any shown afterwards belong to this delete.
    d.clearErrors();
    // A connection still lost says so in its own words, as a statement would.
    if (!d.usable()) {
        ConnectionErrors::ShowConnectionErrors(d);
        d.clearErrors();
        return Outcome::Failed;
    }
    QString refused;
    const Outcome outcome = deleteRecord(d, key, number, &refused);
    // Boxes only once the transaction has ended, so no lock waits on the user.
    if (outcome == Outcome::Failed) {
        ConnectionErrors::ShowConnectionErrors(d);
        d.clearErrors();
    } else if (outcome == Outcome::Refused) {
        messages().info(refused);
    } else {
        // Only Deleted reaches here; the row is removed by key, with no reload.
        m_model.removeKey(key);
    }
    return outcome;
}

RecordDelete::Outcome RecordDelete::deleteRecord(Database& d, qint64 key, const QString& number, QString* refused)
{
    // Probes and statements together: a document's lines never outlive its
    // header, and nothing can come to refer to the record between the two
    // (a payment saving meanwhile waits for the header's lock, then finds
    // the document gone; one that committed first is named).
    Transaction t(d);
    if (!t.started())
        return Outcome::Failed;
    const DeleteStep& header = m_plan.steps.first();
    // The plan's first step is the header; with lockFirst its row is locked before anything is
    // probed.
    if (m_plan.lockFirst && !RowLock::take(d, header.table, header.column, key))
        return Outcome::Failed;
    std::optional<QList<DocumentBalance::Document>> paid;
    // With applied rows, the documents that the number paid are read before anything is deleted so
    // their balances can be refreshed afterwards; a failed read stops the delete.
    if (!m_plan.appliedRows.isEmpty() && !(paid = DocumentBalance::named(d, m_plan.appliedRows, number)))
        return Outcome::Failed;
    for (const DeleteProbe& p : m_plan.probes) {
        QStringList columns{p.number};
        if (!p.date.isEmpty())
            columns << p.date;
        if (!p.amount.isEmpty())
            columns << p.amount;
        // Table and column names come from the plan; only the key is bound.
        DbQuery rows = d.query(
            QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(columns.join(QLatin1Char(',')), p.table, p.refersBy),
            {key});
        if (!rows)
            return Outcome::Failed;
        // The first probe that finds a row stops the delete before any statement runs, and nothing
        // is committed.
        if (rows->next()) {
            *refused = refusal(p, *rows);
            return Outcome::Refused;
        }
    }
    for (const DeleteStep& s : m_plan.steps) {
        // Steps marked byNumber delete by the document number, the others by the key.
        const QVariant value = s.byNumber ? QVariant(number) : QVariant(key);
        if (!d.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(s.table, s.column), {value}))
            return Outcome::Failed;
    }
    // What the payment paid is owed again.
    if (paid && !DocumentBalance::refresh(d, m_session.formats(), *paid))
        return Outcome::Failed;
    // Only a successful commit counts as Deleted.
    return t.commit() ? Outcome::Deleted : Outcome::Failed;
}
