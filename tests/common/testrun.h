#pragma once
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Every test starts with fresh fakes and the start-up state, so no test ever
// reaches a real window, the real clock or the real exit.
void startFreshTest();

// Runs the tests under an application of type App (QGuiApplication for
// logic tests, QApplication for window tests); `fresh` runs before each test.
template <typename App>
int runAllTests(int argc, char** argv, void (*fresh)())
{
    // Headless; a test that reads the accessibility bus asks for a display
    // (the AtSpiWalk test runs under Xvfb).
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsSet("ZORVEL_TEST_PLATFORM") ? qgetenv("ZORVEL_TEST_PLATFORM")
                                                                                  : QByteArray("offscreen"));
    // Settings, registry store and data folder of the tests live in a
    // throwaway home, never in the user's.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
    App app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Zorvel Inventory System Tests"));
    QCoreApplication::setOrganizationName(QStringLiteral("Zorvel Inventory System Tests"));
    ::testing::InitGoogleTest(&argc, argv);
    struct Fresh : ::testing::EmptyTestEventListener {
        explicit Fresh(void (*f)()) : run(f) {}
        void OnTestStart(const ::testing::TestInfo&) override { run(); }
        void (*run)();
    };
    ::testing::UnitTest::GetInstance()->listeners().Append(new Fresh(fresh));
    return RUN_ALL_TESTS();
}
