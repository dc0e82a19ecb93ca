#include "documents/editor/standinservices.h"
#include "app/core/appcontext.h"
#include "app/core/appstate.h"
#include "app/db/windowsession.h"
#include "app/db/database.h"
#include "app/mainwindow/maincommands.h"
#include "app/settings/settingskeys.h"
#include "documents/editor/documentkind.h"
#include "mail/emaildocument.h"
#include "printing/printdocument.h"
#include <QDialog>

qint32 StandInServices::keyOfNumber(Database& db, const QString& kindWord, const QString& number, qint32 party)
{
    const DocumentKind* kind = DocumentKinds::find(kindWord);
    if (!kind || number.trimmed().isEmpty())
        return 0;
    QVariantList binds;
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                      .arg(kind->keyColumn, kind->headerTable, db.ciEquals(kind->numberColumn, number.trimmed(), binds));
    if (party > 0 && !kind->partyColumn.isEmpty()) {
        sql += QStringLiteral(" AND %1 = ?").arg(kind->partyColumn);
        binds << party;
    }
    return db.scalar(sql, binds, 0).toInt();
}

qint32 StandInServices::askNumber(const QString& regim, qint32 party)
{
    Database* database = m_db ? m_db : windowSession().DbConnection.get();
    if (!database)
        return 0;
    const std::optional<QString> typed =
        messages().input(QStringLiteral("%1 number:").arg(regim), regim, QString());
    if (!typed)
        return 0;
    return keyOfNumber(*database, regim, *typed, party);
}

qint32 StandInServices::pickCard(const QString& regim, qint32)
{
    return askNumber(regim, -1);
}

qint32 StandInServices::pickDocument(const QString& regim, qint32 party)
{
    return askNumber(regim, party);
}

std::optional<QString> StandInServices::askFind()
{
    const std::optional<QString> text = messages().input(QStringLiteral("Find what:"), QStringLiteral("Find"), QString());
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    return text;
}

bool StandInServices::showPayments(const QString& mode, qint32 key, const QString& number, qint32 party)
{
    MainCommands::Target t;
    t.window = QStringLiteral("PaymentInv");
    t.members = {{QStringLiteral("pbRegim"), mode},     {QStringLiteral("pbInvKey"), key},
                 {QStringLiteral("pbInvNomer"), number}, {QStringLiteral("pbCustomer"), party},
                 {QStringLiteral("pbNeedSave"), false}};
    std::unique_ptr<QDialog> d = MainCommands::createDialog(t, nullptr);
    if (!d)
        return false;
    modalRunner().run(*d);
    return d->property("pbNeedSave").toBool();
}

void StandInServices::output(Output what, const QString& kind, qint32 key)
{
    if (what == Output::Print || what == Output::Preview) {
        Printing::printDocument(kind, key, what == Output::Print ? Printing::OutputMode::Print
                                                                 : Printing::OutputMode::Preview);
        return;
    }
    MainCommands::Target t;
    switch (what) {
    case Output::Template: {
        QString file = Ini::Template(kind).read();
        t.window = QStringLiteral("frmNewProperties");
        t.members = {{QStringLiteral("iFile"), file}, {QStringLiteral("mbCurrent_Form"), kind},
                     {QStringLiteral("pbRegim"), kind},
                     {QStringLiteral("HelpContextID"), kind == QLatin1String("Order") ? 1016 : 1019}};
        break;
    }
    case Output::Email:
        Module1::EmailDocument(kind, {key}, key, QDate(), QDate());
        return;
    case Output::Options:
        // Payments have their own options dialog; it takes the mode word.
        t.window = kind.startsWith(QLatin1String("Payment")) ? QStringLiteral("frmPropPay") : QStringLiteral("frmProperties");
        t.members = {{QStringLiteral("pbRegim"), kind}, {QStringLiteral("Caption"), kind + QStringLiteral(" Options")}};
        break;
    default:
        return;
    }
    if (std::unique_ptr<QDialog> d = MainCommands::createDialog(t, nullptr))
        modalRunner().run(*d);
}

void StandInServices::labelOutput(LabelOutput what, const QString& kind, const ProductLabel& product)
{
    const QVariantMap fields{{QStringLiteral("pbProductCode"), product.code},
                             {QStringLiteral("pbInvDescription"), product.description},
                             {QStringLiteral("pbSalesPrice"), product.salesPrice}};
    MainCommands::Target t;
    switch (what) {
    case LabelOutput::Wizard:
        t.window = QStringLiteral("LabelBC");
        t.members = fields;
        break;
    case LabelOutput::Template: {
        // The label template lives under the kind's section, default ProductDet.dtm.
        const QString fallback = appState().dataFile(QStringLiteral("ProductDet.dtm"));
        t.window = QStringLiteral("frmNewProperties");
        t.members = fields;
        t.members.insert(QStringLiteral("iFile"), Ini::Template(kind).read(fallback));
        t.members.insert(QStringLiteral("pbRegim"), kind);
        t.members.insert(QStringLiteral("mbCurrent_Form"), kind);
        t.members.insert(QStringLiteral("HelpContextID"), 1024);
        break;
    }
    case LabelOutput::Print:
        Printing::printDocument(kind, product.key, Printing::OutputMode::Preview);
        return;
    }
    if (std::unique_ptr<QDialog> d = MainCommands::createDialog(t, nullptr))
        modalRunner().run(*d);
}
