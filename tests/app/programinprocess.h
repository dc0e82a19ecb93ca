#pragma once
#include "app/core/appcontext.h"
#include "programmainwindow.h"
#include "securitydb.h"
#include "startup.h"
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>

// The program's own start and event loop, run inside the test on an empty
// data home with the real end of the program; what the start changes in
// the environment and the application's names is put back afterwards.
class ProgramInProcess {
public:
    ProgramInProcess()
        : m_oldDataHome(qgetenv("XDG_DATA_HOME"))
        , m_oldName(QCoreApplication::applicationName())
        , m_oldOrganisation(QCoreApplication::organizationName())
    {
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
        clearPlacement();
        appContext().programExit = std::make_unique<ProgramExit>();
    }
    ~ProgramInProcess()
    {
        qputenv("XDG_DATA_HOME", m_oldDataHome);
        QCoreApplication::setApplicationName(m_oldName);
        QCoreApplication::setOrganizationName(m_oldOrganisation);
    }
    ProgramInProcess(const ProgramInProcess&) = delete;
    ProgramInProcess& operator=(const ProgramInProcess&) = delete;

    // Runs the program until it ends; its status. Standard error is kept in err.
    int run()
    {
        ::testing::internal::CaptureStderr();
        const int code = Startup::Main(*qobject_cast<QApplication*>(QCoreApplication::instance()), ProgramMainWindow::run);
        err = ::testing::internal::GetCapturedStderr();
        return code;
    }
    // The program's data folder inside the home.
    QString dataFolder() const { return home.filePath(QStringLiteral("Zorvel Inventory System")); }

    QTemporaryDir home;
    std::string err;

private:
    QByteArray m_oldDataHome;
    QString m_oldName;
    QString m_oldOrganisation;
};
