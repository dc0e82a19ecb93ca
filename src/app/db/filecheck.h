#pragma once
#include <QString>
#include <chrono>
#include <functional>
#include <memory>

class QObject;
struct sqlite3;

// The damage check of an SQLite file (PRAGMA quick_check), run on a
// read-only connection of its own in a thread of its own: reading a large
// file in full takes seconds, and the first screen need not wait for it.
// The journal of another program that died in the middle of a write is
// rolled back first by a read-write connection, as SQLite does for any
// reader that may write; a read-only one cannot.
class FileCheck {
public:
    enum class Verdict {
        Sound,
        Damaged,
        // The file holds no database at all ("file is not a database").
        NoDatabase,
        // The check could not read the file (gone, unreadable, locked for
        // longer than its bound, another program's journal nobody could roll
        // back): it decides nothing.
        NotRun,
    };
    struct Outcome {
        Verdict verdict = Verdict::NotRun;
        // What the check found (its first lines), or why it could not run
        // (in plain words, SQLite's beside them).
        QString problems;

        bool sound() const { return verdict == Verdict::Sound; }
        // Whether the check found the file unfit to be written to.
        bool refused() const { return verdict == Verdict::Damaged || verdict == Verdict::NoDatabase; }
    };

    // The check starts once this thread is back in its event loop: the
    // screen that opened the file has read what it shows by then, and the
    // check never slows it. start() and outcome() start it sooner. Its
    // waits for other connections' locks take lockWait at most in all: the
    // first write of the file waits for the check.
    FileCheck(const QString& file, std::chrono::milliseconds lockWait);
    // Stops a check still running without waiting for it: its thread ends
    // on its own and touches nothing but its own connection from then on.
    ~FileCheck();
    FileCheck(const FileCheck&) = delete;
    FileCheck& operator=(const FileCheck&) = delete;

    void start();
    bool finished() const;
    // Starts the check if it has not started, and waits for its end; from
    // now on the check waits for other connections' locks `lockWait` more
    // at most (whoever waits for it waits no longer).
    Outcome outcome(std::chrono::nanoseconds lockWait = std::chrono::nanoseconds::max()) const;
    // How long the check has waited for other connections' locks so far.
    std::chrono::nanoseconds lockWaited() const;
    // Runs fn in this thread's event loop once the check has ended; never
    // when the check is dropped first.
    void whenFinished(std::function<void()> fn);

    // From this size on a check takes long enough for the status line to say so.
    static constexpr qint64 LargeFile = 32LL * 1024 * 1024;

private:
    struct State;
    static void launch(const std::shared_ptr<State>& state);
    static void run(const std::shared_ptr<State>& state);
    // One reading of the file; SQLite's code for it (SQLITE_READONLY: the
    // file waits for a writer to roll back another program's journal).
    static int checkOnce(State& s, Outcome& out);
    // SQLite's busy handler: another connection holds the file for a moment.
    static int waitForLock(void* state, int);
    // Lets a read-write connection read the file, which rolls such a journal
    // back; SQLite's code, with its words in `why` when it could not.
    static int rollBack(State& s, QString* why);
    // Opens the file; an interruption of the check reaches the connection
    // while it is open.
    static sqlite3* openConnection(State& s, int flags, int* rc);
    static void closeConnection(State& s, sqlite3* db);
    std::shared_ptr<State> m_state;
    quint64 m_id;
    // Ends the deferred start and the waits for the end with the check.
    std::unique_ptr<QObject> m_context;
};
