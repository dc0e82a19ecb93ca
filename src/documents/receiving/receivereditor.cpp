/*
 * Drives a receiving list without widgets by building the shared document editor from the
 * receiving configuration and adding the receiving-only steps on top. A standing check is wired in
 * that re-reads what each purchase-order line still has open. After every load, afterLoad records
 * the number the lines were loaded under, the serial flag and the paid sum, then recalculates
 * stored lists. Header edits, check boxes, options and payments all end in recalc for the landed
 * cost. fromPurchaseOrder copies an order's lines with what other lists have not yet taken,
 * leaving out this list's stored lines by m_loadedNumber.
 */
#include "documents/receiving/receivereditor.h"
#include "app/db/session.h"
#include "app/core/appcontext.h"
#include "app/db/database.h"
#include "app/db/rowset.h"
#include "app/db/rowsetmodel.h"
#include "app/util/conversions.h"
#include "app/db/connectionerrors.h"
#include "documents/calc/receivequantities.h"
#include "app/util/displayformat.h"
#include "documents/editor/documentkind.h"
#include "documents/editor/editortotals.h"
#include "documents/editor/partychooser.h"
#include "documents/editor/queryrow.h"
#include "documents/editor/taxdefaults.h"
#include "documents/receiving/receiverconfig.h"

namespace {

// Starts from the receiving config for the session's formats, attaches the after-load callback,
// then lets the standing check install itself into the config, so the check must already be
// constructed when this runs.
EditorConfig configWith(std::function<void(DocumentEditor&)> loaded, StandingCheck& standing, const Session& session)
{
    EditorConfig c = ReceiverConfig::make(session.formats());
    c.loaded = std::move(loaded);
    standing.install(c);
    return c;
}

double numberOf(const QVariant& v)
{
    return ToDouble(BlankToZero(v));
}

// Header columns written by checkClicked, indexed 0 to 2 in the order of its check boxes;
// checkClicked rejects any other index before indexing.
const char* const kCheckColumns[] = {"CalcTax", "TaxShipping", "Serialized"};

}

// The lambdas capture this before the members exist, but they run only later: when the standing
// check reads open quantities, when a load finishes, and when the commands ask for a
// recalculation.
ReceiverEditor::ReceiverEditor(Database& db, const Session& session, DocumentServices& services,
                               const QString& iniPath)
    : m_services(services)
    , m_standing(db, [this](bool lock, QList<StandingCheck::Item>* items) { return readOpenQuantities(lock, items); })
    , m_editor(configWith([this](DocumentEditor&) { afterLoad(); }, m_standing, session), db, session, services, iniPath)
    , m_commands(m_editor, services, [this] { return recalc(); })
{
}

bool ReceiverEditor::taxRateEnabled()
{
    // CalcTax is read as an integer, so a blank or non-numeric value gives 0 and disables the
    // tax-rate box.
    return m_editor.header().value(QStringLiteral("CalcTax")).toInt() != 0;
}

// Runs at the end of every load, also the one after a save.
void ReceiverEditor::afterLoad()
{
    DocumentEditor& e = m_editor;
    // A new list has no stored lines, so it takes DocumentKinds::newDocumentNumber(); a stored one
    // keeps its trimmed number so later queries can leave out its own stored receipts.
    m_loadedNumber = e.isNew() ? DocumentKinds::newDocumentNumber() : e.number().trimmed();
    m_serialShown = e.header().value(QStringLiteral("Serialized")).toInt() != 0;
    // readPaid must run before recalc, because recalc hands m_paid to the landed-cost calculation.
    readPaid();
    // A stored list holds its figures as the program works them out, as the
    // sale documents do: a value typed back then leaves it as it was loaded.
    if (!e.isNew())
        recalc();
}

void ReceiverEditor::readPaid()
{
    DocumentEditor& e = m_editor;
    // Only a saved list (key above 0) is looked up in the kind's paid view; a new one gets a null
    // value, which numberOf reads as 0, so it is never paid.
    const QVariant paid = e.key() > 0
        ? e.database().scalar(QStringLiteral("SELECT Paid FROM %1 WHERE InvKey = ?").arg(e.kind().paidView), {e.key()})
        : QVariant();
    m_paid = DisplayFormat::apply(paid, m_editor.amountFormat());
    // Paid needs both a non-blank formatted text and a non-zero amount, e.g. a stored Paid of 0
    // still leaves the list unpaid.
    m_isPaid = !m_paid.trimmed().isEmpty() && numberOf(paid) != 0;
    m_status = EditorTotals::paidNote(QStringLiteral("Receiving List"), numberOf(e.header().value(QStringLiteral("Total"))),
                                      numberOf(paid), e.formats());
    // Locks the vendor chooser of a paid list; pickVendor and vendorTyped also refuse while
    // m_isPaid is set.
    if (m_isPaid && e.party())
        e.party()->setLocked(true);
}

// With lock true, the query excludes lines under the header's current number, which inside the
// save's transaction is the one just written. Otherwise it excludes m_loadedNumber. Returns false
// on a failed query or any logged database error.
bool ReceiverEditor::readOpenQuantities(bool lock, QList<StandingCheck::Item>* items)
{
    DocumentEditor& e = m_editor;
    Database& db = e.database();
    const qint32 order = static_cast<qint32>(numberOf(e.header().value(QStringLiteral("POrdKey"))));
    // A list not tied to an order (POrdKey blank or 0) has nothing to check and passes.
    if (order <= 0)
        return true;
    // A second list from the same order waits on the server until this save ends.
    if (lock && db.isPostgres() && !db.query(QStringLiteral("SELECT POrdKey FROM POrder WHERE POrdKey = ? FOR UPDATE"), {order}))
        return false;
    const QString orderNumber = e.header().value(QStringLiteral("POrdNomer")).toString().trimmed();
    // Ordered less what the other receiving lists took of the line. Inside the
    // transaction this list's lines stand under the number just written.
    QVariantList numberBinds;
    // For one order line, this gives its ordered Quantity and the sum received on every other
    // receiving list, keeping rows with a null number. db.ciEquals supplies the comparison text
    // and appends its bind values to numberBinds, which come before the line key in each query.
    const QString sql = QStringLiteral("SELECT d.Quantity, (SELECT SUM(r.ToDayReceiv) FROM ReceiverDetail r "
                                       "WHERE r.POrdDetKey = d.POrdDetKey AND (r.ReceiverNomer IS NULL OR NOT (%1))) "
                                       "FROM POrderDetail d WHERE d.POrdDetKey = ?")
                            .arg(db.ciEquals(QStringLiteral("r.ReceiverNomer"),
                                             lock ? e.number().trimmed() : m_loadedNumber, numberBinds));
    RowSet& lines = e.lines();
    auto field = [&](const char* name) { return lines.fieldIndex(QString::fromLatin1(name)); };
    const QString qty = QStringLiteral("#0.####");
    for (int row = 0; row < lines.rowCount(); ++row) {
        const QVariant line = lines.value(row, field("POrdDetKey"));
        const double taken = numberOf(lines.value(row, field("ToDayReceiv")));
        // Lines without an order-line key, or with nothing received today, add no item; e.g.
        // ToDayReceiv 0 is skipped.
        if (line.isNull() || numberOf(line) <= 0 || taken <= 0)
            continue;
        auto q = db.query(sql, numberBinds + QVariantList{line});
        if (!q)
            return false;
        StandingCheck::Item item;
        item.id = line.toString();
        item.taken = taken;
        // Example: ordered 10 and 7.5 received elsewhere gives open 2.5, while 12 received
        // elsewhere is clamped to 0. If the order line is gone, open stays unset and the message
        // shows 0.
        if (q->next())
            item.open = std::max(0.0, Database::round4(numberOf(q->value(0)) - numberOf(q->value(1))));
        const QString what = QStringLiteral("Purchase Order %1: %2 of %3")
                                 .arg(orderNumber, DisplayFormat::apply(item.open.value_or(0), qty),
                                      lines.value(row, field("ProductCode")).toString().trimmed());
        // Both texts go to the standing check: over asks to confirm receiving more than stands
        // open, and changed reports that the open figure moved while the user was being asked.
        item.over = QStringLiteral("%1 stand open now, and this Receiving List receives %2. Save anyway?")
                        .arg(what, DisplayFormat::apply(taken, qty));
        item.changed = QStringLiteral("%1 stand open now: another user received from the order while you were asked. "
                                      "Save again to be asked about the new figure.")
                           .arg(what);
        *items << item;
    }
    // An error logged during the loop fails the read even when every query returned a result.
    return db.errors().isEmpty();
}

QString ReceiverEditor::gridCaption(const QString& field)
{
    if (m_fixedCaptions)
        return ReceiverConfig::fixedCaption(field);
    const int label = ReceiverConfig::labelOfField(field);
    // Fields with a label index take the user's label caption; the others fall back to the fixed
    // caption.
    return label >= 0 ? m_editor.labels().caption(label) : ReceiverConfig::fixedCaption(field);
}

QString ReceiverEditor::lineText(const char* field, bool amount)
{
    RowSet& lines = m_editor.lines();
    if (!lines.hasCurrent())
        return {};
    const QVariant v = lines.value(QString::fromLatin1(field));
    // Amounts follow the editor's amount format; quantities show up to four decimals through the
    // #0.#### pattern.
    return amount ? DisplayFormat::apply(v, m_editor.amountFormat()) : DisplayFormat::apply(v, QStringLiteral("#0.####"));
}

QString ReceiverEditor::orderedText()
{
    return lineText("Quantity", false);
}

QString ReceiverEditor::receivedBeforeText()
{
    return lineText("Received", false);
}

QString ReceiverEditor::orderPriceText()
{
    return lineText("UnitPrice", true);
}

bool ReceiverEditor::recalc()
{
    // Delegates to EditorTotals::landedCost with the current paid text; this result is also what
    // m_commands gets through the callback set up in the constructor.
    return EditorTotals::landedCost(m_editor, m_paid);
}

void ReceiverEditor::boxEdited(int box, const QString& text)
{
    // Nothing is stored until the editor reports it is loaded, so filling the boxes during a load
    // does not mark the list changed.
    if (!m_editor.state().loaded())
        return;
    m_editor.binder().setText(box, text);
    // Only boxes 11 to 19 trigger a recalculation; any other box just stores its text.
    if (box >= 11 && box <= 19)
        recalc();
    m_editor.state().changed();
}

// Lays the grid out again as after the print options: the fixed captions.
void ReceiverEditor::layOutGrid()
{
    // Only sets the flag; from then on gridCaption returns the fixed captions, which the window
    // applies on its next showGrid.
    m_fixedCaptions = true;
}

void ReceiverEditor::checkClicked(int index, bool on, bool byMouse)
{
    if (index < 0 || index > 2)
        return;
    // The column is written even before the list has loaded, but only a loaded list goes on to
    // recalc or mark itself changed.
    m_editor.binder().setColumn(QString::fromLatin1(kCheckColumns[index]), on ? 1 : 0);
    if (!m_editor.state().loaded())
        return;
    // Indexes 0 and 1 feed the totals, so they recalc and return.
    if (index < 2) {
        recalc();
        return;
    }
    // A key press still stores Serialized but leaves the shown column as it was; switching serial
    // on by mouse also moves the grid to fixed captions.
    if (byMouse) {
        m_serialShown = on;
        if (on)
            layOutGrid();
    }
    m_editor.state().changed();
}

void ReceiverEditor::setOrderLink(qint32 key, const QString& number)
{
    m_editor.binder().setColumn(QStringLiteral("POrdKey"), key);
    m_editor.binder().setColumn(QStringLiteral("POrdNomer"), number);
}

bool ReceiverEditor::pickVendor()
{
    PartyChooser* p = m_editor.party();
    // Kept so that a change of vendor can be detected after the picker closes.
    const qint32 before = m_editor.partyKey();
    // A paid list keeps its vendor, whichever way the picker is asked for.
    if (!p || m_isPaid || !p->pick())
        return false;
    // Another vendor's goods are not received under this purchase order.
    if (m_editor.partyKey() != before && numberOf(m_editor.header().value(QStringLiteral("POrdKey"))) > 0)
        setOrderLink(-1, QString());
    m_editor.state().changed();
    return true;
}

bool ReceiverEditor::vendorTyped(const QString& number)
{
    PartyChooser* p = m_editor.party();
    if (!p || m_isPaid)
        return false;
    p->setNumberText(number);
    if (!p->typed())
        return false;
    m_editor.state().changed();
    return true;
}

bool ReceiverEditor::fromPurchaseOrder()
{
    DocumentEditor& e = m_editor;
    Database& db = e.database();
    const qint32 vendor = m_editor.partyKey();
    // Passes the vendor key when one is set and -1 otherwise; a returned key of 0 or less ends
    // without any change.
    const qint32 key = m_editor.services().pickDocument(QStringLiteral("POrder"), vendor > 0 ? vendor : -1);
    if (key <= 0)
        return false;

    auto found = db.query(QStringLiteral("SELECT POrdNomer, Vendor FROM POrder WHERE POrdKey = ?"), {key});
    if (!found) {
        // The errors are shown and then cleared, so they do not linger into the errors().isEmpty()
        // check of a later readOpenQuantities.
        ConnectionErrors::ShowConnectionErrors(db);
        db.clearErrors();
        return false;
    }
    // The row is read with lower-case keys; an order that is not found leaves the vendor and the
    // link untouched.
    const QVariantMap order = QueryRow::first(std::move(found));
    if (!order.isEmpty()) {
        e.binder().setColumn(QStringLiteral("Vendor"), order.value(QStringLiteral("vendor")));
        setOrderLink(key, order.value(QStringLiteral("pordnomer")).toString());
    }
    // The vendor's boxes show the order's vendor (one blank each when it has none).
    PartyChooser* party = e.party();
    party->setNumberText(QStringLiteral(" "));
    party->load();
    // The list is marked dirty before the question, so answering No keeps the vendor and order
    // link already written.
    e.state().setDirty(true);

    MessageRequest ask;
    ask.text = QStringLiteral("Are you sure you want to replace records of this Receiving List?");
    ask.title = QStringLiteral("Replace POrder  ");
    ask.buttons = MsgButtons::YesNo;
    ask.icon = MsgIcon::Question;
    ask.defaultButton = MsgResult::No;
    ask.helpContext = 1000;
    if (messages().show(ask) != MsgResult::Yes)
        return false;

    e.binder().setColumn(QStringLiteral("POrdKey"), key);
    // What other receiving lists took of each order line; this list's own
    // stored lines are being replaced, so they do not count.
    QVariantList binds;
    // Each ciEquals call appends to binds in turn, matching the order of %1 and %2 in the SQL
    // text.
    const QString otherLists = db.ciEquals(QStringLiteral("r.ReceiverNomer"), m_loadedNumber, binds);
    const QString ofOrder = db.ciEquals(QStringLiteral("d.POrdNomer"),
                                        e.header().value(QStringLiteral("POrdNomer")).toString().trimmed(), binds);
    const QString sql =
        QStringLiteral("SELECT d.POrdDetKey, d.ProductKey, d.ProductCode, d.Description, d.Taxable, d.Quantity, "
                       "d.UnitPrice, d.POrdNomer, SUM(r.ToDayReceiv) AS Received "
                       "FROM POrderDetail d LEFT JOIN ReceiverDetail r ON r.POrdDetKey = d.POrdDetKey "
                       "AND (r.ReceiverNomer IS NULL OR NOT (%1)) WHERE %2 "
                       "GROUP BY d.POrdDetKey, d.ProductKey, d.ProductCode, d.Description, d.Taxable, d.Quantity, "
                       "d.UnitPrice, d.POrdNomer ORDER BY d.POrdDetKey")
            .arg(otherLists, ofOrder);
    auto q = db.query(sql, binds);
    if (!q) {
        ConnectionErrors::ShowConnectionErrors(db);
        db.clearErrors();
        return false;
    }
    // The former lines leave the line set now and the database at the save.
    RowSet& lines = e.lines();
    while (lines.rowCount() > 0)
        lines.deleteRow(0);
    auto field = [&](const char* name) { return lines.fieldIndex(QString::fromLatin1(name)); };
    while (q->next()) {
        // Ordered Quantity and the other lists' Received sum (null when no row joined) are turned
        // into the ordered, received-before and to-receive figures.
        const ReceiveQuantities::Result r = ReceiveQuantities::compute(q->value(5), q->value(8));
        const int row = lines.addNew();
        lines.setValue(row, field("POrdDetKey"), q->value(0));
        lines.setValue(row, field("ProductCode"), q->value(2));
        lines.setValue(row, field("Description"), q->value(3));
        lines.setValue(row, field("Taxable"), q->value(4));
        lines.setValue(row, field("ProductKey"), q->value(1));
        lines.setValue(row, field("Quantity"), r.ordered);
        lines.setValue(row, field("UnitPrice"), numberOf(q->value(6)));
        lines.setValue(row, field("Received"), r.receivedBefore);
        // The receiving price starts at the order's unit price.
        lines.setValue(row, field("ReceivPrice"), numberOf(q->value(6)));
        lines.setValue(row, field("ToDayReceiv"), r.toReceive);
    }
    if (lines.rowCount() > 0)
        lines.moveFirst();
    // The model is reloaded because the rows were changed directly in the row set, and only then
    // are the totals recomputed.
    e.lineModel().reload();
    recalc();
    return true;
}

void ReceiverEditor::options()
{
    DocumentEditor& e = m_editor;
    const QString section = e.kind().word;
    // Labels and tax defaults are written to the settings file before the options output runs and
    // read back after it, so the open list takes whatever the options leave.
    e.labels().save(e.iniPath(), section);
    TaxDefaults::save(e.iniPath(), section, e.header(), false);
    m_services.output(DocumentServices::Output::Options, section, e.key());
    e.labels().load(e.iniPath(), section);
    layOutGrid();
    TaxDefaults::load(e.iniPath(), section, e.header(), false);
    e.binder().refresh();
    // Serialized may have changed with the loaded tax defaults, so the shown serial column is read
    // again.
    m_serialShown = e.header().value(QStringLiteral("Serialized")).toInt() != 0;
    e.state().changed();
    recalc();
}

void ReceiverEditor::showPayments()
{
    DocumentEditor& e = m_editor;
    const qint32 key = static_cast<qint32>(numberOf(e.header().value(e.kind().keyColumn)));
    // BlankToSpace is applied to the number column before it is passed on as text.
    const QString number = BlankToSpace(e.header().value(e.kind().numberColumn)).toString();
    if (!m_services.showPayments(QStringLiteral("PaymentVen"), key, number, m_editor.partyKey()))
        return;
    // The new paid sum changes the balance shown, not the list.
    const bool dirty = e.state().dirty();
    readPaid();
    recalc();
    e.state().setDirty(dirty);
}
