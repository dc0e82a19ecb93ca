#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

// The real program, started as a user would start it (offscreen): it makes
// its private data folder and the demo database, and stays up until closed.
TEST(Program, FirstStartMakesThePrivateDataFolderAndStaysUp)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(ZORVEL_PROGRAM), {});
    ASSERT_TRUE(program.waitForStarted(10000));

    const QString folder = home.filePath(QStringLiteral("data/Zorvel Inventory System"));
    const QString database = folder + QStringLiteral("/Stolvar11.sqlite");
    QElapsedTimer waited;
    waited.start();
    while (!QFileInfo::exists(database) && waited.elapsed() < 30000
           && program.state() == QProcess::Running)
        QThread::msleep(50);
    ASSERT_TRUE(QFileInfo::exists(database)) << program.readAllStandardError().toStdString();

    // Still up a while later: nothing ends it but closing it.
    EXPECT_FALSE(program.waitForFinished(1500));
    EXPECT_EQ(program.state(), QProcess::Running);

    const QFileInfo info(folder);
    EXPECT_TRUE(info.isDir());
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_EQ(info.permissions() & others, QFileDevice::Permissions());

    program.terminate();
    EXPECT_TRUE(program.waitForFinished(10000));
}

// Ended from outside (the session closing), the program closes its window as
// a user would: the placement written at close is in the settings store.
TEST(Program, EndedByTheSessionKeepsThePlacementWrittenAtClose)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(ZORVEL_PROGRAM), {});
    ASSERT_TRUE(program.waitForStarted(10000));
    const QString database = home.filePath(QStringLiteral("data/Zorvel Inventory System/Stolvar11.sqlite"));
    QElapsedTimer waited;
    waited.start();
    while (!QFileInfo::exists(database) && waited.elapsed() < 30000 && program.state() == QProcess::Running)
        QThread::msleep(50);
    ASSERT_TRUE(QFileInfo::exists(database)) << program.readAllStandardError().toStdString();
    QThread::msleep(300);

    program.terminate();
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << program.readAllStandardError().toStdString();
    EXPECT_EQ(program.exitCode(), 0);

    QSettings store(home.filePath(QStringLiteral("config/Zorvel Inventory System/Zorvel Inventory System.conf")),
                    QSettings::IniFormat);
    store.beginGroup(QStringLiteral("Settings"));
    for (const char* key : {"MainLeft", "MainTop", "MainWidth", "MainHeight"})
        EXPECT_TRUE(store.contains(QLatin1String(key))) << key << " in " << store.allKeys().join(" ").toStdString();
}
