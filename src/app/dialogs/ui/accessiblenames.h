#pragma once
#include <QString>

class QLabel;
class QWidget;

// Gives every control of a window that has no accessible name one, from what
// the window shows: a button's or check box's caption without its "&" (its
// tool tip when it shows only an icon), a box's label (the label whose buddy
// it is, else the label beside or above it in its layout), a grid's title
// above it or its group's title, else the tool tip, else the label of the row
// it opens; never its object name, which tells a listener nothing. So screen
// readers, and tests that drive the program as a user does, find each control
// by what the window shows. A button whose caption has no word ("...", "=>")
// is named by its tool tip; a combo box reaches the accessibility bus by its
// own name, with its value as its text (ComboAccessible). A name given by
// hand, a group's title, a window's title and a menu item's caption
// (MenuItemAccessible) are read as a caption is: no blanks around it or two
// in a row, no colon at its end.
class AccessibleNames {
public:
    static void apply(QWidget& window);
    // A caption as a name: no "&", no colon ("&Customer:" reads "Customer").
    static QString fromCaption(const QString& caption);
    // A label that shows a figure reads as its caption and the figure
    // ("On Hand: 12"); called again whenever the figure changes.
    static void nameValue(QLabel& value, const QString& caption);
    // Names the controls of every window the program shows from now on, also
    // those a window adds later (a tab's page built when first shown).
    static void applyToEveryWindow();
    // Whether a control a user reaches has a name of its own (not empty, not
    // its object name); false for what no user reaches (hidden, internal parts).
    static bool isReachable(const QWidget& w);
    static bool isNamed(const QWidget& w);
};
