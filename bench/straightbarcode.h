#pragma once
// A barcode drawn straight, as the benchmarks' plain-painter side draws it:
// the white box, one filled rectangle per bar (a run of dark modules) as the
// program fills them, and the human-readable text under the bars. Twips
// times `scale` are the painter's units.
#include "printing/barcodeitem.h"
#include <QPainter>
#include <algorithm>

namespace straightDrawing {

inline void barcode(QPainter& painter, const BarcodeItem& b, double scale)
{
    painter.fillRect(QRectF(b.Left * scale, b.Top * scale, b.Width * scale, b.Height * scale), Qt::white);
    const qsizetype count = b.Modules.size();
    const double module = b.Width / double(std::max<qsizetype>(count, 1));
    for (qsizetype i = 0; i < count;) {
        if (b.Modules[i] != u'1') {
            ++i;
            continue;
        }
        qsizetype j = i;
        while (j < count && b.Modules[j] == u'1')
            ++j;
        painter.fillRect(QRectF((b.Left + module * double(i)) * scale, b.Top * scale, module * double(j - i) * scale,
                                b.Height * scale),
                         Qt::black);
        i = j;
    }
    painter.drawText(QPointF(b.Left * scale, (b.Top + b.Height + 200) * scale), b.HumanText);
}

}
