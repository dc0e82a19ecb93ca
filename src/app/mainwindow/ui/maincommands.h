#pragma once
#include "app/core/pagecommands.h"
#include "app/core/windowrequests.h"
#include <QList>
#include <QString>
#include <variant>

class Database;
class QWidget;
class frmMain;

// The commands of the main window's buttons, menu items and link labels,
// held in one table that drives the dispatch: whether a command connects
// first, which toolbar button's visibility (the user's rights) it needs, and
// what it reaches. The window only connects its controls to run().
class MainCommands {
public:
    enum class Kind {
        Page,          // shows a tab
        NewRecord,     // opens an editor for a new record
        ListItem,      // forwarded to the current list
        SortOrder,     // turns the sort order round and forwards it
        SortBy,        // forwarded to the current list with a column
        Report,        // forwarded to the report page
        PrinterSetup,  // the printer dialog of the shared common-dialog control
        Help,          // the main window's help page
        About,
        Security,
        SendMail,      // a mail to the support address
        HomePage,
        Database       // new, connect, backup, restore
    };

    using PageOp = void (PageCommands::*)();

    // The window a command opens, as the request it hands the window registry.
    using Request = std::variant<std::monostate, EditorRequest, OpenSecurity, OpenDatabaseCommand>;
    struct Target {
        Request request;
        bool ownedByMain = false;   // the main window is its owner
    };

    struct Command {
        QString name;                     // object name of the button, menu item or label
        Kind kind = Kind::About;
        bool connects = false;            // connects first and stops when that fails
        QString button;                   // acts only while this button is visible; "" none
        int tab = 0;                      // Page: the tab shown
        Target target;                    // NewRecord, Security, Database
        PageOp cardListOp = nullptr;      // ListItem on the card lists (tabs 2, 6, 10)
        PageOp documentListOp = nullptr;  // ListItem on the document lists (3, 4, 5, 7, 8, 9)
        PageOp reportOp = nullptr;        // Report
        QList<int> sortColumns;           // SortBy: column for tabs 2 to 10, 0 for none
    };

    explicit MainCommands(frmMain& window);

    static const QList<Command>& table();
    static const Command* find(const QString& name);

    // Runs a command of the table; false for a name it does not hold.
    bool run(const QString& name);

    static bool isCardListTab(int tab);
    static bool isDocumentListTab(int tab);
    // The column a sort item uses on a tab, 0 for none.
    static int sortColumn(const Command& command, int tab);

    // The addresses the main page's link labels show.
    static QString supportEmail();
    static QString homePage();

    // Opens the window of a target modally, through the window registry.
    static void open(const Target& target, QWidget* owner);

private:
    bool buttonVisible(const Command& c) const;
    void showPage(const Command& c);
    void openTarget(const Target& target);
    void forward(const Command& c);
    void sortOrder();
    void sortBy(const Command& c);
    void printerSetup();
    void help();
    void sendMail();
    void openHomePage();
    PageCommands* currentPage() const;

    frmMain& m_window;
};
