#include "app/db/commandwait.h"
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QThread>
#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

using Account = std::shared_ptr<std::chrono::nanoseconds>;

struct Running {
    int loopLevel;   // of the event loop its input came to
    Account waited = std::make_shared<std::chrono::nanoseconds>(0);
    bool metLoss = false;   // a statement of it found the connection lost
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

// Counts the event loop's waits for input: a start that showed a window
// (a login) waited in that window's loop.
unsigned long long& loopWaits()
{
    static unsigned long long count = 0;
    return count;
}

int& moveReads()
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

// Where a command begins: what a key, a click or a shortcut a person gives
// starts. A modifier alone only lights the menu bar (or is half of a chord),
// a letter typed only types; a release, a double click's second (its press
// began it), a wheel turn, a move or a window closed ends or follows one (what a close asks, Save, is a command of its
// own).
bool beginsACommand(const QEvent& e)
{
    switch (e.type()) {
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
        return true;
    case QEvent::KeyPress:
        switch (static_cast<const QKeyEvent&>(e).key()) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Meta:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_CapsLock:
        case Qt::Key_NumLock:
        case Qt::Key_ScrollLock:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R:
            return false;
        default: {
            const auto& key = static_cast<const QKeyEvent&>(e);
            const bool typing = !key.text().isEmpty() && key.text().front().isPrint()
                && !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
            return !typing;
        }
        }
    default:
        return false;
    }
}

std::function<bool()>& commandStart()
{
    static std::function<bool()> start;
    return start;
}

bool& starting()
{
    static bool inside = false;
    return inside;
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

// The start of the command just begun; false stops it.
bool startCommand()
{
    const std::vector<Running>& r = running();
    if (!commandStart() || starting()
        || std::any_of(r.begin(), r.end(), [](const Running& c) { return c.metLoss; }))
        return true;
    // A copy: the start may set another while it runs.
    const std::function<bool()> start = commandStart();
    starting() = true;
    const bool go = start();
    starting() = false;
    return go;
}

class InputWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event == m_again || !givenByAPerson(*event))
            return false;
        beginCommand();
        if (!beginsACommand(*event) || partOfTheWindows(watched, *event))
            return false;
        const unsigned long long waits = loopWaits();
        const QPointer<QObject> to(watched);
        // Stopped, or what it was given to went while the start ran.
        const bool go = startCommand() && to;
        if (watched->isWindowType())
            m_windows = {event->type(), loopWaits()};
        if (!go)
            return true;
        // A window the start showed (a login) took the release of this
        // press: the click is given whole now, as the person gave it.
        auto* press = event->type() == QEvent::MouseButtonPress ? static_cast<QMouseEvent*>(event) : nullptr;
        if (!press || waits == loopWaits() || QGuiApplication::mouseButtons() & press->button())
            return false;
        QMouseEvent release(QEvent::MouseButtonRelease, press->position(), press->scenePosition(),
                            press->globalPosition(), press->button(), Qt::NoButton, press->modifiers(),
                            press->pointingDevice());
        m_again = event;
        QCoreApplication::sendEvent(watched, event);
        m_again = nullptr;
        if (to)
            QCoreApplication::sendEvent(to, &release);
        return true;
    }

private:
    // The window system gives a key or click to the window, which gives it
    // on to its widget within that delivery: one command, one start.
    bool partOfTheWindows(const QObject* watched, const QEvent& event)
    {
        const bool part = !watched->isWindowType() && m_windows && m_windows->type == event.type()
            && m_windows->waits == loopWaits();
        if (!watched->isWindowType())
            m_windows.reset();
        return part;
    }

    struct WindowsInput {
        QEvent::Type type;
        unsigned long long waits;   // the loop's waits once its start was over
    };
    std::optional<WindowsInput> m_windows;
    const QEvent* m_again = nullptr;   // the press given again, its command begun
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
            ++loopWaits();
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

std::function<bool()> beforeEachCommand(std::function<bool()> start)
{
    return std::exchange(commandStart(), std::move(start));
}

void lossMet()
{
    if (Running* command = current())
        command->metLoss = true;
}

bool give(const std::function<void()>& work)
{
    if (!onProgramThread()) {
        work();
        return true;
    }
    beginCommand();
    if (!startCommand())
        return false;
    work();
    return true;
}

unsigned long long moves()
{
    return moveCount();
}

MoveRead::MoveRead()
{
    if (onProgramThread())
        ++moveReads();
}

MoveRead::~MoveRead()
{
    if (onProgramThread())
        --moveReads();
}

unsigned long long turn()
{
    // Commands that ended meanwhile are counted first.
    current();
    return turns();
}

}
