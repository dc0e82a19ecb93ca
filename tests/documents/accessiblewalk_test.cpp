#include "app/dialogs/accessiblenames.h"
#include "demoshop.h"
#include <QAbstractButton>
#include <QApplication>

namespace {

// Every window the main window opens, with the windows opened from inside
// them (pickers, Find, Filter, the preview), walked as a screen reader would:
// every control a user reaches must have a name of its own.
class AccessibleWalk : public DemoMainWindowTest {
protected:
    void SetUp() override
    {
        DemoMainWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        AccessibleNames::applyToEveryWindow();
        main->show();
    }

    // "window: control (class)" for each reachable control without a name.
    static QStringList unnamedIn(QWidget& window)
    {
        QStringList out;
        for (QWidget* w : window.findChildren<QWidget*>()) {
            if (AccessibleNames::isReachable(*w) && !AccessibleNames::isNamed(*w))
                out << QStringLiteral("%1: %2 (%3) \"%4\"")
                           .arg(window.objectName(), w->objectName(), QString::fromLatin1(w->metaObject()->className()),
                                w->accessibleName());
        }
        return out;
    }

    // A modal handler that checks the window it is given, opens from it the
    // windows the buttons named in `inside` open (each checked the same way),
    // and closes it.
    FakeModalRunner::Handler checker(QStringList inside = {})
    {
        return [this, inside](QDialog& d) {
            d.show();
            QApplication::processEvents();
            walked << QString::fromLatin1(d.metaObject()->className());
            unnamed << unnamedIn(d);
            for (const QString& name : inside) {
                auto* b = d.findChild<QAbstractButton*>(name);
                if (!b || !b->isEnabled())
                    continue;
                fakeModal().handlers.push_front(checker());
                b->click();
            }
            d.hide();
            return int(QDialog::Rejected);
        };
    }

    QStringList walked;
    QStringList unnamed;
};

struct Walk {
    const char* command;   // run on the main window
    QStringList inside;    // buttons of the opened window that open another one
    const char* page;      // the list page shown first, "" for none
};

TEST_P(AccessibleWalk, EveryControlOfEveryWindowHasAName)
{
    const Walk walks[] = {
        // The main window over each of its pages.
        {"cmdCompany", {}, ""},      {"cmdVendor", {}, ""},   {"cmdOrder", {}, ""},
        {"cmdReceivers", {}, ""},    {"cmdPaymentVen", {}, ""}, {"cmdCustomer", {}, ""},
        {"cmdSaleOrder", {}, ""},    {"cmdInvoice", {}, ""},  {"cmdPayment", {}, ""},
        {"cmdProduct", {}, ""},      {"cmdReports", {}, ""},
        // The editors, their pickers and date boxes.
        {"cmdNewVendor", {}, ""},
        {"cmdNewPorder", {"cmdCustomer"}, ""},
        {"cmdnewReceive", {"cmdCustomer", "cmdProduct"}, ""},
        {"cmdNewPay", {"cmdCustomer", "cmdProduct"}, ""},
        {"cmdNewCustomer", {}, ""},
        {"cmdNewOrder", {"cmdCustomer"}, ""},
        {"cmdnewInvoice", {"cmdCustomer"}, ""},
        {"cmdNewPayment", {"cmdCustomer", "cmdProduct"}, ""},
        {"cmdNewProduct", {}, ""},
        // What the lists open: Find, Filter, the editor of a row, the preview.
        {"mnuFind", {}, "cmdCustomer"},
        {"mnuEdit", {}, "cmdCustomer"},
        {"mnuCustList", {}, "cmdCustomer"},
        {"mnuEdit", {}, "cmdProduct"},
        {"mnuFind", {}, "cmdInvoice"},
        {"mnuViewInv", {}, "cmdInvoice"},
        {"mnuAbout", {}, ""},
    };
    for (const Walk& w : walks) {
        SCOPED_TRACE(w.command);
        fakeModal().handlers.clear();
        if (*w.page) {
            ASSERT_TRUE(main->runCommand(QString::fromLatin1(w.page)));
        }
        fakeModal().handlers.push_back(checker(w.inside));
        ASSERT_TRUE(main->runCommand(QString::fromLatin1(w.command)));
        QApplication::processEvents();
        unnamed << unnamedIn(*main);
    }
    // The filter window of a list, from its own button.
    ASSERT_TRUE(main->runCommand(QStringLiteral("cmdInvoice")));
    for (QAbstractButton* filter : main->findChildren<QAbstractButton*>(QStringLiteral("cmdFilter"))) {
        if (!filter->isVisible())
            continue;
        fakeModal().handlers = {checker()};
        filter->click();
    }
    unnamed.removeDuplicates();
    EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(QLatin1Char('\n')).toStdString();
    EXPECT_GE(walked.size(), 20) << walked.join(QLatin1Char(' ')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Sqlite, AccessibleWalk, ::testing::Values(DbEngine::Sqlite), engineName);

} // namespace
