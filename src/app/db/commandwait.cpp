#include "app/db/commandwait.h"
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QThread>
#include <vector>

namespace {

struct Running {
    int loopLevel;   // of the event loop its input came to
    std::chrono::nanoseconds waited{0};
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

void endFrom(int level)
{
    std::vector<Running>& r = running();
    while (!r.empty() && r.back().loopLevel >= level) {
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

class InputWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (givenByAPerson(*event)) {
            const int level = loopLevel();
            endFrom(level);
            running().push_back({level});
            ++turns();
        }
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
    if (watch || !app || !onProgramThread())
        return;
    watch = new InputWatch(app);
    app->installEventFilter(watch);
    // The loop the command came to waits for the next input: it is over.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(app->thread()))
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, watch, [] {
            endFrom(loopLevel());
            ++turns();
        });
}

std::optional<std::chrono::nanoseconds> waited()
{
    const Running* command = current();
    if (!command)
        return std::nullopt;
    return command->waited;
}

void spent(std::chrono::nanoseconds wait)
{
    if (Running* command = current())
        command->waited += wait;
}

unsigned long long turn()
{
    // Commands that ended meanwhile are counted first.
    current();
    return turns();
}

}
