#include "reports/reportdefinition.h"

ReportDefinition::ReportDefinition() = default;

double ReportDefinition::height(ReportBandKind kind) const
{
    const ReportBand& b = band(kind);
    return b.visible && b.height > 0 ? b.height : 0;
}

const ReportBox* ReportDefinition::box(const QString& name) const
{
    for (const ReportBand& b : m_bands)
        for (const ReportBox& x : b.boxes)
            if (x.name.compare(name, Qt::CaseInsensitive) == 0)
                return &x;
    return nullptr;
}

ReportBox* ReportDefinition::box(const QString& name)
{
    return const_cast<ReportBox*>(std::as_const(*this).box(name));
}

const ReportLine* ReportDefinition::line(const QString& name) const
{
    for (const ReportBand& b : m_bands)
        for (const ReportLine& l : b.lines)
            if (l.name.compare(name, Qt::CaseInsensitive) == 0)
                return &l;
    return nullptr;
}

ReportLine* ReportDefinition::line(const QString& name)
{
    return const_cast<ReportLine*>(std::as_const(*this).line(name));
}

ReportBox& ReportDefinition::addLabel(ReportBandKind kind, const QString& name, const QString& caption, double left,
                                      double top, double width, int align)
{
    ReportBox b;
    b.kind = ReportBox::Kind::Label;
    b.name = name;
    b.caption = caption;
    b.left = left;
    b.top = top;
    b.width = width;
    b.align = align;
    return band(kind).boxes.emplace_back(std::move(b));
}

ReportBox& ReportDefinition::addField(ReportBandKind kind, const QString& name, const QString& field, double left,
                                      double top, double width, int align, const QString& numberFormat)
{
    ReportBox b;
    b.kind = ReportBox::Kind::Field;
    b.name = name;
    b.field = field;
    b.left = left;
    b.top = top;
    b.width = width;
    b.align = align;
    b.numberFormat = numberFormat;
    return band(kind).boxes.emplace_back(std::move(b));
}

ReportBox& ReportDefinition::addSum(ReportBandKind kind, const QString& name, const QString& field, double left,
                                    double top, double width, const QString& numberFormat)
{
    ReportBox& b = addField(kind, name, field, left, top, width, 1, numberFormat);
    b.kind = ReportBox::Kind::Sum;
    return b;
}

ReportLine& ReportDefinition::addLine(ReportBandKind kind, const QString& name, double left, double top, double width)
{
    return band(kind).lines.emplace_back(ReportLine{name, left, top, width, true});
}
