/*
 * Collects every Qt log message into a shared list for as long as an instance lives, then restores
 * the handler that was in place before it.
 */
#pragma once
#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// The lines the program logs while it lives.
class LogLines {
public:
    LogLines()
    {
        // Cleared on construction, so an instance holds only the lines logged since it was made.
        s_lines.clear();
        s_previous = qInstallMessageHandler(&LogLines::keep);
    }
    ~LogLines() { qInstallMessageHandler(s_previous); }
    // Copies are forbidden, as a copy's destructor would restore the old handler early.
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;
    QString text() const
    {
        QMutexLocker hold(&s_mutex);
        return s_lines.join('\n');
    }

private:
    // Lines are kept, not passed on to the previous handler, so they are not printed.
    static void keep(QtMsgType, const QMessageLogContext&, const QString& line)
    {
        // The mutex guards the list against messages logged from other threads.
        QMutexLocker hold(&s_mutex);
        s_lines << line;
    }
    static inline QMutex s_mutex;
    static inline QStringList s_lines;
    static inline QtMessageHandler s_previous = nullptr;
};
