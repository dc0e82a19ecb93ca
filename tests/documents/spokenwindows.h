#pragma once
#include <QString>
#include <functional>

class frmMain;
class QWidget;

// The windows whose controls a screen reader must tell apart, each opened
// as the program opens it over the demo shop's main window: every document
// and payment editor, the customer, vendor and product cards, the mail
// window, the Label Wizard and Qt's print (also with its options shown) and
// font dialogs. `read` gets each one shown, with what it is; the window
// closes after it.
class SpokenWindows {
public:
    static void each(frmMain& main, const std::function<void(const QString& what, QWidget& window)>& read);
    // Those and every other window a clerk reaches: the main window over each
    // of its pages, the pickers an editor opens, the lists' Find, Filter,
    // Statement options, import window, preview and template designer, the
    // print options, the security window, the login, the date picker, the
    // yes/no question and the About box.
    static void all(frmMain& main, const std::function<void(const QString& what, QWidget& window)>& read);
};
