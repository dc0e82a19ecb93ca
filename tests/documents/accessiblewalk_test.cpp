#include "app/dialogs/ui/accessiblenames.h"
#include "app/util/captiontext.h"
#include "demoshopwindow.h"
#include "documents/editor/ui/linegridview.h"
#include "printing/ui/frmprintoptions.h"
#include "printing/printoptionsconfig.h"
#include "spokennames.h"
#include "spokenwindows.h"
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>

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

    // What the accessibility bridge passes on as a control's name (a combo
    // box's too, not its value), for a control that lies in the tree: its
    // parent lists it among its children.
    static QString spokenName(QWidget& w)
    {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&w);
        if (!iface || !iface->parent() || iface->parent()->indexOfChild(iface) < 0)
            return {};
        return iface->text(QAccessible::Name);
    }

    // Why a name tells a listener nothing: empty or the object name, no word
    // ("...", "=>"), a caption's colon in a name, a word said twice ("from from"),
    // a combo known only by its value.
    static QString faultOf(QWidget& w)
    {
        const QString name = spokenName(w).trimmed();
        if (name.isEmpty() || name == w.objectName())
            return QStringLiteral("no name");
        if (!name.contains(QRegularExpression(QStringLiteral("\\w"))))
            return QStringLiteral("no word");
        // A label on screen may keep its colon; a name given the control may not.
        if (w.accessibleName().trimmed().endsWith(QLatin1Char(':')))
            return QStringLiteral("a colon");
        if (name.contains(QRegularExpression(QStringLiteral("\\b(\\w+) \\1\\b"))))
            return QStringLiteral("a word twice");
        if (auto* combo = qobject_cast<QComboBox*>(&w)) {
            if (name == combo->currentText() || combo->findText(name) >= 0)
                return QStringLiteral("only its value");
            if (combo->lineEdit() && combo->lineEdit()->accessibleName() != AccessibleNames::fromCaption(name))
                return QStringLiteral("its text box unnamed");
        }
        return {};
    }

    // "window: control (class) "name": fault" for each reachable control a
    // listener could not tell by its name.
    static QStringList unnamedIn(QWidget& window)
    {
        QStringList out;
        for (QWidget* w : window.findChildren<QWidget*>()) {
            if (!AccessibleNames::isReachable(*w))
                continue;
            if (const QString fault = faultOf(*w); !fault.isEmpty())
                out << QStringLiteral("%1: %2 (%3) \"%4\": %5")
                           .arg(window.objectName(), w->objectName(), QString::fromLatin1(w->metaObject()->className()),
                                spokenName(*w), fault);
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
            // An editor's grid with a cell open for typing, as Return leaves it:
            // the cell is heard by its column and line.
            if (auto* grid = d.findChild<LineGridView*>(); grid && grid->isVisible()) {
                grid->setFocus();
                QTest::keyClick(grid, Qt::Key_Return);
                const QModelIndex at = grid->currentIndex();
                if (QWidget* cell = grid->indexWidget(at)) {
                    ++openCells;
                    const QString column =
                        CaptionText::spoken(grid->model()->headerData(at.column(), Qt::Horizontal).toString());
                    const QString name = spokenName(*cell);
                    if (!name.startsWith(column + QStringLiteral(", line ")))
                        unnamed << QStringLiteral("%1: the open cell of %2 is heard as \"%3\"")
                                       .arg(d.objectName(), column, name);
                }
            }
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
    int openCells = 0;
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
    // The filter windows of lists, from their own buttons.
    for (const char* page : {"cmdInvoice", "cmdPayment", "cmdCustomer"}) {
        SCOPED_TRACE(page);
        ASSERT_TRUE(main->runCommand(QString::fromLatin1(page)));
        for (QAbstractButton* b : main->findChildren<QAbstractButton*>(QStringLiteral("cmdFilter"))) {
            if (!b->isVisible())
                continue;
            fakeModal().handlers = {checker()};
            b->click();
        }
    }
    // The options of documents, payments and statements.
    for (const auto& [config, kind] : {std::pair{&PrintOptionsConfig::documents(), "Invoice"},
                                       std::pair{&PrintOptionsConfig::payments(), "Payment"},
                                       std::pair{&PrintOptionsConfig::statements(), "Customer"}}) {
        frmPrintOptions options(*config, QString::fromLatin1(kind), main.get());
        checker()(options);
    }
    unnamed.removeDuplicates();
    EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(QLatin1Char('\n')).toStdString();
    EXPECT_GE(walked.size(), 20) << walked.join(QLatin1Char(' ')).toStdString();
    EXPECT_GE(openCells, 6);
}

// The editors, the mail window, the Label Wizard and Qt's print and font
// dialogs, read through their accessible objects: no two controls sound
// alike, no name keeps a caption's colon or is punctuation alone, every
// column header is named. The AtSpiWalk test reads the same over the bus.
TEST_P(AccessibleWalk, NoTwoControlsOfAWindowSoundAlike)
{
    QStringList faults;
    QStringList read;
    QHash<QString, QStringList> namesOf;
    SpokenWindows::each(*main, [&](const QString& what, QWidget& window) {
        read << what;
        const QList<SpokenNames::Object> objects = SpokenNames::showingIn(window);
        EXPECT_GE(objects.size(), 5) << "read nothing of " << what.toStdString();
        for (const QString& fault : SpokenNames::faultsOf(objects))
            faults << what + QStringLiteral(": ") + fault;
        for (const SpokenNames::Object& o : objects)
            namesOf[what] << o.name;
    });
    EXPECT_EQ(read.size(), 14) << read.join(QLatin1String(", ")).toStdString();
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    // Each price row's method and percentage by the row's own price.
    for (const char* name : {"Vendors Price method", "Vendors Price percentage", "Sales Price method",
                             "Sales Price percentage"})
        EXPECT_TRUE(namesOf.value(QStringLiteral("product card")).contains(QString::fromLatin1(name))) << name;
    for (const char* name : {"To", "Subject"})
        EXPECT_TRUE(namesOf.value(QStringLiteral("mail window")).contains(QString::fromLatin1(name))) << name;
    for (const char* name : {"Code", "Bar Code Types"})
        EXPECT_TRUE(namesOf.value(QStringLiteral("Label Wizard")).contains(QString::fromLatin1(name))) << name;
    EXPECT_TRUE(namesOf.value(QStringLiteral("font dialog")).contains(QStringLiteral("Size")));
}

INSTANTIATE_TEST_SUITE_P(Sqlite, AccessibleWalk, ::testing::Values(DbEngine::Sqlite), engineName);

} // namespace
