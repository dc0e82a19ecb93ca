#pragma once
#include <QString>
#include <QVariant>

class Database;
class ListModel;
class QSqlQuery;
struct DeletePlan;
struct DeleteProbe;
struct Session;

// The Delete command of every list: asks, refuses while other rows still
// refer to the current row (naming them), else deletes the record (a
// document with its lines) and takes the row out of the list without a
// reload. The probes and the statements run in one transaction, so a
// failure anywhere leaves the database as it was.
class RecordDelete {
public:
    enum class Outcome { NoRow, Declined, Refused, Deleted, Failed };

    // Deletes on the session's connection.
    RecordDelete(const DeletePlan& plan, ListModel& model, const Session& session);
    // Works on the given row of the model (-1 or past the end: nothing).
    Outcome run(int row);

    // The refusal for the rows a probe found (read from the current one on).
    static QString refusal(const DeleteProbe& probe, QSqlQuery& rows);
    // A date in the locale's short form, with the time when there is one;
    // "" when missing.
    static QString dateText(const QVariant& value);

private:
    // Probes, then deletes, in one transaction; the refusal text when a
    // probe found rows.
    Outcome deleteRecord(Database& db, qint64 key, const QString& number, QString* refused);

    const DeletePlan& m_plan;
    ListModel& m_model;
    const Session& m_session;
};
