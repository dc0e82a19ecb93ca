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
};
