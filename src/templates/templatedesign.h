#pragma once
#include "templates/templatedocument.h"
#include "templates/templatefieldtables.h"
#include <QLineF>
#include <QList>
#include <QPoint>
#include <QRectF>
#include <QSizeF>

class QImage;
#include <QString>
#include <array>
#include <optional>

// The design the template designer works on, without widgets: the template
// document (its elements numbered from 1 by their place in each kind's list;
// a deleted element stays hidden and is not saved), the page and band
// geometry, the grid, the tool and the selection. The window turns events
// into calls of this class and draws what it holds.
class TemplateDesign {
public:
    static constexpr int DefaultGridStep = 114;
    static constexpr int DefaultPageWidth = 8652;
    static constexpr int DefaultPageHeight = 5004;
    static constexpr int PageDividerHeight = 108;
    static constexpr int WidthDividerWidth = 96;
    static constexpr int MinBandHeight = 20;
    static constexpr int MinFooterHeight = 100;
    static constexpr int MinPageWidth = 50;
    // Twips a millimetre of the grid box.
    static constexpr double TwipsPerMm = 56.7;

    enum class Divider { Head = 0, ItemHead = 1, Item = 2, Page = 3, PageWidth = 4 };

    explicit TemplateDesign(const QString& kind = QString());

    // The design's kind word; "Product", "CustomerLabel" and "VendorLabel"
    // are label mode, where only the footer band is shown and used.
    const QString& kind() const { return m_kind; }
    bool labelMode() const { return m_labelMode; }

    TemplateDocument& document() { return m_doc; }
    const TemplateDocument& document() const { return m_doc; }
    const TemplateFieldTables& fieldTables() const { return m_tables; }

    // The hidden pattern (member 0) a new element of a kind starts from.
    static TemplateText labelPattern();
    static TemplateText fieldPattern();
    static TemplateImage imagePattern();
    static TemplateBarcode barcodePattern();
    static TemplateShape shapePattern();
    static TemplateLine linePattern();

    // Elements made of a kind so far, deleted ones included.
    int count(TemplateElementKind kind) const;
    // Hides an element: it keeps its number and is no longer saved; it stays
    // selected.
    void deleteElement(const TemplateDocument::Ref& ref);

    // --- making and changing elements (band twips) ---
    // The tool words that make an element; "none" and "" make nothing.
    static bool isToolWord(const QString& tool);
    // Makes an element of `tool` on `band` from a drag: the rectangle of the
    // two points, cut at the band's edges, with the kind's defaults, snapped
    // when `snapToGrid` is on (and kept in the band), and sets
    // `designChanged`. A barcode off the head band gets a Code 39 of
    // `productCode` when there is one, else no symbology. None for a word
    // that is no tool.
    std::optional<TemplateDocument::Ref> createElement(const QString& tool, TemplateBand band, QPointF start,
                                                       QPointF last, const QString& productCode = QString());
    // Moves an element's box to (left, top), then onto the grid when
    // `snapToGrid` is on (a line by the corner 100 twips outside its box);
    // it stays inside its band (a line: its ends), where it shows and can
    // be picked again, its top-left corner first when it is larger.
    void moveElement(const TemplateDocument::Ref& ref, double left, double top);
    // Gives an element a new box, cut at its band's edges; no snapping.
    void resizeElement(const TemplateDocument::Ref& ref, const QRectF& box);
    // Rebuilds a line from its two ends in band twips, each kept in its
    // band: the box lies 100 twips around them, and ends closer than a grid
    // step straighten.
    void setLineEnds(const TemplateDocument::Ref& ref, QPointF first, QPointF second);
    // A point of a band, or a box's edges, brought inside the band: what a
    // drag past its edge makes, so nothing lies where it neither shows nor
    // can be picked yet prints.
    QPointF inBand(TemplateBand band, QPointF p) const;
    QRectF inBand(TemplateBand band, const QRectF& box) const;

    // The box of a label, field, image or barcode sized from one of its six
    // handles by `delta`: the handle's edges follow, the others stay, and no
    // side goes below 0.
    static QRectF sizedBox(const QRectF& box, int handle, QPointF delta);
    // A frame's ghost while its dot `dot` is at `p`: the dot's edges follow
    // the pointer and turn over past the opposite edge.
    static QRectF shapeGhost(const QRectF& shape, int dot, QPointF p);
    // Handle boxes (100 x 100 twips, band twips): six for labels, fields,
    // images and barcodes, eight for frames, three for lines (the middle one
    // is never shown).
    static constexpr int HandleSize = 100;
    static QList<QRectF> selectionHandles(const TemplateElement& e);
    static QList<QRectF> shapeHandles(const TemplateElement& e);
    static QList<QRectF> lineHandles(const TemplateLine& e);
    // A line's two ends in band twips (its box's corner plus its own ends).
    static QLineF lineEnds(const TemplateLine& l);
    TemplateElement& element(const TemplateDocument::Ref& ref)
    {
        return const_cast<TemplateElement&>(m_doc.element(ref));
    }

    // --- state ---
    QString currentFile;
    bool designChanged = false;
    QString currentTool = QStringLiteral("none");
    std::optional<TemplateDocument::Ref> selected;
    // The row the next data field of each band takes is one past this; it
    // wraps after the table's last row and is never reset by New or a read.
    std::array<int, TemplateFieldTables::BandCount> nextFieldRow{};
    // The width new lines get: 0 until the first line or a chosen width.
    int defaultLineWidth = 0;
    // "Snap to grid": new and moved elements go onto the grid.
    bool snapToGrid = false;
    // Where a paste from the band's pop-up menu puts its element: the point
    // right-clicked and its band; no band (and (0, 0)) once the menu closed.
    QPointF pastePoint;
    std::optional<TemplateBand> pasteBand;
    int gridStep() const { return m_gridStep; }

    // --- geometry (twips; band tops from the page's top) ---
    int pageWidth() const { return m_pageWidth; }
    int pageHeight() const { return m_pageHeight; }
    // A band's height as laid out: 0 for the hidden bands of label mode.
    int bandHeight(TemplateBand band) const;
    int bandTop(TemplateBand band) const;
    // Dividers 0 to 2 lie under the head, item head and item band.
    int dividerHeight(int divider) const;
    int dividerTop(int divider) const;
    // Stacks the bands from the page's top; the footer takes the rest of the
    // page, and at least 100 twips (the page grows for them).
    void arrangeBands();

    // A divider dragged so its upper edge (left edge for the page width) is
    // at `edge`. Band dividers measure from the page's top; the page's own
    // dividers from the frame, in which the page lies at `pageOrigin`.
    // A move below the divider's limit is ignored (false).
    bool dragDivider(Divider divider, int edge, int pageOrigin = 0);

    // The grid box left with this text (millimetres): the step becomes its
    // whole twips; a text that is no number or gives less than 1 twip keeps
    // the step. True when the step was taken.
    bool setGridText(const QString& text);
    // How far an element moves so that the reference point comes onto the
    // grid: back for a remainder up to half a step, else forward.
    static QPoint snapOffset(int x, int y, int step);
    QPoint snapOffset(int x, int y) const { return snapOffset(x, y, m_gridStep); }
    // Moves an element so that the reference point (x, y), which the caller
    // chooses on it, comes onto the grid.
    void snapTo(int x, int y, const TemplateDocument::Ref& ref);

    // A ruler's marks on a strip `length` twips long with unit u (1440 inch,
    // 567 cm): numbers 1..n at u × i, half marks at u \ 2 + u × i.
    struct RulerMark {
        int at;
        QString text;
    };
    static QList<RulerMark> rulerMarks(int length, int unit, const QString& halfMark);
    // The strips are this much longer than the page, so numbers show past it.
    static constexpr int HorizontalRulerExtra = 3500;
    static constexpr int VerticalRulerExtra = 3000;
    static constexpr int Inch = 1440;
    static constexpr int Centimetre = 567;
    // Scroll bar maximum for a page in a frame; the bar shows only while
    // the page is larger than the frame.
    static int scrollMaximum(int page, int frame) { return page - frame + 400; }

    // --- data fields ---
    // Applies row `row` of the field table of the selected field's band to
    // it: caption, token and format; row 0 empties them. False when no field
    // is selected or the row is outside the table.
    bool applyFieldRow(int row);
    // Binds a field to the next row of its band's table, as every new or
    // pasted field is: caption, token, format and alignment (blank: left);
    // an empty caption takes row 1 instead.
    void bindNextFieldRow(TemplateText& field);
    // The items of a band's data-field box: "<none>", then its captions.
    QStringList fieldComboItems(int band) const { return m_tables.captions(band); }

    // --- pictures ---
    // Where a picture of natural size `picture` (twips) goes in an image
    // frame: scaled with its proportions to fill the frame less 50 twips a
    // side in one direction, centred in the other. None for a frame not
    // larger than 100 twips either way or an empty picture.
    static std::optional<QRectF> fitPicture(const QSizeF& picture, double frameHeight, double frameWidth);
    // The same for a picture file: none for a blank path, a missing file or
    // one Qt cannot read.
    static std::optional<QRectF> LoadPictureFit(const QString& path, double frameHeight, double frameWidth);
    // A picture's size in twips at its own resolution (96 dpi when it has none).
    static QSizeF naturalSize(const QImage& image);

    // --- files ---
    // Empties the design (elements, counts, selection); bands and page stay.
    void clearDesign();
    // Reads a template into a fresh design and takes it only when the read
    // succeeds: a missing, refused or wrong-kind file leaves this design and
    // the current file as they are. `dataFolder` gives the logo that stands
    // in for a picture whose file is gone.
    TemplateDocument::ReadResult load(const QString& path, const QString& dataFolder);
    // Writes the design; on failure the old file stays whole, `designChanged`
    // stays set and `error` says why.
    bool save(const QString& path, QString* error);

private:
    // Moves an element back inside its band (a line: its ends), its top-left
    // corner first when it is larger.
    void keepInBand(const TemplateDocument::Ref& ref);
    void snapElement(const TemplateDocument::Ref& ref, double x, double y);

    QString m_kind;
    bool m_labelMode = false;
    TemplateFieldTables m_tables;
    TemplateDocument m_doc;
    int m_gridStep = DefaultGridStep;
    int m_pageWidth = DefaultPageWidth;
    int m_pageHeight = DefaultPageHeight;
};
