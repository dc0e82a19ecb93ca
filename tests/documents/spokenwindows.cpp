/*
 * Opens every window the program shows, in the way the program opens it, and hands each shown
 * window to the caller's `read` with a label saying what it is. Modal windows are caught through
 * the fake modal runner. A handler put in fakeModal().handlers shows the dialog, lets `read` have
 * it and returns Rejected, and the handlers are cleared after each opening so a leftover one
 * cannot catch the next window. Modeless windows are shown, read and hidden directly. all runs
 * each first, then walks the main window's pages and what their buttons, menus and editors open.
 */
#include "spokenwindows.h"
#include "app/core/windowregistry.h"
#include "app/core/windowrequests.h"
#include "app/dialogs/ui/calendar.h"
#include "app/dialogs/ui/dlgyesno.h"
#include "app/dialogs/ui/qtcommondialogs.h"
#include "app/security/ui/frmlogin.h"
#include "printing/printoptionsconfig.h"
#include "printing/ui/frmprintoptions.h"
#include "app/mainwindow/ui/frmmain.h"
#include "fakes.h"
#include "mail/ui/smtpmail.h"
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QTemporaryDir>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Shows a modal window the program runs, lets `read` have it and closes it.
void onModal(const QString& what, const std::function<void(const QString&, QWidget&)>& read,
             const std::function<void()>& open)
{
    // Set only by the handler; a command that never reached the modal runner fails the expectation
    // below.
    bool shown = false;
    // Replaces any queued handlers. The lambda holds `shown` and `read` by reference, so it must
    // run inside open() and not be left queued.
    fakeModal().handlers = {[&](QDialog& d) {
        d.show();
        // Pending show and layout events are handled before `read` looks at the window.
        QApplication::processEvents();
        shown = true;
        read(what, d);
        d.hide();
        return int(QDialog::Rejected);
    }};
    open();
    EXPECT_TRUE(shown) << what.toStdString() << " never showed";
    // Cleared even when the handler never ran, so it cannot take a later window.
    fakeModal().handlers.clear();
}

// A handler that reads the modal window it is given, clicks the buttons of
// it named in `inside` (each window they open read the same way) and closes it.
FakeModalRunner::Handler reader(const QString& what, const std::function<void(const QString&, QWidget&)>& read,
                                const QStringList& inside = {})
{
    // Captures by value because the handler runs later, from the modal runner, after reader has
    // returned.
    return [=](QDialog& d) {
        d.show();
        QApplication::processEvents();
        read(what, d);
        for (const QString& name : inside) {
            auto* b = d.findChild<QAbstractButton*>(name);
            // Hidden or disabled buttons are skipped without a failure.
            if (!b || !b->isVisible() || !b->isEnabled())
                continue;
            // Pushed to the front so the window this click opens is taken by the new reader and
            // not by handlers queued behind it. Its label chains names, e.g. "cmdNewPorder,
            // cmdCustomer". The nested reader gets no `inside`, so only one level is followed.
            fakeModal().handlers.push_front(reader(what + QStringLiteral(", ") + name, read));
            b->click();
        }
        d.hide();
        return int(QDialog::Rejected);
    };
}

// For modeless windows; the caller owns `w` and it is only hidden here.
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
    // Command to run and the label `read` gets for the editor it opens.
    const std::pair<const char*, const char*> editors[] = {
        {"cmdNewPorder", "purchase order"}, {"cmdnewReceive", "receiving list"}, {"cmdNewOrder", "sale order"},
        {"cmdnewInvoice", "invoice"},       {"cmdNewPay", "payment to a vendor"}, {"cmdNewPayment", "payment"},
        {"cmdNewVendor", "vendor card"},    {"cmdNewCustomer", "customer card"}, {"cmdNewProduct", "product card"},
    };
    for (const auto& [command, what] : editors)
        onModal(QString::fromLatin1(what), read, [&] { EXPECT_TRUE(main.runCommand(QString::fromLatin1(command))); });

    SMTPmail mail(&main);
    // Filled in so the mail window's fields hold text when read.
    mail.load(QStringLiteral("a@b.test"), QStringLiteral("Invoice # 1"), QStringLiteral("Invoice # 1 from Acme"));
    shown(QStringLiteral("mail window"), mail, read);

    std::unique_ptr<QDialog> wizard = WindowRegistry::create(
        OpenLabelWizard{QStringLiteral("012345678913"), QStringLiteral("Paper"), QStringLiteral("1.50")}, &main);
    // A null wizard fails the check, but the remaining windows are still read.
    EXPECT_NE(wizard, nullptr) << "no Label Wizard";
    if (wizard)
        shown(QStringLiteral("Label Wizard"), *wizard, read);

    QtCommonDialogs dialogs;
    // The print dialog is read twice: once as it opens, then again with its options shown.
    onModal(QStringLiteral("print dialog"), read, [&] {
        CommonDialogs::PrintRequest request;
        request.owner = &main;
        request.title = QStringLiteral("Print");
        dialogs.choosePrinter(request);
    });
    // Its options, shown by "Options >>", read as the window they widen.
    onModal(QStringLiteral("print dialog with its options"),
            [&](const QString& what, QWidget& d) {
                // The '&' is removed so that a mnemonic caption such as "&Options >>" still
                // matches; every such button is clicked.
                for (QPushButton* b : d.findChildren<QPushButton*>())
                    if (b->text().remove(QLatin1Char('&')).startsWith(QLatin1String("Options")))
                        b->click();
                // Lets the widened part lay out before `read` sees it.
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
        // 100 tenths is a 10-point start size.
        start.pointSizeTenths = 100;
        dialogs.chooseFont(&main, start);
    });
}

void SpokenWindows::all(frmMain& main, const std::function<void(const QString&, QWidget&)>& read)
{
    // The editors and dialogs are read before the main window is shown and its pages changed.
    each(main, read);
    main.show();
    const char* const pages[] = {"cmdCompany", "cmdVendor",   "cmdOrder",   "cmdReceivers", "cmdPaymentVen", "cmdCustomer",
                                 "cmdSaleOrder", "cmdInvoice", "cmdPayment", "cmdProduct",   "cmdReports"};
    for (const char* page : pages) {
        // Each page is opened through its command and read as the main window's content.
        EXPECT_TRUE(main.runCommand(QString::fromLatin1(page)));
        QApplication::processEvents();
        read(QStringLiteral("main window, ") + QString::fromLatin1(page), main);
        // What the page's own buttons open.
        for (const char* name : {"cmdFilter", "cmdStatement", "cmdTemplate"}) {
            for (QAbstractButton* b : main.findChildren<QAbstractButton*>(QString::fromLatin1(name))) {
                if (!b->isVisible() || !b->isEnabled())
                    continue;
                // A fresh reader for each button, labelled e.g. "cmdCustomer, cmdFilter", then
                // cleared so it cannot catch the next click's window.
                fakeModal().handlers = {reader(QString::fromLatin1(page) + QStringLiteral(", ") + QString::fromLatin1(name), read)};
                b->click();
                fakeModal().handlers.clear();
            }
        }
    }
    // The pickers and the payments' windows an editor opens from its buttons.
    const std::pair<const char*, QStringList> editors[] = {
        {"cmdNewPorder", {QStringLiteral("cmdCustomer"), QStringLiteral("cmdProduct")}},
        {"cmdnewInvoice", {QStringLiteral("cmdCustomer"), QStringLiteral("cmdProduct")}},
        {"cmdNewPayment", {QStringLiteral("cmdCustomer")}},
    };
    for (const auto& [command, inside] : editors) {
        // This reader also clicks the named buttons inside the editor, reading the pickers they
        // open.
        fakeModal().handlers = {reader(QString::fromLatin1(command), read, inside)};
        EXPECT_TRUE(main.runCommand(QString::fromLatin1(command)));
        fakeModal().handlers.clear();
    }
    // What the lists' menus open.
    const std::pair<const char*, const char*> listCommands[] = {
        {"cmdCustomer", "mnuFind"}, {"cmdInvoice", "mnuViewInv"}, {"cmdCompany", "mnuSecurity"}, {"cmdCompany", "mnuAbout"},
    };
    for (const auto& [page, command] : listCommands) {
        // The page is switched first, since the menu command that follows acts on the list
        // showing.
        EXPECT_TRUE(main.runCommand(QString::fromLatin1(page)));
        onModal(QString::fromLatin1(command), read, [&] { EXPECT_TRUE(main.runCommand(QString::fromLatin1(command))); });
    }
    // The import window, over a file of one customer, its append question answered Yes.
    QTemporaryDir folder;
    const QString csv = folder.filePath(QStringLiteral("customers.csv"));
    QFile file(csv);
    // The folder and its file are removed when `folder` goes out of scope at the end of all.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // A header row and one customer row.
    file.write("CustomNomer,CompanyName\nC-900,Acme\n");
    file.close();
    EXPECT_TRUE(main.runCommand(QStringLiteral("cmdCustomer")));
    // The file dialog's answer and the Yes to the append question are queued before mnuImport
    // runs, so the import finds them.
    fakeDialogs().files.push_back(QStringList{csv});
    fakeMessages().answers.push_back(MsgResult::Yes);
    onModal(QStringLiteral("import window"), read, [&] { EXPECT_TRUE(main.runCommand(QStringLiteral("mnuImport"))); });
    for (const auto& [config, kind] : {std::pair{&PrintOptionsConfig::documents(), "Invoice"},
                                       std::pair{&PrintOptionsConfig::payments(), "Payment"},
                                       std::pair{&PrintOptionsConfig::statements(), "Customer"}}) {
        // One print options window for each configuration, titled by its kind, built and destroyed
        // within the loop.
        frmPrintOptions options(*config, QString::fromLatin1(kind), &main);
        shown(QStringLiteral("print options of ") + QString::fromLatin1(kind), options, read);
    }
    // Built on the stack with the main window as parent and destroyed at the end of all.
    frmLogin login(&main);
    shown(QStringLiteral("login"), login, read);
    Calendar calendar(&main);
    shown(QStringLiteral("date picker"), calendar, read);
    dlgYesNo question(&main);
    shown(QStringLiteral("yes/no question"), question, read);
}
