#include "printing/printdocument.h"

namespace Printing {

void printDocument(const QString&, qint32, OutputMode)
{
    // Nothing to show until the preview window is in place.
}

}
