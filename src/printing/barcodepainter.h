#pragma once
#include "printing/barcodeitem.h"
#include <QTransform>
#include <array>

class QPainter;

// Draws one encoded barcode item: a white box over its rectangle, black bars
// (longer guard bars for EAN and UPC) and the human-readable characters.
// Bars are placed on whole device dots, every module at least one dot wide,
// so a scanner reads the print.
class BarcodePainter {
public:
    explicit BarcodePainter(const BarcodeItem& item);

    // base: the painter's transform at the page origin; sx, sy: device dots
    // per page twip at the zoom in use.
    void draw(QPainter& painter, const QTransform& base, double sx, double sy) const;

    // Bar length along the code in twips, before guard bars are lengthened.
    double barLength() const { return m_barLength; }
    bool standing() const { return m_item.Orientation == 50; }

private:
    enum class Kind { Other, Ean13, Ean8, UpcA, UpcE, PostNet };
    static Kind kindOf(const QString& typeName);
    bool isGuard(int count) const;
    void drawBars(QPainter& painter, const QTransform& base, double sx, double sy) const;
    void drawPostNet(QPainter& painter, const QTransform& base, double sx, double sy) const;
    void drawText(QPainter& painter) const;
    // Offset along the code of character i (from 1) from the code's start.
    double offset(int i, double step) const;

    const BarcodeItem& m_item;
    Kind m_kind;
    bool m_hidden;
    double m_barLength = 0;
    // Bars-with-spaces end positions along the code, twips, by bar count.
    mutable std::array<double, 40> m_ends{};
};
