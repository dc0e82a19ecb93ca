/*
 * Wraps a DocumentEditor for one sale document, an invoice or an order (told apart by the kind
 * string), and adds the sale rules: totals with a Y taxable mark in any case, the paid and sold
 * sums read from the database, a locked customer once money is recorded, stock warnings on filled
 * lines, and importing a sale order into an invoice. The constructor hooks callbacks into the
 * EditorConfig, plus a payment-move step for invoices, so the editor calls back here during loads
 * and saves. The window calls the public commands and then redraws; commands that change figures
 * call recompute, and most also mark the state changed.
 */
#include "documents/sales/saledocument.h"
#include "app/db/session.h"
#include "app/core/appcontext.h"
#include "app/db/database.h"
#include "app/db/rowset.h"
#include "app/db/rowsetmodel.h"
#include "app/settings/settingskeys.h"
#include "app/util/conversions.h"
#include "app/db/connectionerrors.h"
#include "documents/calc/documenttotals.h"
#include "documents/calc/saleorderimport.h"
#include "app/util/displayformat.h"
#include "documents/editor/documentkind.h"
#include "documents/editor/editortotals.h"
#include "documents/editor/lineeditor.h"
#include "documents/editor/partychooser.h"
#include "documents/editor/paymentmove.h"
#include "documents/editor/queryrow.h"
#include "documents/editor/taxdefaults.h"
#include "documents/sales/saledocumentconfig.h"
#include "documents/sales/stockcheck.h"
#include <utility>

namespace {

// Turns a blank value into 0 before converting it to a number, so an empty database field counts
// as zero.
double numberOf(const QVariant& v)
{
    return ToDouble(BlankToZero(v));
}

}

SaleDocument::SaleDocument(const QString& kind, Database& db, const Session& session, DocumentServices& services,
                           const QString& iniPath)
    : m_kind(kind)
    , m_db(db)
    , m_services(services)
{
    // The hooks capture this, so they are set before the config is moved into the editor; m_editor
    // is a member, so the editor never outlives this object.
    EditorConfig c = SaleDocumentConfig::make(kind, db, session.formats());
    // Every line the editor fills gets a stock check.
    c.lines.afterFill = [this](int row) { checkStock(row); };
    c.loaded = [this](DocumentEditor&) { loaded(); };
    c.prepareLines = [](DocumentEditor& e) { e.lineEditor().dropTrailingBlankLine(); };
    c.beforeWrite = [this](DocumentEditor& e) {
        // The header remembers whether prices come from extensions.
        e.header().setValue(QStringLiteral("Payment"), m_priceFromExtension ? QStringLiteral("Y") : QStringLiteral(" "));
        // An invoice whose order number box is blank stores OrdKey -1, so readSold's sum, which
        // groups invoices by OrdKey, never counts it toward an order.
        if (!isOrder() && e.binder().text(SaleDocumentConfig::OrderNumberBox).trimmed().isEmpty())
            e.header().setValue(QStringLiteral("OrdKey"), -1);
    };
    // Only invoices get the payment-move step.
    if (!SaleDocumentConfig::isOrder(kind))
        c.steps << PaymentMove::step(PaymentTransfer::Target::InvoiceFromOrder);
    m_editor = std::make_unique<DocumentEditor>(std::move(c), db, session, services, iniPath);
}

SaleDocument::~SaleDocument() = default;

bool SaleDocument::isOrder() const
{
    return SaleDocumentConfig::isOrder(m_kind);
}

bool SaleDocument::load(const EditorRequest& request)
{
    return m_editor->load(request);
}

void SaleDocument::loadCaptions()
{
    LabelCaptions& labels = m_editor->labels();
    labels.load(m_editor->iniPath(), m_kind);
    // Label 1 always shows the kind's number caption, whatever the ini file holds.
    labels.setCaption(1, SaleDocumentConfig::numberCaption(m_kind));
}

QString SaleDocument::caption(int label) const
{
    return m_editor->labels().caption(label);
}

// Runs inside every load, the reload after a save included.
void SaleDocument::loaded()
{
    DocumentEditor& e = *m_editor;
    // The status is cleared on each load, so a lock message from an earlier load does not linger;
    // readSold and readPaid set it again when money is recorded.
    m_status.clear();
    m_extensionFormat = e.amountFormat();
    e.labels().setCaption(1, SaleDocumentConfig::numberCaption(m_kind));
    // Payment holds Y when prices come from extensions, the same field that beforeWrite writes
    // back.
    m_priceFromExtension = BlankToSpace(e.header().value(QStringLiteral("Payment"))).toString() == QLatin1String("Y");
    readSold();
    readPaid();
    // New documents are not recomputed on load.
    if (!e.isNew())
        recompute();
}

void SaleDocument::lockCustomer(const QString& status)
{
    // With no party chooser, only the status text is set.
    if (PartyChooser* p = m_editor->party())
        p->setLocked(true);
    m_status = status;
}

void SaleDocument::readSold()
{
    // soldText is reset first and stays empty for invoices and new orders, and the window then
    // hides the sold row.
    m_soldText.reset();
    DocumentEditor& e = *m_editor;
    if (!isOrder() || e.isNew())
        return;
    // Sums the totals of every invoice whose OrdKey is this order's key; any sum other than zero
    // locks the customer.
    const QVariant sold = m_db.scalar(
        QStringLiteral("SELECT SUM(Total) AS Received FROM Invoice WHERE OrdKey = ? GROUP BY OrdKey"), {e.key()});
    m_soldText = DisplayFormat::apply(sold, e.amountFormat());
    if (numberOf(sold) != 0)
        lockCustomer(QStringLiteral("You already have sold under this Order "));
}

void SaleDocument::readPaid()
{
    const DocumentKind& k = m_editor->kind();
    const qint32 key = m_editor->key();
    // Only stored documents (key above 0) are looked up, in the paid view named by the kind; any
    // other key gives an empty value, which counts as zero.
    const QVariant paid = key > 0
        ? m_db.scalar(QStringLiteral("SELECT Paid FROM %1 WHERE InvKey = ?").arg(k.paidView), {key})
        : QVariant();
    m_paidText = DisplayFormat::apply(paid, m_editor->amountFormat());
    // When both sums are set, readPaid runs after readSold in loaded, so its note is the status
    // that stays.
    if (numberOf(paid) != 0)
        lockCustomer(EditorTotals::paidNote(isOrder() ? QStringLiteral("Order") : QStringLiteral("Invoice"),
                                            numberOf(m_editor->header().value(QStringLiteral("Total"))), numberOf(paid),
                                            m_editor->formats()));
}

bool SaleDocument::hidePayment() const
{
    // Read from the ini file on each call; only a value of 1, after trimming, hides the payment
    // controls.
    return Ini::HidePayment().read(m_editor->iniPath()).trimmed() == QLatin1String("1");
}

bool SaleDocument::serialShown() const
{
    return m_editor->header().value(QStringLiteral("Serialized")).toInt() != 0;
}

bool SaleDocument::taxRateEnabled() const
{
    return m_editor->header().value(QStringLiteral("CalcTax")).toInt() != 0;
}

bool SaleDocument::recompute()
{
    DocumentTotals::Rules rules;
    rules.taxable = DocumentTotals::TaxableMatch::YAnyCase;
    // The paid text and the price-from-extension flag both feed the totals.
    return EditorTotals::documentTotals(*m_editor, rules, m_paidText, m_priceFromExtension);
}

void SaleDocument::boxEdited(int box, const QString& text)
{
    DocumentEditor& e = *m_editor;
    // The text is always stored; before the document has loaded, nothing is recomputed or marked
    // changed, so filling boxes during a load leaves it clean.
    e.binder().setText(box, text);
    if (!e.state().loaded())
        return;
    switch (box) {
    // Only these totals boxes recompute: for example, an edit to box 13 or 17 is stored and marks
    // the document changed, but the totals stay as they were.
    case 11: case 12: case 14: case 15: case 16: case 23: case 24:
        recompute();
        break;
    default:
        break;
    }
    e.state().changed();
}

bool SaleDocument::boxLeft(int box)
{
    return m_editor->leaveBox(box);
}

void SaleDocument::checkBoxClicked(int index, bool on)
{
    static const char* const columns[] = {"CalcTax", "TaxShipping", "Serialized"};
    // Index 0 is CalcTax, 1 TaxShipping and 2 Serialized; any other index is ignored.
    if (index < 0 || index > 2)
        return;
    DocumentEditor& e = *m_editor;
    e.header().setValue(QString::fromLatin1(columns[index]), on ? 1 : 0);
    if (!e.state().loaded())
        return;
    // Serialized changes only the grid's serial column, so it needs no recompute.
    if (index < 2)
        recompute();
    e.state().changed();
}

void SaleDocument::setPriceFromExtension(bool on)
{
    // The flag reaches the header only at write time, through beforeWrite.
    m_priceFromExtension = on;
    recompute();
    m_editor->state().changed();
}

void SaleDocument::setTemplateOption(bool on)
{
    m_editor->setTemplateOption(on);
}

bool SaleDocument::pickCustomer()
{
    PartyChooser* p = m_editor->party();
    // Returns false with no party chooser, with a locked customer, or when the pick is declined.
    if (!p || p->locked() || !p->pick())
        return false;
    m_editor->state().changed();
    return true;
}

void SaleDocument::customerNumberLeft(const QString& text)
{
    PartyChooser* p = m_editor->party();
    if (!p || p->locked())
        return;
    // Leaving the box without changing anything leaves the document as it was.
    const RowSet& h = m_editor->header();
    // Every header field is snapshot first; the document is marked changed only when the typed
    // number altered at least one field.
    QVariantList before;
    for (int f = 0; f < h.fieldCount(); ++f)
        before << h.value(f);
    p->setNumberText(text);
    if (!p->typed())
        return;
    for (int f = 0; f < h.fieldCount(); ++f) {
        if (h.value(f) != before.value(f)) {
            m_editor->state().changed();
            return;
        }
    }
}

void SaleDocument::checkStock(int row)
{
    const RowSet& lines = m_editor->lines();
    const QString warning = StockCheck::warning(m_db, lines.value(row, lines.fieldIndex(QStringLiteral("ProductCode"))).toString(),
                                                lines.value(row, lines.fieldIndex(QStringLiteral("Quantity"))));
    // During a cell edit, warnings are queued for cellEdited to show later; otherwise they are
    // shown at once.
    if (m_editRunning && !warning.isEmpty())
        m_heldWarnings << warning;
    else
        StockCheck::show(warning);
}

void SaleDocument::cellEdited(int row, const QString& field)
{
    // The stock warning shows once the edit's rules have all run: a box among
    // them would take the focus from the grid while its cells still change.
    m_editRunning = true;
    LineEditor& l = m_editor->lineEditor();
    // Field names are compared without case.
    if (field.compare(QLatin1String("ProductCode"), Qt::CaseInsensitive) == 0)
        l.codeEdited(row);
    else if (field.compare(QLatin1String("Taxable"), Qt::CaseInsensitive) == 0)
        l.normaliseTaxable(row);
    else if (field.compare(QLatin1String("Quantity"), Qt::CaseInsensitive) == 0)
        checkStock(row);
    m_editor->state().changed();
    recompute();
    m_editRunning = false;
    // The queue is emptied as it is taken, so the next edit starts with none.
    for (const QString& warning : std::exchange(m_heldWarnings, {}))
        StockCheck::show(warning);
}

void SaleDocument::newItem()
{
    m_editor->lineEditor().newItem(m_editor->number());
}

bool SaleDocument::deleteLine()
{
    // Totals are recomputed only when a line was actually deleted.
    if (!m_editor->lineEditor().deleteCurrent())
        return false;
    recompute();
    return true;
}

void SaleDocument::pickProduct(bool onNewLineRow)
{
    m_editor->lineEditor().pickProduct(onNewLineRow, m_editor->number());
    recompute();
}

void SaleDocument::keyF4(int row, const QString& field, bool onNewLineRow)
{
    // Totals are recomputed only when the line editor reports a change.
    if (m_editor->lineEditor().keyF4(row, field, onNewLineRow, m_editor->number()))
        recompute();
}

void SaleDocument::doubleClick(int row, const QString& field, bool onNewLineRow)
{
    if (m_editor->lineEditor().doubleClick(row, field, onNewLineRow, m_editor->number()))
        recompute();
}

std::optional<int> SaleDocument::find()
{
    return m_editor->lineEditor().findAsked();
}

qint32 SaleDocument::customerKey() const
{
    // The customer key comes from the header's Customer field; a blank gives 0.
    return static_cast<qint32>(numberOf(m_editor->header().value(QStringLiteral("Customer"))));
}

bool SaleDocument::importSaleOrder()
{
    DocumentEditor& e = *m_editor;
    const qint32 customer = customerKey();
    // Through the editor's services, so the picker opens where the window places it.
    const qint32 order = e.services().pickDocument(QStringLiteral("Order"), customer > 0 ? customer : -1);
    if (order < 1)
        return false;
    MessageRequest ask;
    ask.text = QStringLiteral("Are you sure you want to add records from Sale Order?");
    ask.title = QStringLiteral("Add  Order  ");
    ask.buttons = MsgButtons::YesNo;
    ask.icon = MsgIcon::Question;
    ask.defaultButton = MsgResult::No;
    ask.helpContext = 1000;
    if (messages().show(ask) != MsgResult::Yes)
        return false;

    const QVariantMap found = QueryRow::first(m_db.query(
        QStringLiteral("SELECT o.*, c.CompanyName AS PartyName, c.CustomNomer AS PartyNumber FROM SOrder o "
                       "LEFT JOIN Customer c ON o.Customer = c.CustomerKey WHERE o.InvKey = ?"),
        {order}));
    PartyChooser* party = e.party();
    // When the picked order is not found, the customer number is set to a single space and the
    // party reloaded; this still marks a change and returns false.
    if (found.isEmpty()) {
        party->setNumberText(QStringLiteral(" "));
        party->load();
        e.state().changed();
        return false;
    }
    SaleOrderImport::Values invoice;
    SaleOrderImport::Values from;
    // Each column is read from the invoice header and from the order row, where it is looked up by
    // its lower-case name.
    QStringList columns = SaleOrderImport::textsTakenWhenBlank();
    columns << QStringLiteral("Customer") << QStringLiteral("OrdNomer") << QStringLiteral("OrdKey")
            << QStringLiteral("Shipping") << QStringLiteral("Discount") << QStringLiteral("InvKey")
            << QStringLiteral("InvNomer");
    for (const QString& c : columns) {
        invoice[c] = e.header().value(c);
        from[c] = found.value(c.toLower());
    }
    // The order number is trimmed because it keys the OrderDetail query below.
    from[QStringLiteral("InvNomer")] = from.value(QStringLiteral("InvNomer")).toString().trimmed();
    const SaleOrderImport::Values merged = SaleOrderImport::mergeHeader(invoice, from);
    for (auto it = merged.begin(); it != merged.end(); ++it) {
        // The invoice keeps its own InvKey and InvNomer; every other merged value goes into the
        // header.
        if (it.key() != QLatin1String("InvKey") && it.key() != QLatin1String("InvNomer"))
            e.binder().setColumn(it.key(), it.value());
    }
    party->load();
    e.state().changed();

    RowSet& lines = e.lines();
    auto orderLines = m_db.query(QStringLiteral("SELECT InvDetKey, ProductKey, ProductCode, Description, Taxable, "
                                                "Quantity, UnitPrice, InvNomer FROM OrderDetail WHERE InvNomer = ? "
                                                "ORDER BY InvDetKey"),
                                 {from.value(QStringLiteral("InvNomer"))});
    // On a failed line query the header is already merged and marked changed; only the lines are
    // skipped.
    if (!orderLines) {
        ConnectionErrors::ShowConnectionErrors(m_db);
        m_db.clearErrors();
        return false;
    }
    auto field = [&](const char* name) { return lines.fieldIndex(QString::fromLatin1(name)); };
    while (orderLines->next()) {
        // The bookmarked line is reused if it is blank; otherwise a new row is added and
        // bookmarked. For example, with a blank current line and three order lines, the first
        // fills it and the other two get new rows, since each filled row is no longer blank.
        int row = lines.hasCurrent() ? lines.bookmark() : -1;
        if (row < 0
            || !SaleOrderImport::isBlankLine(lines.value(row, field("ProductCode")), lines.value(row, field("Description")),
                                             lines.value(row, field("UnitPrice")))) {
            row = lines.addNew();
            lines.setBookmark(row);
        }
        // OrdDetKey keeps the order line's key, while InvNomer takes the invoice's own number.
        lines.setValue(row, field("OrdDetKey"), orderLines->value(0));
        lines.setValue(row, field("InvNomer"), e.number());
        lines.setValue(row, field("ProductCode"), orderLines->value(2));
        lines.setValue(row, field("Description"), BlankToSpace(orderLines->value(3)));
        lines.setValue(row, field("Taxable"), orderLines->value(4));
        lines.setValue(row, field("Quantity"), orderLines->value(5));
        lines.setValue(row, field("UnitPrice"), numberOf(orderLines->value(6)));
        lines.setValue(row, field("ProductKey"), orderLines->value(1));
    }
    // The lines were written straight into the RowSet, so the grid model is reloaded before totals
    // are recomputed.
    e.lineModel().reload();
    recompute();
    return true;
}

void SaleDocument::showPaid()
{
    DocumentEditor& e = *m_editor;
    const qint32 key = static_cast<qint32>(numberOf(e.header().value(QStringLiteral("InvKey"))));
    // Nothing is re-read when the payments view reports no result.
    if (!m_services.showPayments(isOrder() ? QStringLiteral("PaymentOrd") : QStringLiteral("Payment"), key,
                                 e.number(), customerKey()))
        return;
    // The new paid sum changes the balance shown, not the document.
    const bool dirty = e.state().dirty();
    readPaid();
    recompute();
    e.state().setDirty(dirty);
}

void SaleDocument::showSold()
{
    DocumentEditor& e = *m_editor;
    m_services.showPayments(QStringLiteral("Sold"), static_cast<qint32>(numberOf(e.header().value(QStringLiteral("InvKey")))),
                            e.number(), customerKey());
}

void SaleDocument::output(DocumentServices::Output what)
{
    m_services.output(what, m_kind, m_editor->key());
}

void SaleDocument::printStored(DocumentServices::Output what)
{
    // A document without a customer has nothing to print.
    if (customerKey() <= 0)
        return;
    // The current line is restored after the output, whatever it leaves bookmarked.
    const int line = m_editor->lines().bookmark();
    output(what);
    m_editor->lines().setBookmark(line);
}

void SaleDocument::print()
{
    printStored(DocumentServices::Output::Print);
}

void SaleDocument::preview()
{
    printStored(DocumentServices::Output::Preview);
}

void SaleDocument::openTemplate()
{
    m_services.output(DocumentServices::Output::Template, m_kind, m_editor->key());
}

void SaleDocument::email()
{
    output(DocumentServices::Output::Email);
}

void SaleDocument::options()
{
    DocumentEditor& e = *m_editor;
    // The current captions and tax defaults are written to the ini file before the options output
    // runs and read back after it, so changes made there take effect here.
    e.labels().save(e.iniPath(), m_kind);
    TaxDefaults::save(e.iniPath(), m_kind, e.header(), true);
    m_services.output(DocumentServices::Output::Options, m_kind, e.key());
    loadCaptions();
    // The extension format goes back to 0.00 here, until the next load sets it from the amount
    // format.
    m_extensionFormat = QStringLiteral("0.00");
    TaxDefaults::load(e.iniPath(), m_kind, e.header(), true);
    e.binder().refresh();
    recompute();
}
