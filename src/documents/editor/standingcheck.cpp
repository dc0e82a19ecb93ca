/*
 * Wraps an editor's checks and in-transaction writes with two readings of the same figures from
 * the reader. askBeforeSave() runs after the existing checks and records in m_agreed the open
 * figure at which the user agreed to each overrun. stillStands() runs before the existing writes
 * and compares a locked reading against those agreed figures. Because m_agreed is cleared at each
 * ask, the two must run in that order within the same save.
 */
#include "documents/editor/standingcheck.h"
#include "app/core/appcontext.h"
#include "app/db/database.h"
#include "app/db/connectionerrors.h"
#include "documents/editor/documenteditor.h"
#include "documents/editor/editorconfig.h"

StandingCheck::StandingCheck(Database& db, Reader reader)
    : m_db(db)
    , m_reader(std::move(reader))
{
}

void StandingCheck::install(EditorConfig& c)
{
    // The existing hooks are captured and still run, checks before the ask and the re-check before
    // the writes. Both lambdas capture this, so this object must live as long as the config uses
    // them.
    auto checks = c.checks;
    c.checks = [this, checks](DocumentEditor& e) { return (!checks || checks(e)) && askBeforeSave(); };
    auto writes = c.inTransaction;
    c.inTransaction = [this, writes](DocumentEditor& e) {
        QString message;
        if (!stillStands(&message)) {
            e.stopSave(message);
            return false;
        }
        return !writes || writes(e);
    };
}

bool StandingCheck::askBeforeSave()
{
    m_agreed.clear();
    QList<Item> items;
    // A failed read shows the connection errors and then clears them.
    if (!m_reader(false, &items)) {
        ConnectionErrors::ShowConnectionErrors(m_db);
        m_db.clearErrors();
        return false;
    }
    for (const Item& i : items) {
        // Only a deleted record that has a message stops the save; an empty message lets it go on.
        if (!i.open && !i.deleted.isEmpty()) {
            messages().info(i.deleted);
            return false;
        }
    }
    for (const Item& i : items) {
        // Only a figure taken past what stands asks the user. Taking 12 of an open 10 asks; taking
        // 10 of 10, or taking 0, does not.
        if (!i.open || i.taken <= 0 || i.taken <= *i.open)
            continue;
        MessageRequest ask;
        ask.text = i.over;
        ask.buttons = MsgButtons::YesNo;
        ask.icon = MsgIcon::Question;
        ask.defaultButton = MsgResult::No;
        if (messages().show(ask) != MsgResult::Yes)
            return false;
        // The open figure is recorded as it stood when the user said Yes.
        m_agreed.insert(i.id, *i.open);
    }
    return true;
}

bool StandingCheck::stillStands(QString* message)
{
    QList<Item> items;
    // A failed locked read returns false and leaves message as the caller passed it.
    if (!m_reader(true, &items))
        return false;
    for (const Item& i : items) {
        if (!i.open) {
            if (i.deleted.isEmpty())
                continue;
            *message = i.deleted;
            return false;
        }
        if (i.taken <= 0 || i.taken <= *i.open)
            continue;
        const auto agreed = m_agreed.constFind(i.id);
        // The save stops when the figure fell below the agreed one: agreed at 10 and now 8 stops,
        // while a rise to 11 passes. A figure that was not over at the question but is over now
        // also stops.
        if (agreed == m_agreed.constEnd() || *i.open < *agreed) {
            *message = i.changed;
            return false;
        }
    }
    return true;
}
