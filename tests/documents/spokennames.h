#pragma once
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

// What a screen reader tells of the controls of one window, read over the
// accessibility bus or through the window's accessible objects in this
// process, and what in it a listener could not tell apart or would hear
// wrong. Both reads give the roles as the bus names them, so one check
// judges both.
class SpokenNames {
public:
    struct Object {
        QString role;  // "push button", "column header"
        QString name;
    };

    // role "name" and its fault for each control that shows: two of one role
    // and one name, a name that ends with a colon or has no letter or
    // digit ("..."), a column header with no name, blanks around a
    // control's or a group's name. What is no control (a label) keeps what
    // it shows.
    static QStringList faultsOf(const QList<Object>& objects);
    // The window's objects that show, read through its accessible objects.
    static QList<Object> showingIn(QWidget& window);
};
