#include "templates/ui/templateelementitem.h"
#include "app/util/colorvalue.h"
#include "printing/barcodepainter.h"
#include "printing/pictureholder.h"
#include "templates/templatebarcodes.h"
#include <QPainter>
#include <QTextOption>

namespace {
constexpr double kTwipsPerPoint = 20;
}

TemplateElementItem::TemplateElementItem(TemplateElementKind kind, QGraphicsItem* parent)
    : QGraphicsItem(parent), m_kind(kind)
{
}

void TemplateElementItem::place(const TemplateElement& e)
{
    prepareGeometryChange();
    setPos(e.left, e.top);
    m_size = QSizeF(e.width, e.height);
    setVisible(e.visible);
    update();
}

void TemplateElementItem::setText(const TemplateText& element)
{
    m_text = element;
    place(element);
}

void TemplateElementItem::setImage(const TemplateImage& element, std::shared_ptr<PictureHolder> picture)
{
    m_picture = std::move(picture);
    place(element);
}

void TemplateElementItem::setBarcode(const TemplateBarcode& e)
{
    // The designer always shows the code constant; a code the symbology
    // refuses shows an empty box (the properties dialog says why).
    m_barcode = TemplateBarcodes::BarcodeItemOf(e);
    m_barcode.DesignerPlacement = true;
    TemplateBarcodes::EncodeBarcodeItem(m_barcode);
    place(e);
}

QRectF TemplateElementItem::boundingRect() const
{
    return QRectF(QPointF(0, 0), m_size);
}

void TemplateElementItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    switch (m_kind) {
    case TemplateElementKind::Label:
    case TemplateElementKind::Field:
        paintText(*painter);
        break;
    case TemplateElementKind::Image:
        if (m_picture && !m_picture->isEmpty())
            painter->drawImage(boundingRect(), m_picture->image());
        else
            painter->fillRect(boundingRect(), ColorValue::systemColor(15));
        break;
    case TemplateElementKind::Barcode:
        paintBarcode(*painter);
        break;
    default:
        break;
    }
}

void TemplateElementItem::paintText(QPainter& p) const
{
    const QRectF r = boundingRect();
    p.fillRect(r, ColorValue::fromStored(m_text.backColor));
    QFont font(m_text.fontName);
    font.setPixelSize(std::max(1, qRound(m_text.fontSize * kTwipsPerPoint)));
    font.setBold(m_text.bold);
    font.setItalic(m_text.italic);
    font.setUnderline(m_text.underline);
    font.setStrikeOut(m_text.strikethru);
    p.setFont(font);
    p.setPen(ColorValue::fromStored(m_text.foreColor));
    QTextOption option(m_text.alignment == 1   ? Qt::AlignRight
                       : m_text.alignment == 2 ? Qt::AlignHCenter
                                               : Qt::AlignLeft);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // The text boxes keep a margin of a pixel or two inside their border.
    p.drawText(r.adjusted(30, 15, -30, 0), m_text.text, option);
    QPen frame(Qt::gray, 0, Qt::DotLine);
    p.setPen(frame);
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
}

void TemplateElementItem::paintBarcode(QPainter& p) const
{
    // No symbology yet: an empty frame until the properties are confirmed.
    if (m_barcode.Modules.isEmpty()) {
        p.setPen(QPen(Qt::gray, 0, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(boundingRect());
        return;
    }
    p.save();
    // Nothing leaves the element's box, as on the element's own picture.
    p.setClipRect(boundingRect(), Qt::IntersectClip);
    // Modules of whole twips, the element's own unit: a screen has too few
    // dots to keep whole-dot modules near the width the code prints at.
    BarcodePainter(m_barcode).draw(p, p.transform(), 1, 1);
    p.restore();
}
