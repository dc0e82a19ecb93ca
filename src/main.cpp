#include "app/core/startcheck.h"
#include "app/settings/modreg.h"
#include "startup.h"
#include "programmainwindow.h"
#include <QApplication>
#include <optional>

int main(int argc, char** argv)
{
    // The help names the data folder without making it.
    if (const auto code = StartCheck::beforeApplication(argc, argv, modReg::UserDataFolderPath()))
        return *code;
    std::optional<StartCheck::Guard> starting;
    starting.emplace();
    QApplication app(argc, argv);
    starting.reset();
    return Module1::Main(app, ProgramMainWindow::run);
}
