#include "spokenwindows.h"
#include "app/core/windowregistry.h"
#include "app/core/windowrequests.h"
#include "app/dialogs/ui/qtcommondialogs.h"
#include "app/mainwindow/ui/frmmain.h"
#include "fakes.h"
#include "mail/ui/smtpmail.h"
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Shows a modal window the program runs, lets `read` have it and closes it.
void onModal(const QString& what, const std::function<void(const QString&, QWidget&)>& read,
             const std::function<void()>& open)
{
    bool shown = false;
    fakeModal().handlers = {[&](QDialog& d) {
        d.show();
        QApplication::processEvents();
        shown = true;
        read(what, d);
        d.hide();
        return int(QDialog::Rejected);
    }};
    open();
    EXPECT_TRUE(shown) << what.toStdString() << " never showed";
    fakeModal().handlers.clear();
}

void shown(const QString& what, QWidget& w, const std::function<void(const QString&, QWidget&)>& read)
{
    w.show();
    QApplication::processEvents();
    read(what, w);
    w.hide();
}

} // namespace

void SpokenWindows::each(frmMain& main, const std::function<void(const QString&, QWidget&)>& read)
{
    const std::pair<const char*, const char*> editors[] = {
        {"cmdNewPorder", "purchase order"}, {"cmdnewReceive", "receiving list"}, {"cmdNewOrder", "sale order"},
        {"cmdnewInvoice", "invoice"},       {"cmdNewPay", "payment to a vendor"}, {"cmdNewPayment", "payment"},
        {"cmdNewVendor", "vendor card"},    {"cmdNewCustomer", "customer card"}, {"cmdNewProduct", "product card"},
    };
    for (const auto& [command, what] : editors)
        onModal(QString::fromLatin1(what), read, [&] { EXPECT_TRUE(main.runCommand(QString::fromLatin1(command))); });

    SMTPmail mail(&main);
    mail.load(QStringLiteral("a@b.test"), QStringLiteral("Invoice # 1"), QStringLiteral("Invoice # 1 from Acme"));
    shown(QStringLiteral("mail window"), mail, read);

    std::unique_ptr<QDialog> wizard = WindowRegistry::create(
        OpenLabelWizard{QStringLiteral("012345678913"), QStringLiteral("Paper"), QStringLiteral("1.50")}, &main);
    EXPECT_NE(wizard, nullptr) << "no Label Wizard";
    if (wizard)
        shown(QStringLiteral("Label Wizard"), *wizard, read);

    QtCommonDialogs dialogs;
    onModal(QStringLiteral("print dialog"), read, [&] {
        CommonDialogs::PrintRequest request;
        request.owner = &main;
        request.title = QStringLiteral("Print");
        dialogs.choosePrinter(request);
    });
    // Its options, shown by "Options >>", read as the window they widen.
    onModal(QStringLiteral("print dialog with its options"),
            [&](const QString& what, QWidget& d) {
                for (QPushButton* b : d.findChildren<QPushButton*>())
                    if (b->text().remove(QLatin1Char('&')).startsWith(QLatin1String("Options")))
                        b->click();
                QApplication::processEvents();
                read(what, d);
            },
            [&] {
                CommonDialogs::PrintRequest request;
                request.owner = &main;
                request.title = QStringLiteral("Print");
                dialogs.choosePrinter(request);
            });
    onModal(QStringLiteral("font dialog"), read, [&] {
        CommonDialogs::FontChoice start;
        start.name = QStringLiteral("Arial");
        start.pointSizeTenths = 100;
        dialogs.chooseFont(&main, start);
    });
}
