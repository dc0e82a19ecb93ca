/*
 * Decides whether a typed cell text fits its grid column, and builds the columns that line grids
 * commonly use. verdict() applies the column's check. The factory functions fill in the field,
 * caption, width and check that each usual column needs.
 */
#include "documents/editor/linecolumn.h"
#include "app/util/conversions.h"
#include "documents/calc/amounttext.h"

LineColumn::Verdict LineColumn::verdict(const QString& text) const
{
    switch (check) {
    case Check::None:
        return {};
    case Check::Number:
        // A cleared cell holds no value; any other text must be a number.
        if (text.trimmed().isEmpty() || IsNumeric(text))
            return {};
        return {false, AmountText::mustBeNumeric(caption)};
    case Check::Length:
        // The length counts the text as typed, spaces included: with maxLength 20, a 21-character
        // code is refused.
        if (text.size() > maxLength)
            return {false, tooLong};
        return {};
    }
    // Reached only by a Check value outside the enum, which is accepted.
    return {};
}

LineColumn LineColumn::hidden(const QString& field)
{
    LineColumn c;
    c.field = field;
    c.visible = false;
    return c;
}

LineColumn LineColumn::code(const QString& caption, int width)
{
    LineColumn c;
    c.field = QStringLiteral("ProductCode");
    c.caption = caption;
    c.width = width;
    c.button = true;
    c.check = Check::Length;
    c.maxLength = 20;
    c.tooLong = QStringLiteral("Too large Product Code");
    return c;
}

LineColumn LineColumn::description(const QString& caption, int width, int definedSize)
{
    LineColumn c;
    c.field = QStringLiteral("Description");
    c.caption = caption;
    c.width = width;
    c.check = Check::Length;
    c.maxLength = definedSize;
    c.tooLong = QStringLiteral("Too large Product Description");
    return c;
}

LineColumn LineColumn::taxable(const QString& caption, int width)
{
    LineColumn c;
    c.field = QStringLiteral("Taxable");
    c.caption = caption;
    c.width = width;
    // No tooLong text is set, so an overlong mark is refused silently: "YY" fails the length-1
    // check and gets an empty message, which the grid does not show.
    c.check = Check::Length;
    c.maxLength = 1;
    return c;
}

LineColumn LineColumn::number(const QString& field, const QString& caption, int width, const QString& format)
{
    LineColumn c;
    c.field = field;
    c.caption = caption;
    c.width = width;
    c.alignment = Qt::AlignRight | Qt::AlignVCenter;
    c.format = format;
    c.check = Check::Number;
    return c;
}
