/*
 * Keeps the shared printer in a static slot that the first currentPrinter() call fills.
 * resetCurrentPrinter() destroys it, so the next call builds a fresh printer with no earlier
 * choices.
 */
#include "app/services/ui/currentprinter.h"
#include <QPrinter>
#include <memory>

namespace {
std::unique_ptr<QPrinter>& printerSlot()
{
    static std::unique_ptr<QPrinter> printer;
    return printer;
}
}

QPrinter& currentPrinter()
{
    std::unique_ptr<QPrinter>& p = printerSlot();
    if (!p)
        p = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *p;
}

void resetCurrentPrinter()
{
    printerSlot().reset();
}
