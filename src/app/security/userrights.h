#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class Database;
struct Session;

// The twenty-two rights of a user: each right column of table Users shows or
// hides (or enables) the main window's toolbar button and menu item for it
// (WindowRights applies them). Hiding a control is not enough: every command
// a right guards asks held() where it runs.
class UserRights {
public:
    enum class Effect {
        ShowBoth,              // button and menu item shown or hidden
        ShowButtonEnableMenu,  // button shown or hidden, menu item enabled or disabled
        ShowMenu               // menu item only, shown or hidden
    };
    struct Right {
        QString column;     // right column of Users
        QString button;     // object name of the toolbar button, empty for none
        QString menuItem;   // object name of the menu item (a QAction)
        Effect effect;
    };
    // The right that creating a record of one kind needs, by the kind word
    // the lists and editors use.
    struct NewRight {
        QString kind;
        QString column;
        QString what;       // the command a refusal names ("New Invoice")
    };

    // In the order the rights are applied.
    static const QList<Right>& table();
    static QStringList columns();
    // The column of a right's menu item; "" when no right has that column.
    static QString menuItemOf(const QString& column);

    static const QList<NewRight>& newRights();
    // nullptr for a kind no right guards.
    static const NewRight* newRightOf(const QString& kind);

    // Whether the one logged in holds a right now: the administrator always;
    // a user by their row of Users, read at each call so that a change made
    // in the Security window counts at once. Without a connection, or when
    // the row cannot be read, nothing is held.
    static bool held(const Session& session, const QString& column);
    // The same read on a connection of the caller's.
    static bool held(Database* db, const Session& session, const QString& column);
    // The same, or nothing when the row could not be read (the errors kept).
    static std::optional<bool> read(Database* db, const Session& session, const QString& column);
    // What a user is told when a right stops a command.
    static QString refusal(const QString& what);
    // held(), or the refusal said and false; a row that could not be read
    // says the read's own words (a lost connection's), never the refusal.
    static bool allowed(const Session& session, const QString& column, const QString& what);
    // The kind's New right, asked as allowed(); a kind no right guards is allowed.
    static bool mayCreate(const Session& session, const QString& kind);
};
