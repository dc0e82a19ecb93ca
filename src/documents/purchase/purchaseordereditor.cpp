/*
 * Implements the purchase order's logic around a DocumentEditor configured by PurchaseOrderConfig.
 * The constructor installs afterLoad as the config's loaded hook and recalc as the command
 * object's recompute callback, so both run inside the shared machinery. afterLoad sums the order's
 * Receiver rows, finds the last receipt date, reads the paid sum, builds the status note and locks
 * the vendor once anything was received or paid. While that lock holds, pickVendor and vendorTyped
 * return false without doing anything. Box edits, check clicks, options and the payments view end
 * in recalc, which applies the order's totals rules with the paid text passed in.
 */
#include "documents/purchase/purchaseordereditor.h"
#include "app/db/session.h"
#include "app/db/database.h"
#include "app/util/conversions.h"
#include "documents/calc/documenttotals.h"
#include "app/util/displayformat.h"
#include "documents/editor/documentkind.h"
#include "documents/editor/editortotals.h"
#include "documents/editor/partychooser.h"
#include "documents/editor/queryrow.h"
#include "documents/editor/taxdefaults.h"
#include "documents/purchase/purchaseorderconfig.h"

namespace {

EditorConfig configWith(std::function<void(DocumentEditor&)> loaded, const Session& session)
{
    // The loaded hook is attached to a freshly made config, so PurchaseOrderConfig itself stays
    // free of editor callbacks.
    EditorConfig c = PurchaseOrderConfig::make(session.formats());
    c.loaded = std::move(loaded);
    return c;
}

const char* const kReceivedNote = "You already have received under this POrder";

}

// m_commands is built from m_editor, so it must stay declared after m_editor.
PurchaseOrderEditor::PurchaseOrderEditor(Database& db, const Session& session, DocumentServices& services)
    : m_services(services)
    , m_editor(configWith([this](DocumentEditor&) { afterLoad(); }, session), db, session, services)
    , m_commands(m_editor, services, [this] { return recalc(); })
{
}

bool PurchaseOrderEditor::taxRateEnabled()
{
    return m_editor.header().value(QStringLiteral("CalcTax")).toInt() != 0;
}

void PurchaseOrderEditor::readPaid()
{
    m_paid = DisplayFormat::apply(m_editor.paidSum(), m_editor.amountFormat());
}

// Runs at the end of every load, also the one after a save.
void PurchaseOrderEditor::afterLoad()
{
    DocumentEditor& e = m_editor;
    m_status.clear();
    double received = 0;
    // A new order has no Receiver rows: received stays 0, so receipts never lock its vendor, and
    // box 18 shows its PaidAmount instead.
    if (e.isNew()) {
        m_received = DisplayFormat::apply(e.header().value(QStringLiteral("PaidAmount")), e.amountFormat());
    } else {
        // The date of the last receipt is the latest date of the order's receiving lists.
        const QVariantMap sums = QueryRow::first(e.database().query(
            QStringLiteral("SELECT SUM(Total) AS Received, MAX(Date) AS LastDate FROM Receiver WHERE POrdKey = ?"),
            {e.key()}));
        const QVariant sum = sums.value(QStringLiteral("received"));
        received = sum.toDouble();
        m_received = DisplayFormat::apply(sum, e.amountFormat());
        QVariant last = sums.value(QStringLiteral("lastdate"));
        // A date that comes back as text is cut to its first ten characters and parsed as an ISO
        // date.
        if (!last.isNull() && last.typeId() != QMetaType::QDate && last.typeId() != QMetaType::QDateTime)
            last = QDate::fromString(last.toString().left(10), Qt::ISODate);
        // With no receipts MAX(Date) is null, which clears DateReceived.
        e.binder().setColumn(QStringLiteral("DateReceived"), last.isNull() ? QVariant() : QVariant(last.toDate()));
    }
    readPaid();
    const double paidSum = e.paidSum();
    // Any non-zero paid sum, including a negative one, counts as paid.
    const bool paid = paidSum != 0;
    m_status = EditorTotals::paidNote(QStringLiteral("POrder"),
                                      ToDouble(BlankToZero(e.header().value(QStringLiteral("Total")))), paidSum,
                                      e.formats());
    // The received note is appended after a space when paidNote already produced text, and stands
    // alone otherwise.
    if (received != 0)
        m_status = m_status.isEmpty() ? QString::fromLatin1(kReceivedNote)
                                      : m_status + QLatin1Char(' ') + QString::fromLatin1(kReceivedNote);
    m_vendorLocked = paid || received != 0;
    if (e.party())
        e.party()->setLocked(m_vendorLocked || e.party()->locked());
}

bool PurchaseOrderEditor::recalc()
{
    const DocumentTotals::Rules rules{DocumentTotals::TaxableMatch::YExact, true, 2};
    return EditorTotals::documentTotals(m_editor, rules, m_paid);
}

void PurchaseOrderEditor::boxEdited(int box, const QString& text)
{
    // Edits arriving before a document is loaded are dropped.
    if (!m_editor.state().loaded())
        return;
    m_editor.binder().setText(box, text);
    // Amount boxes 11–19, 23 and 24 recompute the totals. For example, typing in Shipping (14)
    // reruns recalc, while a Reference (9) edit only marks the order changed.
    if ((box >= 11 && box <= 19) || box == 23 || box == 24)
        recalc();
    else
        m_editor.state().changed();
}

void PurchaseOrderEditor::checkClicked(const QString& column, bool on)
{
    // The column is written even before a load, but the totals only run on a loaded order.
    m_editor.binder().setColumn(column, on ? 1 : 0);
    if (m_editor.state().loaded())
        recalc();
}

bool PurchaseOrderEditor::pickVendor()
{
    // The short-circuit keeps a locked vendor from opening the picker at all.
    return !m_vendorLocked && m_editor.pickParty();
}

bool PurchaseOrderEditor::vendorTyped(const QString& number)
{
    return !m_vendorLocked && m_editor.partyTyped(number);
}

void PurchaseOrderEditor::options()
{
    DocumentEditor& e = m_editor;
    const QString section = e.kind().word;
    // The current captions and tax defaults are written under the kind's section before the
    // options output runs, so it starts from what the open order shows. They are read back
    // afterwards, because options may have changed them.
    e.labels().save(section);
    TaxDefaults::save(section, e.header());
    m_services.output(DocumentServices::Output::Options, section, e.key());
    e.labels().load(section);
    TaxDefaults::load(section, e.header());
    e.binder().refresh();
    recalc();
}

void PurchaseOrderEditor::showReceived()
{
    m_services.showPayments(QStringLiteral("Received"), m_editor.key(), m_editor.number().trimmed(), m_editor.partyKey());
}

void PurchaseOrderEditor::showPayments()
{
    // A false return means nothing was saved, so the paid sum is left alone.
    if (!m_services.showPayments(QStringLiteral("PaymentVenOrd"), m_editor.key(), m_editor.number().trimmed(),
                                 m_editor.partyKey()))
        return;
    // The new paid sum changes the balance shown, not the order.
    const bool dirty = m_editor.state().dirty();
    readPaid();
    recalc();
    // recalc may mark the order dirty. Restoring the earlier flag keeps a payment made elsewhere
    // from asking for a save.
    m_editor.state().setDirty(dirty);
}
