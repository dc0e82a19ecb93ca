#include "templates/griddots.h"
#include <algorithm>
#include <climits>
#include <cmath>

namespace GridDots {

QList<QPoint> GridDotPositions(const QSize& band, int step)
{
    if (step <= 0)
        return {};
    // Every column up to the first one at or past the right edge.
    const qint64 right = qint64(std::max(1, (band.width() + step - 1) / step)) * step;
    return GridDotPositions(band, step, QRect(0, 0, int(std::min<qint64>(right + 1, INT_MAX)), band.height()), 1);
}

QList<QPoint> GridDotPositions(const QSize& band, int step, const QRect& area, int stride)
{
    QList<QPoint> dots;
    if (step <= 0 || band.height() <= 0 || area.isEmpty())
        return dots;
    const qint64 pitch = qint64(step) * std::max(1, stride);
    // Rows at 0, pitch, ... while above the bottom edge; columns at pitch,
    // 2 x pitch, ... up to the first one at or past the right edge.
    const qint64 lastRow = (qint64(band.height()) - 1) / pitch;
    const qint64 lastColumn = std::max<qint64>(1, (qint64(band.width()) + pitch - 1) / pitch);
    const auto firstIn = [pitch](qint64 from) { return from <= 0 ? 0 : (from + pitch - 1) / pitch; };
    const auto lastIn = [pitch](qint64 to) { return to < 0 ? -1 : to / pitch; };
    const qint64 r0 = firstIn(area.top()), r1 = std::min(lastRow, lastIn(area.bottom()));
    const qint64 c0 = std::max<qint64>(1, firstIn(area.left())), c1 = std::min(lastColumn, lastIn(area.right()));
    if (r0 > r1 || c0 > c1)
        return dots;
    dots.reserve(qsizetype((r1 - r0 + 1) * (c1 - c0 + 1)));
    for (qint64 r = r0; r <= r1; ++r)
        for (qint64 c = c0; c <= c1; ++c)
            dots.append(QPoint(int(c * pitch), int(r * pitch)));
    return dots;
}

int GridDotStride(int step, double minGap)
{
    if (step <= 0 || !(minGap > step))
        return 1;
    return int(std::min<double>(std::ceil(minGap / step), INT_MAX));
}

}
