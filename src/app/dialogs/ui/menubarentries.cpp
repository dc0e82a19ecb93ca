/*
 * Keeps a menu bar's entries in their order, hidden ones included, while only visible ones stay in
 * the bar. The constructor records the bar's present entries and then filters the bar's events, so
 * later additions are recorded at their place and removals forgotten. Each recorded entry's
 * visibleChanged calls follow(). follow() takes a hidden entry out of the bar, or puts a shown one
 * back before the next recorded entry the bar still holds. While m_moving is set, the filter
 * ignores follow's own insertions and removals.
 */
#include "app/dialogs/ui/menubarentries.h"
#include <QAction>
#include <QActionEvent>
#include <QMenuBar>

MenuBarEntries::MenuBarEntries(QMenuBar& bar)
    : QObject(&bar)
    , m_bar(bar)
{
    setObjectName(QStringLiteral("menuBarEntries"));
    for (QAction* entry : bar.actions())
        track(entry, nullptr);
    bar.installEventFilter(this);
    for (QAction* entry : bar.actions())
        follow(entry);
}

MenuBarEntries& MenuBarEntries::of(QMenuBar& bar)
{
    // A bar is watched by at most one of these: the one found among its direct children is
    // returned.
    if (auto* found = bar.findChild<MenuBarEntries*>(QString(), Qt::FindDirectChildrenOnly))
        return *found;
    return *new MenuBarEntries(bar);
}

QList<QAction*> MenuBarEntries::all() const
{
    QList<QAction*> out;
    for (const QPointer<QAction>& entry : m_order)
        if (entry)
            out << entry;
    return out;
}

bool MenuBarEntries::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &m_bar || m_moving)
        return false;
    if (event->type() == QEvent::ActionAdded) {
        auto* e = static_cast<QActionEvent*>(event);
        track(e->action(), e->before());
        // Hidden when added: out once the bar has taken it in.
        if (!e->action()->isVisible())
            QMetaObject::invokeMethod(this, [this, entry = QPointer<QAction>(e->action())] {
                if (entry)
                    follow(entry);
            }, Qt::QueuedConnection);
    } else if (event->type() == QEvent::ActionRemoved) {
        QAction* entry = static_cast<QActionEvent*>(event)->action();
        m_order.removeAll(entry);
        disconnect(entry, nullptr, this, nullptr);
    }
    return false;
}

void MenuBarEntries::track(QAction* entry, QAction* before)
{
    if (m_order.contains(entry))
        return;
    const qsizetype at = before ? m_order.indexOf(before) : -1;
    // An entry added with no before, or before one that is not recorded, goes to the end.
    m_order.insert(at < 0 ? m_order.size() : at, entry);
    connect(entry, &QAction::visibleChanged, this, [this, entry] { follow(entry); });
}

void MenuBarEntries::follow(QAction* entry)
{
    const bool inBar = m_bar.actions().contains(entry);
    if (entry->isVisible() == inBar)
        return;
    m_moving = true;
    if (inBar) {
        m_bar.removeAction(entry);
    } else {
        // Back before the first entry after it that the bar holds.
        QAction* before = nullptr;
        // The search starts after the entry's own place; if none is found, before stays null and
        // insertAction appends the entry.
        for (qsizetype i = m_order.indexOf(entry) + 1; i < m_order.size() && !before; ++i)
            if (m_order[i] && m_bar.actions().contains(m_order[i]))
                before = m_order[i];
        m_bar.insertAction(before, entry);
    }
    m_moving = false;
}
