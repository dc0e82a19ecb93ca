/*
 * Runs one outside program synchronously, with the request's variables added to the system
 * environment. It collects the exit status and both output streams into a ProcessResult;
 * failureText() turns a failed result into message text.
 */
#include "app/services/processrunner.h"
#include <QProcess>
#include <QProcessEnvironment>

QString ProcessResult::failureText() const
{
    if (!started)
        return startError;
    QString text = QString::fromLocal8Bit(errorOutput).trimmed();
    // Error output wins; only when it is empty does the status describe the failure, so exit code
    // 3 gives "ended with status 3".
    if (text.isEmpty())
        text = crashed ? QStringLiteral("The program ended abnormally.")
                       : QStringLiteral("The program ended with status %1.").arg(exitCode);
    return text;
}

ProcessResult ProcessRunner::run(const ProcessRequest& request)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (auto it = request.environment.cbegin(); it != request.environment.cend(); ++it)
        env.insert(it.key(), it.value());
    process.setProcessEnvironment(env);
    process.start(request.program, request.arguments);
    ProcessResult result;
    if (!process.waitForStarted(-1)) {
        result.startError = QStringLiteral("%1 cannot be started: %2").arg(request.program, process.errorString());
        return result;
    }
    result.started = true;
    // Closing the child's input lets a program that reads stdin see end of file instead of waiting
    // for more.
    process.closeWriteChannel();
    // Both waits pass -1, meaning no time limit, so the caller is blocked until the program ends.
    process.waitForFinished(-1);
    result.crashed = process.exitStatus() == QProcess::CrashExit;
    result.exitCode = process.exitCode();
    result.output = process.readAllStandardOutput();
    result.errorOutput = process.readAllStandardError();
    return result;
}
