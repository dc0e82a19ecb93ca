#pragma once
#include <QImage>
#include <QPageLayout>
#include <QSizeF>

class QPainter;

// What a preview shows and prints: numbered pages of a fixed size in twips,
// each drawn from the painter's origin at a zoom. The display list of a
// batch is one source; the label wizard's sheet is another.
class PageSource {
public:
    virtual ~PageSource() = default;
    // Pages that can be drawn now (1 ... pageCount()).
    virtual int pageCount() const = 0;
    // The page size in twips at zoom 1.
    virtual QSizeF pageSize() const = 0;
    // Draws one page; a page without content draws nothing.
    virtual void drawPage(QPainter& painter, int page, double zoom) const = 0;
    // The paper's orientation when the pages print: portrait unless the
    // source says otherwise (a landscape report, a label sheet).
    virtual QPageLayout::Orientation orientation() const { return QPageLayout::Portrait; }

    // The page drawn on a white image at the zoom and resolution.
    QImage pageImage(int page, double zoom, double dpi) const;
};
