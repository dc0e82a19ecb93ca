#include "templates/templatedesign.h"
#include "templates/modfunctions.h"
#include "templates/templatepictures.h"
#include <QFileInfo>
#include <QImage>
#include <cmath>

namespace {

constexpr std::array<int, 3> kDividerHeights{96, 108, 108};
constexpr std::array<int, 3> kBandHeights{972, 576, 612};

int bandIndex(TemplateBand b) { return static_cast<int>(b); }

}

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

void TemplateDesign::deleteElement(const TemplateDocument::Ref& ref)
{
    element(ref).visible = false;
    if (selected == ref)
        selected.reset();
    designChanged = true;
}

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

int TemplateDesign::bandTop(TemplateBand band) const
{
    const int i = bandIndex(band);
    return i == 0 ? 0 : dividerTop(i - 1) + dividerHeight(i - 1);
}

int TemplateDesign::dividerTop(int divider) const
{
    const auto band = static_cast<TemplateBand>(divider);
    return bandTop(band) + bandHeight(band);
}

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

bool TemplateDesign::dragDivider(Divider divider, int edge, int pageOrigin)
{
    switch (divider) {
    case Divider::Head:
    case Divider::ItemHead:
    case Divider::Item: {
        if (m_labelMode)
            return false;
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

bool TemplateDesign::setGridText(const QString& text)
{
    const double mm = modFunctions::ToDoubleLocale(text);
    const double step = std::trunc(mm * TwipsPerMm);
    if (!std::isfinite(step) || step < 1 || step > TemplateDocument::MaxTwips)
        return false;
    m_gridStep = static_cast<int>(step);
    return true;
}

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
        field.alignment = r.align.trimmed().toInt();
    };
    take(next);
    if (field.text.isEmpty()) {
        next = 1;
        take(next);
    }
}

QSizeF TemplateDesign::naturalSize(const QImage& image)
{
    // Dots a metre: 3780 is 96 dpi.
    const double dpmX = image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() : 3780;
    const double dpmY = image.dotsPerMeterY() > 0 ? image.dotsPerMeterY() : 3780;
    const double twipsPerMetre = 1440 / 0.0254;
    return QSizeF(image.width() * twipsPerMetre / dpmX, image.height() * twipsPerMetre / dpmY);
}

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

void TemplateDesign::clearDesign()
{
    const auto bands = m_doc.bands;
    m_doc.clear();
    m_doc.kind = m_kind;
    m_doc.bands = bands;
    selected.reset();
}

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
