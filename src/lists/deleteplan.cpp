/*
 * Builds, once, a DeletePlan for each card kind and each document kind from two fixed tables, and
 * finds a plan by its kind word. Card plans gather every probe row that has their kind word, in
 * table order, and delete a single row from the card's table by its key. Document plans probe the
 * payments applied to the document when their row names a view, then delete the header by key and
 * the lines by number. Payment plans have no probe and instead name their line table as
 * appliedRows.
 */
#include "lists/deleteplan.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Cards: the documents and document lines that refer to a card, in the
// order they are probed.
struct CardProbeRow {
    const char *regim, *table, *number, *date, *refersBy, *heading, *entry;
};
// buildPlans picks rows by regim, so each plan's probes run in the order of this table.
const CardProbeRow kCardProbes[] = {
    {"Customer", "Invoice", "InvNomer", "Date", "Customer",
     "You can not delete this Customer. You should at first delete Invoices:", " Invoice # "},
    {"Customer", "SOrder", "InvNomer", "Date", "Customer",
     "You can not delete this Customer. You should at first delete Sale Orders:", " Sale Order # "},
    {"Customer", "Payment", "PaymentNomer", "Date", "Customer",
     "You can not delete this Customer. You should at first delete Payments:", " Payment # "},
    {"Vendor", "POrder", "POrdNomer", "Date", "Vendor",
     "You can not delete this Vendor. You should at first delete Purchase Orders:", " POrder # "},
    {"Vendor", "Receiver", "ReceiverNomer", "Date", "Vendor",
     "You can not delete this Vendor. You should at first delete Receiving Lists:", " Receiving List # "},
    // Vendor payments keep the vendor's key in their Customer column.
    {"Vendor", "PaymentVen", "PaymentNomer", "Date", "Customer",
     "You can not delete this Vendor. You should at first delete Vendor Payments:", " Payment # "},
    {"Product", "InvoiceDetail", "InvNomer", "", "ProductKey",
     "You can not delete this Product. This product is used in such Invoices: ", "# "},
    {"Product", "OrderDetail", "InvNomer", "", "ProductKey",
     "You can not delete this Product. This product is used in such Sale Orders: ", "# "},
    {"Product", "POrderDetail", "POrdNomer", "", "ProductKey",
     "You can not delete this Product. This product is used in such Purchase Orders: ", "# "},
    {"Product", "ReceiverDetail", "ReceiverNomer", "", "ProductKey",
     "You can not delete this Product. This product is used in such Receiving Lists: ", "# "},
};

struct CardRow {
    const char *regim, *table, *key;
};
// Each row here becomes one plan with a single deletion step by key.
const CardRow kCards[] = {
    {"Customer", "Customer", "CustomerKey"},
    {"Vendor", "Vendor", "VendorKey"},
    {"Product", "Product", "ProductKey"},
};

// Documents: the view of the payments applied to one (none for payments,
// which are deleted without a check), the header and the lines.
struct DocumentRow {
    const char *regim, *probeView, *header, *key, *lines, *number, *refusal;
};
// A null probeView marks a kind that is deleted without a check; buildPlans then leaves lockFirst
// off and sets appliedRows to the line table.
const DocumentRow kDocuments[] = {
    {"Invoice", "PaymentDetaili", "Invoice", "InvKey", "InvoiceDetail", "InvNomer",
     "You can not delete this invoice. You should at first delete appropriate Payments:"},
    {"Order", "PaymentDetailO", "SOrder", "InvKey", "OrderDetail", "InvNomer",
     "You can not delete this order. You should at first delete appropriate Payments:"},
    {"POrder", "PaymentDetailVenO", "POrder", "POrdKey", "POrderDetail", "POrdNomer",
     "You can not delete this Purchase order. You should at first delete appropriate Payments:"},
    {"Receiver", "PaymentDetailVenR", "Receiver", "ReceiverKey", "ReceiverDetail", "ReceiverNomer",
     "You can not delete this Receiving List. You should at first delete appropriate Payments:"},
    {"Payment", nullptr, "Payment", "PaymentKey", "PaymentDetail", "PaymentNomer", nullptr},
    {"PaymentVen", nullptr, "PaymentVen", "PaymentKey", "PaymentDetailVen", "PaymentNomer", nullptr},
};

QList<DeletePlan> buildPlans()
{
    QList<DeletePlan> plans;
    for (const CardRow& c : kCards) {
        DeletePlan p;
        p.regim = QString::fromLatin1(c.regim);
        // Every card plan, Products included, names CompanyName in its confirmation title.
        p.titleColumn = QStringLiteral("CompanyName");
        for (const CardProbeRow& r : kCardProbes) {
            if (p.regim != QLatin1String(r.regim))
                continue;
            // An empty date marks a line table: its entries are joined with "; " on one line
            // instead of one entry per line.
            const bool lines = *r.date == '\0';
            p.probes << DeleteProbe{QString::fromLatin1(r.table), QString::fromLatin1(r.refersBy),
                                    QString::fromLatin1(r.number), QString::fromLatin1(r.date), QString(),
                                    QString::fromLatin1(r.heading), QString::fromLatin1(r.entry),
                                    lines ? QStringLiteral("; ") : kCrLf};
        }
        p.steps << DeleteStep{QString::fromLatin1(c.table), QString::fromLatin1(c.key), false};
        plans << p;
    }
    for (const DocumentRow& d : kDocuments) {
        DeletePlan p;
        p.regim = QString::fromLatin1(d.regim);
        // Every document kind, payments included, names InvNomer in the title.
        p.titleColumn = QStringLiteral("InvNomer");
        // The header is locked only where a payment probe runs, since the lock is there to hold
        // between that probe and the delete.
        p.lockFirst = d.probeView != nullptr;
        if (!d.probeView)
            p.appliedRows = QString::fromLatin1(d.lines);
        if (d.probeView)
            p.probes << DeleteProbe{QString::fromLatin1(d.probeView), QStringLiteral("InvKey"),
                                    QStringLiteral("PaymentNomer"), QStringLiteral("Date"),
                                    QStringLiteral("PaidAmount"), QString::fromLatin1(d.refusal),
                                    QStringLiteral(" Payment # "), kCrLf};
        // The header first, then its lines by number.
        p.steps << DeleteStep{QString::fromLatin1(d.header), QString::fromLatin1(d.key), false}
                << DeleteStep{QString::fromLatin1(d.lines), QString::fromLatin1(d.number), true};
        plans << p;
    }
    return plans;
}

}

// A linear, exact and case-sensitive match over the nine plans; each kind word occurs once. The
// pointer refers to the static list and stays valid for the rest of the run.
const DeletePlan* DeletePlan::find(const QString& regim)
{
    static const QList<DeletePlan> plans = buildPlans();
    for (const DeletePlan& p : plans)
        if (p.regim == regim)
            return &p;
    return nullptr;
}
