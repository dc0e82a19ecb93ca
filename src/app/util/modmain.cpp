/*
 * Divides a twip length by the twips in one unit, so 2880 twips in "inch" gives 2.
 */
#include "app/util/modmain.h"

namespace modMain {
float FromTwips(const QString& unit, float twips)
{
    const QString u = unit.toUpper();
    if (u == QLatin1String("TWIP")) return twips;
    if (u == QLatin1String("INCH")) return twips / 1440.0f;
    if (u == QLatin1String("CM")) return twips / 567.0f;
    if (u == QLatin1String("MM")) return twips / 56.7f;
    return 0.0f;
}
}
