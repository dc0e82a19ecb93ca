/*
 * Derives the product card's four stock figures and their red flags from the raw received, sold,
 * allocated and on-order amounts.
 */
#include "documents/calc/stockfigures.h"
#include "app/util/conversions.h"

StockFigures::Result StockFigures::compute(const QVariant& received, const QVariant& sold,
                                           const QVariant& allocated, const QVariant& onOrder,
                                           bool nonStock, bool nonDepleting)
{
    const double r = ToDouble(BlankToZero(received));
    const double s = ToDouble(BlankToZero(sold));
    const double a = ToDouble(BlankToZero(allocated));
    const double o = ToDouble(BlankToZero(onOrder));
    Result out;
    // The red flags use the raw figures whatever the product flags say: received 10 and sold 12
    // shows 0 for a non-stock product, still red.
    out.onHand = {nonStock ? 0 : r - (nonDepleting ? 0 : s), r - s < 0};
    out.allocated = {a, a < 0};
    out.onOrder = {o, o < 0};
    out.available = {nonStock ? 0 : r - (nonDepleting ? 0 : s + a), r - s - a < 0};
    return out;
}
