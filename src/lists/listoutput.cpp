/*
 * Builds what the lists' output commands need from a ListModel row and its ListKind, with no
 * widgets involved: the keys to print, the label kind, and the requests that open the template
 * designer and the label wizard. Throughout, a card kind with an empty partyWord counts as the
 * product list. Requests tied to a row first pass through requireRow, which throws a runtime_error
 * carrying noCurrentRecord's text, so callers must be ready to catch it. For party cards, the
 * label wizard also reads the address and phone through the given Database by the row's key.
 */
#include "lists/listoutput.h"
#include "app/db/database.h"
#include "app/settings/settingskeys.h"
#include "app/util/conversions.h"
#include "app/util/displayformat.h"
#include "lists/listkind.h"
#include "lists/listmodel.h"
#include "printing/layoutsettings.h"
#include <stdexcept>

namespace {

// A card list whose kind has no party word is the product list; any party word makes it a party
// list.
bool isProduct(const ListKind& kind)
{
    return kind.isCard() && kind.partyWord.isEmpty();
}

QString cell(const ListModel& model, int row, const char* column)
{
    return model.value(row, QString::fromLatin1(column)).toString();
}

QString price(const ListModel& model, int row)
{
    // Formatted with "#0.00", the same text that both the designer and the label wizard receive.
    return DisplayFormat::apply(ToDouble(BlankToZero(model.value(row, QStringLiteral("SalesPrice")))),
                                QStringLiteral("#0.00"));
}

void requireRow(const ListModel* model, int row)
{
    // A null model, a row of -1 (none) and a row past the end all throw the same current-record
    // message.
    if (!model || row < 0 || row >= model->rowCount())
        throw std::runtime_error(ListOutput::noCurrentRecord().toStdString());
}

}

QList<qint32> ListOutput::selectedKeys(ListModel& model, int currentRow)
{
    // With nothing marked, the current row is actually marked in the model, so it stays marked
    // after the command.
    if (model.marks().isEmpty() && currentRow >= 0 && currentRow < model.rowCount())
        model.toggleMark(currentRow);
    QList<qint32> keys;
    // A mark whose record left the list since is no longer printed.
    for (const qint64 key : QList<qint64>(model.marks()))
        if (model.rowOfKey(key) >= 0)
            keys.append(qint32(key));
    return keys;
}

QString ListOutput::labelKind(const ListKind& kind)
{
    // Products use the kind's own regim; parties use partyWord plus "Label", e.g. partyWord
    // "Vendor" gives "VendorLabel".
    return isProduct(kind) ? kind.regim : kind.partyWord + QStringLiteral("Label");
}

OpenTemplateDesigner ListOutput::designerRequest(const ListKind& kind, const ListModel* model, int row)
{
    OpenTemplateDesigner t;
    // Document lists need no row: the request returns before requireRow, so model may be null and
    // row -1 here.
    if (!kind.isCard()) {
        t.file = Ini::Template(kind.regim).read();
        t.section = kind.regim;
        t.kind = kind.regim;
        t.caption = kind.regim + QStringLiteral(" Template");
        return t;
    }
    requireRow(model, row);
    const bool product = isProduct(kind);
    const QString section = labelKind(kind);
    // The label file is named by its section, as the preview looks for it.
    t.file = Ini::Template(section).read();
    t.section = section;
    t.kind = section;
    t.caption = (product ? kind.regim : kind.partyWord) + QStringLiteral(" Label Template");
    t.productCode = BlankToSpace(model->value(row, QStringLiteral("CustomNomer"))).toString();
    t.description = cell(*model, row, "CompanyName");
    t.help = 1024;
    // Only products carry a sales price; for parties salesPrice keeps its default.
    if (product)
        t.salesPrice = price(*model, row);
    return t;
}

OpenLabelWizard ListOutput::labelWizardRequest(Database& db, const ListKind& kind, const ListModel& model, int row)
{
    requireRow(&model, row);
    const QString number = cell(model, row, "CustomNomer");
    const QString name = cell(model, row, "CompanyName");
    // A product's code, name and price all come from the list row, so no read is needed.
    if (isProduct(kind))
        return {number, name, price(model, row)};
    const bool vendor = kind.isVendorSide();
    // Vendor-side kinds read Vendor by VendorKey, all others Customer by CustomerKey; only these
    // fixed names go into the text, and the row's key is bound as a parameter.
    const QString sql = QStringLiteral("SELECT BillingAddress1, BillingAddress2, BillingAddress3, BillingAddress4, "
                                       "Phone1 FROM %1 WHERE %2 = ?")
                            .arg(vendor ? QStringLiteral("Vendor") : QStringLiteral("Customer"),
                                 vendor ? QStringLiteral("VendorKey") : QStringLiteral("CustomerKey"));
    DbQuery q = db.query(sql, {model.key(row)});
    // Reports the last error kept on the connection, or a generic message when none was kept.
    if (!q)
        throw std::runtime_error(db.errors().isEmpty() ? std::string("The card could not be read.")
                                                       : db.errors().last().description.toStdString());
    QStringList parts{name};
    QString phone;
    // Only the first result row is used: columns 0 to 3 are the billing lines and 4 is the phone.
    if (q->next()) {
        for (int i = 0; i < 4; ++i)
            parts << BlankToSpace(q->value(i)).toString();
        phone = BlankToSpace(q->value(4)).toString();
    } else {
        // A missing party row still gives four empty lines, so the text is the name followed by
        // four empty CR LF separated lines, and the phone stays empty.
        parts << QString() << QString() << QString() << QString();
    }
    return {number, parts.join(QStringLiteral("\r\n")), phone};
}

void ListOutput::statementCaptionDefaults(const ListKind& kind)
{
    // Only party card lists whose section has no stored Label6 are seeded; products and document
    // lists are skipped.
    if (kind.isCard() && !kind.partyWord.isEmpty() && !Ini::Label6Stored(kind.partyWord))
        LayoutSettings::seedStatementCaptions(kind.partyWord);
}

QString ListOutput::noCurrentRecord()
{
    return QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                          "Requested operation requires a current record.");
}
