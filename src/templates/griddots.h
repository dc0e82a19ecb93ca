#pragma once
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

// The designer's grid: where its dots go on a band.
namespace GridDots {

// Where the designer's grid dots go on a band of the given size (twips): rows
// from the top edge at every step while inside the band, columns from one step
// in up to and including the first one at or past the right edge. No dots for
// a step of 0 or less.
QList<QPoint> GridDotPositions(const QSize& band, int step);
// The same dots that lie inside `area` (band twips, edges included), of
// every `stride`-th row and column only (rows 0, stride, 2 x stride ... steps
// down, columns stride, 2 x stride ... steps in), so a fine grid stays a
// grid on the screen. A stride below 1 counts as 1.
QList<QPoint> GridDotPositions(const QSize& band, int step, const QRect& area, int stride);
// The stride at which grid dots `step` twips apart lie at least `minGap`
// twips apart.
int GridDotStride(int step, double minGap);

}
