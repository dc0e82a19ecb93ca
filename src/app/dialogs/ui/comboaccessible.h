#pragma once
#include <QAccessibleWidget>

class QComboBox;

// What a screen reader is told of a combo box: Qt's own account of it (its
// list, its text box when editable, its open action), but named by the
// accessible name it was given. Qt names a combo box on Linux by its value
// alone ("All", ">"), so the accessibility bus never heard what it is for.
class ComboAccessible : public QAccessibleWidget {
public:
    explicit ComboAccessible(QWidget* combo);

    // Puts this account in place of Qt's for every combo box whose
    // accessible object is asked for from now on; once.
    static void install();

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    QString localizedActionDescription(const QString& actionName) const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    QComboBox* combo() const;
};
