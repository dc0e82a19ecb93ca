/*
 * Provides the program's document services. Card and document picking is forwarded to the
 * DocumentPickers object it owns. Output requests either print, preview and email directly, or
 * open a window through WindowRegistry and run it modally. Windows are created without an owner
 * and freed when the method returns.
 */
#include "programdocumentservices.h"
#include "app/core/appcontext.h"
#include "app/core/appstate.h"
#include "app/core/windowregistry.h"
#include "app/core/windowrequests.h"
#include "app/db/windowsession.h"
#include "app/settings/settingskeys.h"
#include "mail/emaildocument.h"
#include "printing/printdocument.h"
#include <QDialog>

ProgramDocumentServices::ProgramDocumentServices(std::unique_ptr<DocumentPickers> pickers)
    : m_pickers(std::move(pickers))
{
}

qint32 ProgramDocumentServices::pickCard(const QString& regim, qint32 currentKey)
{
    return m_pickers->pickCard(regim, currentKey);
}

qint32 ProgramDocumentServices::pickDocument(const QString& regim, qint32 party)
{
    return m_pickers->pickDocument(regim, party);
}

qint32 ProgramDocumentServices::pickCardAt(const QString& regim, qint32 currentKey, const PickerPlace& place)
{
    return m_pickers->pickCardAt(regim, currentKey, place);
}

qint32 ProgramDocumentServices::pickDocumentAt(const QString& regim, qint32 party, const PickerPlace& place)
{
    return m_pickers->pickDocumentAt(regim, party, place);
}

std::optional<QString> ProgramDocumentServices::askFind()
{
    return m_pickers->askFind();
}

bool ProgramDocumentServices::showPayments(const QString& mode, qint32 key, const QString& number, qint32 party)
{
    // Returns false without showing anything when the registry creates no payments window.
    // Otherwise the result is the window's pbNeedSave property after it closes, which is false
    // when the property is unset.
    std::unique_ptr<QDialog> d = WindowRegistry::create(OpenPayments{mode, key, number, party}, nullptr);
    if (!d)
        return false;
    modalRunner().run(*d);
    return d->property("pbNeedSave").toBool();
}

void ProgramDocumentServices::output(Output what, const QString& kind, qint32 key)
{
    // Print and preview both go through printDocument and open no window here.
    if (what == Output::Print || what == Output::Preview) {
        Printing::printDocument(windowSession(), kind, key,
                                what == Output::Print ? Printing::OutputMode::Print : Printing::OutputMode::Preview);
        return;
    }
    std::unique_ptr<QDialog> d;
    switch (what) {
    case Output::Template: {
        OpenTemplateDesigner r;
        // The template file is read from the kind's ini section. Help 1016 goes with Order and
        // 1019 with every other kind.
        r.file = Ini::Template(kind).read();
        r.section = kind;
        r.kind = kind;
        r.help = kind == QLatin1String("Order") ? 1016 : 1019;
        d = WindowRegistry::create(r, nullptr);
        break;
    }
    case Output::Email:
        // Email sends only this one key, which is also passed as the current key, with empty
        // dates.
        EmailDocument::Send(MailSender::of(windowSession(), windowConnection), kind, {key}, key, QDate(), QDate());
        return;
    case Output::Options:
        // Payments have their own options dialog; it takes the mode word.
        d = WindowRegistry::create(OpenPrintOptions{kind.startsWith(QLatin1String("Payment")) ? OpenPrintOptions::Family::Payments
                                                                                          : OpenPrintOptions::Family::Documents,
                                                    kind, kind + QStringLiteral(" Options")},
                                   nullptr);
        break;
    // Any other output value opens nothing.
    default:
        return;
    }
    // d is null when the registry creates no window for the request; nothing runs then.
    if (d)
        modalRunner().run(*d);
}

void ProgramDocumentServices::labelOutput(LabelOutput what, const QString& kind, const ProductLabel& product)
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
        // Printing a label opens a preview of the product's key rather than printing it directly.
        Printing::printDocument(windowSession(), kind, product.key, Printing::OutputMode::Preview);
        return;
    }
    if (d)
        modalRunner().run(*d);
}
