#pragma once
#include "app/core/windowrequests.h"
#include <QString>
#include <QVariant>

class Database;
class ListModel;
struct ListKind;

// The list commands' decisions without widgets: where the navigator and the
// select toggle move, what an editor or the balance box is given, where a
// saved record is found again and which row a search finds. Both families
// take the same code; their differences come from the kind table.
class ListCommands {
public:
    enum class Move { First, Previous, Next, Last };

    // The row a navigator button moves to from `current` (-1: none) in a list
    // of `rows`; beep is set when the move ran off an end.
    static int navigate(int rows, int current, Move move, bool* beep);
    // F5: unmarks a marked current row (staying) or marks it and moves on
    // (staying on the last row). The new current row; -1 for an empty list.
    static int toggleMark(ListModel& model, int current);

    // The editor of a kind, for a new record (key -1) or the row's key.
    static EditorRequest editorRequest(const ListKind& kind, qint64 key);
    // The balance box of a row: the party key through the document's partner
    // for documents, the row's own key for cards (products with their own
    // captions). Shown only when its party is above 0.
    static OpenBalanceBox balanceRequest(Database* db, const ListKind& kind, const ListModel& model, int row);
    // The row, at `from` or after it, of a record whose number is `number`;
    // the keys of that number are asked of the database (bound), their rows
    // taken from the model's key index. -1 when none is listed there.
    static int rowOfNumber(Database& db, const ListKind& kind, ListModel& model, const QString& number, int from);

    // Where a card picker stands when it is shown again: on the card of
    // `key` when it is listed, else (and without a current row or a key
    // above 0) where it stood.
    static int activationRow(ListModel& model, int current, qint64 key);

    // What a search compares for one cell: numbers as "0.00" (empty as 0),
    // everything else as its shown text (empty as " ").
    static QString searchText(const QVariant& value, int viewClass);
    // What a search found: the first row from its start holding the text
    // (-1: none), and the rows it could not read on its way there. A row
    // found after rows it could not read is not the first one for certain.
    struct Found {
        int row = -1;
        int unread = 0;            // listed rows that could not be read
        bool restUnread = false;   // the keys of the rest of the list could not be read
        bool certain() const { return unread == 0 && !restUnread; }
    };
    // The first row from `start` to the end holding `text` in a column but
    // the key, without regard to case. Never a conclusion from a row it could
    // not read: it stops at the first match or the end, counting those.
    static Found search(ListModel& model, int start, const QString& text);
    // The one sentence of a search that could not read every row: how many
    // rows it could not read, why, and that nothing was found among the rest
    // (or that a later row holds the text, which may not be the first),
    // then what to do.
    static QString unreadWords(const QString& why, const Found& found, const QString& text, const QString& then);
    // The row a search begins on: after the current one, or the first when
    // the current is the last or there is none; -1 for an empty list.
    static int searchStart(int rows, int current);
};
