#pragma once
#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP (the session ending, Ctrl+C) into the
// program's end with status 0: nothing asks (no one is there to answer),
// open editors close without saving and are named on standard error, and
// the main window's unload writes its placement and closes the connection.
// One instance while the event loop runs.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

private:
    void handle();
    QSocketNotifier* m_notifier = nullptr;
};
