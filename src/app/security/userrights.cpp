/*
 * Ties each user right to a column of Users and to the main window's controls, and answers whether
 * the one logged in holds a right. table() and newRights() are function-local static lists built
 * once; columns(), menuItemOf() and newRightOf() search them linearly. read() does the database
 * lookup, held() turns an unknown answer into false and clears the connection's errors, and
 * allowed() adds the messages a user sees, with mayCreate() mapping a record kind through
 * newRightOf() first.
 */
#include "app/security/userrights.h"
#include "app/core/appcontext.h"
#include "app/db/connectionerrors.h"
#include "app/db/database.h"
#include "app/db/session.h"

const QList<UserRights::Right>& UserRights::table()
{
    // WindowRights::apply pairs values with rights by position in this list, so moving an entry
    // changes which control each stored value reaches.
    static const QList<Right> rights = {
        {"Company", "cmdCompany", "mnuListCompany", Effect::ShowBoth},
        {"CustomerList", "cmdCustomer", "mnuListCustomer", Effect::ShowBoth},
        {"InvoiceList", "cmdInvoice", "mnuListInvoice", Effect::ShowBoth},
        {"CustomerNew", "cmdNewCustomer", "mnuNewCustomer", Effect::ShowBoth},
        {"InvoiceNew", "cmdnewInvoice", "mnuNewInvoice", Effect::ShowBoth},
        {"OrderNew", "cmdNewOrder", "mnuNewOrder", Effect::ShowBoth},
        {"PayNew", "cmdNewPay", "mnuNewPay", Effect::ShowBoth},
        {"PaymentNew", "cmdNewPayment", "mnuNewPayment", Effect::ShowBoth},
        {"POrderNew", "cmdNewPorder", "mnuNewPOrder", Effect::ShowBoth},
        {"ProductNew", "cmdNewProduct", "mnuNewProduct", Effect::ShowBoth},
        {"ReceiveNew", "cmdnewReceive", "mnuNewReceiver", Effect::ShowBoth},
        {"VendorNew", "cmdNewVendor", "mnuNewVendor", Effect::ShowBoth},
        {"POrderList", "cmdOrder", "mnuListPOrder", Effect::ShowBoth},
        {"PaymentList", "cmdPayment", "mnuListPayment", Effect::ShowBoth},
        {"PayList", "cmdPaymentVen", "mnuListPay", Effect::ShowBoth},
        {"ProductList", "cmdProduct", "mnuListProduct", Effect::ShowBoth},
        {"ReceiveList", "cmdReceivers", "mnuListReceiver", Effect::ShowBoth},
        {"Report", "cmdReports", "mnuListReport", Effect::ShowBoth},
        {"OrderList", "cmdSaleOrder", "mnuListOrder", Effect::ShowBoth},
        {"VendorList", "cmdVendor", "mnuListVendor", Effect::ShowButtonEnableMenu},
        {"DbBackup", "", "mnuBackup", Effect::ShowMenu},
        {"DbRestore", "", "mnuRestore", Effect::ShowMenu},
    };
    return rights;
}

QStringList UserRights::columns()
{
    QStringList out;
    for (const Right& r : table())
        out << r.column;
    return out;
}

QString UserRights::menuItemOf(const QString& column)
{
    // The first entry with that column wins; the comparison is case-sensitive.
    for (const Right& r : table())
        if (r.column == column)
            return r.menuItem;
    return {};
}

const QList<UserRights::NewRight>& UserRights::newRights()
{
    // A payment made for one document ("...Ord") is a payment of its side.
    static const QList<NewRight> rights = {
        {"Customer", "CustomerNew", "New Customer"},
        {"Vendor", "VendorNew", "New Vendor"},
        {"Product", "ProductNew", "New Product"},
        {"Order", "OrderNew", "New Sale Order"},
        {"Invoice", "InvoiceNew", "New Invoice"},
        {"POrder", "POrderNew", "New Purchase Order"},
        {"Receiver", "ReceiveNew", "New Receiver"},
        {"Payment", "PaymentNew", "New Payment"},
        {"PaymentOrd", "PaymentNew", "New Payment"},
        {"PaymentVen", "PayNew", "New Payment to Vendor"},
        {"PaymentVenOrd", "PayNew", "New Payment to Vendor"},
    };
    return rights;
}

const UserRights::NewRight* UserRights::newRightOf(const QString& kind)
{
    // The pointer returned points into the static list, so it stays valid for the rest of the
    // program's run.
    for (const NewRight& r : newRights())
        if (r.kind == kind)
            return &r;
    return nullptr;
}

bool UserRights::held(const Session& session, const QString& column)
{
    return held(session.DbConnection.get(), session, column);
}

bool UserRights::held(Database* db, const Session& session, const QString& column)
{
    const std::optional<bool> right = read(db, session, column);
    // Errors are cleared whatever the outcome, so a failed read leaves nothing behind for a later
    // caller to report.
    if (db)
        db->clearErrors();
    return right.value_or(false);
}

std::optional<bool> UserRights::read(Database* db, const Session& session, const QString& column)
{
    if (session.IsAdmin)
        return true;
    // Only a column of the table ever reaches the SQL text.
    if (!columns().contains(column))
        return false;
    // No connection: the right is not known, and nobody is told it is not held.
    if (!db)
        return std::nullopt;
    // Earlier errors are dropped first so that any error reported afterwards belongs to this query
    // alone.
    db->clearErrors();
    // The column name goes into the SQL text because a placeholder carries only values; the
    // membership check above lets nothing else through, and the user key is bound as a parameter.
    auto q = db->query(QStringLiteral("SELECT %1 FROM Users WHERE UserKey = ?").arg(column), {session.CurrentUserKey});
    if (!q)
        return std::nullopt;
    // A missing row, a 0, or a value that does not convert to a number reads as not held; 1 or -1
    // holds.
    return q->next() && q->value(0).toInt() != 0;
}

QString UserRights::refusal(const QString& what)
{
    return QStringLiteral("Your user rights do not allow %1.").arg(what);
}

bool UserRights::allowed(const Session& session, const QString& column, const QString& what)
{
    Database* db = session.DbConnection.get();
    const std::optional<bool> right = read(db, session, column);
    // A row that could not be read (a lost connection) refuses nothing: the
    // read's own words are said.
    if (!right) {
        if (!db) {
            messages().info(QStringLiteral("Not connect with Database"));
            return false;
        }
        // Shows the errors the connection recorded, then clears them so they are not shown a
        // second time.
        ConnectionErrors::ShowConnectionErrors(*db);
        db->clearErrors();
        return false;
    }
    if (*right)
        return true;
    messages().info(refusal(what));
    return false;
}

bool UserRights::mayCreate(const Session& session, const QString& kind)
{
    const NewRight* right = newRightOf(kind);
    // A kind missing from newRights() is allowed without any database read; "PaymentOrd" checks
    // PaymentNew and, when refused, names "New Payment".
    return !right || allowed(session, right->column, right->what);
}
