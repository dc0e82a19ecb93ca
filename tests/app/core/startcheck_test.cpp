#include "app/core/startcheck.h"
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QHash>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The real program started with an environment of its own: the desktop's
// variables removed, then `set` put in.
struct ProgramRun {
    int code = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    QString out;
    QString err;
};

ProgramRun runProgram(const QStringList& args, const QHash<QString, QString>& set, const QTemporaryDir& home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR"})
        env.remove(QLatin1String(name));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    for (auto it = set.begin(); it != set.end(); ++it)
        env.insert(it.key(), it.value());
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(ZORVEL_PROGRAM), args);
    ProgramRun run;
    EXPECT_TRUE(program.waitForStarted(10000));
    if (!program.waitForFinished(30000)) {
        program.kill();
        program.waitForFinished(5000);
        ADD_FAILURE() << "the program did not end";
        return run;
    }
    run.code = program.exitCode();
    run.status = program.exitStatus();
    run.out = QString::fromLocal8Bit(program.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(program.readAllStandardError());
    return run;
}

}

// Without a desktop the program says so in one line and ends with 1, before
// it makes anything: no data folder, no core dump, no advice to reinstall.
TEST(ProgramStart, WithoutADisplayItSaysSoInOneLineAndEndsWith1)
{
    const struct {
        const char* what;
        QHash<QString, QString> env;
        QStringList args;
        const char* says;
    } cases[] = {
        {"no display at all", {}, {}, "needs a graphical desktop"},
        {"X11 asked for, no DISPLAY", {{"QT_QPA_PLATFORM", "xcb"}}, {}, "DISPLAY is not set"},
        {"Wayland asked for on the command line", {}, {"-platform", "wayland"}, "WAYLAND_DISPLAY is not set"},
        // A display named but not there: Qt itself finds out and gives up.
        {"a DISPLAY nobody answers", {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ":9173"}}, {},
         "no desktop display could be reached (DISPLAY is :9173)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        const ProgramRun run = runProgram(c.args, c.env, home);
        EXPECT_EQ(run.status, QProcess::NormalExit);
        EXPECT_EQ(run.code, 1);
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        EXPECT_EQ(run.err.count(QLatin1Char('\n')), 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.endsWith(QLatin1Char('\n')));
        EXPECT_TRUE(run.err.contains(QLatin1String(c.says))) << run.err.toStdString();
        EXPECT_TRUE(run.err.startsWith(QLatin1String("Zorvel Inventory System "))) << run.err.toStdString();
        EXPECT_FALSE(run.err.contains(QLatin1String("einstall")));
        EXPECT_FALSE(QDir(home.filePath(QStringLiteral("data"))).exists());
    }
}

// --help needs no desktop: it says how to start the program and where its
// settings file is, and ends with 0.
TEST(ProgramStart, HelpTellsHowToStartAndWhereTheSettingsFileIs)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const ProgramRun run = runProgram({QStringLiteral("--help")}, {}, home);
    EXPECT_EQ(run.status, QProcess::NormalExit);
    EXPECT_EQ(run.code, 0);
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    const QString folder = home.filePath(QStringLiteral("data/Zorvel Inventory System"));
    EXPECT_TRUE(run.out.contains(QStringLiteral("Usage: zorvel"))) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("desktop session")));
    EXPECT_TRUE(run.out.contains(folder + QStringLiteral("/Brelmar.ini"))) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("README")));
    // Reading the help makes no folder.
    EXPECT_FALSE(QDir(folder).exists());
}

// Which platforms need which desktop: the check never stops a start that
// Qt could make (offscreen, a frame buffer, a desktop that is named).
TEST(ProgramStart, TheDisplayCheckStopsOnlyStartsWithoutTheirDesktop)
{
    const struct {
        const char* what;
        QStringList args;
        QHash<QString, QString> env;
        bool missing;
    } cases[] = {
        {"offscreen, as the tests run", {}, {{"QT_QPA_PLATFORM", "offscreen"}}, false},
        {"offscreen on the command line over xcb", {"zorvel", "-platform", "offscreen"}, {{"QT_QPA_PLATFORM", "xcb"}},
         false},
        {"--platform spelt with two dashes", {"zorvel", "--platform", "xcb"}, {{"QT_QPA_PLATFORM", "offscreen"}}, true},
        {"a frame buffer", {}, {{"QT_QPA_PLATFORM", "linuxfb"}}, false},
        {"Qt's default with an X display", {}, {{"DISPLAY", ":0"}}, false},
        {"Qt's default in a Wayland session", {}, {{"WAYLAND_DISPLAY", "wayland-1"}}, false},
        {"Qt's default and nothing", {}, {}, true},
        {"xcb with options and a display", {}, {{"QT_QPA_PLATFORM", "xcb:nograb"}, {"DISPLAY", ":1"}}, false},
        {"wayland, else xcb, with only X", {}, {{"QT_QPA_PLATFORM", "wayland;xcb"}, {"DISPLAY", ":1"}}, false},
        {"wayland, else xcb, with neither", {}, {{"QT_QPA_PLATFORM", "wayland;xcb"}}, true},
        {"wayland with only X", {}, {{"QT_QPA_PLATFORM", "wayland"}, {"DISPLAY", ":1"}}, true},
    };
    for (const auto& c : cases) {
        const auto env = [&c](const char* name) { return c.env.value(QLatin1String(name)); };
        const QStringList args = c.args.isEmpty() ? QStringList{QStringLiteral("zorvel")} : c.args;
        const auto missing = StartCheck::missingDisplay(args, env);
        EXPECT_EQ(missing.has_value(), c.missing) << c.what << ": " << missing.value_or(QString()).toStdString();
    }
}

// The help sends the reader to README.md for every setting: its section
// "Settings" names every key the program's settings code reads, those of
// the settings file and of Qt's store, and every key the Filter keeps.
TEST(ProgramStart, TheReadmeTheHelpPointsAtNamesEverySetting)
{
    const auto source = [](const char* path) {
        QFile f(QStringLiteral(ZORVEL_SOURCE_DIR "/") + QLatin1String(path));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path;
        return QString::fromUtf8(f.readAll());
    };
    const QString readme = source("README.md");
    const qsizetype from = readme.indexOf(QStringLiteral("\n## Settings\n"));
    ASSERT_GE(from, 0);
    const QString settings = readme.mid(from, readme.indexOf(QStringLiteral("\n## "), from + 1) - from);

    QStringList keys;
    const auto collect = [&keys](const QString& text, const char* pattern) {
        auto it = QRegularExpression(QLatin1String(pattern)).globalMatch(text);
        while (it.hasNext())
            keys << it.next().captured(1);
    };
    const QString keysCode = source("src/app/settings/settingskeys.cpp");
    collect(keysCode, R"re((?:inventoryMain|quotedPath)\("(\w+)")re");
    collect(keysCode, R"re(\bini\([^,]+,\s*"(\w+)")re");
    collect(keysCode, R"re(\breg\(QStringLiteral\("([^"]+)"\))re");
    collect(keysCode, R"re(QStringLiteral\("(\w+)%1"\))re");
    collect(keysCode.section(QStringLiteral("names[] = {"), 1).section(QLatin1Char('}'), 0, 0), R"re("(\w+)")re");
    const QString filterCode = source("src/lists/filterlogic.cpp");
    collect(filterCode.section(QStringLiteral("kKeyNames"), 1).section(QLatin1Char('}'), 0, 0), R"re("(\w+)")re");
    EXPECT_GT(keys.size(), 50) << keys.join(' ').toStdString();
    for (const QString& key : std::as_const(keys))
        EXPECT_TRUE(settings.contains(key)) << key.toStdString();
}
