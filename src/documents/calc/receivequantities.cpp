/*
 * Reads ordered and received-before quantities, blanks as 0, and keeps what remains, never below
 * 0: ordered 10 and received 12 gives 0.
 */
#include "documents/calc/receivequantities.h"
#include "app/util/conversions.h"
#include <algorithm>

ReceiveQuantities::Result ReceiveQuantities::compute(const QVariant& ordered, const QVariant& receivedBefore)
{
    Result r;
    r.ordered = ToDouble(BlankToZero(ordered));
    r.receivedBefore = ToDouble(BlankToZero(receivedBefore));
    r.toReceive = std::max(0.0, r.ordered - r.receivedBefore);
    return r;
}
