#pragma once
#include "printing/displaylist.h"
#include <QColor>
#include <QFont>
#include <QImage>
#include <QSizeF>
#include <QTransform>

class QPainter;

// Draws one page of a display list onto any painter: a screen picture at any
// zoom, a printer or a PDF writer. Twips are mapped to the painter's device
// through its resolution, from the painter's current origin.
class PageRenderer {
public:
    explicit PageRenderer(const DisplayList& list);

    void setZoom(double zoom) { m_zoom = zoom > 0 ? zoom : 1.0; }
    double zoom() const { return m_zoom; }
    // The page rectangle in twips at zoom 1: drawing is clipped to it, and
    // it is filled with the background colour when one is set.
    void setPageSize(const QSizeF& twips) { m_pageSize = twips; }
    QSizeF pageSize() const { return m_pageSize; }
    void setBackground(const QColor& colour) { m_background = colour; }

    // Texts first, then lines, pictures and barcodes, each in list order, so
    // later items cover earlier ones. A page without items draws empty.
    void drawPage(QPainter& painter, int page) const;

    // The item routines, at the renderer's zoom.
    void drawText(QPainter& painter, const TextItem& item) const;
    void drawLine(QPainter& painter, const LineItem& item) const;
    void drawPicture(QPainter& painter, const PictureItem& item) const;
    void drawBarcode(QPainter& painter, const BarcodeItem& item) const;

    // The page drawn into a fresh image of the page size at the zoom and the
    // given resolution (screen pictures, tests).
    QImage pageImage(int page, double dpi = 96, const QColor& background = Qt::white) const;

    // A colour of the list: RGB with red in the low byte; system colours
    // (negative values) draw their classic defaults.
    static QColor rgbColor(int32_t value);

private:
    // Device mapping of one drawing: the painter's own transform and the
    // device dots per twip at the zoom.
    struct Mapping {
        QTransform base;
        double sx = 1;
        double sy = 1;
        double screenPixel = 1; // device dots of one screen pixel
    };
    Mapping mapping(const QPainter& painter) const;
    template <typename Item, typename Draw>
    void drawOne(QPainter& painter, const Item& item, Draw draw) const;
    void text(QPainter& p, const Mapping& m, const TextItem& item) const;
    void line(QPainter& p, const Mapping& m, const LineItem& item) const;
    void picture(QPainter& p, const Mapping& m, const PictureItem& item) const;
    void barcode(QPainter& p, const Mapping& m, const BarcodeItem& item) const;
    const QFont& cachedFont(const QString& face, float size, bool bold, bool italic, bool underline,
                            bool strike) const;

    const DisplayList& m_list;
    double m_zoom = 1.0;
    QSizeF m_pageSize;
    QColor m_background;

    // Neighbouring items mostly share a font; keep the last one made.
    struct FontKey {
        QString face;
        float size = -1;
        bool bold = false, italic = false, underline = false, strike = false;
        bool operator==(const FontKey&) const = default;
    };
    mutable FontKey m_fontKey;
    mutable QFont m_font;
};
