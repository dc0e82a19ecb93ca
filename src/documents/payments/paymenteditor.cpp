/*
 * Runs one payment window over a shared DocumentEditor, in a mode that decides the customer or
 * vendor side, the views documents come from and what outputs print. The editor's config carries
 * hooks back here: every load ends in afterLoad, and a save's transaction calls writeBalances.
 * afterLoad keeps the documents and amounts the rows held (m_stored) so the save can set the
 * balances of documents dropped and added. Once a payment holds a document row or was opened for
 * one party, that party can no longer be picked or typed.
 */
#include "documents/payments/paymenteditor.h"
#include "app/db/database.h"
#include "app/db/session.h"
#include "app/db/rowsetmodel.h"
#include "app/util/conversions.h"
#include "documents/editor/documentkind.h"
#include "documents/editor/editortotals.h"
#include "documents/editor/lineeditor.h"
#include "documents/editor/partychooser.h"
#include "documents/editor/queryrow.h"
#include "documents/payments/paymentconfig.h"
#include "documents/payments/paymentstanding.h"

namespace {

// The vendor side pays receiving lists and purchase orders, not invoices.
QString connectedText(bool vendor)
{
    return vendor ? QStringLiteral("This payment is already connected to the documents")
                  : QStringLiteral("This payment is already connected to the invoices");
}

// Starts from PaymentConfig::make, sets the load and in-transaction hooks, and lets the standing
// check add its own hooks to the same config.
EditorConfig configWith(const QString& mode, const NumberFormats& formats, std::function<void(DocumentEditor&)> loaded,
                        std::function<bool(DocumentEditor&)> writes, StandingCheck& standing)
{
    EditorConfig c = PaymentConfig::make(mode, formats);
    c.loaded = std::move(loaded);
    c.inTransaction = std::move(writes);
    standing.install(c);
    // Both dates of a new payment are today.
    c.newHeader = [](DocumentEditor& e) { e.header().setValue(QStringLiteral("DatePaid"), e.header().value(QStringLiteral("Date"))); };
    return c;
}

}

// The lambdas capture this and reach m_editor only when called; m_editor's config installs
// m_standing, which must be constructed before m_editor is.
PaymentEditor::PaymentEditor(const QString& mode, Database& db, const Session& session, DocumentServices& services)
    : m_mode(PaymentMode::of(mode))
    , m_services(services)
    , m_standing(db, [this](bool lock, QList<StandingCheck::Item>* items) {
        return PaymentStanding::read(m_editor, lock, items);
    })
    , m_editor(configWith(
                   mode, session.formats(), [this](DocumentEditor&) { afterLoad(); }, [this](DocumentEditor&) { return writeBalances(); },
                   m_standing),
               db, session, services)
{
}

// Label 19 is the deposit box's; a labels load restores its stored text, so this runs after every
// load and after options.
void PaymentEditor::creditCaption()
{
    // The vendor side calls the deposit a credit, whatever the settings say.
    if (m_mode.vendor)
        m_editor.labels().setCaption(19, QStringLiteral("Credit:"));
}

bool PaymentEditor::partyLocked() const
{
    return m_locked;
}

bool PaymentEditor::rowPending()
{
    return m_editor.lineEditor().lineAdded();
}

// A blank customer reads as 0, the value output and chooseDocument treat as no party.
qint32 PaymentEditor::partyKey()
{
    return static_cast<qint32>(ToDouble(BlankToZero(m_editor.header().value(QStringLiteral("Customer")))));
}

// Runs at the end of every load, also the one after a save.
void PaymentEditor::afterLoad()
{
    DocumentEditor& e = m_editor;
    creditCaption();
    RowSet& rows = e.lines();
    // Taken before any blank row is added, so it holds only the rows as stored; writeBalances adds
    // to it what the rows hold at save time.
    m_stored = DocumentBalance::named(rows);
    const bool stored = rows.rowCount() > 0;
    m_status = stored ? connectedText(m_mode.vendor) : QString();
    m_locked = stored || m_request.party > 0;
    // A payment with no rows gets one blank row carrying its number, the row a document is later
    // picked into; the grid is reloaded to show it.
    if (!stored) {
        rows.addNew();
        rows.setValue(QStringLiteral("PaymentNomer"), e.number());
        e.lineModel().reload();
    }
    rows.moveFirst();
    recalc();
}

bool PaymentEditor::load(const EditorRequest& request)
{
    m_request = request;
    if (!m_editor.load(request))
        return false;
    // Only a new payment opened for a document (request.document > 0) goes on; others stay as
    // loaded.
    if (!m_editor.isNew() || request.document <= 0)
        return true;
    // A new payment for one document: its row, the open balance applied.
    const QVariantMap doc = document(m_mode.forDocument.view, request.document);
    if (doc.isEmpty())
        return true;
    RowSet& rows = m_editor.lines();
    // The blank row afterLoad added is reused rather than a second one added.
    const int row = rows.hasCurrent() ? rows.bookmark() : rows.addNew();
    fillRow(row, doc, m_mode.forDocument.rowKind);
    // The header's paid amount takes the row's applied amount, the whole open balance.
    m_editor.binder().setColumn(QStringLiteral("PaidAmount"), rows.value(row, rows.fieldIndex(QStringLiteral("PaidAmount"))));
    m_editor.lineModel().reload();
    recalc();
    m_locked = true;
    m_editor.state().setDirty(true);
    return true;
}

// A document a row was taken from owes more now, one added owes less.
bool PaymentEditor::writeBalances()
{
    return DocumentBalance::refresh(m_editor.database(), m_editor.formats(), m_stored + DocumentBalance::named(m_editor.lines()));
}

DocumentEditor::SaveResult PaymentEditor::save()
{
    return m_editor.save();
}

bool PaymentEditor::recalc()
{
    return EditorTotals::paymentTotals(m_editor);
}

// The binder takes the text even during a load; totals and the change mark wait until loading is
// over, and of the boxes only the deposit moves the totals here.
void PaymentEditor::boxEdited(int box, const QString& text)
{
    // The number never holds blanks at its ends, whatever the state.
    const QString shown = box == PaymentConfig::NumberBox ? text.trimmed() : text;
    m_editor.binder().setText(box, shown);
    if (!m_editor.state().loaded())
        return;
    if (box == PaymentConfig::DepositBox)
        recalc();
    m_editor.state().changed();
}

bool PaymentEditor::boxLeft(int box)
{
    return m_editor.leaveBox(box);
}

void PaymentEditor::cellEdited(int row, const QString& field)
{
    Q_UNUSED(field);
    RowSet& rows = m_editor.lines();
    // A row without InvKey holds no document yet, so editing it locks nothing and marks no change.
    if (row < 0 || row >= rows.rowCount() || rows.value(row, rows.fieldIndex(QStringLiteral("InvKey"))).isNull())
        return;
    documentApplied();
}

void PaymentEditor::documentApplied()
{
    m_locked = true;
    m_status = connectedText(m_mode.vendor);
    recalc();
    m_editor.state().setDirty(true);
}

void PaymentEditor::setTemplateOption(bool on)
{
    m_editor.setTemplateOption(on);
}

// The dirty flag is read before and put back after, so the added row alone never marks the payment
// changed.
int PaymentEditor::newItem()
{
    // A row added is no change yet: it waits for a document.
    EditorState& state = m_editor.state();
    const bool dirty = state.dirty();
    const int row = m_editor.lineEditor().newItem(m_editor.number());
    state.setDirty(dirty);
    return row;
}

bool PaymentEditor::deleteRow()
{
    if (!m_editor.lineEditor().deleteCurrent())
        return false;
    recalc();
    m_editor.state().setDirty(true);
    return true;
}

// fillRow and chooseDocument read this map's keys in lower case; an empty map means no document
// with that key.
QVariantMap PaymentEditor::document(const QString& view, qint32 key)
{
    // The view comes from the mode table, never from outside.
    return QueryRow::first(m_editor.database().query(
        QStringLiteral("SELECT InvKey, InvNomer, Date, BalanceDue, Customer, CustomNomer, CompanyName FROM %1 "
                       "WHERE InvKey = ?")
            .arg(view),
        {key}));
}

void PaymentEditor::fillRow(int row, const QVariantMap& doc, const QString& rowKind)
{
    RowSet& rows = m_editor.lines();
    auto set = [&](const char* field, const QVariant& value) {
        rows.setValue(row, rows.fieldIndex(QString::fromLatin1(field)), value);
    };
    // A blank balance counts as 0; the applied amount starts as the whole balance, e.g. a balance
    // of 250 applies 250.
    const double balance = ToDouble(BlankToZero(doc.value(QStringLiteral("balancedue"))));
    set("PaymentNomer", m_editor.number());
    set("Payment", rowKind);
    set("InvKey", ToDouble(BlankToZero(doc.value(QStringLiteral("invkey")))));
    set("InvNomer", BlankToSpace(doc.value(QStringLiteral("invnomer"))));
    set("Date", doc.value(QStringLiteral("date")));
    set("BalanceDue", balance);
    set("PaidAmount", balance);
}

bool PaymentEditor::chooseDocument(bool orders)
{
    // orders picks the mode's order source, otherwise its invoice source; each brings its own
    // picker, view and row kind.
    const PaymentMode::Source& source = orders ? m_mode.orderButton : m_mode.invoiceButton;
    const qint32 key = m_services.pickDocument(source.picker, partyKey());
    // A key of 0 or less means the picker was left without a choice.
    if (key <= 0)
        return false;
    const QVariantMap doc = document(source.view, key);
    if (doc.isEmpty())
        return false;
    RowSet& rows = m_editor.lines();
    const int row = rows.hasCurrent() ? rows.bookmark() : rows.addNew();
    // The payment belongs to the party of the documents it pays.
    const qint32 party = static_cast<qint32>(ToDouble(BlankToZero(doc.value(QStringLiteral("customer")))));
    // A document of another party moves the payment to that party, when the editor has a party
    // chooser to reload.
    if (party != partyKey() && m_editor.party()) {
        m_editor.binder().setColumn(QStringLiteral("Customer"), party);
        m_editor.party()->load();
    }
    fillRow(row, doc, source.rowKind);
    // The filled row is made current again, so the grid's cursor stays on it.
    rows.setBookmark(row);
    m_editor.lineModel().reload();
    documentApplied();
    return true;
}

bool PaymentEditor::pickParty()
{
    return !m_locked && m_editor.pickParty();
}

bool PaymentEditor::partyTyped(const QString& number)
{
    return !m_locked && m_editor.partyTyped(number);
}

bool PaymentEditor::output(DocumentServices::Output what)
{
    // Nothing is printed or previewed for a payment without a party.
    if (partyKey() == 0)
        return false;
    RowSet& rows = m_editor.lines();
    const int row = rows.hasCurrent() ? rows.bookmark() : -1;
    m_services.output(what, m_mode.tableKind, m_editor.key());
    // The current row is put back afterwards only while that row number still exists.
    if (row >= 0 && row < rows.rowCount())
        rows.setBookmark(row);
    return true;
}

bool PaymentEditor::print()
{
    return output(DocumentServices::Output::Print);
}

bool PaymentEditor::preview()
{
    return output(DocumentServices::Output::Preview);
}

void PaymentEditor::email()
{
    m_services.output(DocumentServices::Output::Email, m_mode.tableKind, m_editor.key());
}

void PaymentEditor::editTemplate()
{
    m_services.output(DocumentServices::Output::Template, m_mode.tableKind, m_editor.key());
}

void PaymentEditor::options()
{
    // The labels are saved under the kind's word before the options open and read back after, then
    // the vendor caption is set again over them.
    const QString section = m_editor.kind().word;
    m_editor.labels().save(section);
    m_services.output(DocumentServices::Output::Options, section, m_editor.key());
    m_editor.labels().load(section);
    creditCaption();
}
