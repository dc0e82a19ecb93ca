#pragma once
#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

// One run of an outside program: the program and its argument list (never a
// shell), and variables added to the child's environment (secrets go there,
// never into the arguments, which other users of the machine can see).
struct ProcessRequest {
    QString program;
    QStringList arguments;
    QMap<QString, QString> environment;
};

struct ProcessResult {
    bool started = false;
    bool crashed = false;
    int exitCode = -1;
    QByteArray output;
    QByteArray errorOutput;
    QString startError;   // why the program could not be started

    bool ok() const { return started && !crashed && exitCode == 0; }
    // What went wrong, for a message: the start failure or the error output.
    QString failureText() const;
};

// Runs outside programs to their end; the program installs the real runner,
// tests one that records what was asked.
class ProcessRunner {
public:
    virtual ~ProcessRunner() = default;
    virtual ProcessResult run(const ProcessRequest& request);
};
