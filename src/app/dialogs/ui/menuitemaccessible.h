#pragma once
#include <QAccessibleInterface>
#include <QPointer>

class QAction;
class QWidget;

// What a screen reader is told of a menu item whose caption carries blanks
// around or inside it ("Pro&duct ", " &Page Options"): Qt's account of an
// item, named as any caption is read (CaptionText), while the menu shows the
// caption as it stands. Items with a tidy caption keep Qt's own account.
class MenuItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    MenuItemAccessible(QWidget* owner, QAction* action);

    // Puts this account in place of Qt's for such items from now on; once.
    static void install();

    bool isValid() const override;
    QObject* object() const override;
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& text) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType t) override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    QPointer<QWidget> m_owner;   // the menu or menu bar that shows the item
    QPointer<QAction> m_action;
};
