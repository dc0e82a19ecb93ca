#pragma once
#include <QObject>
#include <QString>
#include <vector>

// What the checks of SQLite files running beside the program's work mean for
// the status line: a check of a large file says so while it runs, a file
// found damaged, or one whose check could not run, says so while it stays
// open. The checks report here as they start, end and are dropped; the
// reports arrive in the main thread. A file opened read-only says so too,
// while it stays open.
class FileCheckNotices : public QObject {
    Q_OBJECT
public:
    static FileCheckNotices& instance();
    // Empty when there is nothing to say.
    QString text() const;

    // Reported by the connection that opened the file, in the main thread.
    void openedReadOnly(quint64 id, const QString& file);
    void closedReadOnly(quint64 id);

signals:
    void changed();
    // A check ended (not dropped) with this id.
    void verdict(quint64 id);

private:
    friend class FileCheck;
    void started(quint64 id, bool large);
    // `refused`: the check found the file damaged; `notRun`: why it could
    // not run, empty when it ran.
    void ended(quint64 id, bool refused, const QString& notRun);
    void dropped(quint64 id);

    struct Check {
        quint64 id;
        bool large;
        bool running;
        bool damaged;
        QString notRun;
    };
    std::vector<Check> m_checks;
    struct ReadOnlyFile {
        quint64 id;
        QString file;
    };
    std::vector<ReadOnlyFile> m_readOnly;
};
