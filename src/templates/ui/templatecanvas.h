#pragma once
#include "templates/templatedesign.h"
#include "templates/templatepictures.h"
#include <QGraphicsView>
#include <array>

class QGraphicsItem;
class QGraphicsLineItem;
class QGraphicsRectItem;
class QGraphicsSimpleTextItem;

// The template designer's page: one scene in twips showing the four bands,
// the dividers between them, the page's height and width dividers and the
// elements as they print, seen through a view scaled by the screen's twips a
// pixel. Divider drags become calls of the design; the canvas then lays the
// scene out again from it.
class TemplateCanvas : public QGraphicsView {
    Q_OBJECT
public:
    TemplateCanvas(TemplateDesign& design, QWidget* parent = nullptr);
    ~TemplateCanvas() override;

    // Makes every element's item again from the design.
    void rebuild();
    // Places bands, dividers and captions from the design's geometry and
    // redraws the grid dots.
    void arrangeBands();

    const TemplateDesign& design() const { return m_design; }
    double twipsPerPixel() const { return m_perPixel; }
    // The page's corner in the frame, twips (zero or negative while scrolled).
    QPointF pageOrigin() const;
    QSizeF frameSize() const;

    QGraphicsRectItem* bandItem(TemplateBand band) const { return m_bands.at(static_cast<int>(band)); }
    // The divider items: under the head, item head and item band, the page's
    // height and its width divider.
    QGraphicsRectItem* dividerItem(TemplateDesign::Divider d) const { return m_dividers.at(static_cast<int>(d)); }
    QGraphicsItem* elementItem(const TemplateDocument::Ref& ref) const;

    // Called by a divider item while it is dragged; `edge` in scene twips.
    void dragDivider(TemplateDesign::Divider divider, double edge);
    void endDividerDrag();

    // Draws one element again from the design after it changed (made when
    // it is new): the one place a command redraws what it changed.
    void refresh(const TemplateDocument::Ref& ref);
    // Puts the handles of the element's kind around it and shows them: six
    // for labels, fields, images and barcodes, eight for frames, the two
    // ends of a line; none hides them all.
    void showHandles(const std::optional<TemplateDocument::Ref>& ref);
    void hideHandles() { showHandles(std::nullopt); }

    enum class HandleSet { Selection = 0, Shape = 1, Line = 2 };
    QGraphicsRectItem* handle(HandleSet set, int index) const;
    // The dotted figures dragged for frames and lines, the dashed rubber band.
    QGraphicsRectItem* shapeGhost() const { return m_shapeGhost; }
    QGraphicsLineItem* lineGhost() const { return m_lineGhost; }
    QGraphicsRectItem* rubberBox() const { return m_rubberBox; }
    QGraphicsLineItem* rubberLine() const { return m_rubberLine; }
    // The grid dots the last paint of the page drew.
    qint64 gridDotsDrawn() const { return m_dotsDrawn; }

signals:
    void scrolled();
    void designChanged();
    // A left drag on a band ended (band twips, the last point moved to).
    void bandDragged(TemplateBand band, QPointF start, QPointF last);
    void bandMenuRequested(TemplateBand band, QPointF at, QPoint globalPos);
    void elementPressed(TemplateDocument::Ref ref, Qt::MouseButton button, QPoint globalPos);
    void handleMenuRequested(QPoint globalPos);
    // The element was dragged to a new top-left corner (band twips).
    void elementMoved(TemplateDocument::Ref ref, QPointF topLeft);
    void elementResized(TemplateDocument::Ref ref, QRectF box);
    void lineEndsDragged(TemplateDocument::Ref ref, QPointF first, QPointF second);
    void deleteKeyPressed();
    // A double click on a label: its text is to be typed.
    void labelEditRequested(TemplateDocument::Ref ref);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Hit;
    Hit hitAt(const QPoint& viewPos) const;
    QGraphicsItem* makeItem(const TemplateDocument::Ref& ref);
    void updateItem(QGraphicsItem* item, const TemplateDocument::Ref& ref);
    void updateScrollBars();
    QPointF bandPoint(TemplateBand band, const QPoint& viewPos) const;
    void moveOverlays(TemplateBand band);

    // The drag in progress, from a press to its release.
    enum class Drag { None, Rubber, Element, Handle };
    Drag m_drag = Drag::None;
    TemplateBand m_dragBand = TemplateBand::Head;
    std::optional<TemplateDocument::Ref> m_dragRef;
    HandleSet m_dragSet = HandleSet::Selection;
    int m_dragHandle = -1;
    QPointF m_start;
    QPointF m_last;
    bool m_moved = false;
    std::array<QList<QGraphicsRectItem*>, 3> m_handles;
    // Holds the handles over the band of the selection without cutting them
    // at its edges, as the band does its elements.
    QGraphicsRectItem* m_handleLayer = nullptr;
    TemplateBand m_handleBand = TemplateBand::Head;
    QGraphicsRectItem* m_shapeGhost = nullptr;
    QGraphicsLineItem* m_lineGhost = nullptr;
    QGraphicsRectItem* m_rubberBox = nullptr;
    QGraphicsLineItem* m_rubberLine = nullptr;

    TemplateDesign& m_design;
    QGraphicsScene* m_scene;
    double m_perPixel;
    TemplatePictures m_pictures;
    std::array<QGraphicsRectItem*, 4> m_bands{};
    std::array<QGraphicsRectItem*, 5> m_dividers{};
    QGraphicsSimpleTextItem* m_detailHead = nullptr;
    QGraphicsSimpleTextItem* m_detail = nullptr;
    std::array<QList<QGraphicsItem*>, 6> m_items;
    qint64 m_dotsDrawn = 0;
};
