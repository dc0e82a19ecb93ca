#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// What the program checks before Qt opens its windows: `--help`, and
// whether there is a desktop to open them on. Without one Qt gives up with a
// misleading text and a core dump; the program says why in one line instead.
class StartCheck {
public:
    // Reads an environment variable; empty when it is not set.
    using Environment = std::function<QString(const char*)>;

    // The exit code to end with before any window is made: 0 after the
    // help text, which names the data folder the program would use, 1 when
    // there is no display (both written to `out` / `err`); none to go on.
    static std::optional<int> beforeApplication(const QStringList& args, const Environment& env,
                                                const QString& dataFolder,
                                                const std::function<void(const QString&)>& out,
                                                const std::function<void(const QString&)>& err);
    // The same over the process's own arguments and environment, writing to
    // stdout and stderr.
    static std::optional<int> beforeApplication(int argc, char** argv, const QString& dataFolder);

    // The platform Qt will be asked for: `-platform name` on the command
    // line, else QT_QPA_PLATFORM; empty for Qt's default.
    static QString platformOf(const QStringList& args, const Environment& env);
    // Why no window can be shown on that platform (one line); none when the
    // desktop it needs is named in the environment, or when it needs none
    // (offscreen, vnc, a frame buffer).
    static std::optional<QString> missingDisplay(const QStringList& args, const Environment& env);
    static QString helpText(const QString& dataFolder);

    // While Qt starts up: its warnings are held back, and should it give up
    // (no display reachable, no platform plugin) the program writes one line
    // and exits 1 instead of aborting. The held warnings are written once
    // Qt has started.
    class Guard {
    public:
        Guard();
        ~Guard();
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;
    };
};
