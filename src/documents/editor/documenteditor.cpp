/*
 * Holds one document's header and lines while it is edited. load() opens both by key, fills a new
 * header, binds the boxes and then records a snapshot of every value. Edits mark the shared state
 * as changed, and settle() clears the dirty flag again when the values match the snapshot. Saving
 * is handed to DocumentSave, and close() asks about unsaved changes and writes back user captions
 * and tax defaults. load() must succeed before the other methods have a header to work on.
 */
#include "documents/editor/documenteditor.h"
#include "app/core/appcontext.h"
#include "app/db/session.h"
#include "app/db/database.h"
#include "app/db/rowsetmodel.h"
#include "app/db/schemacatalogue.h"
#include "app/settings/settingskeys.h"
#include "app/util/conversions.h"
#include "app/db/connectionerrors.h"
#include "app/util/closequestion.h"
#include "documents/calc/amounttext.h"
#include "documents/editor/documentkind.h"
#include "documents/editor/documentsave.h"
#include "documents/editor/lineeditor.h"
#include "documents/editor/partychooser.h"
#include "documents/editor/taxdefaults.h"

namespace {
// Every row's values, in order.
QList<QVariantList> valuesOf(const RowSet& rows)
{
    QList<QVariantList> out;
    for (int r = 0; r < rows.rowCount(); ++r) {
        QVariantList row;
        for (int f = 0; f < rows.fieldCount(); ++f)
            row << rows.value(r, f);
        out << row;
    }
    return out;
}

// Null and empty text count as the same, so a box cleared to "" still matches a loaded null.
bool blank(const QVariant& v)
{
    return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

// Compares cell by cell; a different row count, or a different field count in any row, means the
// values differ.
bool sameValues(const QList<QVariantList>& a, const QList<QVariantList>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype r = 0; r < a.size(); ++r) {
        if (a[r].size() != b[r].size())
            return false;
        for (qsizetype f = 0; f < a[r].size(); ++f) {
            // Example: a null against "" is equal, but a 0 against a null differs, since 0 is not
            // blank.
            if (a[r][f] != b[r][f] && !(blank(a[r][f]) && blank(b[r][f])))
                return false;
        }
    }
    return true;
}
}

DocumentEditor::DocumentEditor(EditorConfig config, Database& db, const Session& session, DocumentServices& services,
                               QString iniPath)
    : m_config(std::move(config))
    , m_kind(DocumentKinds::find(m_config.kind))
    , m_db(db)
    , m_session(session)
    , m_iniPath(std::move(iniPath))
    , m_placed(std::make_unique<PlacedServices>(services))
    , m_lineModel(std::make_unique<RowSetModel>(m_lines))
    , m_binder(m_config.boxes)
    , m_labels(m_config.labels)
    , m_lastNumber(m_kind ? m_kind->lastNumColumn : QString())
{
    // Every method reads m_kind without checking it, so the config's kind must be one that
    // DocumentKinds::find knows.
    Q_ASSERT(m_kind);
    m_lineEditor = std::make_unique<LineEditor>(m_lines, db, m_config.lines, *m_placed);
    // Any line change reloads the table model and marks the document changed.
    m_lineEditor->setOnChanged([this] {
        m_lineModel->reload();
        m_state.changed();
    });
    // Only kinds with a party column get a chooser; pickParty() and partyTyped() return false when
    // there is none.
    if (m_kind->party)
        m_party = std::make_unique<PartyChooser>(*m_kind->party, m_binder, m_kind->partyColumn, db, *m_placed,
                                                 m_config.party);
}

DocumentEditor::~DocumentEditor() = default;

QString DocumentEditor::amountFormat() const
{
    return formats().amountFormat();
}

NumberFormats DocumentEditor::formats() const
{
    return m_session.formats();
}

QString DocumentEditor::number() const
{
    return m_header.value(m_kind->numberColumn).toString();
}

void DocumentEditor::setTemplateOption(bool on)
{
    m_template = on;
    m_state.changed();
}

void DocumentEditor::fillNewHeader(const EditorRequest& request)
{
    // Numbers and yes/no start at 0, the key excepted; the rest empty.
    m_header.addNew();
    for (int f = 0; f < m_header.fieldCount(); ++f) {
        const ColumnDef* c = m_header.fieldColumn(f);
        if (c && !c->isKey())
            m_header.setValue(f, c->newRowValue());
    }
    m_header.setValue(QStringLiteral("Date"), appClock().today());
    // Tax defaults are loaded from the settings file for one or two taxes, depending on the
    // config.
    if (m_config.taxes != EditorConfig::Taxes::None)
        TaxDefaults::load(m_iniPath, m_kind->word, m_header, m_config.taxes == EditorConfig::Taxes::Two);
    // A party is preset only when the request carries a positive key.
    if (request.party > 0 && !m_kind->partyColumn.isEmpty())
        m_header.setValue(m_kind->partyColumn, request.party);

    QVariant stored;
    const bool hasRow = LastNumber::read(m_db, m_kind->lastNumColumn, &stored);
    // A proposal is one the save accepts: the kind's own lookup says it is free.
    const QString proposed = m_lastNumber.startNew(m_db, [this](const QString& number) {
        const auto keys = DocumentSave::holders(m_db, *m_kind, number);
        return keys && !keys->isEmpty();
    });
    // The proposal is written only when a last-number row exists or the config allows numbering
    // without one.
    if (hasRow || m_config.numberOneWithoutLastNum)
        m_header.setValue(m_kind->numberColumn, proposed);
}

bool DocumentEditor::openLines(const QString& number)
{
    // Kinds without lines count as opened.
    if (!m_kind->hasLines())
        return true;
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %4")
                            .arg(m_config.lineFields.join(QLatin1Char(',')), m_kind->lineTable,
                                 m_kind->lineNumberColumn, m_kind->lineKeyColumn);
    // The model is reloaded even when the open fails, so the view never shows rows from a previous
    // document.
    const bool ok = m_lines.open(m_db, m_kind->lineTable, sql, {number});
    m_lineModel->reload();
    return ok;
}

bool DocumentEditor::load(const EditorRequest& request)
{
    m_request = request;
    m_state.setLoaded(false);
    // Calculation stays off until the header, lines and first line are all in place.
    m_state.setCalcOn(false);
    m_db.clearErrors();
    if (m_config.userCaptions)
        m_labels.load(m_iniPath, m_kind->word);
    m_key = request.key;
    m_new = request.isNew;
    const bool opened = m_header.open(m_db, m_kind->headerTable,
                                      QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(m_kind->headerTable, m_kind->keyColumn),
                                      {m_key});
    if (!opened) {
        ConnectionErrors::ShowConnectionErrors(m_db);
        return false;
    }
    // An existing document whose row is gone tells the user and stops the load.
    if (!m_new && m_header.rowCount() == 0) {
        messages().info(QStringLiteral("%1 %2 was not found; another user may have deleted it.")
                            .arg(m_kind->caption)
                            .arg(m_key));
        return false;
    }
    if (m_new) {
        fillNewHeader(request);
        if (m_config.newHeader)
            m_config.newHeader(*this);
    } else {
        m_lastNumber.startExisting();
    }
    m_loadedDateEdit = m_header.value(QStringLiteral("DateEdit"));
    // A new document has no stored number; endingName() uses this empty value when naming it.
    m_storedNumber = m_new ? QString() : number().trimmed();
    m_takenNumber.clear();
    const Session& s = m_session;
    // Formats are set only when the session has an amount format, and the price format falls back
    // to the amount format.
    if (!s.AmountFormat.isEmpty())
        m_binder.setFormats(s.AmountFormat, s.PriceFormat.isEmpty() ? s.AmountFormat : s.PriceFormat);
    m_binder.bind(m_header);
    if (m_party) {
        m_party->load();
        // A new document opened for a given party keeps that party locked.
        m_party->setLocked(m_new && request.party > 0);
    }
    // A new document has no stored number yet, so its lines are opened under
    // DocumentKinds::newDocumentNumber().
    const QString lineNumber = m_new ? DocumentKinds::newDocumentNumber() : number().trimmed();
    if (!openLines(lineNumber)) {
        ConnectionErrors::ShowConnectionErrors(m_db);
        return false;
    }
    if (m_new && m_kind->hasLines() && !m_config.firstLine.isEmpty()) {
        const int row = m_lines.addNew();
        for (const auto& [field, value] : m_config.firstLine)
            m_lines.setValue(row, m_lines.fieldIndex(field), value);
        if (!m_config.lines.numberField.isEmpty())
            m_lines.setValue(row, m_lines.fieldIndex(m_config.lines.numberField), number());
        m_lines.moveFirst();
        m_lineModel->reload();
    }
    // Only the exact text "True" turns the template option on.
    m_template = Ini::optTemplate(m_kind->word).read(m_iniPath) == QLatin1String("True");
    m_lineEditor->clearLineAdded();
    m_state.setCalcOn(true);
    if (m_config.loaded)
        m_config.loaded(*this);
    // Dirty is cleared after the loaded hook, and the snapshot is taken after that, so the hook's
    // own changes count as loaded values.
    m_state.setDirty(false);
    m_state.setLoaded(true);
    m_loadedHeader = valuesOf(m_header);
    m_loadedLines = valuesOf(m_lines);
    m_loadedTemplate = m_template;
    return true;
}

bool DocumentEditor::differsFromLoaded() const
{
    return m_template != m_loadedTemplate || !sameValues(valuesOf(m_header), m_loadedHeader)
        || !sameValues(valuesOf(m_lines), m_loadedLines);
}

// Clears dirty only while loaded and only when no header, line or template value differs from the
// snapshot.
void DocumentEditor::settle()
{
    if (m_state.loaded() && m_state.dirty() && !differsFromLoaded())
        m_state.setDirty(false);
}

namespace {
// A single picker is shared by every editor; setDatePicker swaps it and returns the previous one
// so that the caller can restore it.
DocumentEditor::DatePicker& datePicker()
{
    static DocumentEditor::DatePicker picker;
    return picker;
}
}

DocumentEditor::DatePicker DocumentEditor::setDatePicker(DatePicker picker)
{
    DatePicker old = std::move(datePicker());
    datePicker() = std::move(picker);
    return old;
}

// Works only for a box bound to a date column; with no picker installed, or when the picker
// returns no date, nothing changes and the result is false.
bool DocumentEditor::chooseDate(int box, const QPoint& place, QWidget* parent)
{
    const BoxBinding* b = m_binder.binding(box);
    const ColumnDef* c = b ? m_header.fieldColumn(m_header.fieldIndex(b->column)) : nullptr;
    if (!c || !c->isDate())
        return false;
    if (!datePicker())
        return false;
    const std::optional<QDate> date = datePicker()(m_binder.text(box), place, parent);
    if (!date)
        return false;
    m_binder.setColumn(b->column, *date);
    m_state.changed();
    // A day picked that the stored document already holds changes nothing.
    settle();
    return true;
}

qint32 DocumentEditor::partyKey()
{
    // A blank party value counts as 0.
    return static_cast<qint32>(ToDouble(BlankToZero(m_header.value(m_kind->partyColumn))));
}

bool DocumentEditor::paymentsHidden(const QString& iniPath)
{
    // The setting is read as a number, so "1" and "1.0" hide payments, and text that does not
    // convert reads as 0.
    return Ini::HidePayment().read(iniPath).trimmed().toDouble() == 1;
}

bool DocumentEditor::pickParty()
{
    if (!m_party || !m_party->pick())
        return false;
    m_state.changed();
    return true;
}

bool DocumentEditor::partyTyped(const QString& number)
{
    if (!m_party)
        return false;
    m_party->setNumberText(number);
    if (!m_party->typed())
        return false;
    m_state.changed();
    return true;
}

bool DocumentEditor::leaveBox(int box)
{
    // True here means the binder refused the box's value; the must-be-numeric message is then
    // shown under the box's label caption, or under the box number when the box has no binding.
    if (!m_binder.leaveBox(box, m_config.numberBox))
        return false;
    const BoxBinding* b = m_binder.binding(box);
    const QString caption = m_labels.caption(b ? b->label : box);
    MessageRequest r;
    r.text = AmountText::mustBeNumeric(caption);
    r.title = AmountText::fieldName(caption);
    messages().show(r);
    return true;
}

double DocumentEditor::paidSum()
{
    // Gives 0 for kinds without a paid view and for a document with no key yet.
    if (m_kind->paidView.isEmpty() || m_key <= 0)
        return 0;
    return m_db.scalar(QStringLiteral("SELECT Paid FROM %1 WHERE InvKey = ?").arg(m_kind->paidView), {m_key}, 0)
        .toDouble();
}

DocumentEditor::SaveResult DocumentEditor::save()
{
    // The Storing guard lives until the save returns.
    const Database::Storing storing(m_db);
    return DocumentSave(*this).run();
}

bool DocumentEditor::close()
{
    // The ending asks nothing, and a close question it cut closes as it would:
    // the changes are dropped and named on standard error.
    if (m_state.dirty() && !programExit().ending() && m_config.askBeforeClose
        && !CloseQuestion::ConfirmCloseWithoutSave() && !programExit().ending())
        return false;
    // When the program is ending, unsaved changes are not kept but are noted under the document's
    // name.
    if (m_state.dirty() && programExit().ending())
        programExit().noteUnsaved(this, endingName());
    m_state.setCalcOn(false);
    m_state.setLoaded(false);
    if (m_config.userCaptions)
        m_labels.save(m_iniPath, m_kind->word);
    // Tax defaults are written back only when the header has a current row to read them from.
    if (m_config.taxes != EditorConfig::Taxes::None && m_header.hasCurrent())
        TaxDefaults::save(m_iniPath, m_kind->word, m_header, m_config.taxes == EditorConfig::Taxes::Two);
    return true;
}

QString DocumentEditor::endingName() const
{
    const QString& what = m_kind->caption;
    const QString typed = number().trimmed();
    // The comparison ignores case, so a typed "ab12" matches a taken "AB12".
    const bool taken = !typed.isEmpty() && typed.compare(m_takenNumber, Qt::CaseInsensitive) == 0;
    // The number a new document was given names no stored one.
    if (m_new) {
        if (taken)
            return QStringLiteral("a new %1 (number %2 is taken)").arg(what, typed);
        // For an order typed as "105", this gives "a new order 105"; with nothing typed, trimming
        // gives "a new order".
        return (QStringLiteral("a new ") + what + QLatin1Char(' ') + typed).trimmed();
    }
    const QString stored = (what + QLatin1Char(' ') + m_storedNumber).trimmed();
    if (typed == m_storedNumber)
        return stored;
    // A stored "100" retyped as "101" gives "order 100 (its new number 101)", or the "is taken"
    // form when 101 was refused.
    return taken ? QStringLiteral("%1 (its new number %2 is taken)").arg(stored, typed)
                 : QStringLiteral("%1 (its new number %2)").arg(stored, typed);
}

EditorOutcome DocumentEditor::outcome() const
{
    EditorOutcome o;
    o.needSave = m_needSave;
    o.isNew = m_new;
    o.key = m_key;
    // The number is trimmed, as in endingName().
    o.number = number().trimmed();
    return o;
}
