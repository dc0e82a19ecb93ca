#pragma once

#include <QString>

namespace Printing {

enum class OutputMode { Print, Preview };

// Prints or previews one stored document of a kind ("Invoice", "Order",
// "POrder", "Receiver", "Payment", "PaymentVen", ...) by its key, the way
// its kind's print options choose (fixed layout or template). Editors and
// lists call this; they never build pages themselves.
void printDocument(const QString& kind, qint32 key, OutputMode mode);

}
