#pragma once
#include "printing/barcodeitem.h"
#include "templates/templatedocument.h"
#include <QGraphicsItem>
#include <memory>

class PictureHolder;

// A label, data field, image or barcode of the template designer, drawn as
// it will print on its rectangle (twips from its band's corner). The item
// keeps a copy of what it draws; the canvas hands it the element again after
// every change, and a barcode is encoded only then, never on a repaint.
class TemplateElementItem : public QGraphicsItem {
public:
    TemplateElementItem(TemplateElementKind kind, QGraphicsItem* parent = nullptr);

    TemplateElementKind kind() const { return m_kind; }
    void setText(const TemplateText& element);
    void setImage(const TemplateImage& element, std::shared_ptr<PictureHolder> picture);
    // Encodes the element's code constant, as the designer always shows it.
    void setBarcode(const TemplateBarcode& element);
    const BarcodeItem& barcode() const { return m_barcode; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    void place(const TemplateElement& e);
    void paintText(QPainter& p) const;
    void paintBarcode(QPainter& p) const;

    TemplateElementKind m_kind;
    QSizeF m_size;
    TemplateText m_text;
    std::shared_ptr<PictureHolder> m_picture;
    BarcodeItem m_barcode;
};
