#pragma once
#include <QString>
#include <functional>
#include <memory>

class QObject;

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

    // The check starts once this thread is back in its event loop: the
    // screen that opened the file has read what it shows by then, and the
    // check never slows it. start() and outcome() start it sooner.
    explicit FileCheck(const QString& file);
    // Stops a check still running without waiting for it: its thread ends
    // on its own and touches nothing but its own connection from then on.
    ~FileCheck();
    FileCheck(const FileCheck&) = delete;
    FileCheck& operator=(const FileCheck&) = delete;

    void start();
    bool finished() const;
    // Starts the check if it has not started, and waits for its end.
    Outcome outcome() const;
    // Runs fn in this thread's event loop once the check has ended; never
    // when the check is dropped first.
    void whenFinished(std::function<void()> fn);

    // From this size on a check takes long enough for the status line to say so.
    static constexpr qint64 LargeFile = 32LL * 1024 * 1024;

private:
    struct State;
    static void launch(const std::shared_ptr<State>& state);
    static void run(const std::shared_ptr<State>& state);
    std::shared_ptr<State> m_state;
    quint64 m_id;
    // Ends the deferred start and the waits for the end with the check.
    std::unique_ptr<QObject> m_context;
};
