#pragma once

class QWidget;

// Gives every box, check box, button, combo and grid of a window that has
// no accessible name one: a button's or check box's caption without its
// "&", a box's label (the label whose buddy it is), else its object name;
// so screen readers, and tests that drive the program as a user does, find
// each control by what the window shows.
class AccessibleNames {
public:
    static void apply(QWidget& window);
};
