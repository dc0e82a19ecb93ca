#include "app/db/commandwait.h"
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QThread>
#include <memory>
#include <vector>

namespace {

using Account = std::shared_ptr<std::chrono::nanoseconds>;

struct Running {
    int loopLevel;   // of the event loop its input came to
    Account waited = std::make_shared<std::chrono::nanoseconds>(0);
};

// The commands running on the program's thread, one per event loop level
// at most: a modal window's command above the one that opened it.
std::vector<Running>& running()
{
    static std::vector<Running> commands;
    return commands;
}

bool onProgramThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

int loopLevel()
{
    return QThread::currentThread()->loopLevel();
}

unsigned long long& turns()
{
    static unsigned long long count = 0;
    return count;
}

unsigned long long& moveCount()
{
    static unsigned long long count = 0;
    return count;
}

// What the person's latest move has waited: the account of the command it
// began, or, once commands end, of the outermost that ended (a modal
// window's opener goes on after the moves inside it). Before any move, the
// program's own start's.
Account& latestMove()
{
    static Account account = std::make_shared<std::chrono::nanoseconds>(0);
    return account;
}

int& moveReads()
{
    static int depth = 0;
    return depth;
}

// Of those, the reads of what a view shows.
int& shownReads()
{
    static int depth = 0;
    return depth;
}

void endFrom(int level)
{
    std::vector<Running>& r = running();
    while (!r.empty() && r.back().loopLevel >= level) {
        latestMove() = r.back().waited;
        r.pop_back();
        ++turns();
    }
}

// The running command; those of event loops that have ended meanwhile are over.
Running* current()
{
    if (!onProgramThread())
        return nullptr;
    endFrom(loopLevel() + 1);
    return running().empty() ? nullptr : &running().back();
}

// What a person gives: the window system's keys, clicks, wheel turns and
// close box, and the shortcuts their keys run.
bool givenByAPerson(const QEvent& e)
{
    switch (e.type()) {
    case QEvent::Shortcut:
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::Close:
        return e.spontaneous();
    default:
        return false;
    }
}

void beginCommand()
{
    const int level = loopLevel();
    endFrom(level);
    running().push_back({level});
    latestMove() = running().back().waited;
    ++turns();
    ++moveCount();
}

class InputWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Every input a person gives begins a command's wait; what the
        // command is, and whether it needs the database, is for the command
        // to know: no input is held back or taken here.
        if (givenByAPerson(*event))
            beginCommand();
        return false;
    }
};

}

namespace CommandWait {

void watchInput()
{
    // A program makes one application; a test process may make another after it.
    static QPointer<InputWatch> watch;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || !onProgramThread())
        return;
    // In front of the program's other watches (what takes an open cell before a
    // command acts): a command begins before any of them sees its input.
    if (watch) {
        app->installEventFilter(watch);
        return;
    }
    watch = new InputWatch(app);
    app->installEventFilter(watch);
    // The loop the command came to waits for the next input: it is over.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(app->thread()))
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, watch, [] {
            endFrom(loopLevel());
            ++turns();
        });
}

// The account a lock's wait on the calling thread counts against, if any.
std::chrono::nanoseconds* account()
{
    if (Running* command = current())
        return command->waited.get();
    return moveReads() > 0 && onProgramThread() ? latestMove().get() : nullptr;
}

std::optional<std::chrono::nanoseconds> waited()
{
    const std::chrono::nanoseconds* a = account();
    return a ? std::optional(*a) : std::nullopt;
}

void spent(std::chrono::nanoseconds wait)
{
    if (std::chrono::nanoseconds* a = account())
        *a += wait;
}

std::weak_ptr<const void> command()
{
    if (Running* c = current())
        return c->waited;
    if (moveReads() > 0 && onProgramThread())
        return latestMove();
    return {};
}

bool readsWhatIsShown()
{
    return shownReads() > 0 && onProgramThread();
}

unsigned long long moves()
{
    return moveCount();
}

MoveRead::MoveRead(Reads reads)
    : m_shown(reads == Reads::Shown && onProgramThread())
{
    if (onProgramThread())
        ++moveReads();
    if (m_shown)
        ++shownReads();
}

MoveRead::~MoveRead()
{
    if (onProgramThread())
        --moveReads();
    if (m_shown)
        --shownReads();
}

unsigned long long turn()
{
    // Commands that ended meanwhile are counted first.
    current();
    return turns();
}

}
