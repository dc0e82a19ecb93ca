/*
 * Keeps one shared list of file checks and one of files opened read-only, and turns them into a
 * single status-line message. FileCheck reports each check through started, ended and dropped, and
 * the connection reports read-only files. A report emits changed only when the message could
 * differ. text() ranks the messages: damage first, then the newest read-only file, then a check
 * that could not run, then a large check still running.
 */
#include "app/db/filechecknotices.h"
#include <QFileInfo>
#include <algorithm>

FileCheckNotices& FileCheckNotices::instance()
{
    static FileCheckNotices notices;
    return notices;
}

QString FileCheckNotices::text() const
{
    for (const Check& c : m_checks)
        if (c.damaged)
            return QStringLiteral("The database file is damaged: nothing can be saved to it.");
    if (!m_readOnly.empty()) {
        // Which file and what it means come first: a long path would cut them off the status line.
        const QString& file = m_readOnly.back().file;
        return QStringLiteral("%1 is open read-only, nothing can be saved: this program may not write to the "
                              "database file '%2' or to its folder. Its books can be read.")
            .arg(QFileInfo(file).fileName(), file);
    }
    for (const Check& c : m_checks)
        if (!c.notRun.isEmpty())
            return QStringLiteral("The file check could not run: %1. It runs again at the next opening.")
                .arg(c.notRun);
    for (const Check& c : m_checks)
        if (c.running && c.large)
            return QStringLiteral("Checking the database file for damage; a save waits for the check.");
    return {};
}

void FileCheckNotices::started(quint64 id, bool large)
{
    // The fields follow Check's order: id, large, running set, damaged clear, no notRun. A small
    // file's start changes nothing text() shows, so only a large one emits changed.
    m_checks.push_back({id, large, true, false, {}});
    if (large)
        emit changed();
}

void FileCheckNotices::ended(quint64 id, bool refused, const QString& notRun)
{
    const auto it = std::find_if(m_checks.begin(), m_checks.end(), [id](const Check& c) { return c.id == id; });
    if (it == m_checks.end())
        return;
    it->running = false;
    it->damaged = refused;
    it->notRun = notRun;
    // A small check that ran and found nothing changes no message, so it emits no changed; verdict
    // goes out either way.
    if (it->large || it->damaged || !it->notRun.isEmpty())
        emit changed();
    emit verdict(id);
}

void FileCheckNotices::dropped(quint64 id)
{
    const auto it = std::find_if(m_checks.begin(), m_checks.end(), [id](const Check& c) { return c.id == id; });
    if (it == m_checks.end())
        return;
    // Worked out before erase, since the iterator is invalid after it.
    const bool shown = (it->running && it->large) || it->damaged || !it->notRun.isEmpty();
    m_checks.erase(it);
    if (shown)
        emit changed();
}

void FileCheckNotices::openedReadOnly(quint64 id, const QString& file)
{
    m_readOnly.push_back({id, file});
    emit changed();
}

void FileCheckNotices::closedReadOnly(quint64 id)
{
    // erase_if returns how many entries it removed, so an unknown id emits nothing.
    if (std::erase_if(m_readOnly, [id](const ReadOnlyFile& f) { return f.id == id; }) > 0)
        emit changed();
}
