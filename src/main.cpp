/*
 * Runs the start checks before any application object exists and holds a start guard only while
 * QApplication is being constructed. It then hands the application to Startup with the main
 * window's run.
 */
#include "app/core/startcheck.h"
#include "app/settings/userstore.h"
#include "startup.h"
#include "programmainwindow.h"
#include <QApplication>
#include <optional>

int main(int argc, char** argv)
{
    // The help names the data folder without making it.
    if (const auto code = StartCheck::beforeApplication(argc, argv, UserStore::UserDataFolderPath()))
        return *code;
    std::optional<StartCheck::Guard> starting;
    starting.emplace();
    QApplication app(argc, argv);
    starting.reset();
    return Startup::Main(app, ProgramMainWindow::run);
}
