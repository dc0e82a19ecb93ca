#include "app/core/startcheck.h"
#include "startup.h"
#include "programmainwindow.h"
#include "windowfactories.h"
#include <QApplication>
#include <optional>

int main(int argc, char** argv)
{
    if (const auto code = StartCheck::beforeApplication(argc, argv))
        return *code;
    std::optional<StartCheck::Guard> starting;
    starting.emplace();
    QApplication app(argc, argv);
    starting.reset();
    return Module1::Main(app, Module1::InstallWindowFactories, ProgramMainWindow::run);
}
