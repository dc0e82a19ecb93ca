#pragma once
#include <QString>

namespace modMain {
// A length in twips converted to "TWIP", "INCH", "CM" or "MM" (any case); 0 for another unit.
float FromTwips(const QString& unit, float twips);
}
