/*
 * Serves editor requests without list windows. Card and document pickers become an input box for
 * the number, which is looked up with case ignored. Payments, template, options and label-template
 * requests open a dialog from the window registry and run it modally. Print, preview and email
 * hand off to the printing and mail functions. The database is the one set on the object, or
 * otherwise the window session's connection at each choice.
 */
#include "documents/editor/standinservices.h"
#include "app/core/appcontext.h"
#include "app/core/appstate.h"
#include "app/db/windowsession.h"
#include "app/db/database.h"
#include "app/core/windowregistry.h"
#include "app/core/windowrequests.h"
#include "app/settings/settingskeys.h"
#include "documents/editor/documentkind.h"
#include "mail/emaildocument.h"
#include "printing/printdocument.h"
#include <QDialog>

qint32 StandInServices::keyOfNumber(Database& db, const QString& kindWord, const QString& number, qint32 party)
{
    // An unknown kind word or a blank number returns 0 without running a query.
    const DocumentKind* kind = DocumentKinds::find(kindWord);
    if (!kind || number.trimmed().isEmpty())
        return 0;
    QVariantList binds;
    // The table and column names are spliced into the text, while ciEquals binds the trimmed
    // number into binds.
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                      .arg(kind->keyColumn, kind->headerTable, db.ciEquals(kind->numberColumn, number.trimmed(), binds));
    // A party of 0 or less, or a kind without a party column, searches the records of every party.
    if (party > 0 && !kind->partyColumn.isEmpty()) {
        sql += QStringLiteral(" AND %1 = ?").arg(kind->partyColumn);
        binds << party;
    }
    // When no row matches, the default 0 passed to scalar is returned.
    return db.scalar(sql, binds, 0).toInt();
}

qint32 StandInServices::askNumber(const QString& regim, qint32 party)
{
    // A database set on this object wins; otherwise the session's connection is used as it is now,
    // and a null one gives 0.
    Database* database = m_db ? m_db : windowSession().DbConnection.get();
    if (!database)
        return 0;
    const std::optional<QString> typed =
        messages().input(QStringLiteral("%1 number:").arg(regim), regim, QString());
    // Cancel returns 0, the same as an unknown number.
    if (!typed)
        return 0;
    return keyOfNumber(*database, regim, *typed, party);
}

qint32 StandInServices::pickCard(const QString& regim, qint32)
{
    // The current key is not used, and a card is searched across all parties.
    return askNumber(regim, -1);
}

qint32 StandInServices::pickDocument(const QString& regim, qint32 party)
{
    return askNumber(regim, party);
}

std::optional<QString> StandInServices::askFind()
{
    const std::optional<QString> text = messages().input(QStringLiteral("Find what:"), QStringLiteral("Find"), QString());
    // A blank answer is treated like Cancel.
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    return text;
}

bool StandInServices::showPayments(const QString& mode, qint32 key, const QString& number, qint32 party)
{
    std::unique_ptr<QDialog> d = WindowRegistry::create(OpenPayments{mode, key, number, party}, nullptr);
    if (!d)
        return false;
    modalRunner().run(*d);
    // After the dialog closes, its pbNeedSave property tells whether the editor must save; if the
    // property is not set, this reads false.
    return d->property("pbNeedSave").toBool();
}

void StandInServices::output(Output what, const QString& kind, qint32 key)
{
    // Print and preview go straight to printDocument without a dialog.
    if (what == Output::Print || what == Output::Preview) {
        Printing::printDocument(windowSession(), kind, key, what == Output::Print ? Printing::OutputMode::Print
                                                                 : Printing::OutputMode::Preview);
        return;
    }
    std::unique_ptr<QDialog> d;
    switch (what) {
    case Output::Template: {
        OpenTemplateDesigner r;
        r.file = Ini::Template(kind).read();
        // The kind word serves as both the settings section and the kind.
        r.section = kind;
        r.kind = kind;
        r.help = kind == QLatin1String("Order") ? 1016 : 1019;
        d = WindowRegistry::create(r, nullptr);
        break;
    }
    case Output::Email:
        // Email sends just this document, passing its key both as the list and as the current key,
        // along with two null dates.
        Module1::EmailDocument(windowSession(), kind, {key}, key, QDate(), QDate());
        return;
    case Output::Options:
        // Payments have their own options dialog; it takes the mode word.
        d = WindowRegistry::create(OpenPrintOptions{kind.startsWith(QLatin1String("Payment")) ? OpenPrintOptions::Family::Payments
                                                                                          : OpenPrintOptions::Family::Documents,
                                                    kind, kind + QStringLiteral(" Options")},
                                   nullptr);
        break;
    // Any other output does nothing.
    default:
        return;
    }
    if (d)
        modalRunner().run(*d);
}

void StandInServices::labelOutput(LabelOutput what, const QString& kind, const ProductLabel& product)
{
    std::unique_ptr<QDialog> d;
    switch (what) {
    case LabelOutput::Wizard:
        d = WindowRegistry::create(OpenLabelWizard{product.code, product.description, product.salesPrice}, nullptr);
        break;
    case LabelOutput::Template: {
        // The label template lives under the kind's section, default ProductDet.dtm.
        OpenTemplateDesigner r;
        r.file = Ini::Template(kind).read(appState().dataFile(QStringLiteral("ProductDet.dtm")));
        r.section = kind;
        r.kind = kind;
        r.help = 1024;
        r.productCode = product.code;
        r.description = product.description;
        r.salesPrice = product.salesPrice;
        d = WindowRegistry::create(r, nullptr);
        break;
    }
    case LabelOutput::Print:
        // Printing a label shows a preview rather than printing directly.
        Printing::printDocument(windowSession(), kind, product.key, Printing::OutputMode::Preview);
        return;
    }
    // If the registry could not create a dialog, nothing is shown.
    if (d)
        modalRunner().run(*d);
}
