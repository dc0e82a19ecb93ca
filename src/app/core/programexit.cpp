#include "app/core/programexit.h"
#include <QCoreApplication>

void ProgramExit::exit(int code)
{
    // Never std::exit from an event handler: Qt would not be torn down, and
    // the connection would close after Qt SQL is gone.
    m_requested = true;
    m_code = code;
    QCoreApplication::exit(code);
}
