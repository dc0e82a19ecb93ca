#pragma once
#include <QString>
#include <memory>
#include <thread>

// The damage check of an SQLite file (PRAGMA quick_check), run on a
// read-only connection of its own in a thread of its own: reading a large
// file in full takes seconds, and the first screen need not wait for it.
class FileCheck {
public:
    struct Outcome {
        bool sound = false;
        // Whether the check could read the file as a database (a damaged
        // one too); else `problems` says why not ("file is not a database").
        bool ran = false;
        // What the check found (its first lines), or why it could not run.
        QString problems;
    };

    // Starts the check at once.
    explicit FileCheck(const QString& file);
    // Stops a check still running and waits for its thread.
    ~FileCheck();
    FileCheck(const FileCheck&) = delete;
    FileCheck& operator=(const FileCheck&) = delete;

    bool finished() const;
    // Waits for the end of the check.
    Outcome outcome() const;

    // From this size on a check takes long enough for the status line to say so.
    static constexpr qint64 LargeFile = 32LL * 1024 * 1024;

private:
    struct State;
    static void run(const std::shared_ptr<State>& state);
    std::shared_ptr<State> m_state;
    quint64 m_id;
    std::thread m_thread;
};
