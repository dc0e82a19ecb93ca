/*
 * Implements the report layout's lookups and builders. Band heights count a hidden band as zero.
 * Name lookups search every band's boxes or rules through one template. The add functions append a
 * box or rule to a band's own vector and return a reference to it. addLabel, addField and addSum
 * all go through add, and addSum builds a right-aligned field box and then turns it into a sum.
 */
#include "reports/reportdefinition.h"

ReportDefinition::ReportDefinition() = default;

double ReportDefinition::height(ReportBandKind kind) const
{
    const ReportBand& b = band(kind);
    // A hidden band or a non-positive height takes no room; for example, a visible band of height
    // -10 counts as 0.
    return b.visible && b.height > 0 ? b.height : 0;
}

namespace {

// The first item of that name in any band, without regard to case; null when none has it.
template <typename Bands, typename Items>
auto named(Bands& bands, Items items, const QString& name) -> decltype(&items(bands[0])[0])
{
    // Bands are searched in array order, report header through report footer, and items in
    // insertion order, so a duplicate name resolves to the earliest one.
    for (auto& band : bands)
        for (auto& item : items(band))
            if (item.name.compare(name, Qt::CaseInsensitive) == 0)
                return &item;
    return nullptr;
}

}

const ReportBox* ReportDefinition::box(const QString& name) const
{
    return named(m_bands, [](const ReportBand& b) -> const auto& { return b.boxes; }, name);
}

ReportBox* ReportDefinition::box(const QString& name)
{
    return named(m_bands, [](ReportBand& b) -> auto& { return b.boxes; }, name);
}

const ReportLine* ReportDefinition::line(const QString& name) const
{
    return named(m_bands, [](const ReportBand& b) -> const auto& { return b.lines; }, name);
}

ReportLine* ReportDefinition::line(const QString& name)
{
    return named(m_bands, [](ReportBand& b) -> auto& { return b.lines; }, name);
}

ReportBox& ReportDefinition::add(ReportBandKind kind, ReportBox::Kind boxKind, const QString& name, double left,
                                 double top, double width, int align)
{
    ReportBox b;
    b.kind = boxKind;
    b.name = name;
    b.left = left;
    b.top = top;
    b.width = width;
    b.align = align;
    // The reference points into the band's vector. Adding another box to the same band may
    // reallocate that vector and invalidate the reference, so finish dressing a box before adding
    // the next.
    return band(kind).boxes.emplace_back(std::move(b));
}

ReportBox& ReportDefinition::addLabel(ReportBandKind kind, const QString& name, const QString& caption, double left,
                                      double top, double width, int align)
{
    ReportBox& b = add(kind, ReportBox::Kind::Label, name, left, top, width, align);
    b.caption = caption;
    return b;
}

ReportBox& ReportDefinition::addField(ReportBandKind kind, const QString& name, const QString& field, double left,
                                      double top, double width, int align, const QString& numberFormat)
{
    ReportBox& b = add(kind, ReportBox::Kind::Field, name, left, top, width, align);
    b.field = field;
    b.numberFormat = numberFormat;
    return b;
}

ReportBox& ReportDefinition::addSum(ReportBandKind kind, const QString& name, const QString& field, double left,
                                    double top, double width, const QString& numberFormat)
{
    // Align 1 makes the sum right-aligned. The kind is changed only after addField, so the box
    // keeps the field name and number format that addField set.
    ReportBox& b = addField(kind, name, field, left, top, width, 1, numberFormat);
    b.kind = ReportBox::Kind::Sum;
    return b;
}

ReportLine& ReportDefinition::addLine(ReportBandKind kind, const QString& name, double left, double top, double width)
{
    // A rule is created visible.
    return band(kind).lines.emplace_back(ReportLine{name, left, top, width, true});
}
