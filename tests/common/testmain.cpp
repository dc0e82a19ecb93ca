#include "testrun.h"
#include <QGuiApplication>

int main(int argc, char** argv)
{
    return runAllTests<QGuiApplication>(argc, argv, startFreshTest);
}
