#include "app/services/currentprinter.h"
#include <QPrinter>

// One high-resolution printer, built on the first call and shared by every caller after it.
QPrinter& currentPrinter()
{
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}
