/*
 * Binds numbered header boxes to columns of a header row set and keeps a display text per box.
 * refresh rebuilds every text from the row. setText stores the user's text and writes its value to
 * the column, while setColumn writes a value and reformats only that column's box. leave and
 * leaveBox apply the rules for leaving a box, and firstNonNumeric finds the lowest numeric box
 * holding no number. No value reaches a column before bind.
 */
#include "documents/editor/headerbinder.h"
#include "app/db/rowset.h"
#include "app/db/schemacatalogue.h"
#include "app/util/amountformatter.h"
#include "app/util/conversions.h"
#include "app/util/dateform.h"
#include "app/util/displayformat.h"
#include <QDate>
#include <QDateTime>

HeaderBinder::HeaderBinder(QList<BoxBinding> boxes)
    : m_boxes(std::move(boxes))
{
}

void HeaderBinder::bind(RowSet& header)
{
    m_header = &header;
    // Binding rebuilds every text from the new row, discarding any text typed before.
    refresh();
}

const BoxBinding* HeaderBinder::binding(int box) const
{
    for (const BoxBinding& b : m_boxes) {
        if (b.box == box)
            return &b;
    }
    return nullptr;
}

int HeaderBinder::boxOf(const QString& column) const
{
    for (const BoxBinding& b : m_boxes) {
        // Columns match case-insensitively, so "discount" finds a box bound to "Discount"; when
        // two bindings share a column, the first wins.
        if (b.column.compare(column, Qt::CaseInsensitive) == 0)
            return b.box;
    }
    return -1;
}

void HeaderBinder::setFormats(const QString& amountFormat, const QString& priceFormat)
{
    m_amountFormat = amountFormat;
    m_priceFormat = priceFormat;
    // A format change reformats every box's text at once.
    refresh();
}

QString HeaderBinder::format(int box) const
{
    const BoxBinding* b = binding(box);
    if (!b)
        return {};
    switch (b->format) {
    case BoxBinding::Format::Amount:
        return m_amountFormat;
    case BoxBinding::Format::Price:
        return m_priceFormat;
    case BoxBinding::Format::None:
        break;
    }
    return {};
}

const ColumnDef* HeaderBinder::columnOf(const BoxBinding& b) const
{
    return m_header ? m_header->fieldColumn(m_header->fieldIndex(b.column)) : nullptr;
}

namespace {
QString shown(const QVariant& v, const QString& format)
{
    // A null value shows as empty text, and dates use the box date form even when a format is set.
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
        return DisplayFormat::boxDate(v);
    if (!format.isEmpty())
        return DisplayFormat::apply(v, format);
    // A rate or count the user may type over: the locale's signs, never grouped.
    if (AmountFormatter::isFigure(v))
        return AmountFormatter::plainTyped(v.toDouble());
    return v.toString();
}
}

void HeaderBinder::refresh()
{
    // Before bind, every box reads as empty text.
    m_texts.clear();
    if (!m_header)
        return;
    for (const BoxBinding& b : m_boxes)
        m_texts.insert(b.box, shown(m_header->value(b.column), format(b.box)));
}

bool HeaderBinder::setText(int box, const QString& text)
{
    const BoxBinding* b = binding(box);
    if (!b)
        return false;
    // The text is kept even when the column refuses it, so the box still shows what was typed; the
    // return value tells whether the column took a value.
    m_texts.insert(box, text);
    if (!m_header)
        return false;
    const ColumnDef* c = columnOf(*b);
    if (c && c->isNumeric()) {
        // An emptied numeric box writes null, while text that is not a number leaves the column as
        // it was.
        if (text.trimmed().isEmpty())
            return m_header->setValue(b->column, QVariant());
        if (!IsNumeric(text))
            return false;
        return m_header->setValue(b->column, ToDouble(text));
    }
    if (c && c->isDate()) {
        // Read as the box's picker reads it.
        if (const std::optional<QDate> d = DateForm::monthFirst().read(text))
            return m_header->setValue(b->column, *d);
    }
    return m_header->setValue(b->column, text);
}

bool HeaderBinder::setColumn(const QString& column, const QVariant& value)
{
    if (!m_header || !m_header->setValue(column, value))
        return false;
    const int box = boxOf(column);
    if (box >= 0)
        m_texts.insert(box, shown(m_header->value(column), format(box)));
    return true;
}

QVariant HeaderBinder::column(const QString& column) const
{
    return m_header ? m_header->value(column) : QVariant();
}

int HeaderBinder::maxLength(int box) const
{
    const BoxBinding* b = binding(box);
    const ColumnDef* c = b ? columnOf(*b) : nullptr;
    // Only text columns limit length; 0 tells showBoxes to set no limit.
    return c && c->cls == ColumnClass::Text ? c->size : 0;
}

bool HeaderBinder::isNumeric(int box) const
{
    const BoxBinding* b = binding(box);
    const ColumnDef* c = b ? columnOf(*b) : nullptr;
    return c && (c->cls == ColumnClass::Int || c->cls == ColumnClass::Dbl);
}

HeaderBinder::Leave HeaderBinder::leave(int box, const QString& text, int numberBox) const
{
    // An empty numeric box becomes "0", non-numeric text is flagged but kept, and an empty text
    // box becomes one space. The number box is then trimmed, so an empty number box ends as ""
    // instead of " ".
    Leave out{text};
    if (isNumeric(box)) {
        if (text.trimmed().isEmpty())
            out.text = QStringLiteral("0");
        else if (!IsNumeric(text))
            out.notNumber = true;
    } else if (text.trimmed().isEmpty()) {
        out.text = QStringLiteral(" ");
    }
    if (box == numberBox)
        out.text = out.text.trimmed();
    return out;
}

bool HeaderBinder::leaveBox(int box, int numberBox)
{
    const Leave l = leave(box, text(box), numberBox);
    if (l.text != text(box))
        setText(box, l.text);
    const BoxBinding* b = binding(box);
    // A formatted numeric box's column is rewritten from its text, amounts rounded to the amount
    // format's places, which also reformats the box's text.
    if (!l.notNumber && b && b->format != BoxBinding::Format::None && isNumeric(box)) {
        const double v = ToDouble(text(box));
        const bool amount = b->format == BoxBinding::Format::Amount;
        setColumn(b->column, amount ? AmountFormatter::money(v, AmountFormatter::decimals(m_amountFormat)) : v);
    }
    // True means the text is not a number, and the box keeps that text.
    return l.notNumber;
}

std::optional<int> HeaderBinder::firstNonNumeric(int from, int to) const
{
    std::optional<int> found;
    for (const BoxBinding& b : m_boxes) {
        // Boxes outside from..to (inclusive) and non-numeric boxes are skipped; the lowest box
        // index wins whatever the binding order.
        if (b.box < from || b.box > to || !isNumeric(b.box) || IsNumeric(text(b.box)))
            continue;
        if (!found || b.box < *found)
            found = b.box;
    }
    return found;
}
