#include "app/core/startup.h"
#include "windowfactories.h"
#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    return Module1::Main(app, Module1::InstallWindowFactories);
}
