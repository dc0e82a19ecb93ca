#pragma once
#include <QList>
#include <QMap>
#include <QString>
#include <functional>
#include <optional>

class Database;
struct EditorConfig;

// A save that takes from what other users may have changed since the window
// was opened (a document's open balance, an order's open quantity) re-reads
// it: before the transaction to ask, and again inside it, so a figure that
// moved after the question stops the save instead of being written past.
class StandingCheck {
public:
    struct Item {
        QString id;                   // what the figure belongs to
        double taken = 0;             // what this save takes from it
        std::optional<double> open;   // what stands now; none: the record was deleted
        QString deleted;              // the message when it was deleted ("" : no stop)
        QString over;                 // the question when taken exceeds open
        QString changed;              // the message when open fell after the question
    };
    // Reads the items now; lock: inside the transaction, after the save's own
    // writes (lock the records on the server first). False on a database failure.
    using Reader = std::function<bool(bool lock, QList<Item>* items)>;

    StandingCheck(Database& db, Reader reader);

    // Puts both steps into an editor's save (its checks and its writes).
    void install(EditorConfig& config);

    // Before the transaction: a deleted record stops with its message; each
    // figure exceeded asks. False when the save must not go on.
    bool askBeforeSave();
    // Inside the transaction: false, with the message for after the rollback,
    // when a record was deleted or stands lower than the user agreed to.
    bool stillStands(QString* message);

private:
    Database& m_db;
    Reader m_reader;
    QMap<QString, double> m_agreed;   // id -> open figure the user agreed to exceed
};
