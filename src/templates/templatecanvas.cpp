/*
 * Builds and lays out the template designer's scene in twips: four band rectangles that parent the
 * element items, five divider rectangles and two captions, seen through a view scaled by one over
 * the screen's twips per pixel. rebuild() makes the element items again from the design's record
 * order, then calls arrangeBands(), which first has the design arrange itself and then reads band
 * tops, heights and divider geometry back from it. Divider items turn mouse drags into dragDivider
 * calls; when the design accepts a move the canvas lays out again and emits designChanged.
 * Resizing, scrolling and the end of a drag emit scrolled.
 */
#include "templates/templatecanvas.h"
#include "app/core/appstate.h"
#include "app/util/colorvalue.h"
#include "app/util/twips.h"
#include "templates/linem.h"
#include "templates/modfunctions.h"
#include "templates/shapem.h"
#include "templates/templateelementitem.h"
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSimpleTextItem>
#include <QPainter>
#include <QScrollBar>
#include <cmath>

namespace {

// The scene reaches 400 twips past the page's right and bottom edges, room for the width and
// height dividers drawn at those edges.
constexpr int kScrollMargin = 400;

// A frame or line control put where its element lies.
ControlItem* placed(ControlItem* item, const TemplateElement& e)
{
    // The item is a child of its band, so left and top are measured from the band's corner.
    item->setPos(e.left, e.top);
    item->resize(e.width, e.height);
    item->setVisible(e.visible);
    return item;
}

// A band: its background and the grid dots, worked out once per layout.
class BandItem : public QGraphicsRectItem {
public:
    BandItem()
    {
        setPen(Qt::NoPen);
        setBrush(ColorValue::systemColor(14));
        // Elements reaching past a band's edges are cut off at the band.
        setFlag(ItemClipsChildrenToShape);
    }
    void setDots(QList<QPoint> dots) { m_dots = std::move(dots); update(); }
    void paint(QPainter* p, const QStyleOptionGraphicsItem* o, QWidget* w) override
    {
        QGraphicsRectItem::paint(p, o, w);
        // A zero-width cosmetic pen draws each dot as one screen pixel whatever the view's twips
        // scale.
        QPen pen(Qt::black, 0);
        pen.setCosmetic(true);
        p->setPen(pen);
        p->drawPoints(m_dots.constData(), static_cast<int>(m_dots.size()));
    }

private:
    QList<QPoint> m_dots;
};

// A divider: any mouse button drags it; the grab offset is kept from the press.
class DividerItem : public QGraphicsRectItem {
public:
    DividerItem(TemplateCanvas& canvas, TemplateDesign::Divider divider) : m_canvas(canvas), m_divider(divider)
    {
        setPen(Qt::NoPen);
        setBrush(ColorValue::systemColor(15));
        // The width divider moves left and right; all others move up and down.
        setCursor(divider == TemplateDesign::Divider::PageWidth ? Qt::SizeHorCursor : Qt::SizeVerCursor);
        setAcceptedMouseButtons(Qt::AllButtons);
        // Above the bands, so a divider takes the mouse where it overlaps a band.
        setZValue(1);
    }

protected:
    bool across() const { return m_divider == TemplateDesign::Divider::PageWidth; }
    void mousePressEvent(QGraphicsSceneMouseEvent* e) override
    {
        // The grab offset is the press point's distance from the divider's near edge: pressing 30
        // twips below its top makes every later move pass the cursor position minus 30, so the
        // divider does not jump to the cursor.
        m_grab = std::trunc(across() ? e->pos().x() - rect().x() : e->pos().y() - rect().y());
        // Accepting the press makes this item receive the following moves and the release.
        e->accept();
    }
    void mouseMoveEvent(QGraphicsSceneMouseEvent* e) override
    {
        const double at = across() ? e->scenePos().x() : e->scenePos().y();
        m_canvas.dragDivider(m_divider, std::trunc(at - m_grab));
    }
    void mouseReleaseEvent(QGraphicsSceneMouseEvent*) override { m_canvas.endDividerDrag(); }

private:
    TemplateCanvas& m_canvas;
    TemplateDesign::Divider m_divider;
    double m_grab = 0;
};

}

TemplateCanvas::TemplateCanvas(TemplateDesign& design, QWidget* parent)
    : QGraphicsView(parent), m_design(design), m_scene(new QGraphicsScene(this)), m_perPixel(Twips::perPixel(this))
{
    setObjectName(QStringLiteral("picParent"));
    setAccessibleName(QStringLiteral("Template page"));
    setScene(m_scene);
    setFrameShape(QFrame::NoFrame);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // With no anchor, setting the transform does not shift the visible part of the scene.
    setTransformationAnchor(QGraphicsView::NoAnchor);
    // At 15 twips a pixel the scale is 1/15, so a 1440-twip band shows as 96 pixels.
    setTransform(QTransform::fromScale(1 / m_perPixel, 1 / m_perPixel));
    setBackgroundBrush(palette().window());
    // Small change 10, large change 100 twips, as pixels.
    horizontalScrollBar()->setSingleStep(std::max(1, qRound(10 / m_perPixel)));
    verticalScrollBar()->setSingleStep(std::max(1, qRound(10 / m_perPixel)));
    for (int i = 0; i < 4; ++i) {
        m_bands[i] = new BandItem;
        m_scene->addItem(m_bands[i]);
    }
    for (int i = 0; i < 5; ++i) {
        m_dividers[i] = new DividerItem(*this, static_cast<TemplateDesign::Divider>(i));
        m_scene->addItem(m_dividers[i]);
    }
    static const char* const names[] = {"picHead", "picItemHead", "picItem", "picFooter"};
    for (int i = 0; i < 4; ++i)
        m_bands[i]->setData(0, QString::fromLatin1(names[i]));
    m_detailHead = m_scene->addSimpleText(QStringLiteral("Detail Head"));
    m_detail = m_scene->addSimpleText(QStringLiteral("Detail "));
    for (QGraphicsSimpleTextItem* caption : {m_detailHead, m_detail}) {
        QFont f = font();
        // Scene units are twips, 20 to a point, so a pixel size of points × 20 shows the caption
        // at the font's point size: 9 points becomes 180.
        f.setPixelSize(qRound(font().pointSizeF() * 20));
        caption->setFont(f);
    }
    // Runs last because makeItem parents every element item to a band made above.
    rebuild();
}

TemplateCanvas::~TemplateCanvas() = default;

QGraphicsItem* TemplateCanvas::elementItem(const TemplateDocument::Ref& ref) const
{
    // The kind must be one of the six lists; an index outside its list gives null.
    const auto& list = m_items.at(static_cast<int>(ref.kind));
    return ref.index >= 0 && ref.index < list.size() ? list.at(ref.index) : nullptr;
}

QGraphicsItem* TemplateCanvas::makeItem(const TemplateDocument::Ref& ref)
{
    const TemplateDocument& doc = m_design.document();
    // Parenting to the band makes the element's coordinates band-relative and subject to the
    // band's clipping.
    QGraphicsItem* parent = bandItem(doc.element(ref).band);
    switch (ref.kind) {
    case TemplateElementKind::Label:
    case TemplateElementKind::Field: {
        auto* item = new TemplateElementItem(ref.kind, parent);
        item->setText(ref.kind == TemplateElementKind::Label ? doc.labels.at(ref.index) : doc.fields.at(ref.index));
        return item;
    }
    case TemplateElementKind::Image: {
        auto* item = new TemplateElementItem(ref.kind, parent);
        // The picture is taken from m_pictures by the image's path.
        item->setImage(doc.images.at(ref.index), m_pictures.picture(doc.images.at(ref.index).path));
        return item;
    }
    case TemplateElementKind::Barcode: {
        auto* item = new TemplateElementItem(ref.kind, parent);
        item->setBarcode(doc.barcodes.at(ref.index));
        return item;
    }
    case TemplateElementKind::Shape: {
        const TemplateShape& e = doc.shapes.at(ref.index);
        auto* item = new ShapeM(parent);
        item->Shape = e.outline;
        item->BorderColor = e.borderColor;
        item->BackColor = e.backColor;
        item->Backstyle = e.backStyle;
        item->BorderStyle = e.borderStyle;
        item->BorderWidth = e.borderWidth;
        item->FillStyle = e.fillStyle;
        return placed(item, e);
    }
    case TemplateElementKind::Line: {
        const TemplateLine& e = doc.lines.at(ref.index);
        auto* item = new LineM(parent);
        item->BorderColor = e.color;
        item->BorderStyle = e.borderStyle;
        item->BorderWidth = e.borderWidth;
        item->LX1 = e.x1;
        item->LY1 = e.y1;
        item->LX2 = e.x2;
        item->LY2 = e.y2;
        return placed(item, e);
    }
    }
    // Reached only for a kind outside the six handled above.
    return nullptr;
}

void TemplateCanvas::rebuild()
{
    for (auto& list : m_items) {
        // All old items are deleted before new ones are made; empty slots are null and skipped by
        // qDeleteAll.
        qDeleteAll(list);
        list.clear();
    }
    m_pictures.clear();
    const TemplateDocument& doc = m_design.document();
    // Each list is sized to the design's count first, so items land at their own index whatever
    // order the records come in; slots the order never names stay null.
    for (int k = 0; k < 6; ++k)
        m_items[k].resize(m_design.count(static_cast<TemplateElementKind>(k)));
    // Record order gives the stacking: later records lie on top.
    for (const TemplateDocument::Ref& ref : doc.order())
        m_items[static_cast<int>(ref.kind)][ref.index] = makeItem(ref);
    arrangeBands();
}

void TemplateCanvas::arrangeBands()
{
    // The design arranges first, so the tops, heights and divider places read below are current.
    m_design.arrangeBands();
    const double width = m_design.pageWidth();
    const bool labels = m_design.labelMode();
    for (int i = 0; i < 4; ++i) {
        const auto band = static_cast<TemplateBand>(i);
        const double h = m_design.bandHeight(band);
        m_bands[i]->setRect(0, 0, width, h);
        m_bands[i]->setPos(0, m_design.bandTop(band));
        // In label mode only the footer band shows.
        m_bands[i]->setVisible(!labels || band == TemplateBand::Footer);
        // The cast holds because the constructor makes every band a BandItem; dots are worked out
        // from the band size rounded to whole twips.
        static_cast<BandItem*>(m_bands[i])->setDots(
            modFunctions::GridDotPositions(QSize(qRound(width), qRound(h)), m_design.gridStep()));
    }
    for (int i = 0; i < 3; ++i) {
        m_dividers[i]->setRect(0, m_design.dividerTop(i), width, m_design.dividerHeight(i));
        // The three dividers between bands are hidden in label mode.
        m_dividers[i]->setVisible(!labels);
    }
    const double frameWidth = frameSize().width();
    // The height divider is at least as wide as the frame, so it reaches the view's right side
    // even when the page is narrower.
    m_dividers[3]->setRect(0, m_design.pageHeight(), std::max(width + TemplateDesign::WidthDividerWidth, frameWidth),
                           TemplateDesign::PageDividerHeight);
    m_dividers[4]->setRect(width, 0, TemplateDesign::WidthDividerWidth, m_design.pageHeight());
    // Captions sit 30 twips right of the width divider, level with their bands' tops.
    const double captionLeft = width + TemplateDesign::WidthDividerWidth + 30;
    m_detailHead->setPos(captionLeft, m_design.bandTop(TemplateBand::ItemHead));
    m_detail->setPos(captionLeft, m_design.bandTop(TemplateBand::Item));
    m_detailHead->setVisible(!labels);
    m_detail->setVisible(!labels);
    m_scene->setSceneRect(0, 0, width + kScrollMargin, m_design.pageHeight() + kScrollMargin);
    updateScrollBars();
}

void TemplateCanvas::updateScrollBars()
{
    // A bar shows only while the page is larger than the frame; its range
    // ends 400 twips past the page.
    const QSizeF frame = frameSize();
    setHorizontalScrollBarPolicy(m_design.pageWidth() > frame.width() ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(m_design.pageHeight() > frame.height() ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

QPointF TemplateCanvas::pageOrigin() const
{
    // The scene origin's pixel position times twips a pixel: scrolled 20 pixels down at 15 twips a
    // pixel gives y = -300.
    return mapFromScene(QPointF(0, 0)) * m_perPixel;
}

QSizeF TemplateCanvas::frameSize() const
{
    // The viewport, not the widget, so scroll bars and frame are not counted.
    return QSizeF(viewport()->width() * m_perPixel, viewport()->height() * m_perPixel);
}

void TemplateCanvas::dragDivider(TemplateDesign::Divider divider, double edge)
{
    const QPointF origin = pageOrigin();
    int e = static_cast<int>(edge);
    int pageOrigin = 0;
    // The page's own dividers measure in the frame.
    if (divider == TemplateDesign::Divider::Page) {
        pageOrigin = qRound(origin.y());
        e += pageOrigin;
    } else if (divider == TemplateDesign::Divider::PageWidth) {
        pageOrigin = qRound(origin.x());
        e += pageOrigin;
    }
    // The scene is laid out again and the change announced only when the design takes the move.
    if (m_design.dragDivider(divider, e, pageOrigin)) {
        arrangeBands();
        emit designChanged();
    }
}

void TemplateCanvas::endDividerDrag()
{
    // Lays out once more after the drag, whether or not the last move was taken.
    arrangeBands();
    emit scrolled();
}

void TemplateCanvas::resizeEvent(QResizeEvent* event)
{
    // The base class runs first so arrangeBands reads the new viewport size for the height divider
    // and scroll bar policies.
    QGraphicsView::resizeEvent(event);
    arrangeBands();
    emit scrolled();
}

void TemplateCanvas::scrollContentsBy(int dx, int dy)
{
    QGraphicsView::scrollContentsBy(dx, dy);
    emit scrolled();
}
