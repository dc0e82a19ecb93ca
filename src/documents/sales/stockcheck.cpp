/*
 * Decides whether a sale line asks for more units than the stock row holds, and shows the result
 * as an information message. warning() only reads: it looks the code up case-insensitively in
 * Product, skips products flagged NonStock or NonDepleting, then reads On_Hand from the Stock row
 * whose CustomNomer matches the code. show() does nothing for an empty text.
 */
#include "documents/sales/stockcheck.h"
#include "app/core/appcontext.h"
#include "app/db/database.h"
#include "app/util/amountformatter.h"
#include "app/util/conversions.h"
#include "documents/editor/queryrow.h"

QString StockCheck::warning(Database& db, const QString& code, const QVariant& quantity)
{
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty())
        return {};
    QVariantList binds;
    const QString productSql = QStringLiteral("SELECT NonStock, NonDepleting FROM Product WHERE ")
        + db.ciEquals(QStringLiteral("ProductCode"), trimmed, binds);
    const QVariantMap product = QueryRow::first(db.query(productSql, binds));
    if (product.isEmpty() || product.value(QStringLiteral("nonstock")).toInt() != 0
        || product.value(QStringLiteral("nondepleting")).toInt() != 0)
        return {};
    // ciEquals appends its values to binds, so the product query's values must be cleared before
    // the stock query reuses the list.
    binds.clear();
    const QString stockSql =
        QStringLiteral("SELECT On_Hand FROM Stock WHERE ") + db.ciEquals(QStringLiteral("CustomNomer"), trimmed, binds);
    const QVariantMap stock = QueryRow::first(db.query(stockSql, binds));
    if (stock.isEmpty())
        return {};
    const double onHand = ToDouble(BlankToZero(stock.value(QStringLiteral("on_hand"))));
    const QString text = quantity.toString();
    // For example, with 5 on hand, a quantity "7" draws the warning naming 5. A quantity "abc"
    // counts as 1 and passes.
    const double wanted = IsNumeric(text) ? ToDouble(text) : 1;
    if (wanted <= onHand)
        return {};
    return QStringLiteral("We have only %1 units of this product").arg(AmountFormatter::plain(onHand));
}

void StockCheck::show(const QString& warning)
{
    if (warning.isEmpty())
        return;
    MessageRequest r;
    r.text = warning;
    r.title = QStringLiteral("Not enough stock");
    r.icon = MsgIcon::Information;
    messages().show(r);
}
