/*
 * Shows a TemplateDesign as a graphics scene scaled so one scene unit is a twip, and turns mouse
 * and key input into signals for the window. Four band items stacked at the design's band tops
 * hold each element's item as a child, and five divider items take band, page and width drags.
 * Items are kept in m_items by kind and index and are built or updated from the document by
 * rebuild and refresh. A press is sorted by hitAt into band, element or handle and starts a
 * rubber, move or handle drag, which shows ghosts while moving and emits its result on release;
 * the receivers change the design.
 */
#include "templates/ui/templatecanvas.h"
#include "app/util/colorvalue.h"
#include "app/util/twips.h"
#include "templates/ui/linem.h"
#include "templates/griddots.h"
#include "templates/ui/shapem.h"
#include "templates/ui/templateelementitem.h"
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsLineItem>
#include <QGraphicsSimpleTextItem>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionGraphicsItem>
#include <cmath>

namespace {

// Twips the scene reaches past the page on the right and at the bottom, so the scroll range ends
// this far beyond it.
constexpr int kScrollMargin = 400;
// Grid dots closer than this many pixels would only grey the band.
constexpr double kMinDotGap = 4;
// What an item of the page is: an element's kind and number, or a handle.
constexpr int kKindRole = 1;
constexpr int kIndexRole = 2;
constexpr int kHandleSetRole = 3;
constexpr int kHandleRole = 4;
// Marks ghosts and rubber-band figures, so hit-testing looks through them and a press reaches what
// lies beneath.
constexpr int kOverlayRole = 5;
// Above every element.
constexpr double kOverlayZ = 1000;

// A zero-width cosmetic pen stays one pixel wide whatever twip scale the view uses.
QPen dotted(Qt::PenStyle style)
{
    QPen pen(Qt::black, 0, style);
    pen.setCosmetic(true);
    return pen;
}

// The pointer over a handle shows the way it sizes.
Qt::CursorShape handleCursor(TemplateCanvas::HandleSet set, int i)
{
    // Selection handles come in rows of three and frame handles in groups of four, so the index
    // modulo the group picks the cursor; every line handle takes the diagonal one.
    switch (set) {
    case TemplateCanvas::HandleSet::Selection: {
        static const Qt::CursorShape c[] = {Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor};
        return c[i % 3];
    }
    case TemplateCanvas::HandleSet::Shape: {
        static const Qt::CursorShape c[] = {Qt::SizeFDiagCursor, Qt::SizeHorCursor, Qt::SizeBDiagCursor,
                                            Qt::SizeVerCursor};
        return c[i % 4];
    }
    case TemplateCanvas::HandleSet::Line: break;
    }
    return Qt::SizeFDiagCursor;
}

// A frame or line control put where its element lies.
ControlItem* placed(ControlItem* item, const TemplateElement& e)
{
    // Position and size are in twips relative to the band item the control is parented to.
    item->setPos(e.left, e.top);
    item->resize(e.width, e.height);
    item->setVisible(e.visible);
    return item;
}

// A band: its background and the grid dots of the part being painted. The
// dots are worked out per paint from the exposed area, and a grid finer than
// a few pixels shows every n-th dot, so neither a fine step nor a tall band
// costs more than the screen can show.
class BandItem : public QGraphicsRectItem {
public:
    // The counter belongs to the canvas, which zeroes it before each paint, so after a repaint it
    // holds the dots drawn by all four bands together.
    explicit BandItem(qint64& dotsDrawn) : m_dotsDrawn(dotsDrawn)
    {
        setPen(Qt::NoPen);
        setBrush(ColorValue::systemColor(14));
        // Clipping keeps elements and ghosts parented to a band from painting past it.
        setFlag(ItemClipsChildrenToShape);
        // Needed so that exposedRect is filled in, which paint uses to work out only the visible
        // dots.
        setFlag(ItemUsesExtendedStyleOption);
    }
    void setGrid(int step, int stride)
    {
        // An unchanged grid costs no repaint, since arrangeBands calls this on every
        // rearrangement.
        if (step == m_step && stride == m_stride)
            return;
        m_step = step;
        m_stride = stride;
        update();
    }
    void paint(QPainter* p, const QStyleOptionGraphicsItem* o, QWidget* w) override
    {
        QGraphicsRectItem::paint(p, o, w);
        const QRectF band = rect();
        // The exposed area in band coordinates, cut to the band and widened to whole twips.
        const QRect area = o->exposedRect.intersected(band).toAlignedRect();
        const QList<QPoint> dots = GridDots::GridDotPositions(QSize(qRound(band.width()), qRound(band.height())),
                                                                  m_step, area, m_stride);
        QPen pen(Qt::black, 0);
        pen.setCosmetic(true);
        p->setPen(pen);
        p->drawPoints(dots.constData(), static_cast<int>(dots.size()));
        m_dotsDrawn += dots.size();
    }

private:
    qint64& m_dotsDrawn;
    int m_step = 0;
    int m_stride = 1;
};

// A divider: any mouse button drags it; the grab offset is kept from the press.
class DividerItem : public QGraphicsRectItem {
public:
    DividerItem(TemplateCanvas& canvas, TemplateDesign::Divider divider) : m_canvas(canvas), m_divider(divider)
    {
        setPen(Qt::NoPen);
        setBrush(ColorValue::systemColor(15));
        setCursor(divider == TemplateDesign::Divider::PageWidth ? Qt::SizeHorCursor : Qt::SizeVerCursor);
        setAcceptedMouseButtons(Qt::AllButtons);
        setZValue(1);
    }

protected:
    bool across() const { return m_divider == TemplateDesign::Divider::PageWidth; }
    void mousePressEvent(QGraphicsSceneMouseEvent* e) override
    {
        // Offset of the press inside the divider along its drag axis, in whole twips, so the
        // divider keeps its place under the pointer instead of its edge jumping to it.
        m_grab = std::trunc(across() ? e->pos().x() - rect().x() : e->pos().y() - rect().y());
        e->accept();
    }
    void mouseMoveEvent(QGraphicsSceneMouseEvent* e) override
    {
        const double at = across() ? e->scenePos().x() : e->scenePos().y();
        // Edge is pointer less grab offset: a divider grabbed 20 twips in and dragged to scene y
        // 1500 asks for an edge at 1480.
        m_canvas.dragDivider(m_divider, std::trunc(at - m_grab));
    }
    // The release arranges once more and reports a scroll whether or not any move was accepted.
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
    setTransformationAnchor(QGraphicsView::NoAnchor);
    // Scaling by one over twips per pixel makes scene units twips: at 15 twips per pixel a
    // 1500-twip band shows 100 pixels tall.
    setTransform(QTransform::fromScale(1 / m_perPixel, 1 / m_perPixel));
    setBackgroundBrush(palette().window());
    // Handles, ghosts and the rubber band come and go and jump between bands
    // within one event; repainting the whole view leaves none of them behind.
    // The page paints only the grid dots of what shows, so this stays cheap.
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    // Small change 10, large change 100 twips, as pixels.
    horizontalScrollBar()->setSingleStep(std::max(1, qRound(10 / m_perPixel)));
    // The step is held at one pixel at least: at 25 twips per pixel, 10 twips would round to none.
    verticalScrollBar()->setSingleStep(std::max(1, qRound(10 / m_perPixel)));
    // Bands are made in band order, so index i is TemplateBand i everywhere in this file.
    for (int i = 0; i < 4; ++i) {
        m_bands[i] = new BandItem(m_dotsDrawn);
        m_scene->addItem(m_bands[i]);
    }
    // Indices 0 to 2 separate the bands, 3 lies under the page and 4 to its right, as arrangeBands
    // places them.
    for (int i = 0; i < 5; ++i) {
        m_dividers[i] = new DividerItem(*this, static_cast<TemplateDesign::Divider>(i));
        m_scene->addItem(m_dividers[i]);
    }
    static const char* const names[] = {"picHead", "picItemHead", "picItem", "picFooter"};
    // Band names go under data key 0, apart from the role keys hitAt reads.
    for (int i = 0; i < 4; ++i)
        m_bands[i]->setData(0, QString::fromLatin1(names[i]));
    // Handles live on one layer above every element; the layer is moved to the selected element's
    // band so handle rectangles use band coordinates yet are not clipped by the band.
    m_handleLayer = new QGraphicsRectItem();
    m_handleLayer->setPen(Qt::NoPen);
    m_handleLayer->setZValue(kOverlayZ);
    m_scene->addItem(m_handleLayer);
    // Six handles for labels, fields, images and barcodes, eight for a frame and three for a line,
    // in HandleSet order.
    static const int handleCounts[] = {6, 8, 3};
    for (int set = 0; set < 3; ++set)
        for (int i = 0; i < handleCounts[set]; ++i) {
            auto* h = new QGraphicsRectItem(m_handleLayer);
            // Selection handles are filled with a system colour and have no outline; frame and
            // line handles are white with a thin solid outline.
            h->setPen(set == 0 ? QPen(Qt::NoPen) : dotted(Qt::SolidLine));
            h->setBrush(set == 0 ? ColorValue::systemColor(13) : QColor(Qt::white));
            h->setZValue(kOverlayZ + 1);
            h->setData(kHandleSetRole, set);
            h->setData(kHandleRole, i);
            h->setCursor(handleCursor(static_cast<HandleSet>(set), i));
            h->hide();
            m_handles[set].append(h);
        }
    // Overlays start in the head band and are moved only by moveOverlays, so their rectangles are
    // read in the coordinates of whichever band last took them.
    m_shapeGhost = new QGraphicsRectItem(m_bands[0]);
    m_shapeGhost->setPen(dotted(Qt::DotLine));
    m_lineGhost = new QGraphicsLineItem(m_bands[0]);
    m_lineGhost->setPen(dotted(Qt::DotLine));
    // Qt draws no inverted figures: the rubber band is a dashed overlay.
    m_rubberBox = new QGraphicsRectItem(m_bands[0]);
    m_rubberBox->setPen(dotted(Qt::DashLine));
    m_rubberLine = new QGraphicsLineItem(m_bands[0]);
    m_rubberLine->setPen(dotted(Qt::DashLine));
    for (QGraphicsItem* overlay : std::initializer_list<QGraphicsItem*>{m_shapeGhost, m_lineGhost, m_rubberBox,
                                                                        m_rubberLine}) {
        overlay->setZValue(kOverlayZ);
        overlay->setData(kOverlayRole, true);
        overlay->hide();
    }
    m_detailHead = m_scene->addSimpleText(QStringLiteral("Detail Head"));
    m_detail = m_scene->addSimpleText(QStringLiteral("Detail "));
    for (QGraphicsSimpleTextItem* caption : {m_detailHead, m_detail}) {
        QFont f = font();
        // Point size times twenty is the font height in twips, which the twip-scaled scene draws
        // back at that point size.
        f.setPixelSize(qRound(font().pointSizeF() * 20));
        caption->setFont(f);
    }
    // Comes last: it needs the bands, dividers, handle layer and captions made above.
    rebuild();
}

TemplateCanvas::~TemplateCanvas() = default;

QGraphicsItem* TemplateCanvas::elementItem(const TemplateDocument::Ref& ref) const
{
    // An index outside the kind's list gives null; a slot inside it may also be null until refresh
    // fills it.
    const auto& list = m_items.at(static_cast<int>(ref.kind));
    return ref.index >= 0 && ref.index < list.size() ? list.at(ref.index) : nullptr;
}

QGraphicsItem* TemplateCanvas::makeItem(const TemplateDocument::Ref& ref)
{
    // Parented to its element's band so its position reads in band twips.
    QGraphicsItem* parent = bandItem(m_design.document().element(ref).band);
    QGraphicsItem* item = nullptr;
    switch (ref.kind) {
    // Frames and lines get their control items; the other four kinds share the text, image and
    // barcode item.
    case TemplateElementKind::Shape: item = new ShapeM(parent); break;
    case TemplateElementKind::Line: item = new LineM(parent); break;
    default: item = new TemplateElementItem(ref.kind, parent); break;
    }
    // These tags are what hitAt reads back to turn a clicked item into a document reference.
    item->setData(kKindRole, static_cast<int>(ref.kind));
    item->setData(kIndexRole, ref.index);
    item->setCursor(Qt::SizeAllCursor);
    updateItem(item, ref);
    return item;
}

void TemplateCanvas::updateItem(QGraphicsItem* item, const TemplateDocument::Ref& ref)
{
    const TemplateDocument& doc = m_design.document();
    QGraphicsItem* band = bandItem(doc.element(ref).band);
    // An element moved to another band is reparented before its settings are copied.
    if (item->parentItem() != band)
        item->setParentItem(band);
    switch (ref.kind) {
    case TemplateElementKind::Label:
    case TemplateElementKind::Field:
        static_cast<TemplateElementItem*>(item)->setText(ref.kind == TemplateElementKind::Label
                                                             ? doc.labels.at(ref.index)
                                                             : doc.fields.at(ref.index));
        break;
    case TemplateElementKind::Image: {
        const TemplateImage& e = doc.images.at(ref.index);
        // The picture is taken by path from the canvas's cache, which rebuild empties.
        static_cast<TemplateElementItem*>(item)->setImage(e, m_pictures.picture(e.path));
        break;
    }
    case TemplateElementKind::Barcode:
        static_cast<TemplateElementItem*>(item)->setBarcode(doc.barcodes.at(ref.index));
        break;
    case TemplateElementKind::Shape: {
        const TemplateShape& e = doc.shapes.at(ref.index);
        auto* shape = static_cast<ShapeM*>(item);
        shape->Shape = e.outline;
        shape->BorderColor = e.borderColor;
        shape->BackColor = e.backColor;
        shape->Backstyle = e.backStyle;
        shape->BorderStyle = e.borderStyle;
        shape->BorderWidth = e.borderWidth;
        shape->FillStyle = e.fillStyle;
        // Only outline, colours, styles, width and fill style are copied; ShapeM's other fields
        // keep their defaults.
        placed(shape, e);
        shape->update();
        break;
    }
    case TemplateElementKind::Line: {
        const TemplateLine& e = doc.lines.at(ref.index);
        auto* line = static_cast<LineM*>(item);
        line->BorderColor = e.color;
        line->BorderStyle = e.borderStyle;
        line->BorderWidth = e.borderWidth;
        // The ends are copied as stored, relative to the line's rectangle.
        line->LX1 = e.x1;
        line->LY1 = e.y1;
        line->LX2 = e.x2;
        line->LY2 = e.y2;
        placed(line, e);
        line->update();
        break;
    }
    }
}

void TemplateCanvas::refresh(const TemplateDocument::Ref& ref)
{
    auto& list = m_items[static_cast<int>(ref.kind)];
    // Grows the list so an element added at the end gets a slot; any slots skipped stay null.
    if (ref.index >= list.size())
        list.resize(ref.index + 1);
    // An element with no item yet gets a new one; otherwise its existing item is brought up to
    // date.
    if (!list[ref.index])
        list[ref.index] = makeItem(ref);
    else
        updateItem(list[ref.index], ref);
}

QGraphicsRectItem* TemplateCanvas::handle(HandleSet set, int index) const
{
    return m_handles.at(static_cast<int>(set)).at(index);
}

void TemplateCanvas::showHandles(const std::optional<TemplateDocument::Ref>& ref)
{
    // Every set is hidden first, so at most one element's handles show.
    for (const auto& set : m_handles)
        for (QGraphicsRectItem* h : set)
            h->hide();
    if (!ref)
        return;
    const TemplateElement& e = m_design.document().element(*ref);
    QList<QRectF> places;
    HandleSet set = HandleSet::Selection;
    if (ref->kind == TemplateElementKind::Shape) {
        set = HandleSet::Shape;
        places = TemplateDesign::shapeHandles(e);
    } else if (ref->kind == TemplateElementKind::Line) {
        set = HandleSet::Line;
        places = TemplateDesign::lineHandles(m_design.document().lines.at(ref->index));
    } else {
        places = TemplateDesign::selectionHandles(e);
    }
    // The layer moves to the element's band before the rectangles are set, so band-relative places
    // land there.
    moveOverlays(e.band);
    const auto& handles = m_handles[static_cast<int>(set)];
    // Runs over the whole set, so the places list must hold at least as many rectangles as the set
    // has handles.
    for (int i = 0; i < handles.size(); ++i) {
        handles[i]->setRect(places.at(i));
        // A line's middle handle is never shown; a deleted element has none.
        handles[i]->setVisible(e.visible && !(set == HandleSet::Line && i == 1));
    }
}

void TemplateCanvas::moveOverlays(TemplateBand band)
{
    QGraphicsItem* parent = bandItem(band);
    // Handles of an element on a band's edge stand past it and must show.
    m_handleBand = band;
    // Only the layer's position follows the band; it is not the band's child and so is not clipped
    // by it.
    m_handleLayer->setPos(parent->pos());
    for (QGraphicsItem* overlay : std::initializer_list<QGraphicsItem*>{m_shapeGhost, m_lineGhost, m_rubberBox,
                                                                        m_rubberLine})
        overlay->setParentItem(parent);
}

void TemplateCanvas::rebuild()
{
    for (auto& list : m_items) {
        // Every item is deleted and made again, so no pointer taken from m_items survives this.
        qDeleteAll(list);
        list.clear();
    }
    // The picture cache is emptied with the items, so makeItem fetches each image again.
    m_pictures.clear();
    const TemplateDocument& doc = m_design.document();
    // Lists are sized to the design's counts first, so makeItem's items can be stored by index in
    // record order.
    for (int k = 0; k < 6; ++k)
        m_items[k].resize(m_design.count(static_cast<TemplateElementKind>(k)));
    // Record order gives the stacking: later records lie on top.
    for (const TemplateDocument::Ref& ref : doc.order())
        m_items[static_cast<int>(ref.kind)][ref.index] = makeItem(ref);
    arrangeBands();
}

void TemplateCanvas::arrangeBands()
{
    // The design works out band heights and tops; the items below only copy them.
    m_design.arrangeBands();
    const double width = m_design.pageWidth();
    const bool labels = m_design.labelMode();
    for (int i = 0; i < 4; ++i) {
        const auto band = static_cast<TemplateBand>(i);
        const double h = m_design.bandHeight(band);
        m_bands[i]->setRect(0, 0, width, h);
        m_bands[i]->setPos(0, m_design.bandTop(band));
        // In label mode only the footer band shows; the band dividers and captions are hidden too.
        m_bands[i]->setVisible(!labels || band == TemplateBand::Footer);
        // The minimum gap is turned into twips, the step's unit, before GridDotStride picks how
        // many dots to skip.
        static_cast<BandItem*>(m_bands[i])->setGrid(
            m_design.gridStep(), GridDots::GridDotStride(m_design.gridStep(), kMinDotGap * m_perPixel));
    }
    // The handle layer follows its band when band tops change.
    m_handleLayer->setPos(bandItem(m_handleBand)->pos());
    for (int i = 0; i < 3; ++i) {
        m_dividers[i]->setRect(0, m_design.dividerTop(i), width, m_design.dividerHeight(i));
        m_dividers[i]->setVisible(!labels);
    }
    const double frameWidth = frameSize().width();
    // The page divider is at least as wide as the visible frame, so it reaches the view's right
    // edge even under a narrow page.
    m_dividers[3]->setRect(0, m_design.pageHeight(), std::max(width + TemplateDesign::WidthDividerWidth, frameWidth),
                           TemplateDesign::PageDividerHeight);
    m_dividers[4]->setRect(width, 0, TemplateDesign::WidthDividerWidth, m_design.pageHeight());
    // Captions stand 30 twips right of the width divider, level with the detail head and detail
    // bands.
    const double captionLeft = width + TemplateDesign::WidthDividerWidth + 30;
    m_detailHead->setPos(captionLeft, m_design.bandTop(TemplateBand::ItemHead));
    m_detail->setPos(captionLeft, m_design.bandTop(TemplateBand::Item));
    m_detailHead->setVisible(!labels);
    m_detail->setVisible(!labels);
    // The scene reaches kScrollMargin past the page each way, which sets where scrolling ends.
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
    // The scene origin as the viewport sees it, in twips: scrolled 10 pixels right at 15 twips per
    // pixel, x is -150.
    return mapFromScene(QPointF(0, 0)) * m_perPixel;
}

QSizeF TemplateCanvas::frameSize() const
{
    return QSizeF(viewport()->width() * m_perPixel, viewport()->height() * m_perPixel);
}

void TemplateCanvas::dragDivider(TemplateDesign::Divider divider, double edge)
{
    const QPointF origin = pageOrigin();
    // The edge comes in whole scene twips; band dividers pass it as it is.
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
    // Only a move the design accepts rearranges the bands and reports a change.
    if (m_design.dragDivider(divider, e, pageOrigin)) {
        arrangeBands();
        emit designChanged();
    }
}

void TemplateCanvas::endDividerDrag()
{
    arrangeBands();
    // A final arrange runs even after refused moves; scrolled tells listeners the page's place or
    // size in the frame may have changed.
    emit scrolled();
}

void TemplateCanvas::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    // A new viewport size changes frameSize, which the scroll bar policies and the page divider's
    // width depend on.
    arrangeBands();
    emit scrolled();
}

void TemplateCanvas::paintEvent(QPaintEvent* event)
{
    // Zeroed here so m_dotsDrawn counts only this paint's dots, summed over the bands.
    m_dotsDrawn = 0;
    QGraphicsView::paintEvent(event);
}

void TemplateCanvas::scrollContentsBy(int dx, int dy)
{
    QGraphicsView::scrollContentsBy(dx, dy);
    emit scrolled();
}

// What lies under the pointer, topmost first.
struct TemplateCanvas::Hit {
    // Nothing also covers dividers and captions, which the scene handles itself.
    enum What { Nothing, Band, Element, Handle } what = Nothing;
    TemplateBand band = TemplateBand::Head;
    std::optional<TemplateDocument::Ref> ref;
    HandleSet set = HandleSet::Selection;
    int handle = -1;
};

TemplateCanvas::Hit TemplateCanvas::hitAt(const QPoint& viewPos) const
{
    Hit hit;
    // What the pixel shows: the items at its centre, as painting fills a pixel
    // whose centre an item covers. The whole pixel's square would also reach
    // the divider starting a fraction of it below a band's foot, over the
    // line drawn on that pixel.
    const QPointF centre = viewportTransform().inverted().map(QPointF(viewPos) + QPointF(0.5, 0.5));
    for (QGraphicsItem* item :
         m_scene->items(centre, Qt::IntersectsItemShape, Qt::DescendingOrder, viewportTransform())) {
        // Hidden items and overlays are looked through, so a ghost or hidden handle never takes a
        // press.
        if (!item->isVisible() || item->data(kOverlayRole).toBool())
            continue;
        // Handles lie on the layer above every element, so a visible handle under the pointer is
        // met first.
        if (item->data(kHandleRole).isValid()) {
            hit.what = Hit::Handle;
            hit.set = static_cast<HandleSet>(item->data(kHandleSetRole).toInt());
            hit.handle = item->data(kHandleRole).toInt();
            return hit;
        }
        if (item->data(kKindRole).isValid()) {
            hit.what = Hit::Element;
            hit.ref = TemplateDocument::Ref{static_cast<TemplateElementKind>(item->data(kKindRole).toInt()),
                                            item->data(kIndexRole).toInt()};
            hit.band = m_design.document().element(*hit.ref).band;
            return hit;
        }
        // Only the four band backgrounds count as bands; the first other visible item ends the
        // search with Nothing.
        for (int i = 0; i < 4; ++i)
            if (item == m_bands[i]) {
                hit.what = Hit::Band;
                hit.band = static_cast<TemplateBand>(i);
                return hit;
            }
        // A divider or a caption: the scene's own handling.
        return hit;
    }
    return hit;
}

QPointF TemplateCanvas::bandPoint(TemplateBand band, const QPoint& viewPos) const
{
    // Band coordinates: scene twips less the band's scene position, the frame elements are stored
    // in.
    return mapToScene(viewPos) - bandItem(band)->scenePos();
}

void TemplateCanvas::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    const QPoint global = event->globalPosition().toPoint();
    const Hit hit = hitAt(at);
    // Each press starts with no drag; only the cases below set one.
    m_drag = Drag::None;
    m_moved = false;
    switch (hit.what) {
    case Hit::Nothing:
        // Dividers and captions are left to the scene, which routes divider drags to DividerItem.
        QGraphicsView::mousePressEvent(event);
        return;
    case Hit::Band:
        // Any button on a band starts a rubber drag, but only a left-button move draws it; a right
        // press also asks for the band menu.
        m_drag = Drag::Rubber;
        m_dragBand = hit.band;
        m_start = m_last = bandPoint(hit.band, at);
        if (event->button() == Qt::RightButton)
            emit bandMenuRequested(hit.band, m_start, global);
        break;
    case Hit::Element:
        setFocus(Qt::MouseFocusReason);
        // Emitted before any drag starts so the receiver can select the element; only the left
        // button starts a move.
        emit elementPressed(*hit.ref, event->button(), global);
        if (event->button() == Qt::LeftButton) {
            m_drag = Drag::Element;
            m_dragRef = hit.ref;
            m_dragBand = hit.band;
            m_start = bandPoint(hit.band, at);
        }
        break;
    case Hit::Handle:
        // With nothing selected a handle press does nothing.
        if (!m_design.selected)
            break;
        // A right press on a selection handle opens the handle menu instead of a drag.
        if (event->button() == Qt::RightButton && hit.set == HandleSet::Selection) {
            emit handleMenuRequested(global);
            break;
        }
        m_drag = Drag::Handle;
        // The drag follows the selected element, since handle items carry no reference.
        m_dragRef = m_design.selected;
        m_dragSet = hit.set;
        m_dragHandle = hit.handle;
        m_dragBand = m_design.document().element(*m_dragRef).band;
        m_start = bandPoint(m_dragBand, at);
        break;
    }
    event->accept();
}

void TemplateCanvas::mouseMoveEvent(QMouseEvent* event)
{
    if (m_drag == Drag::None) {
        QGraphicsView::mouseMoveEvent(event);
        return;
    }
    const QPointF p = bandPoint(m_dragBand, event->position().toPoint());
    const QPointF delta = p - m_start;
    // A rubber band or a handle dragged past the band stops at its edge, as
    // what it makes will.
    const QPointF kept = m_design.inBand(m_dragBand, p);
    const bool left = event->buttons() & Qt::LeftButton;
    switch (m_drag) {
    case Drag::None:
        break;
    case Drag::Rubber: {
        if (!left)
            break;
        const QString& tool = m_design.currentTool;
        // Without a drawing tool chosen the rubber band stays hidden.
        if (!TemplateDesign::isToolWord(tool))
            break;
        m_last = kept;
        if (tool == QLatin1String("line")) {
            m_rubberLine->setLine(QLineF(m_start, m_last));
            m_rubberLine->show();
        } else {
            // Normalized so dragging up or left still gives a positive rectangle.
            m_rubberBox->setRect(QRectF(m_start, m_last).normalized());
            m_rubberBox->show();
        }
        break;
    }
    case Drag::Element: {
        if (!left)
            break;
        m_moved = true;
        const TemplateDocument::Ref ref = *m_dragRef;
        const TemplateElement& e = m_design.document().element(ref);
        if (ref.kind == TemplateElementKind::Shape) {
            m_shapeGhost->setRect(QRectF(e.left + delta.x(), e.top + delta.y(), e.width, e.height));
            m_shapeGhost->show();
        } else if (ref.kind == TemplateElementKind::Line) {
            m_lineGhost->setLine(TemplateDesign::lineEnds(m_design.document().lines.at(ref.index)).translated(delta));
            m_lineGhost->show();
        } else {
            // The element itself follows the pointer; its handles wait for the drop.
            hideHandles();
            // The real item moves in band coordinates; the document changes only when the release
            // emits elementMoved.
            elementItem(ref)->setPos(e.left + delta.x(), e.top + delta.y());
        }
        break;
    }
    case Drag::Handle: {
        // Unlike the other drags, any held button keeps a handle drag going.
        if (event->buttons() == Qt::NoButton)
            break;
        m_moved = true;
        const TemplateDocument::Ref ref = *m_dragRef;
        const TemplateElement& e = m_design.document().element(ref);
        const QRectF box(e.left, e.top, e.width, e.height);
        viewport()->setCursor(Qt::CrossCursor);
        if (m_dragSet == HandleSet::Line) {
            const QLineF ends = TemplateDesign::lineEnds(m_design.document().lines.at(ref.index));
            // Handle 0 moves the first end and any other the second, the opposite end staying put.
            m_lineGhost->setLine(m_dragHandle == 0 ? QLineF(kept, ends.p2()) : QLineF(ends.p1(), kept));
            m_lineGhost->show();
        } else {
            if (m_dragSet == HandleSet::Selection)
                hideHandles();
            // Frame handles aim the box at the pointer; selection handles shift one edge by the
            // delta from the press; either ghost is clipped to the band.
            m_shapeGhost->setRect(m_design.inBand(
                m_dragBand, m_dragSet == HandleSet::Shape ? TemplateDesign::shapeGhost(box, m_dragHandle, p)
                                                          : TemplateDesign::sizedBox(box, m_dragHandle, delta)));
            m_shapeGhost->show();
        }
        break;
    }
    }
    event->accept();
}

void TemplateCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    // Copied before the reset so the release can still act on the drag that was running.
    const Drag drag = m_drag;
    m_drag = Drag::None;
    viewport()->unsetCursor();
    for (QGraphicsItem* overlay : std::initializer_list<QGraphicsItem*>{m_shapeGhost, m_lineGhost, m_rubberBox,
                                                                        m_rubberLine})
        overlay->hide();
    switch (drag) {
    case Drag::None:
        QGraphicsView::mouseReleaseEvent(event);
        return;
    case Drag::Rubber:
        // The last point moved to makes the element, not the release point.
        if (event->button() == Qt::LeftButton && TemplateDesign::isToolWord(m_design.currentTool))
            emit bandDragged(m_dragBand, m_start, m_last);
        break;
    case Drag::Element: {
        // A click without a move leaves the element where it is.
        if (!m_moved)
            break;
        const TemplateDocument::Ref ref = *m_dragRef;
        const TemplateElement& e = m_design.document().element(ref);
        // The drop uses the unclipped release point: an element at 200,100 pressed at 250,150 and
        // released at 400,150 is reported at 350,100.
        const QPointF delta = bandPoint(m_dragBand, event->position().toPoint()) - m_start;
        emit elementMoved(ref, QPointF(e.left, e.top) + delta);
        break;
    }
    case Drag::Handle: {
        if (!m_moved)
            break;
        const TemplateDocument::Ref ref = *m_dragRef;
        const QPointF p = bandPoint(m_dragBand, event->position().toPoint());
        if (m_dragSet == HandleSet::Line) {
            const QLineF ends = TemplateDesign::lineEnds(m_design.document().lines.at(ref.index));
            if (m_dragHandle == 0)
                emit lineEndsDragged(ref, p, ends.p2());
            else
                emit lineEndsDragged(ref, ends.p1(), p);
        } else {
            const TemplateElement& e = m_design.document().element(ref);
            const QRectF box(e.left, e.top, e.width, e.height);
            // Unlike its ghost, the reported box is not clipped to the band here.
            emit elementResized(ref, m_dragSet == HandleSet::Shape
                                         ? TemplateDesign::shapeGhost(box, m_dragHandle, p)
                                         : TemplateDesign::sizedBox(box, m_dragHandle, p - m_start));
        }
        break;
    }
    }
    event->accept();
}

void TemplateCanvas::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A second click is a press of its own, as on the bands' controls; on a
    // label it also opens its text for typing.
    mousePressEvent(event);
    const Hit hit = hitAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && hit.what == Hit::Element && hit.ref->kind == TemplateElementKind::Label) {
        // Cancelling the drag keeps the label from moving while its text is being typed.
        m_drag = Drag::None;
        emit labelEditRequested(*hit.ref);
    }
}

void TemplateCanvas::keyPressEvent(QKeyEvent* event)
{
    const auto& sel = m_design.selected;
    // Delete deletes only a selected frame or line here; other keys and kinds go to the view.
    if (event->key() == Qt::Key_Delete && sel
        && (sel->kind == TemplateElementKind::Shape || sel->kind == TemplateElementKind::Line)) {
        emit deleteKeyPressed();
        return;
    }
    QGraphicsView::keyPressEvent(event);
}
