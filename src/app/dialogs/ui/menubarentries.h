#pragma once
#include <QList>
#include <QObject>
#include <QPointer>

class QAction;
class QMenuBar;

// A menu bar's menus in their order, those hidden too. A bar claims the Alt
// key of every entry it holds, shown or not, so a hidden menu ("&Sorting"
// of a list not on screen) would take the key of a button the window shows
// ("&Save"): a hidden entry leaves the bar and comes back in its place when
// shown.
class MenuBarEntries : public QObject {
    Q_OBJECT
public:
    // Watches `bar` from now on (once; a second call finds the first).
    static MenuBarEntries& of(QMenuBar& bar);
    // Every entry in order, shown and hidden.
    QList<QAction*> all() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit MenuBarEntries(QMenuBar& bar);
    void track(QAction* entry, QAction* before);
    void follow(QAction* entry);

    QMenuBar& m_bar;
    QList<QPointer<QAction>> m_order;
    bool m_moving = false;
};
