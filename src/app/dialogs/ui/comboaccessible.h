#pragma once
#include <QAccessibleWidget>

class QComboBox;

// What a screen reader is told of a combo box: Qt's own account of it (its
// list, its text box when editable, its open action), but named by the
// accessible name it was given, with the value it holds as its text. Qt names
// a combo box on Linux by its value alone ("All", ">"), so the accessibility
// bus never heard what it is for; a name alone would leave what it holds unsaid.
class ComboAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ComboAccessible(QWidget* combo);

    // Puts this account in place of Qt's for every combo box whose
    // accessible object is asked for from now on; once.
    static void install();

    void* interface_cast(QAccessible::InterfaceType t) override;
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

    // The value as read-only text: an editable combo's is its text box's.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

private:
    QComboBox* combo() const;
    QString value() const;
    // The text box's own account of its text, for an editable combo.
    QAccessibleTextInterface* typed() const;
};
