#pragma once
#include <QObject>
#include <QString>
#include <vector>

// What the checks of SQLite files running beside the program's work mean for
// the status line: a check of a large file says so while it runs, a file
// found damaged says so while it stays open. The checks report here as they
// start, end and are dropped; the reports arrive in the main thread.
class FileCheckNotices : public QObject {
    Q_OBJECT
public:
    static FileCheckNotices& instance();
    // Empty when there is nothing to say.
    QString text() const;

signals:
    void changed();
    // A check ended (not dropped) with this id.
    void verdict(quint64 id);

private:
    friend class FileCheck;
    void started(quint64 id, bool large);
    // `refused`: the check found the file damaged (one that could not run says nothing).
    void ended(quint64 id, bool refused);
    void dropped(quint64 id);

    struct Check {
        quint64 id;
        bool large;
        bool running;
        bool damaged;
    };
    std::vector<Check> m_checks;
};
