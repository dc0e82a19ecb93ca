/*
 * Carries out the line commands on the line row set. Products are looked up by code or key and
 * copied into a line as the policy's ProductFill says. codeEdited and pickProduct are the two ways
 * a product reaches a line; the other commands work on rows directly. The policy's afterFill runs
 * after a product is filled in or a quantity grows. Most commands end with changed(), which calls
 * the editor's callback so the grid follows. m_lineAdded records a newItem until clearLineAdded.
 */
#include "documents/editor/lineeditor.h"
#include "app/core/appcontext.h"
#include "app/db/database.h"
#include "app/db/rowset.h"
#include "app/db/schemacatalogue.h"
#include "app/util/conversions.h"
#include "documents/editor/documentservices.h"
#include "documents/editor/queryrow.h"
#include <QLocale>

namespace {

// Blank values count as 0 before conversion, so an empty quantity or price multiplies as 0.
double number(const QVariant& v)
{
    return ToDouble(BlankToZero(v));
}

}

LineEditor::LineEditor(RowSet& lines, Database& db, LinePolicy policy, DocumentServices& services)
    : m_lines(lines)
    , m_db(db)
    , m_policy(std::move(policy))
    , m_services(services)
{
}

void LineEditor::changed()
{
    if (m_onChanged)
        m_onChanged();
}

QVariantMap LineEditor::productByCode(const QString& code)
{
    QVariantList binds;
    // The code is trimmed and compared without regard to case; the values ciEquals collects in
    // binds are passed with the query.
    const QString sql =
        QStringLiteral("SELECT * FROM Product WHERE ") + m_db.ciEquals(QStringLiteral("ProductCode"), code.trimmed(), binds);
    // Only the first matching row is used; an empty map means no product.
    return QueryRow::first(m_db.query(sql, binds));
}

QVariantMap LineEditor::productByKey(qint32 key)
{
    return QueryRow::first(m_db.query(QStringLiteral("SELECT * FROM Product WHERE ProductKey = ?"), {key}));
}

void LineEditor::setAll(int row, const QList<QPair<QString, QVariant>>& values)
{
    for (const auto& [field, value] : values)
        m_lines.setValue(row, m_lines.fieldIndex(field), value);
}

void LineEditor::fill(int row, const ProductFill& f, const QVariantMap& product)
{
    // The product row is read with lower-case column names, hence "productkey" and the toLower()
    // on each source column below.
    m_lines.setValue(row, m_lines.fieldIndex(QStringLiteral("ProductKey")),
                     number(product.value(QStringLiteral("productkey"))));
    for (const auto& [from, to] : f.copy) {
        const QVariant v = product.value(from.toLower());
        const int field = m_lines.fieldIndex(to);
        const ColumnDef* c = m_lines.fieldColumn(field);
        // The line field's own column decides the conversion: a numeric field takes the value with
        // blank as 0, any other field takes it with blank as one space.
        m_lines.setValue(row, field, c && c->isNumeric() ? QVariant(number(v)) : BlankToSpace(v));
    }
    if (!f.taxableFrom.isEmpty()) {
        // Any non-zero value makes the line taxable.
        const bool taxable = product.value(f.taxableFrom.toLower()).toInt() != 0;
        m_lines.setValue(row, m_lines.fieldIndex(QStringLiteral("Taxable")),
                         taxable ? QStringLiteral("Y") : QStringLiteral("N"));
    }
    // Fixed values come after the copied ones, so a field named in both ends with the fixed value.
    setAll(row, f.set);
    // The extension is computed last, so a Quantity of 1 set just above counts: quantity 1 and
    // price 2.50 give 2.50.
    if (f.extension) {
        const double q = number(m_lines.value(row, m_lines.fieldIndex(QStringLiteral("Quantity"))));
        const double p = number(m_lines.value(row, m_lines.fieldIndex(QStringLiteral("UnitPrice"))));
        m_lines.setValue(row, m_lines.fieldIndex(QStringLiteral("Extention")), q * p);
    }
}

LineEditor::CodeResult LineEditor::codeEdited(int row)
{
    const QString code = m_lines.value(row, m_lines.fieldIndex(QStringLiteral("ProductCode"))).toString().trimmed();
    CodeResult result = CodeResult::Blank;
    if (code.isEmpty()) {
        // A blank code takes the blank values, or the notFound values when the policy gives none.
        setAll(row, m_policy.blank.isEmpty() ? m_policy.notFound : m_policy.blank);
    } else if (const QVariantMap product = productByCode(code); !product.isEmpty()) {
        fill(row, m_policy.typed, product);
        result = CodeResult::Found;
        if (m_policy.afterFill)
            m_policy.afterFill(row);
        // Only a found code on the last row adds a line; the new line takes this row's document
        // number, and the bookmark is set back to the edited row afterwards.
        if (m_policy.newLineAfterLastFound && row == m_lines.rowCount() - 1) {
            const QVariant number = m_lines.value(row, m_lines.fieldIndex(m_policy.numberField));
            newItem(number.toString());
            m_lines.setBookmark(row);
        }
    } else {
        setAll(row, m_policy.notFound);
        result = CodeResult::NotFound;
    }
    changed();
    return result;
}

bool LineEditor::pickProduct(bool onNewLineRow, const QString& documentNumber)
{
    // The picker opens on the current line's product; a key of 0 or less, such as a blank
    // ProductKey, opens it with -1.
    const qint32 current = m_lines.hasCurrent()
        ? static_cast<qint32>(number(m_lines.value(QStringLiteral("ProductKey"))))
        : -1;
    const qint32 key = m_services.pickCard(QStringLiteral("Product"), current > 0 ? current : -1);
    // The new-line row becomes a line before the key is checked, so it stays even when the user
    // chooses nothing.
    if (onNewLineRow) {
        const int row = m_lines.addNew();
        m_lines.setValue(row, m_lines.fieldIndex(m_policy.numberField), documentNumber);
    }
    bool taken = false;
    if (key > 0) {
        const QVariantMap product = productByKey(key);
        if (!product.isEmpty()) {
            // A product picked while there are no lines still needs a row to go into.
            if (m_lines.rowCount() == 0)
                m_lines.addNew();
            if (product.value(QStringLiteral("holdsales")).toInt() != 0)
                messages().info(QStringLiteral("This Product is placed on inactivite status!"));
            // The product goes into the current line, or into the last one when no line is
            // current.
            const int row = m_lines.hasCurrent() ? m_lines.bookmark() : m_lines.rowCount() - 1;
            m_lines.setBookmark(row);
            fill(row, m_policy.picked, product);
            if (m_policy.afterFill)
                m_policy.afterFill(row);
            taken = true;
        }
    }
    // Runs even when nothing was taken, since a new-line row may have been added.
    changed();
    return taken;
}

int LineEditor::newItem(const QString& documentNumber)
{
    const int row = m_lines.addNew();
    setAll(row, m_policy.newItem);
    if (!m_policy.numberField.isEmpty())
        m_lines.setValue(row, m_lines.fieldIndex(m_policy.numberField), documentNumber);
    // Stays set until clearLineAdded.
    m_lineAdded = true;
    changed();
    return row;
}

bool LineEditor::deleteCurrent()
{
    if (!m_lines.hasCurrent() || !m_lines.deleteCurrent())
        return false;
    // After the delete, the next line becomes current; past the end, the last remaining line does.
    m_lines.moveNext();
    if (m_lines.eof() && m_lines.rowCount() > 0)
        m_lines.moveLast();
    changed();
    return true;
}

void LineEditor::normaliseTaxable(int row)
{
    const int field = m_lines.fieldIndex(QStringLiteral("Taxable"));
    // Only "N" in either case counts as no; any other text, blank included, becomes "Y".
    const bool no = m_lines.value(row, field).toString().compare(QLatin1String("N"), Qt::CaseInsensitive) == 0;
    m_lines.setValue(row, field, no ? QStringLiteral("N") : QStringLiteral("Y"));
    changed();
}

void LineEditor::toggleTaxable(int row)
{
    const int field = m_lines.fieldIndex(QStringLiteral("Taxable"));
    const bool no = m_lines.value(row, field).toString().compare(QLatin1String("N"), Qt::CaseInsensitive) == 0;
    m_lines.setValue(row, field, no ? QStringLiteral("Y") : QStringLiteral("N"));
    changed();
}

void LineEditor::increment(int row)
{
    const int field = m_lines.fieldIndex(m_policy.quantityField);
    // A blank quantity counts as 0, so F4 on it gives 1.
    m_lines.setValue(row, field, number(m_lines.value(row, field)) + 1);
    if (m_policy.afterFill)
        m_policy.afterFill(row);
    changed();
}

bool LineEditor::doubleClick(int row, const QString& field, bool onNewLineRow, const QString& documentNumber)
{
    if (field.compare(QLatin1String("ProductCode"), Qt::CaseInsensitive) == 0) {
        pickProduct(onNewLineRow, documentNumber);
        return true;
    }
    if (field.compare(QLatin1String("Taxable"), Qt::CaseInsensitive) == 0 && row >= 0 && row < m_lines.rowCount()) {
        toggleTaxable(row);
        return true;
    }
    return false;
}

bool LineEditor::keyF4(int row, const QString& field, bool onNewLineRow, const QString& documentNumber)
{
    // The quantity is checked first, so F4 there never reaches doubleClick, which has no quantity
    // command.
    if (field.compare(m_policy.quantityField, Qt::CaseInsensitive) == 0 && row >= 0 && row < m_lines.rowCount()) {
        increment(row);
        return true;
    }
    return doubleClick(row, field, onNewLineRow, documentNumber);
}

int LineEditor::find(const QString& text)
{
    const int count = m_lines.rowCount();
    if (count == 0 || text.trimmed().isEmpty())
        return -1;
    const int current = m_lines.hasCurrent() ? m_lines.bookmark() : -1;
    // Starts after the current row. When the current row is the last, or when there is none
    // (current -1 gives 0), the search starts from the first row.
    const int start = current + 1 >= count ? 0 : current + 1;
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    for (int row = start; row < count; ++row) {
        // Field 0 is skipped.
        for (int field = 1; field < m_lines.fieldCount(); ++field) {
            const QVariant v = m_lines.value(row, field);
            const ColumnDef* c = m_lines.fieldColumn(field);
            // Key, integer and double columns compare as numbers; without a column definition, the
            // value's own type decides.
            const bool numeric = c ? (c->cls == ColumnClass::Key || c->cls == ColumnClass::Int
                                      || c->cls == ColumnClass::Dbl)
                                   : (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::Double);
            // Numbers become two decimals with no group separator: in an English locale 1234.5
            // shows as "1234.50", so "234.5" matches.
            const QString shown = numeric ? locale.toString(number(v), 'f', 2) : BlankToSpace(v).toString();
            if (shown.contains(text, Qt::CaseInsensitive)) {
                m_lines.setBookmark(row);
                return row;
            }
        }
    }
    return -1;
}

std::optional<int> LineEditor::findAsked()
{
    const std::optional<QString> text = m_services.askFind();
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    return find(*text);
}

void LineEditor::relabel(const QString& documentNumber)
{
    const int field = m_lines.fieldIndex(m_policy.numberField);
    for (int row = 0; row < m_lines.rowCount(); ++row) {
        // Rows that already hold the number are not written again.
        if (m_lines.value(row, field).toString() != documentNumber)
            m_lines.setValue(row, field, documentNumber);
    }
}

bool LineEditor::dropTrailingBlankLine()
{
    const int last = m_lines.rowCount() - 1;
    if (last < 0)
        return false;
    auto text = [&](const char* f) { return m_lines.value(last, m_lines.fieldIndex(QString::fromLatin1(f))).toString().trimmed(); };
    auto amount = [&](const char* f) { return number(m_lines.value(last, m_lines.fieldIndex(QString::fromLatin1(f)))); };
    // Any code, any description, or a non-zero quantity or price keeps the line; only the last
    // line is ever considered.
    if (!text("ProductCode").isEmpty() || !text("Description").isEmpty() || amount("Quantity") != 0
        || amount("UnitPrice") != 0)
        return false;
    m_lines.deleteRow(last);
    return true;
}
