#pragma once
#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP (the session ending, Ctrl+C) into the
// program's end with status 0: nothing asks (no one is there to answer),
// open editors close without saving, and the main window's unload writes
// its placement and closes the connection. One instance while the event
// loop runs.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    // Once every loop has returned and every save on the stack has finished
    // or stopped: the line naming what the ending saved and what it did not.
    void leaveEndingLine();

private:
    void handle();
    QSocketNotifier* m_notifier = nullptr;
};
