#include "app/core/ui/terminationsignals.h"
#include "app/core/mainwindowport.h"
#include "app/core/appcontext.h"
#include "app/core/appstate.h"
#include <QApplication>
#include <QWidget>
#include <QPointer>
#include <cstdio>
#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int pipeFds[2] = {-1, -1};
const int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Only async-signal-safe work here: one byte down the pipe.
void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(pipeFds[0], &byte, 1);
}

}

TerminationSignals::TerminationSignals(QObject* parent)
    : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pipeFds) != 0)
        return;
    m_notifier = new QSocketNotifier(pipeFds[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::handle);
    struct sigaction sa = {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : kSignals)
        ::sigaction(sig, &sa, nullptr);
}

TerminationSignals::~TerminationSignals()
{
    if (!m_notifier)
        return;
    for (int sig : kSignals)
        ::signal(sig, SIG_DFL);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    pipeFds[0] = pipeFds[1] = -1;
}

void TerminationSignals::handle()
{
    char byte = 0;
    [[maybe_unused]] const ssize_t n = ::read(pipeFds[1], &byte, 1);
    if (programExit().ending())
        return;
    programExit().beginEnding();
    // First stop every running event loop: a modal window or question that
    // is open, or opens while the stack unwinds, then returns at once.
    QCoreApplication::exit(0);
    // Every other window closes now, without asking; the main window's own
    // unload (placement, connection) runs once the loop has returned, so no
    // code still unwinding from a modal window finds the connection gone.
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != MainWindowPort::owner())
            windows << w;
    for (const QPointer<QWidget>& w : windows)
        if (w && w->isVisible())
            w->close();
}

void TerminationSignals::leaveEndingLine()
{
    if (!programExit().ending())
        return;
    const QString line = programExit().endingLine();
    if (line.isEmpty())
        return;
    std::fputs((line.toLocal8Bit() + '\n').constData(), stderr);
    std::fflush(stderr);
}
