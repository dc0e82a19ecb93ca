#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// One command, one wait. A command is what the program does for one key,
// click, shortcut or wheel turn a person gives, until the event loop it came
// to waits for the next: the reads of an opening window, of a preview or of
// a box included. A window it opens modally runs commands of its own, and
// the command goes on with what it had left once that window closes.
// While one runs, the program's connections wait for other programs' locks
// one busy timeout in all: once that is spent, each further statement of the
// command that meets a lock fails at once with it, so the command stops with
// one sentence instead of waiting again at every read. Work no person began
// (a timer's) waits as each statement would, except a read that belongs to
// the person's latest move (MoveRead): that shares what the move's command
// left of its one wait.
namespace CommandWait {
// Watches the program's input from now on (again: nothing more); the
// database calls it at each opening.
void watchInput();
// What the running command has waited for locks so far; nothing when no
// command runs on the calling thread (within a MoveRead: what the latest
// move has waited).
std::optional<std::chrono::nanoseconds> waited();
// Adds a wait for a lock to the running command's, if any (or the move's).
void spent(std::chrono::nanoseconds wait);
// The command a statement runs for: the running command on the calling
// thread, or within a MoveRead the person's latest move; empty when there is
// none. The same token stands for all of one command's statements (those of
// the boxes it shows excepted), so what one of them learnt (a server that
// could not be reached) the others need not learn again at a cost.
std::weak_ptr<const void> command();
// Whether a MoveRead of what is shown lives on the calling thread: the
// statement reads what a view shows as the person moves over it.
bool readsWhatIsShown();
// Counts up whenever a command begins or the event loop waits for the next:
// two moments with the same count belong to one command (or to one stretch
// of work no person began).
unsigned long long turn();
// Counts up whenever a person's move begins a command: two moments with the
// same count come after the same move.
unsigned long long moves();

// While one lives on the program's thread, reads that no command runs (a
// list's rows read while it paints, a timer's read of the rest of its keys)
// belong to the person's latest move: they wait within what that move's
// command left of its one wait, and what they wait is that move's too. A
// move's wait ends when the next move begins.
class MoveRead {
public:
    // Shown: the reads are of what a view shows as the person moves over it
    // (a list's rows as it paints or scrolls, a preview's later pages), not
    // of what a command asked for. After a server refused to connect, those
    // wait for the next command, or a while, before they try again.
    enum class Reads { ForTheMove, Shown };
    explicit MoveRead(Reads reads = Reads::ForTheMove);
    ~MoveRead();
    MoveRead(const MoveRead&) = delete;
    MoveRead& operator=(const MoveRead&) = delete;

private:
    bool m_shown;
};
}
