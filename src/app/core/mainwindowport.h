#pragma once
#include <QString>
#include <functional>

class CommonDlg;
class QAction;
class QWidget;
class StatusLine;

// What the rest of the program may ask of the main window, so no subsystem
// needs the window's own class: the owner of dialogs, its caption, the way
// back to the main page, the shared common-dialog control and status line,
// and the menu items the commands read. The main window implements it; the
// program's top makes the open one current.
class MainWindowPort {
public:
    virtual ~MainWindowPort();

    virtual QWidget* widget() = 0;
    virtual QString caption() const = 0;
    virtual void setCaption(const QString& caption) = 0;
    // The main page shows again, as its toolbar button does.
    virtual void showMainPage() = 0;
    // The same without connecting, for a command that opens or closes the
    // connection itself: one command opens the database once.
    virtual void showMainPageWithoutConnecting() = 0;
    virtual CommonDlg& commonDialog() = 0;
    virtual StatusLine* statusLine() = 0;
    // A menu item by its name; nullptr when there is none.
    virtual QAction* menuItem(const QString& name) const = 0;
    // Records the database type and marks its connect menu item.
    virtual void setDatabaseType(const QString& type) = 0;
    // Shows or hides the payment buttons as the setting and the user's rights say.
    virtual void applyHidePayment() = 0;

    // The main window open now; nullptr before it shows and after it closes.
    static MainWindowPort* current();
    static void setCurrent(MainWindowPort* window);
    // The owner of dialogs the program shows: the main window, or nullptr.
    static QWidget* owner();

    // The main window a widget sits in, or nullptr: logic without widgets
    // asks through the lookup the windows install (none: nullptr).
    static MainWindowPort* windowOf(QWidget* widget);
    using Lookup = std::function<MainWindowPort*(QWidget* widget)>;
    static void setLookup(Lookup lookup);
};
