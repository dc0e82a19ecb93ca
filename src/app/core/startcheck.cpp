/*
 * Decides, before any QApplication exists, whether the program should end at once.
 * beforeApplication answers a help argument with helpText. Otherwise it asks missingDisplay, which
 * takes the platform from platformOf and checks the environment variables that platform needs. The
 * argv overload only adapts the real arguments, environment and standard streams to the testable
 * overload. Guard swaps in a message handler while Qt starts: ordinary messages are queued in a
 * shared static and replayed when the Guard ends, and a fatal one becomes a single line and an
 * immediate exit.
 */
#include "app/core/startcheck.h"
#include <QFileInfo>
#include <QMessageLogContext>
#include <cstdio>
#include <unistd.h>

namespace {

const char* const kProgram = "Zorvel Inventory System";

// Matches exactly, so spellings such as "--HELP" or "--help=x" are not help requests.
bool isHelp(const QString& arg)
{
    return arg == QLatin1String("--help") || arg == QLatin1String("-help") || arg == QLatin1String("-h");
}

// Encodes in the local 8-bit encoding and flushes at once, so the text is out even when _exit
// follows, because _exit skips stdio's own flushing.
void write(std::FILE* to, const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), to);
    std::fflush(to);
}

// What the guard holds while Qt starts.
struct HeldMessages {
    QtMessageHandler previous = nullptr;
    QList<QPair<QtMsgType, QString>> messages;
};
// A function-local static, because the plain function handler can carry no state of its own and
// must reach the same queue as Guard.
HeldMessages& held()
{
    static HeldMessages h;
    return h;
}

// The log context is dropped, so each replayed message later goes out with an empty context.
void holdMessage(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type != QtFatalMsg) {
        held().messages.append({type, text});
        return;
    }
    // Qt cannot show a window here (no display reachable, no platform
    // plugin): its own text speaks of reinstalling, and it would abort.
    const QString display = qEnvironmentVariable("DISPLAY");
    const QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY");
    // Stays empty when neither variable is set, so the line then ends right after "reached".
    QString where;
    if (!display.isEmpty())
        where = QStringLiteral(" (DISPLAY is %1)").arg(display);
    else if (!wayland.isEmpty())
        where = QStringLiteral(" (WAYLAND_DISPLAY is %1)").arg(wayland);
    write(stderr, QStringLiteral("%1 cannot open its windows: no desktop display could be reached%2.\n")
                      .arg(QLatin1String(kProgram), where));
    // _exit ends the process without static destructors or atexit handlers, so control never
    // returns to Qt's fatal path.
    _exit(1);
}

}

QString StartCheck::platformOf(const QStringList& args, const Environment& env)
{
    // Index 0 is the program name. The first -platform wins. A trailing "-platform" with no value
    // after it is ignored, and the environment decides.
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if ((a == QLatin1String("-platform") || a == QLatin1String("--platform")) && i + 1 < args.size())
            return args.at(i + 1);
    }
    return env("QT_QPA_PLATFORM");
}

std::optional<QString> StartCheck::missingDisplay(const QStringList& args, const Environment& env)
{
    // Trimmed, so a value of only spaces counts as Qt's default. A list such as "xcb;wayland" is
    // tried name by name.
    const QString platform = platformOf(args, env).trimmed();
    // Qt's own choice on this system is X11, or Wayland in a Wayland session.
    const QStringList names = platform.isEmpty() ? QStringList{QStringLiteral("xcb"), QStringLiteral("wayland")}
                                                 : platform.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    QStringList unset;
    // Returns at the first name whose desktop is found, or that needs no check. A message is built
    // only when every listed name lacks its display. Example: no platform given, DISPLAY and
    // WAYLAND_DISPLAY unset and no wayland-0 socket gives unset {DISPLAY, WAYLAND_DISPLAY}.
    for (const QString& name : names) {
        // "xcb:option=value": the part before the colon names the platform.
        const QString base = name.section(QLatin1Char(':'), 0, 0).trimmed().toLower();
        if (base == QLatin1String("xcb")) {
            if (!env("DISPLAY").isEmpty())
                return std::nullopt;
            unset << QStringLiteral("DISPLAY");
        } else if (base.startsWith(QLatin1String("wayland"))) {
            // Wayland also counts as reachable when the wayland-0 socket exists under
            // XDG_RUNTIME_DIR, even with WAYLAND_DISPLAY unset.
            const QString runtime = env("XDG_RUNTIME_DIR");
            if (!env("WAYLAND_DISPLAY").isEmpty()
                || (!runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/wayland-0"))))
                return std::nullopt;
            unset << QStringLiteral("WAYLAND_DISPLAY");
        } else {
            // Offscreen, VNC, a frame buffer: no desktop needed, or none to check here.
            return std::nullopt;
        }
    }
    // "xcb;xcb:opt" would otherwise list DISPLAY twice. One name left gives "DISPLAY is not set";
    // two give "neither DISPLAY nor WAYLAND_DISPLAY is set".
    unset.removeDuplicates();
    const QString what = unset.size() == 1 ? unset.front() + QStringLiteral(" is not set")
                                           : QStringLiteral("neither %1 is set").arg(unset.join(QStringLiteral(" nor ")));
    return QStringLiteral("%1 needs a graphical desktop and found none (%2): start it from a desktop session, "
                          "or see --help.")
        .arg(QLatin1String(kProgram), what);
}

QString StartCheck::helpText(const QString& dataFolder)
{
    // Without a data folder the help still shows a line, with a placeholder text in the folder's
    // place.
    const QString folder = dataFolder.isEmpty() ? QStringLiteral("(no home folder was found)") : dataFolder;
    return QStringLiteral(
               "%1 %2: stock, purchasing and sales book-keeping for a small shop.\n"
               "\n"
               "Usage: zorvel [--help]\n"
               "\n"
               "Start it from a graphical desktop session (X11 or Wayland); it opens its main\n"
               "window and takes no arguments of its own (Qt's, such as -platform, are passed\n"
               "on to Qt). Without a display it says so and ends.\n"
               "\n"
               "Data folder:   %3\n"
               "               ($XDG_DATA_HOME, else ~/.local/share, then \"%1\";\n"
               "               made on the first start)\n"
               "Settings file: Brelmar.ini in the data folder:\n"
               "               %3/Brelmar.ini\n"
               "               It chooses the database (section InventoryMain: Type, Database,\n"
               "               Server, DatabaseSQL, UserID), the edition and the mail settings.\n"
               "\n"
               "README.md (section \"Settings\") describes every setting.\n")
        .arg(QLatin1String(kProgram), QStringLiteral(ZORVEL_VERSION), folder);
}

std::optional<int> StartCheck::beforeApplication(const QStringList& args, const Environment& env,
                                                 const QString& dataFolder,
                                                 const std::function<void(const QString&)>& out,
                                                 const std::function<void(const QString&)>& err)
{
    // Help is checked before the display, at any position among the arguments, so it works without
    // a desktop.
    for (qsizetype i = 1; i < args.size(); ++i)
        if (isHelp(args.at(i))) {
            out(helpText(dataFolder));
            return 0;
        }
    if (const auto missing = missingDisplay(args, env)) {
        err(*missing + QLatin1Char('\n'));
        return 1;
    }
    return std::nullopt;
}

std::optional<int> StartCheck::beforeApplication(int argc, char** argv, const QString& dataFolder)
{
    QStringList args;
    // Each argument is decoded from the local 8-bit encoding, the same encoding write uses for
    // output.
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    return beforeApplication(
        args, [](const char* name) { return qEnvironmentVariable(name); }, dataFolder,
        [](const QString& text) { write(stdout, text); }, [](const QString& text) { write(stderr, text); });
}

StartCheck::Guard::Guard()
{
    // Drops anything left by an earlier Guard, then keeps the handler it replaces so the
    // destructor can reinstall it.
    held().messages.clear();
    held().previous = qInstallMessageHandler(holdMessage);
}

StartCheck::Guard::~Guard()
{
    qInstallMessageHandler(held().previous);
    const QMessageLogContext context;
    // Replays in the order held. When the saved handler is null, the held messages are discarded
    // rather than printed.
    for (const auto& [type, text] : std::as_const(held().messages))
        if (held().previous)
            held().previous(type, context, text);
    held().messages.clear();
}
