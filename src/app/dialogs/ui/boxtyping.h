#pragma once
#include <QObject>

class QWidget;

// How the text boxes of a window take the keyboard, as a clerk expects of
// them: Tab leaves a box of several lines for the next control (it never
// types a tab), and a box that shows only the blank standing for an empty
// value is emptied by the first character typed or pasted into it, so no
// stored text begins with that blank.
class BoxTyping : public QObject {
    Q_OBJECT
public:
    // Every text box of the window, once; boxes added later are not covered.
    static void apply(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
