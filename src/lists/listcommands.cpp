/*
 * Holds the list window's decisions as static functions over a row count, a ListModel and a
 * ListKind, with no widgets. They cover navigator moves, marking, editor and balance-box requests,
 * finding a record's row by its number, and text search. A search starts at searchStart and walks
 * rows and columns in search, comparing cells through searchText. unreadWords builds the message
 * when the search skipped rows it could not read.
 */
#include "lists/listcommands.h"
#include "app/util/amountformatter.h"
#include "app/db/database.h"
#include "app/db/documentpartner.h"
#include "lists/listformatter.h"
#include "lists/listkind.h"
#include "lists/listmodel.h"

int ListCommands::navigate(int rows, int current, Move move, bool* beep)
{
    if (beep)
        *beep = false;
    // An empty list has no row for any move.
    if (rows <= 0)
        return -1;
    switch (move) {
    case Move::First:
        return 0;
    case Move::Last:
        return rows - 1;
    case Move::Next:
        // Next and Previous without a current row keep -1; First and Last still land on a row.
        if (current < 0)
            return current;
        // Running off an end beeps and stays on the end row: with 5 rows and current 4, Next gives
        // 4 with beep set.
        if (current + 1 >= rows) {
            if (beep)
                *beep = true;
            return rows - 1;
        }
        return current + 1;
    case Move::Previous:
        if (current < 0)
            return current;
        if (current - 1 < 0) {
            if (beep)
                *beep = true;
            return 0;
        }
        return current - 1;
    }
    return current;
}

int ListCommands::toggleMark(ListModel& model, int current)
{
    const int rows = model.rowCount();
    if (rows <= 0)
        return -1;
    // An out-of-range current row is taken as the last row.
    if (current < 0 || current >= rows)
        current = rows - 1;
    if (model.isMarked(current)) {
        model.toggleMark(current);
        return current;
    }
    model.toggleMark(current);
    // After marking, the cursor moves down one row; on the last row it stays.
    return current + 1 < rows ? current + 1 : rows - 1;
}

EditorRequest ListCommands::editorRequest(const ListKind& kind, qint64 key)
{
    EditorRequest r;
    r.kind = kind.editorRegim;
    // The key is narrowed to 32 bits; any negative key means a new record.
    r.key = static_cast<qint32>(key);
    r.isNew = key < 0;
    return r;
}

OpenBalanceBox ListCommands::balanceRequest(Database* db, const ListKind& kind, const ListModel& model, int row)
{
    OpenBalanceBox r;
    const qint32 key = static_cast<qint32>(model.key(row));
    // Cards use their own key; documents ask the database for their partner, and without a
    // database the party is -1.
    r.party = kind.isCard() ? key : db ? DocumentPartner::GetDocumentPartner(*db, kind.partnerKind, key) : -1;
    r.kind = kind.balanceRegim;
    // A card kind with no party word is the product list.
    if (kind.isCard() && kind.partyWord.isEmpty()) {
        // A product has no balance: the box shows its stock facts instead.
        auto text = [&](const char* column) { return model.value(row, QString::fromLatin1(column)).toString(); };
        r.balanceCaption = QStringLiteral("On Hand");
        r.balance = text("On_Hand");
        r.numberCaption = QStringLiteral("Product Code");
        r.number = text("CustomNomer");
        r.partyName = text("CompanyName");
        r.paymentCaption = QStringLiteral("Last Receiver");
        r.phoneCaption = QStringLiteral("Last POrder");
    }
    return r;
}

int ListCommands::rowOfNumber(Database& db, const ListKind& kind, ListModel& model, const QString& number, int from)
{
    // Names come from the kind table; the number is bound.
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(kind.keyColumn, kind.view, kind.numberColumn);
    DbQuery q = db.query(sql, {number});
    if (!q)
        return -1;
    int best = -1;
    while (q->next()) {
        const int row = model.rowOfKey(q->value(0).toLongLong());
        // Of all matching keys, the smallest row at or after from wins, so a number held by
        // several records gives the first one listed there.
        if (row >= std::max(from, 0) && (best < 0 || row < best))
            best = row;
    }
    return best;
}

QString ListCommands::searchText(const QVariant& value, int viewClass)
{
    const auto cls = static_cast<ColumnClass>(viewClass);
    if (cls == ColumnClass::Key || cls == ColumnClass::Int || cls == ColumnClass::Dbl) {
        const double d = value.isNull() ? 0.0 : value.toString().trimmed().toDouble();
        return AmountFormatter::text(d, QStringLiteral("0.00"), QLocale::c());
    }
    const QString text = ListFormatter::display(value, cls, QString());
    // A blank shown cell becomes a single space.
    return text.trimmed().isEmpty() ? QStringLiteral(" ") : text;
}

int ListCommands::searchStart(int rows, int current)
{
    if (rows <= 0)
        return -1;
    // Wraps to the first row when on the last: with 5 rows and current 4, the search begins at 0.
    return current < 0 || current + 1 >= rows ? 0 : current + 1;
}

ListCommands::Found ListCommands::search(ListModel& model, int start, const QString& text)
{
    Found found;
    if (start < 0)
        return found;
    // Both sides are case-folded, so the match ignores case.
    const QString wanted = text.toCaseFolded();
    const QList<ViewColumn>& columns = model.query().columns();
    const int key = model.query().keyIndex();
    for (int row = start;; ++row) {
        // Keys still on their way are read as the search reaches them; a
        // list whose keys could not all be read is never searched as whole.
        while (row >= model.rowCount() && !model.keysComplete())
            if (!model.fetchKeys(ListModel::KeyChunk)) {
                // A failed key fetch ends the search with no row, and the rows beyond are reported
                // as not listed.
                found.restUnread = true;
                return found;
            }
        // Once all keys are read and the search is past the last row, it ends without a match.
        if (row >= model.rowCount())
            return found;
        // Unread rows are counted and skipped, never matched.
        if (model.unread(row)) {
            ++found.unread;
            continue;
        }
        for (int c = 0; c < columns.size(); ++c) {
            // The key column is never searched.
            if (c == key)
                continue;
            const QString cell = searchText(model.value(row, c), static_cast<int>(columns[c].cls));
            if (cell.toCaseFolded().contains(wanted)) {
                found.row = row;
                return found;
            }
        }
    }
}

QString ListCommands::unreadWords(const QString& why, const Found& found, const QString& text, const QString& then)
{
    // Builds the parts of the sentence: with two unread rows and restUnread set, it names "2 rows
    // of this list and the rest of it, which is not listed yet,".
    QString rows = found.unread == 1 ? QStringLiteral("1 row of this list")
                                     : QStringLiteral("%1 rows of this list").arg(found.unread);
    if (found.restUnread)
        rows = found.unread > 0 ? rows + QStringLiteral(" and the rest of it, which is not listed yet,")
                                : QStringLiteral("the rest of this list, which is not listed yet,");
    // The found row is shown counting from 1.
    const QString among = found.row >= 0
        ? QStringLiteral("row %1 holds \"%2\", but one of the rows not read may hold it first")
              .arg(found.row + 1)
              .arg(text)
        : QStringLiteral("\"%1\" was not found among the rows that were read").arg(text);
    // trimmed drops the trailing space when then is empty.
    return QStringLiteral("%1, so Find could not read %2: %3. The list stays where it was, and nothing was "
                          "changed. %4")
        .arg(why, rows, among, then)
        .trimmed();
}

int ListCommands::activationRow(ListModel& model, int current, qint64 key)
{
    // Without a current row or a key above 0, the picker stays where it stood, as it also does
    // when the key is not listed.
    if (current < 0 || key <= 0)
        return current;
    const int row = model.rowOfKey(key);
    return row >= 0 ? row : current;
}
