#pragma once
#include "printing/barcodeitem.h"
#include "printing/pagesource.h"
#include "templates/labels/labellayout.h"

class DisplayList;
class QFont;
class TextMeasurer;

// The label wizard's sheet of identical labels, page by page: each label's
// outline, description lines, price, bars and code text go into a display
// list when a page is drawn, and the page renderer draws them, so screen,
// printer and PDF show the same page.
class LabelSheet : public PageSource {
public:
    // The wizard's boxes and values as they stood at Print, and the paper
    // (twips, in the printer's orientation).
    LabelSheet(const LabelForm& form, const LabelValues& values, const QSizeF& paper);

    // The first label's corner, and the margin kept at the page's foot.
    static constexpr double Origin = 700;

    int pageCount() const override;
    QSizeF pageSize() const override { return m_paper; }
    // The sheet prints in the orientation it was laid out in.
    QPageLayout::Orientation orientation() const override
    {
        return m_paper.width() > m_paper.height() ? QPageLayout::Landscape : QPageLayout::Portrait;
    }
    void drawPage(QPainter& painter, int page, double zoom) const override;

    // The labels (outline, texts, barcode) of one page, added to the list.
    void composePage(int page, DisplayList& list) const;

    int labels() const;           // Q: the quantity, 2 when it is no number
    int rows() const;             // N
    int rowsPerPage() const;      // R
    double inset() const;         // c, twips
    // The first label's top-left corner of row r (0-based) and column j.
    QPointF labelAt(int row, int column) const;

    // The next line of `text` that fits the width (twips) in the font; the
    // rest stays in `text`. A line breaks after the last blank, comma or
    // semicolon within the estimate and takes one character at least.
    static QString SplitLineToWidth(const TextMeasurer& measurer, const QFont& font, QString& text, double width);

    // The label's barcode at (left, top), `width` long: the wizard's modules
    // and code text in the code box's font, digits placed as on the sheet.
    static BarcodeItem barsOf(const LabelForm& form, const LabelValues& values, double left, double top,
                              double width);

private:
    void composeLabel(QPointF at, int page, DisplayList& list) const;

    LabelForm m_form;
    LabelValues m_values;
    QSizeF m_paper;
};
