/*
 * Keeps the editable TemplateDocument together with the designer's geometry in twips: the band and
 * divider heights, the page size, the grid step and the selection. Creating, moving, resizing and
 * placing line ends all clamp the element into its own band, may snap it to the grid, and set
 * designChanged. Band tops are worked out from the heights above them, and arrangeBands hands the
 * footer whatever the page height leaves and sets every band's width to the page width. It must
 * therefore run after any change to the page or band sizes. In label mode only the footer has
 * height and the dividers have none.
 */
#include "templates/templatedesign.h"
#include "templates/templatecodec.h"
#include "templates/templatepictures.h"
#include <QFileInfo>
#include <QImage>
#include <algorithm>
#include <cmath>

namespace {

// These are indexed by the first three bands in order: the dividers drawn under them and their
// starting heights. The footer has no entry because arrangeBands sizes it.
constexpr std::array<int, 3> kDividerHeights{96, 108, 108};
constexpr std::array<int, 3> kBandHeights{972, 576, 612};

int bandIndex(TemplateBand b) { return static_cast<int>(b); }

}

// The first three bands get their default heights, or 0 in label mode, before arrangeBands places
// the footer below them and gives it the rest of the page.
TemplateDesign::TemplateDesign(const QString& kind)
    : m_kind(kind), m_labelMode(TemplateDocument::isLabelKind(kind)),
      m_tables(TemplateFieldTables::BuildFieldTables(kind))
{
    m_doc.kind = kind;
    // A label design shows the footer band alone, from the page's top.
    for (int i = 0; i < 3; ++i)
        m_doc.bands[i].height = m_labelMode ? 0 : kBandHeights[i];
    arrangeBands();
}

// In createElement, boxed() replaces this size with the dragged rectangle.
TemplateText TemplateDesign::labelPattern()
{
    TemplateText e;
    e.height = 285;
    e.width = 1515;
    return e;
}

TemplateText TemplateDesign::fieldPattern()
{
    TemplateText e;
    e.height = 285;
    e.width = 1548;
    return e;
}

TemplateImage TemplateDesign::imagePattern() { return {}; }
TemplateBarcode TemplateDesign::barcodePattern() { return {}; }
TemplateShape TemplateDesign::shapePattern() { return {}; }
TemplateLine TemplateDesign::linePattern() { return {}; }

// Line is handled after the switch so every path returns a value.
int TemplateDesign::count(TemplateElementKind kind) const
{
    switch (kind) {
    case TemplateElementKind::Label: return static_cast<int>(m_doc.labels.size());
    case TemplateElementKind::Field: return static_cast<int>(m_doc.fields.size());
    case TemplateElementKind::Image: return static_cast<int>(m_doc.images.size());
    case TemplateElementKind::Barcode: return static_cast<int>(m_doc.barcodes.size());
    case TemplateElementKind::Shape: return static_cast<int>(m_doc.shapes.size());
    case TemplateElementKind::Line: break;
    }
    return static_cast<int>(m_doc.lines.size());
}

// Deletion only hides the element; it stays in m_doc at its index, so a ref held elsewhere, such
// as a clipboard source, still resolves.
void TemplateDesign::deleteElement(const TemplateDocument::Ref& ref)
{
    element(ref).visible = false;
    designChanged = true;
}

bool TemplateDesign::isToolWord(const QString& tool)
{
    static const QStringList words{QStringLiteral("label"), QStringLiteral("shape"), QStringLiteral("image"),
                                   QStringLiteral("field"), QStringLiteral("line"),  QStringLiteral("barcode")};
    return words.contains(tool);
}

namespace {

// Keeps every other property of the pattern.
template <typename E>
E boxed(E e, TemplateBand band, const QRectF& r)
{
    e.band = band;
    e.left = r.left();
    e.top = r.top();
    e.width = r.width();
    e.height = r.height();
    e.visible = true;
    return e;
}

// One axis of a line's ends inside a box 100 twips around them: the end
// with the smaller coordinate sits at 100, the other at extent - 100.
void placeEnds(double first, double second, double extent, double& end1, double& end2)
{
    // Example: first 500 and second 200 on an extent of 500 give end1 400 and end2 100, so the
    // first end stays to the right.
    end1 = second > first ? 100 : extent - 100;
    end2 = second > first ? extent - 100 : 100;
}

}

// Both points are clamped into the band and formed into a normalized rectangle, so a drag in any
// direction gives the same box. An unknown tool creates nothing. Each branch appends to its own
// list and returns a Ref with that kind and index. Snapping moves only the top-left corner, after
// which keepInBand pulls the element back if the snap pushed it out.
std::optional<TemplateDocument::Ref> TemplateDesign::createElement(const QString& tool, TemplateBand band,
                                                                   QPointF start, QPointF last,
                                                                   const QString& productCode)
{
    if (!isToolWord(tool))
        return std::nullopt;
    start = inBand(band, start);
    last = inBand(band, last);
    const QRectF r(QPointF(std::min(start.x(), last.x()), std::min(start.y(), last.y())),
                   QPointF(std::max(start.x(), last.x()), std::max(start.y(), last.y())));
    TemplateDocument::Ref ref{TemplateElementKind::Label, 0};
    QPointF snapAt = r.topLeft();
    if (tool == QLatin1String("label")) {
        TemplateText e = boxed(labelPattern(), band, r);
        e.foreColor = 0;
        // The count includes hidden labels, so after three labels, one of them deleted, the next
        // is NewLabel4.
        e.text = QStringLiteral("NewLabel%1").arg(count(TemplateElementKind::Label) + 1);
        ref = {TemplateElementKind::Label, m_doc.addLabel(e)};
    } else if (tool == QLatin1String("field")) {
        TemplateText e = boxed(fieldPattern(), band, r);
        e.foreColor = 0;
        // Must come after boxed(), because the row is taken from the table of the band the field
        // was just given.
        bindNextFieldRow(e);
        ref = {TemplateElementKind::Field, m_doc.addField(e)};
    } else if (tool == QLatin1String("image")) {
        ref = {TemplateElementKind::Image, m_doc.addImage(boxed(imagePattern(), band, r))};
    } else if (tool == QLatin1String("barcode")) {
        TemplateBarcode e = boxed(barcodePattern(), band, r);
        // Head-band barcodes keep this placeholder code, as do barcodes elsewhere that have no
        // product code.
        e.code = QStringLiteral("12345");
        const bool hasCode = !productCode.trimmed().isEmpty();
        // Off the head band a barcode without a product code stays blank
        // until its properties are confirmed.
        if (band == TemplateBand::Head || hasCode) {
            e.typeName = QStringLiteral("Code39");
            e.token = QStringLiteral("aProductCode");
            e.orientation = 50;
            if (band != TemplateBand::Head)
                e.code = productCode;
        }
        ref = {TemplateElementKind::Barcode, m_doc.addBarcode(e)};
    } else if (tool == QLatin1String("shape")) {
        TemplateShape e = boxed(shapePattern(), band, r);
        e.borderColor = 0;
        e.backStyle = 0;
        e.borderStyle = 1;
        e.fillStyle = 1;
        ref = {TemplateElementKind::Shape, m_doc.addShape(e)};
    } else {
        // A line is not boxed from r; setLineEnds builds its box from the two clamped points and
        // keeps track of which end was the start.
        TemplateLine e = linePattern();
        e.band = band;
        e.visible = true;
        e.color = 0;
        e.borderStyle = 1;
        // The first line drawn while defaultLineWidth is 0 sets it to 2; later lines reuse
        // whatever width is stored there.
        if (defaultLineWidth == 0)
            defaultLineWidth = 2;
        e.borderWidth = defaultLineWidth;
        const int index = m_doc.addLine(e);
        ref = {TemplateElementKind::Line, index};
        setLineEnds(ref, start, last);
        const TemplateLine& made = m_doc.lines.at(index);
        // Off the head band a line snaps by the corner outside its box.
        snapAt = band == TemplateBand::Head ? QPointF(made.left, made.top)
                                            : QPointF(made.left - 100, made.top - 100);
    }
    designChanged = true;
    if (snapToGrid) {
        snapElement(ref, snapAt.x(), snapAt.y());
        keepInBand(ref);
    }
    return ref;
}

// Coordinates are rounded to whole twips because the grid offset works on integers. The element
// moves by the offset measured from the given point, so a caller can snap by a point other than
// the element's corner.
void TemplateDesign::snapElement(const TemplateDocument::Ref& ref, double x, double y)
{
    snapTo(qRound(x), qRound(y), ref);
}

// Unlike createElement, a move always ends inside the band, whether or not it snaps. A line snaps
// by the point 100 twips up and left of its box.
void TemplateDesign::moveElement(const TemplateDocument::Ref& ref, double left, double top)
{
    TemplateElement& e = element(ref);
    e.left = left;
    e.top = top;
    if (snapToGrid) {
        const double outside = ref.kind == TemplateElementKind::Line ? 100 : 0;
        snapElement(ref, e.left - outside, e.top - outside);
    }
    keepInBand(ref);
    designChanged = true;
}

void TemplateDesign::keepInBand(const TemplateDocument::Ref& ref)
{
    TemplateElement& e = element(ref);
    // A line's ends lie 100 twips inside its box; they are what must show.
    const double inset = ref.kind == TemplateElementKind::Line ? 100 : 0;
    // Clamps one coordinate so the far edge, less the inset, stays within room, and the near edge
    // goes no further out than -inset. Example: a line (inset 100) 600 wide on a 5000-wide page
    // may have a left from -100 to 4500, so its ends stay between 0 and 5000. An element larger
    // than the room is pinned at -inset.
    const auto within = [inset](double at, double size, double room) {
        const double last = room - (size - inset);
        return std::max(-inset, std::min(at, last));
    };
    e.left = within(e.left, e.width, pageWidth());
    e.top = within(e.top, e.height, bandHeight(e.band));
}

// In label mode any band except the footer has height 0, so y collapses to 0 there.
QPointF TemplateDesign::inBand(TemplateBand band, QPointF p) const
{
    return QPointF(std::clamp(p.x(), 0.0, double(pageWidth())), std::clamp(p.y(), 0.0, double(bandHeight(band))));
}

// Normalizing first keeps the area of a box dragged up or left before each corner is clamped.
QRectF TemplateDesign::inBand(TemplateBand band, const QRectF& box) const
{
    const QRectF r = box.normalized();
    return QRectF(inBand(band, r.topLeft()), inBand(band, r.bottomRight()));
}

// There is no snapping here; a box partly outside the band is cut at the band's edges.
void TemplateDesign::resizeElement(const TemplateDocument::Ref& ref, const QRectF& box)
{
    TemplateElement& e = element(ref);
    const QRectF kept = inBand(e.band, box);
    e.left = kept.left();
    e.top = kept.top();
    e.width = kept.width();
    e.height = kept.height();
    designChanged = true;
}

// The box reaches 100 twips beyond the ends on every side. Example: ends (50,50) and (450,250)
// give left -50, width 600, top -50, height 400, with x1 100, x2 500, y1 100 and y2 300.
void TemplateDesign::setLineEnds(const TemplateDocument::Ref& ref, QPointF first, QPointF second)
{
    TemplateLine& line = m_doc.lines[ref.index];
    first = inBand(line.band, first);
    second = inBand(line.band, second);
    line.left = std::min(first.x(), second.x()) - 100;
    line.width = std::abs(second.x() - first.x()) + 200;
    line.top = std::min(first.y(), second.y()) - 100;
    line.height = std::abs(second.y() - first.y()) + 200;
    placeEnds(first.x(), second.x(), line.width, line.x1, line.x2);
    placeEnds(first.y(), second.y(), line.height, line.y1, line.y2);
    // Ends closer than a grid step make a straight line.
    if (std::abs(line.y2 - line.y1) < m_gridStep)
        line.y2 = line.y1;
    if (std::abs(line.x2 - line.x1) < m_gridStep)
        line.x2 = line.x1;
    designChanged = true;
}

// Each edge is stopped at the opposite one, so dragging the top past the bottom gives a
// zero-height box instead of flipping it. Example: top 100 and bottom 300 with handle 1 moved down
// 250 gives top 300. Handles 1 and 4 change only the height.
QRectF TemplateDesign::sizedBox(const QRectF& box, int handle, QPointF delta)
{
    double left = box.left(), top = box.top(), right = box.right(), bottom = box.bottom();
    // Handles 0-2 run along the top, 3-5 along the bottom; 0 and 5 hold the
    // left edge, 2 and 3 the right one.
    if (handle <= 2)
        top = std::min(top + delta.y(), bottom);
    else
        bottom = std::max(bottom + delta.y(), top);
    if (handle == 0 || handle == 5)
        left = std::min(left + delta.x(), right);
    else if (handle == 2 || handle == 3)
        right = std::max(right + delta.x(), left);
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

// Unlike sizedBox, the outline may flip: it is rebuilt from the absolute distance to the pointer.
// Dots follow shapeHandles' order: 0-2 move the left edge, 4-6 the right, 0, 6 and 7 the top, and
// 2-4 the bottom. Dots 1, 3, 5 and 7 act on one axis only.
QRectF TemplateDesign::shapeGhost(const QRectF& shape, int dot, QPointF p)
{
    QRectF g = shape;
    const double right = shape.left() + shape.width();
    const double bottom = shape.top() + shape.height();
    if (dot == 0 || dot == 1 || dot == 2) {
        // Example: with the right edge at 1000 and the pointer at 1200, x becomes 1000 and width
        // 200, mirroring the outline past its right edge.
        g.setX(right - p.x() < 0 ? right : p.x());
        g.setWidth(std::abs(right - p.x()));
    } else if (dot == 4 || dot == 5 || dot == 6) {
        g.setWidth(std::abs(p.x() - shape.left()));
        g.moveLeft(p.x() < shape.left() ? p.x() : shape.left());
    }
    if (dot == 0 || dot == 6 || dot == 7) {
        g.setY(bottom - p.y() < 0 ? bottom : p.y());
        g.setHeight(std::abs(bottom - p.y()));
    } else if (dot == 2 || dot == 3 || dot == 4) {
        g.setHeight(std::abs(p.y() - shape.top()));
        g.moveTop(p.y() < shape.top() ? p.y() : shape.top());
    }
    return g;
}

// The six handles sit just outside the element in the order sizedBox reads them: top-left,
// top-middle, top-right, bottom-right, bottom-middle, bottom-left.
QList<QRectF> TemplateDesign::selectionHandles(const TemplateElement& e)
{
    const double w = HandleSize, h = HandleSize;
    const double middle = e.left + e.width / 2 - w / 2;
    return {QRectF(e.left - w, e.top - h, w, h),         QRectF(middle, e.top - h, w, h),
            QRectF(e.left + e.width, e.top - h, w, h),   QRectF(e.left + e.width, e.top + e.height, w, h),
            QRectF(middle, e.top + e.height, w, h),      QRectF(e.left - w, e.top + e.height, w, h)};
}

// The eight handles run counter-clockwise from the top-left, down the left side and up the right,
// in the order shapeGhost reads them.
QList<QRectF> TemplateDesign::shapeHandles(const TemplateElement& s)
{
    const double w = HandleSize, h = HandleSize;
    const double middleX = s.left + s.width / 2 - w / 2;
    const double middleY = s.top + s.height / 2 - h / 2;
    const double right = s.left + s.width, bottom = s.top + s.height;
    return {QRectF(s.left - w, s.top - h, w, h),   QRectF(s.left - w, middleY, w, h),
            QRectF(s.left - w, bottom, w, h),      QRectF(middleX, bottom, w, h),
            QRectF(right, bottom, w, h),           QRectF(right, middleY, w, h),
            QRectF(right, s.top - h, w, h),        QRectF(middleX, s.top - h, w, h)};
}

// Each handle is centred on its point: the two ends and the middle of the line's box.
QList<QRectF> TemplateDesign::lineHandles(const TemplateLine& l)
{
    const auto centred = [](double x, double y) {
        return QRectF(x - HandleSize / 2.0, y - HandleSize / 2.0, HandleSize, HandleSize);
    };
    const QLineF ends = lineEnds(l);
    return {centred(ends.x1(), ends.y1()), centred(l.left + l.width / 2, l.top + l.height / 2),
            centred(ends.x2(), ends.y2())};
}

// The ends x1 to y2 are relative to the box, so adding left and top gives band coordinates.
QLineF TemplateDesign::lineEnds(const TemplateLine& l)
{
    return QLineF(l.left + l.x1, l.top + l.y1, l.left + l.x2, l.top + l.y2);
}

// Label mode reports 0 for the non-footer bands whatever the document holds, so a loaded file
// still shows only its footer.
int TemplateDesign::bandHeight(TemplateBand band) const
{
    if (m_labelMode && band != TemplateBand::Footer)
        return 0;
    return m_doc.band(band).height;
}

int TemplateDesign::dividerHeight(int divider) const
{
    return m_labelMode ? 0 : kDividerHeights.at(divider);
}

// bandTop and dividerTop call each other down to band 0 at the top. With the default sizes, band 1
// starts at 972 + 96 = 1068.
int TemplateDesign::bandTop(TemplateBand band) const
{
    const int i = bandIndex(band);
    return i == 0 ? 0 : dividerTop(i - 1) + dividerHeight(i - 1);
}

// Divider i lies under band i, so the cast picks the band above it.
int TemplateDesign::dividerTop(int divider) const
{
    const auto band = static_cast<TemplateBand>(divider);
    return bandTop(band) + bandHeight(band);
}

// The footer takes whatever page height the bands above leave; if nothing is left, the page grows
// to hold a minimum footer. With the default sizes the footer starts at 2472, so a page 3000 high
// leaves a footer of 528.
void TemplateDesign::arrangeBands()
{
    const int footerTop = bandTop(TemplateBand::Footer);
    const int rest = m_pageHeight - footerTop;
    if (rest > 0) {
        m_doc.band(TemplateBand::Footer).height = rest;
    } else {
        m_pageHeight = footerTop + MinFooterHeight;
        m_doc.band(TemplateBand::Footer).height = MinFooterHeight;
    }
    for (TemplateBandSize& b : m_doc.bands)
        b.width = m_pageWidth;
}

// Each case checks its own minimum; a refused drag returns false and changes nothing. A band
// divider sets the height of the band above it, which moves everything below, and arrangeBands
// then re-fits the footer to the page.
bool TemplateDesign::dragDivider(Divider divider, int edge, int pageOrigin)
{
    switch (divider) {
    case Divider::Head:
    case Divider::ItemHead:
    case Divider::Item: {
        if (m_labelMode)
            return false;
        // The first three Divider values are cast to the band of the same number, the band above
        // the divider.
        const auto band = static_cast<TemplateBand>(static_cast<int>(divider));
        const int top = bandTop(band);
        if (edge < top + MinBandHeight)
            return false;
        m_doc.band(band).height = edge - top;
        break;
    }
    case Divider::Page:
        if (edge < pageOrigin + bandTop(TemplateBand::Footer) + MinFooterHeight)
            return false;
        m_pageHeight = edge - pageOrigin;
        break;
    case Divider::PageWidth:
        if (edge < MinPageWidth)
            return false;
        m_pageWidth = edge - pageOrigin;
        break;
    }
    arrangeBands();
    designChanged = true;
    return true;
}

// Millimetres become whole twips by truncation. Text that is not a number reads as 0 and is
// refused, as is a step under one twip or over MaxTwips, and the old step then stays.
bool TemplateDesign::setGridText(const QString& text)
{
    const double mm = TemplateCodec::ToDoubleLocale(text);
    const double step = std::trunc(mm * TwipsPerMm);
    if (!std::isfinite(step) || step < 1 || step > TemplateDocument::MaxTwips)
        return false;
    m_gridStep = static_cast<int>(step);
    return true;
}

// Gives the move to the nearest multiple of step, with ties going down. With step 100, 149 moves
// -49 to 100, 150 moves -50 to 100, and 151 moves +49 to 200.
QPoint TemplateDesign::snapOffset(int x, int y, int step)
{
    const auto along = [step](int v) {
        const int r = v % step; // the sign of v
        return 2 * r <= step ? -r : step - r;
    };
    return {along(x), along(y)};
}

void TemplateDesign::snapTo(int x, int y, const TemplateDocument::Ref& ref)
{
    const QPoint d = snapOffset(x, y);
    TemplateElement& e = element(ref);
    e.left += d.x();
    e.top += d.y();
}

// Each whole unit gets two marks: the half mark at its middle and its number at its end; a
// leftover part of a unit gets none. Example: length 2500 and unit 1000 give 500, 1000 "1", 1500
// and 2000 "2".
QList<TemplateDesign::RulerMark> TemplateDesign::rulerMarks(int length, int unit, const QString& halfMark)
{
    QList<RulerMark> marks;
    const int n = length / unit;
    for (int i = 0; i < n; ++i) {
        marks.append({unit / 2 + unit * i, halfMark});
        marks.append({unit * (i + 1), QString::number(i + 1)});
    }
    return marks;
}

// Only a selected field can take a row, and only from its own band's table. Unlike
// bindNextFieldRow, this leaves the alignment as it was.
bool TemplateDesign::applyFieldRow(int row)
{
    if (!selected || selected->kind != TemplateElementKind::Field)
        return false;
    TemplateText& field = m_doc.fields[selected->index];
    const auto& table = m_tables.band(bandIndex(field.band));
    if (row < 0 || row >= table.size())
        return false;
    const TemplateFieldRow& r = table.at(row);
    field.text = r.caption;
    field.tag = r.token;
    field.format = r.format;
    designChanged = true;
    return true;
}

// nextFieldRow keeps a position for each band, so fields drawn in one band step down its table.
// The counter is incremented before use and starts again at row 1 once it has reached the last
// row. A chosen row with no caption is replaced by row 1.
void TemplateDesign::bindNextFieldRow(TemplateText& field)
{
    const int b = bandIndex(field.band);
    const auto& table = m_tables.band(b);
    const int last = static_cast<int>(table.size()) - 1;
    int& next = nextFieldRow[b];
    if (next >= last)
        next = 0;
    ++next;
    auto take = [&](int row) {
        const TemplateFieldRow& r = row <= last ? table.at(row) : TemplateFieldRow{};
        field.text = r.caption;
        field.tag = r.token;
        field.format = r.format;
        // The table holds alignment as text, and toInt gives 0 when that text is not a number.
        field.alignment = r.align.trimmed().toInt();
    };
    take(next);
    if (field.text.isEmpty()) {
        next = 1;
        take(next);
    }
}

// The size in twips at the image's own resolution: 96 pixels at 3780 dots a metre is 96 × (1440 /
// 0.0254) / 3780 ≈ 1440 twips, one inch.
QSizeF TemplateDesign::naturalSize(const QImage& image)
{
    // Dots a metre: 3780 is 96 dpi.
    const double dpmX = image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() : 3780;
    const double dpmY = image.dotsPerMeterY() > 0 ? image.dotsPerMeterY() : 3780;
    const double twipsPerMetre = 1440 / 0.0254;
    return QSizeF(image.width() * twipsPerMetre / dpmX, image.height() * twipsPerMetre / dpmY);
}

// Scales the picture, keeping its aspect, to fit the frame less 50 twips on each side, and centres
// it along the axis with room to spare. Example: 4000×1000 in a frame 1100 high and 2100 wide
// gives a = 1 and b = 2, so the result is 2000×500 at (50, 300).
std::optional<QRectF> TemplateDesign::fitPicture(const QSizeF& picture, double frameHeight, double frameWidth)
{
    const double h = frameHeight - 100;
    const double w = frameWidth - 100;
    if (h <= 0 || w <= 0 || picture.width() <= 0 || picture.height() <= 0)
        return std::nullopt;
    const double a = picture.height() / h;
    const double b = picture.width() / w;
    if (a > b) {
        const QSizeF size(picture.width() / a, picture.height() / a);
        return QRectF(50 + std::trunc(w - size.width()) / 2, 50, size.width(), size.height());
    }
    const QSizeF size(picture.width() / b, picture.height() / b);
    return QRectF(50, 50 + std::trunc(h - size.height()) / 2, size.width(), size.height());
}

// A blank path, a missing or empty picture, or a frame of 100 twips or less either way gives
// nullopt.
std::optional<QRectF> TemplateDesign::LoadPictureFit(const QString& path, double frameHeight, double frameWidth)
{
    if (path.trimmed().isEmpty())
        return std::nullopt;
    TemplatePictures pictures;
    const auto picture = pictures.picture(path);
    if (!picture || picture->isEmpty())
        return std::nullopt;
    return fitPicture(naturalSize(picture->image()), frameHeight, frameWidth);
}

// Band sizes and the kind survive m_doc.clear(), so the page keeps its layout; the selection is
// dropped as well.
void TemplateDesign::clearDesign()
{
    const auto bands = m_doc.bands;
    m_doc.clear();
    m_doc.kind = m_kind;
    m_doc.bands = bands;
    selected.reset();
}

// Reads into a separate document, so a failed read leaves the current design and currentFile
// untouched. Only label designs pass their kind to the reader.
TemplateDocument::ReadResult TemplateDesign::load(const QString& path, const QString& dataFolder)
{
    TemplateDocument read;
    const TemplateDocument::ReadResult result = read.load(path, m_labelMode ? m_kind : QString());
    if (result.status != TemplateDocument::ReadStatus::Ok)
        return result;
    // A picture whose file is gone shows the company logo, and the next save
    // writes that path.
    for (TemplateImage& image : read.images)
        if (!image.path.trimmed().isEmpty() && !QFileInfo::exists(image.path))
            image.path = dataFolder + QStringLiteral("/logo.jpg");
    m_doc = std::move(read);
    selected.reset();
    // Sums the four bands and three dividers as this mode reports them, so in label mode only the
    // footer counts. arrangeBands then keeps the footer's stored height if it is positive.
    int height = 0;
    for (int i = 0; i < 4; ++i)
        height += bandHeight(static_cast<TemplateBand>(i)) + (i < 3 ? dividerHeight(i) : 0);
    m_pageHeight = height;
    // The page is as wide as the head band; a label page as its footer band.
    m_pageWidth = m_doc.band(m_labelMode ? TemplateBand::Footer : TemplateBand::Head).width;
    arrangeBands();
    currentFile = path;
    designChanged = false;
    return result;
}

// The kind is restored and the band widths refreshed before writing. On failure currentFile and
// designChanged keep their old values.
bool TemplateDesign::save(const QString& path, QString* error)
{
    m_doc.kind = m_kind;
    arrangeBands();
    if (!m_doc.save(path, error))
        return false;
    currentFile = path;
    designChanged = false;
    return true;
}
