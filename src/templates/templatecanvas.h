#pragma once
#include "templates/templatedesign.h"
#include "templates/templatepictures.h"
#include <QGraphicsView>
#include <array>

class QGraphicsItem;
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

signals:
    void scrolled();
    void designChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    QGraphicsItem* makeItem(const TemplateDocument::Ref& ref);
    void updateScrollBars();

    TemplateDesign& m_design;
    QGraphicsScene* m_scene;
    double m_perPixel;
    TemplatePictures m_pictures;
    std::array<QGraphicsRectItem*, 4> m_bands{};
    std::array<QGraphicsRectItem*, 5> m_dividers{};
    QGraphicsSimpleTextItem* m_detailHead = nullptr;
    QGraphicsSimpleTextItem* m_detail = nullptr;
    std::array<QList<QGraphicsItem*>, 6> m_items;
};
