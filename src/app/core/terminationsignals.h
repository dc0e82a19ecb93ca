#pragma once
#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP (the session ending, Ctrl+C) into a
// close of every window, as if the user had closed them: the main window's
// unload writes its placement and closes the connection before the program
// ends. One instance while the event loop runs.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

private:
    void handle();
    QSocketNotifier* m_notifier = nullptr;
};
