#include "app/core/appcontext.h"
#include "app/core/appstate.h"
#include "app/dialogs/ui/calendar.h"
#include "app/dialogs/ui/calendargrid.h"
#include "app/mainwindow/ui/frmmain.h"
#include "app/settings/inifile.h"
#include "hostedlists.h"
#include "lists/ui/filter.h"
#include "lists/listmodel.h"
#include "lists/ui/listpage.h"
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <QPushButton>
#include <QSet>
#include <QStyle>
#include <QStyleOptionFrame>
#include <optional>
#include "pickerstep.h"
#include <gtest/gtest.h>

using K = FilterLogic::Key;
using Row = FilterLogic::Row;

TEST(FilterDialog, AmountBoxesRowsAndTheirColours)
{
    TempDataFolder data;
    Filter f;
    f.Form_Load("InvoiceList");
    // Leaving an amount box with no number empties it.
    for (const auto& [typed, left] : {std::pair{"12a", ""}, std::pair{"1500.5", "1500.5"}}) {
        f.box(K::txtTotal)->setText(typed);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(f.box(K::txtTotal), &out);
        EXPECT_EQ(f.box(K::txtTotal)->text(), left) << typed;
    }
    // A checked row is white and enabled, an unchecked one disabled in the window's colour.
    f.check(Row::Total)->setChecked(true);
    EXPECT_TRUE(f.box(K::txtTotal)->isEnabled());
    EXPECT_EQ(f.box(K::txtTotal)->palette().color(QPalette::Base), QColor(Qt::white));
    f.operatorBox(K::cmbTotal)->setEditText(">");
    f.check(Row::Total)->setChecked(false);
    EXPECT_FALSE(f.box(K::txtTotal)->isEnabled());
    EXPECT_FALSE(f.operatorBox(K::cmbTotal)->isEnabled());
    EXPECT_EQ(f.box(K::txtTotal)->palette().color(QPalette::Base), f.palette().color(QPalette::Window));
    // OK still saves the texts of the unchecked row.
    f.accept();
    ASSERT_TRUE(f.result());
    EXPECT_TRUE(f.result()->isEmpty());
    const QString ini = appState().iniPath();
    EXPECT_EQ(ReadINI(ini, "InvoiceList", "chkTotal", "?"), "0");
    EXPECT_EQ(ReadINI(ini, "InvoiceList", "cmbTotal", "?"), ">");
    EXPECT_EQ(ReadINI(ini, "InvoiceList", "txtTotal", "?"), "1500.5");
}

// With no operator saved, each operator box opens on its first operator, so
// a ticked row with a value filters instead of doing nothing in silence.
TEST(FilterDialog, ARowWithNoSavedOperatorFiltersByTheFirst)
{
    TempDataFolder data;
    Filter f;
    f.Form_Load("InvoiceList");
    EXPECT_EQ(f.operatorBox(K::cmbTotal)->currentText(), ">");
    EXPECT_EQ(f.operatorBox(K::cmbBalance)->currentText(), ">");
    f.check(Row::Total)->setChecked(true);
    f.box(K::txtTotal)->setText("100");
    f.accept();
    ASSERT_TRUE(f.result());
    ASSERT_EQ(f.result()->terms.size(), 1);
    EXPECT_EQ(f.result()->terms[0].op, ListFilterTerm::Op::Greater);
    EXPECT_EQ(f.result()->terms[0].value.toDouble(), 100.0);
}

// OK by Return from an amount box still being typed in keeps what leaving
// the box with Tab keeps, and saves that.
TEST(FilterDialog, OkByReturnTakesTheAmountBeingTyped)
{
    for (const auto& [typed, left] : {std::pair{"12a", ""}, std::pair{"1500.5", "1500.5"}}) {
        TempDataFolder data;
        Filter f;
        f.Form_Load("InvoiceList");
        f.show();
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        QTest::mouseClick(f.check(Row::Total), Qt::LeftButton);
        QLineEdit* total = f.box(K::txtTotal);
        total->setFocus();
        QTest::keyClicks(total, QString::fromLatin1(typed));
        QTest::keyClick(total, Qt::Key_Return);
        ASSERT_TRUE(f.result()) << typed;
        EXPECT_EQ(f.result()->terms.size(), *left ? 1 : 0) << typed;
        EXPECT_EQ(ReadINI(appState().iniPath(), "InvoiceList", "txtTotal", "?"), left) << typed;
    }
}

TEST(FilterDialog, ADateBoxOpensThePickerAndEscStillGivesItsDate)
{
    TempDataFolder data;
    Filter f;
    f.Form_Load("InvoiceList");
    f.check(Row::Date)->setChecked(true);
    int shown = 0;
    fakeModal().handlers.push_back([&](QDialog& d) {
        EXPECT_NE(qobject_cast<Calendar*>(&d), nullptr);
        ++shown;
        d.reject();
        return 0;
    });
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(f.box(K::txtDateFrom), &click);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(FilterLogic::boxForm().read(f.box(K::txtDateFrom)->text()).value_or(QDate()), appClock().today());
    // The calendar button starts the picker at the box's own date.
    f.box(K::txtDateTo)->setText("2024-01-31");
    QDate started;
    fakeModal().handlers.push_back([&](QDialog& d) {
        started = static_cast<Calendar&>(d).TekDate();
        d.reject();
        return 0;
    });
    f.calendarButton(K::txtDateTo)->click();
    EXPECT_EQ(started, QDate(2024, 1, 31));
    EXPECT_EQ(FilterLogic::boxForm().read(f.box(K::txtDateTo)->text()).value_or(QDate()), QDate(2024, 1, 31));
}

// A date box shows one form, the locale's short one, whether loaded from
// what the last Filter saved or written by the picker; the picker reads the
// day to a screen reader in that form, and the box reads back the day picked.
TEST(FilterDialog, ThePickerReadsTheDayAsItsBoxShowsIt)
{
    const struct {
        const char* locale;
        QDate saved;
        const char* savedText;
        const char* loaded;
        const char* picked;   // the next day, as the picker reads it and the box shows it
    } cases[] = {
        {"C", QDate(2026, 12, 15), "12/15/26", "12/15/26", "12/16/26"},
        {"de_DE", QDate(2026, 12, 15), "12/15/26", "15.12.26", "16.12.26"},
        {"en_GB", QDate(2026, 12, 9), "12/09/26", "09/12/2026", "10/12/2026"},
        {"fr_FR", QDate(2026, 9, 12), "09/12/26", "12/09/2026", "13/09/2026"},
        {"en_US", QDate(2026, 12, 9), "12/09/26", "12/9/26", "12/10/26"},
        {"ja_JP", QDate(2026, 9, 12), "09/12/26", "2026/09/12", "2026/09/13"},
        // Two digits would read back as 1950.
        {"de_DE", QDate(2050, 12, 15), "12/15/2050", "15.12.2050", "16.12.2050"},
    };
    const QLocale before;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        TempDataFolder data;
        WriteINI(appState().iniPath(), "InvoiceList", "txtDateTo", QString::fromLatin1(c.savedText));
        Filter f;
        f.Form_Load("InvoiceList");
        f.check(Row::Date)->setChecked(true);
        QLineEdit* box = f.box(K::txtDateTo);
        EXPECT_EQ(box->text(), QString::fromLatin1(c.loaded));
        QString startRead;
        QString pickRead;
        fakeModal().handlers.push_back(readPickerAndStepRight(startRead, pickRead));
        f.calendarButton(K::txtDateTo)->click();
        EXPECT_EQ(startRead, QString::fromLatin1(c.loaded));
        EXPECT_EQ(pickRead, QString::fromLatin1(c.picked));
        EXPECT_EQ(box->text(), QString::fromLatin1(c.picked));
        EXPECT_EQ(FilterLogic::boxForm().read(box->text()), c.saved.addDays(1));
    }
    QLocale::setDefault(before);
}

namespace {

// A day in each tested locale's short form, as its date boxes show it and a
// person types it: days on both sides of 12, each after the day before it.
enum Day { Dec8, Dec9, Sep11, Sep12, Dec19, Dec20, Dec1, Dec2, DayCount };
const QDate kDays[DayCount] = {QDate(2026, 12, 8),  QDate(2026, 12, 9),  QDate(2026, 9, 11), QDate(2026, 9, 12),
                               QDate(2026, 12, 19), QDate(2026, 12, 20), QDate(2026, 12, 1), QDate(2026, 12, 2)};
const struct LocaleDays {
    const char* locale;
    const char* days[DayCount];
} kLocales[] = {
    {"C", {"12/08/26", "12/09/26", "09/11/26", "09/12/26", "12/19/26", "12/20/26", "12/01/26", "12/02/26"}},
    {"en_US", {"12/8/26", "12/9/26", "9/11/26", "9/12/26", "12/19/26", "12/20/26", "12/1/26", "12/2/26"}},
    {"en_GB", {"08/12/2026", "09/12/2026", "11/09/2026", "12/09/2026", "19/12/2026", "20/12/2026", "01/12/2026",
               "02/12/2026"}},
    {"fr_FR", {"08/12/2026", "09/12/2026", "11/09/2026", "12/09/2026", "19/12/2026", "20/12/2026", "01/12/2026",
               "02/12/2026"}},
    {"de_DE", {"08.12.26", "09.12.26", "11.09.26", "12.09.26", "19.12.26", "20.12.26", "01.12.26", "02.12.26"}},
    {"ja_JP", {"2026/12/08", "2026/12/09", "2026/09/11", "2026/09/12", "2026/12/19", "2026/12/20", "2026/12/01",
               "2026/12/02"}},
};

// Replaces a box's text by typing, as a person does; a letter beyond ASCII
// (an Arabic-Indic digit) comes as a keyboard sends it, the key its letter.
void typeInto(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(box, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key(c.unicode()), QString(c), Qt::NoModifier);
    }
}

// Whether a line edit shows its whole text: the room its style leaves for
// the text, less the margin the edit keeps each side.
bool showsWhole(const QLineEdit* box)
{
    QStyleOptionFrame frame;
    frame.initFrom(box);
    frame.lineWidth = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, box);
    const QRect room = box->style()->subElementRect(QStyle::SE_LineEditContents, &frame, box);
    return box->fontMetrics().horizontalAdvance(box->text()) <= room.width() - 4;
}

}

// Statement Options open on the first of the month and today, and the
// period is the days the boxes show, in every locale; a day picked from the
// first box is the day the period starts. Both dates show whole.
TEST(FilterDialog, TheStatementPeriodIsTheDaysItsBoxesShowInEveryLocale)
{
    fakeClock().fixedNow = QDateTime(kDays[Dec20], QTime(10, 30));
    for (const LocaleDays& l : kLocales) {
        SCOPED_TRACE(l.locale);
        LocaleScope locale(l.locale);
        TempDataFolder data;
        QString shownFrom, shownTo, startRead, pickRead;
        bool whole = false;
        fakeModal().handlers.push_back([&](QDialog& d) {
            auto& f = static_cast<Filter&>(d);
            f.show();
            shownFrom = f.box(K::txtDateFrom)->text();
            shownTo = f.box(K::txtDateTo)->text();
            whole = showsWhole(f.box(K::txtDateFrom)) && showsWhole(f.box(K::txtDateTo));
            fakeModal().handlers.push_back(readPickerAndStepRight(startRead, pickRead));
            QTest::mouseClick(f.calendarButton(K::txtDateFrom), Qt::LeftButton);
            QTest::mouseClick(f.findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
            return f.result() || f.period() ? 1 : 0;
        });
        const auto period = Filter::statementPeriod(QStringLiteral("apple"), nullptr);
        EXPECT_EQ(shownFrom, l.days[Dec1]);
        EXPECT_EQ(shownTo, l.days[Dec20]);
        EXPECT_TRUE(whole);
        EXPECT_EQ(startRead, l.days[Dec1]);
        EXPECT_EQ(pickRead, l.days[Dec2]);
        ASSERT_TRUE(period);
        EXPECT_EQ(period->from, kDays[Dec2]);
        EXPECT_EQ(period->to, kDays[Dec20]);
        EXPECT_TRUE(fakeMessages().shown.isEmpty()) << fakeMessages().texts().join("\n").toStdString();
    }
}

// At the default size every caption and every date the boxes show reads
// whole, and no control covers another.
TEST(FilterDialog, EveryCaptionShowsWholeAndNothingOverlaps)
{
    for (const char* section : {"InvoiceList", "CustomerList", "ProductList", "ProductListReport", "Statement"}) {
        for (const LocaleDays& l : kLocales) {
            SCOPED_TRACE(std::string(section) + " " + l.locale);
            LocaleScope locale(l.locale);
            TempDataFolder data;
            Filter f;
            f.Form_Load(QString::fromLatin1(section));
            f.box(K::txtDateFrom)->setText(QString::fromLatin1(l.days[Sep12]));
            f.box(K::txtDateTo)->setText(QString::fromLatin1(l.days[Dec20]));
            f.show();
            QList<QWidget*> shown;
            for (QWidget* w : f.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (w->isVisible())
                    shown << w;
            for (QWidget* w : shown) {
                const std::string name = w->objectName().toStdString();
                EXPECT_TRUE(f.rect().contains(w->geometry())) << name;
                if (auto* c = qobject_cast<QCheckBox*>(w)) {
                    EXPECT_GE(c->width(), c->sizeHint().width()) << name;
                }
                if (auto* e = qobject_cast<QLineEdit*>(w); e && e->objectName().startsWith("txtDate")) {
                    EXPECT_TRUE(showsWhole(e)) << name;
                }
                for (QWidget* other : shown)
                    if (other != w && other->objectName() < w->objectName()) {
                        EXPECT_FALSE(w->geometry().intersects(other->geometry())) << name << " and "
                                                                                  << other->objectName().toStdString();
                    }
            }
            // A day its box writes with a four-digit year shows whole too.
            f.box(K::txtDateTo)->setText(FilterLogic::boxForm().write(QDate(2050, 12, 28)));
            EXPECT_TRUE(showsWhole(f.box(K::txtDateTo))) << f.box(K::txtDateTo)->text().toStdString();
        }
    }
}

TEST(FilterDialog, SectionLayoutsShowTheirRowsAndCaptions)
{
    TempDataFolder data;
    Filter f;
    f.Form_Load("ProductList");
    EXPECT_FALSE(f.box(K::txtDateFrom)->isVisibleTo(&f));
    EXPECT_TRUE(f.box(K::txtLocation)->isVisibleTo(&f));
    EXPECT_EQ(f.check(Row::Location)->y(), f.check(Row::Date)->y());
    EXPECT_EQ(f.check(Row::Name)->text(), "Description:");
    EXPECT_EQ(f.check(Row::Total)->text(), "On Hand:");
    EXPECT_EQ(f.check(Row::Balance)->text(), "Price:");
    Filter c;
    c.Form_Load("CustomerList");
    EXPECT_FALSE(c.check(Row::Date)->isVisibleTo(&c));
    EXPECT_FALSE(c.box(K::txtTotal)->isVisibleTo(&c));
    EXPECT_TRUE(c.box(K::txtBalance)->isVisibleTo(&c));
}

// A screen reader reads each row's check box as the filter it switches and
// the boxes beside it as the row's bounds: no colon, no two controls alike.
TEST(FilterDialog, ChecksAndBoxesAreNamedByTheirRow)
{
    TempDataFolder data;
    Filter f;
    f.Form_Load("InvoiceList");
    EXPECT_EQ(f.check(Row::Number)->text(), "Number: from");
    EXPECT_EQ(f.check(Row::Number)->accessibleName(), "Filter by Number");
    EXPECT_EQ(f.box(K::txtNumberFrom)->accessibleName(), "Number from");
    EXPECT_EQ(f.box(K::txtNumber)->accessibleName(), "Number to");
    EXPECT_EQ(f.check(Row::Date)->accessibleName(), "Filter by Date");
    EXPECT_EQ(f.box(K::txtDateFrom)->accessibleName(), "Date from");
    EXPECT_EQ(f.operatorBox(K::cmbTotal)->accessibleName(), "Total comparison");
    QStringList names;
    for (int k = 0; k < FilterLogic::KeyCount; ++k) {
        QWidget* w = f.findChild<QWidget*>(FilterLogic::keyName(static_cast<K>(k)));
        ASSERT_NE(w, nullptr) << k;
        EXPECT_FALSE(w->accessibleName().contains(QLatin1Char(':'))) << w->accessibleName().toStdString();
        names << w->accessibleName();
    }
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size()) << names.join(" | ").toStdString();
}

TEST(FilterDialog, StatementGivesAPeriodOnlyFromTwoDates)
{
    TempDataFolder data;
    fakeModal().handlers.push_back([](QDialog& d) {
        auto& f = static_cast<Filter&>(d);
        EXPECT_EQ(f.windowTitle(), "Statement");
        EXPECT_EQ(f.box(K::txtName)->text(), "apple");
        EXPECT_FALSE(f.check(Row::Name)->isVisibleTo(&f));
        d.reject();
        return 0;
    });
    EXPECT_FALSE(Filter::statementPeriod("apple", nullptr));

    QString stayed;
    fakeModal().handlers.push_back([&](QDialog& d) {
        auto& f = static_cast<Filter&>(d);
        f.box(K::txtDateFrom)->setText("");
        f.accept();
        stayed = f.result() || f.period() ? "closed" : "open";
        f.box(K::txtDateFrom)->setText("2026-03-01");
        f.accept();
        return 1;
    });
    const auto period = Filter::statementPeriod("apple", nullptr);
    EXPECT_EQ(stayed, "open");
    EXPECT_EQ(fakeMessages().shown.size(), 1);
    ASSERT_TRUE(period);
    EXPECT_EQ(period->from, QDate(2026, 3, 1));
    EXPECT_EQ(period->to, appClock().today());
    EXPECT_FALSE(QFile::exists(appState().iniPath()));
}

TEST(FilterDialog, InventoryReportGetsItsSavedCriteriaAndPeriod)
{
    TempDataFolder data;
    fakeModal().handlers.push_back([](QDialog& d) {
        d.reject();
        return 0;
    });
    EXPECT_FALSE(Filter::reportCriteria(nullptr));
    EXPECT_FALSE(QFile::exists(appState().iniPath()));

    // The period counts only while its row is checked; an empty bound stays open.
    const struct {
        bool dateOn;
        const char* from;
        const char* to;
        std::optional<QDate> wantFrom;
        std::optional<QDate> wantTo;
    } cases[] = {
        {true, "2024-02-01", "2024-03-31", QDate(2024, 2, 1), QDate(2024, 3, 31)},
        {true, "", "03/31/24", std::nullopt, QDate(2024, 3, 31)},
        {false, "2024-02-01", "2024-03-31", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        fakeModal().handlers.push_back([&](QDialog& d) {
            auto& f = static_cast<Filter&>(d);
            EXPECT_EQ(f.check(Row::Date)->text(), "Period from:");
            EXPECT_TRUE(f.box(K::txtLocation)->isVisibleTo(&f));
            f.check(Row::Date)->setChecked(c.dateOn);
            f.box(K::txtDateFrom)->setText(c.from);
            f.box(K::txtDateTo)->setText(c.to);
            f.check(Row::Name)->setChecked(true);
            f.operatorBox(K::cmbName)->setEditText("Like");
            f.box(K::txtName)->setText("cooler");
            f.accept();
            return 1;
        });
        const auto got = Filter::reportCriteria(nullptr);
        ASSERT_TRUE(got) << c.from;
        EXPECT_EQ(got->periodOn, c.dateOn);
        EXPECT_EQ(got->from, c.wantFrom) << c.from;
        EXPECT_EQ(got->to, c.wantTo) << c.to;
        // No date condition reaches the product rows; the description does.
        ASSERT_EQ(got->filter.terms.size(), 1);
        EXPECT_EQ(got->filter.terms[0].column, "CompanyName");
    }
    // What was confirmed is saved in the report's own section and shown again.
    EXPECT_EQ(ReadINI(appState().iniPath(), "ProductListReport", "txtName", "?"), "cooler");
    EXPECT_EQ(ReadINI(appState().iniPath(), "ProductList", "txtName", "?"), "?");
    fakeModal().handlers.push_back([](QDialog& d) {
        EXPECT_EQ(static_cast<Filter&>(d).box(K::txtName)->text(), "cooler");
        d.reject();
        return 0;
    });
    EXPECT_FALSE(Filter::reportCriteria(nullptr));
}

// The invoice list of the real main window, with criteria saved for it.
class FilterProgram : public HostedListTest {
protected:
    QStringList numbers(ListPage* page)
    {
        QStringList out;
        ListModel* m = page->logic().model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->value(r, "InvNomer").toString();
        out.sort();
        return out;
    }
    QColor buttonColour(ListPage* page) { return page->button("cmdFilter")->palette().color(QPalette::Button); }
};

TEST_P(FilterProgram, SavedCriteriaAreReappliedKeptAndReplacedByTheFilterButton)
{
    setting("InvoiceList", "chkName", "1");
    setting("InvoiceList", "cmbName", "Like");
    setting("InvoiceList", "txtName", "B ST");
    w->ChangeTab(8);
    ListPage* page = hostedList(*w);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(numbers(page), (QStringList{"IN-2"}));
    EXPECT_EQ(buttonColour(page), QColor(0, 0xC0, 0));   // 49152
    EXPECT_TRUE(w->menuItem("mnuFilter")->isChecked());
    emit page->grid()->horizontalHeader()->sectionClicked(6);
    EXPECT_EQ(numbers(page), (QStringList{"IN-2"}));

    // Criteria left as they were: no reload.
    ListModel* before = page->logic().model();
    fakeModal().handlers.push_back([](QDialog& d) {
        static_cast<Filter&>(d).accept();
        return 1;
    });
    page->button("cmdFilter")->click();
    EXPECT_EQ(page->logic().model(), before);
    EXPECT_FALSE(page->logic().keepsCriteria());

    // Cancel keeps the list's criteria.
    fakeModal().handlers.push_back([](QDialog& d) {
        auto& f = static_cast<Filter&>(d);
        f.check(Row::Name)->setChecked(false);
        f.reject();
        return 0;
    });
    page->button("cmdFilter")->click();
    EXPECT_EQ(numbers(page), (QStringList{"IN-2"}));

    // New criteria replace them, and are the ones saved.
    fakeModal().handlers.push_back([](QDialog& d) {
        auto& f = static_cast<Filter&>(d);
        f.check(Row::Name)->setChecked(false);
        f.accept();
        return 1;
    });
    page->button("cmdFilter")->click();
    EXPECT_EQ(numbers(page), (QStringList{"IN-1", "IN-2", "IN-3"}));
    EXPECT_EQ(buttonColour(page), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_FALSE(w->menuItem("mnuFilter")->isChecked());
    EXPECT_EQ(ReadINI(appState().iniPath(), "InvoiceList", "chkName", "?"), "0");

    // Chosen again from its page button, the tab re-applies what is saved now.
    setting("InvoiceList", "chkTotal", "1");
    setting("InvoiceList", "cmbTotal", "<");
    setting("InvoiceList", "txtTotal", "100");
    ASSERT_TRUE(w->runCommand("cmdCustomer"));
    ASSERT_TRUE(w->runCommand("cmdInvoice"));
    EXPECT_EQ(numbers(hostedList(*w)), (QStringList{"IN-3"}));
    EXPECT_TRUE(fakeMessages().shown.isEmpty()) << fakeMessages().texts().join("\n").toStdString();
}

// However the list is opened, and whatever another list filtered just before,
// it shows the criteria saved for its own section.
TEST_P(FilterProgram, EveryOpeningOfAListTakesItsOwnSavedCriteria)
{
    setting("InvoiceList", "chkName", "1");
    setting("InvoiceList", "cmbName", "Like");
    setting("InvoiceList", "txtName", "B ST");
    const std::pair<const char*, std::function<void()>> routes[] = {
        {"page button", [&] { ASSERT_TRUE(w->runCommand("cmdInvoice")); }},
        {"menu item", [&] { w->menuItem("mnuListInvoice")->trigger(); }},
        {"tab switch", [&] { w->ChangeTab(8); }},
    };
    for (const auto& [name, open] : routes) {
        SCOPED_TRACE(name);
        w->ChangeTab(9);
        ListPage* payments = hostedList(*w);
        ASSERT_NE(payments, nullptr);
        fakeModal().handlers.push_back([](QDialog& d) {
            auto& f = static_cast<Filter&>(d);
            f.check(Row::Total)->setChecked(true);
            f.box(K::txtTotal)->setText("1");
            f.accept();
            return 1;
        });
        payments->button("cmdFilter")->click();
        ASSERT_TRUE(payments->logic().filterActive());
        open();
        ListPage* invoices = hostedList(*w);
        ASSERT_NE(invoices, nullptr);
        ASSERT_NE(invoices, payments);
        EXPECT_EQ(numbers(invoices), (QStringList{"IN-2"}));
        EXPECT_TRUE(w->menuItem("mnuFilter")->isChecked());
    }
    EXPECT_TRUE(fakeMessages().shown.isEmpty()) << fakeMessages().texts().join("\n").toStdString();
}

// The Invoices list filtered by a day typed or picked shows that day's
// invoice only, in every locale; the next opening shows the days kept from
// the last, also after the locale changed.
TEST_P(FilterProgram, TheDateRowFiltersTheDayItsBoxesShowInEveryLocale)
{
    const struct {
        Day before;
        Day day;
        const char* invoice;
    } cases[] = {{Dec8, Dec9, "D-1209"}, {Sep11, Sep12, "D-0912"}, {Dec19, Dec20, "D-1220"}};
    for (const auto& c : cases)
        ASSERT_TRUE(shop().exec(QStringLiteral("INSERT INTO Invoice (InvNomer, Date, Customer, Total) VALUES (?, ?, 1, 5)"),
                                {QString::fromLatin1(c.invoice), kDays[c.day]}))
            << shopErrors();
    w->ChangeTab(8);
    ListPage* page = hostedList(*w);
    ASSERT_NE(page, nullptr);
    std::optional<Day> kept;
    for (const LocaleDays& l : kLocales) {
        LocaleScope locale(l.locale);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(l.locale) + " " + c.invoice);
            QString keptFrom, keptTo, startRead, pickRead, picked;
            fakeModal().handlers.push_back([&](QDialog& d) {
                auto& f = static_cast<Filter&>(d);
                f.show();
                keptFrom = f.box(K::txtDateFrom)->text();
                keptTo = f.box(K::txtDateTo)->text();
                if (!f.check(Row::Date)->isChecked())
                    QTest::mouseClick(f.check(Row::Date), Qt::LeftButton, {}, QPoint(4, f.check(Row::Date)->height() / 2));
                typeInto(f.box(K::txtDateFrom), QString::fromLatin1(l.days[c.before]));
                fakeModal().handlers.push_back(readPickerAndStepRight(startRead, pickRead));
                QTest::mouseClick(f.calendarButton(K::txtDateFrom), Qt::LeftButton);
                picked = f.box(K::txtDateFrom)->text();
                typeInto(f.box(K::txtDateTo), QString::fromLatin1(l.days[c.day]));
                QTest::mouseClick(f.findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
                return f.result() ? 1 : 0;
            });
            page->button("cmdFilter")->click();
            const QString keptText = kept ? QString::fromLatin1(l.days[*kept]) : QString();
            EXPECT_EQ(keptFrom, keptText);
            EXPECT_EQ(keptTo, keptText);
            EXPECT_EQ(startRead, l.days[c.before]);
            EXPECT_EQ(pickRead, l.days[c.day]);
            EXPECT_EQ(picked, l.days[c.day]);
            EXPECT_EQ(numbers(page), QStringList{QString::fromLatin1(c.invoice)});
            kept = c.day;
        }
    }
    EXPECT_TRUE(fakeMessages().shown.isEmpty()) << fakeMessages().texts().join("\n").toStdString();
}

// Under Arabic locales the short form holds right-to-left marks between its
// numbers, which nobody types: a day typed in the date row without them, in
// Latin or in Arabic-Indic digits, filters that day, and is kept as it.
TEST_P(FilterProgram, ADayTypedWithoutTheRightToLeftMarksFiltersThatDay)
{
    for (const auto& [number, day] : {std::pair{"D-1209", QDate(2026, 12, 9)}, std::pair{"D-0912", QDate(2026, 9, 12)}})
        ASSERT_TRUE(shop().exec(QStringLiteral("INSERT INTO Invoice (InvNomer, Date, Customer, Total) VALUES (?, ?, 1, 5)"),
                                {QString::fromLatin1(number), day}))
            << shopErrors();
    w->ChangeTab(8);
    ListPage* page = hostedList(*w);
    ASSERT_NE(page, nullptr);
    LocaleScope locale("ar_EG");
    for (const char* typed : {"9/12/2026", "\u0669/\u0661\u0662/\u0662\u0660\u0662\u0666"}) {
        SCOPED_TRACE(typed);
        bool accepted = false;
        fakeModal().handlers.push_back([&](QDialog& d) {
            auto& f = static_cast<Filter&>(d);
            f.show();
            if (!f.check(Row::Date)->isChecked())
                QTest::mouseClick(f.check(Row::Date), Qt::LeftButton, {}, QPoint(4, f.check(Row::Date)->height() / 2));
            typeInto(f.box(K::txtDateFrom), QString::fromUtf8(typed));
            typeInto(f.box(K::txtDateTo), QString::fromUtf8(typed));
            QTest::mouseClick(f.findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
            accepted = f.result().has_value();
            return accepted ? 1 : 0;
        });
        page->button("cmdFilter")->click();
        EXPECT_TRUE(accepted);
        EXPECT_EQ(numbers(page), QStringList{"D-1209"});
        EXPECT_EQ(ReadINI(appState().iniPath(), "InvoiceList", "txtDateFrom", "?"), "12/09/26");
        EXPECT_TRUE(fakeMessages().shown.isEmpty()) << fakeMessages().texts().join("\n").toStdString();
    }
}

// A date the box cannot read stops OK, by Return and by a click, with one
// message naming the box: the Filter stays open as typed, the keyboard goes
// back to the box (or to the row's check box when the row is off), and
// nothing is saved. Emptied, the box is no bound and OK goes on.
TEST_P(FilterProgram, ADateTheBoxCannotReadStopsOkAndTheFilterStaysAsTyped)
{
    const struct {
        const char* locale;
        std::vector<const char*> texts;
    } locales[] = {
        {"en_GB", {"12/31/2025", "31/02/2026", "abc", "31.12.2025"}},
        {"fr_FR", {"12/31/2025", "31/02/2026", "abc", "31.12.2025"}},
        {"de_DE", {"12/31/2025", "31/12/2025"}},
        {"en_US", {"31/12/2025", "2/30/26"}},
        {"ja_JP", {"31/12/2025"}},
        {"C", {"31/12/2025", "9 Dec 2026"}},
    };
    enum class Road { Return, Click };
    const struct {
        K box;
        Road road;
        bool rowOn;
        const char* words;
    } roads[] = {
        {K::txtDateFrom, Road::Return, true, "Please enter a valid date in the from box."},
        {K::txtDateTo, Road::Click, true, "Please enter a valid date in the to box."},
        {K::txtDateFrom, Road::Click, false, "Please enter a valid date in the from box."},
    };
    w->ChangeTab(8);
    ListPage* page = hostedList(*w);
    ASSERT_NE(page, nullptr);
    const QStringList every = numbers(page);
    ASSERT_EQ(every.size(), 3);
    for (const auto& l : locales) {
        LocaleScope locale(l.locale);
        for (const char* text : l.texts)
            for (const auto& r : roads) {
                SCOPED_TRACE(std::string(l.locale) + " " + text + " " + FilterLogic::keyName(r.box).toStdString()
                             + (r.road == Road::Return ? " Return" : " click") + (r.rowOn ? "" : " row off"));
                fakeMessages().shown.clear();
                bool open = false;
                QString shown;
                QWidget* focus = nullptr;
                QWidget* expectedFocus = nullptr;
                QString saved;
                fakeModal().handlers.push_back([&](QDialog& d) {
                    auto& f = static_cast<Filter&>(d);
                    f.show();
                    QCheckBox* dateRow = f.check(Row::Date);
                    const auto tick = [&] {
                        QTest::mouseClick(dateRow, Qt::LeftButton, {}, QPoint(4, dateRow->height() / 2));
                    };
                    if (!dateRow->isChecked())
                        tick();
                    typeInto(f.box(K::txtDateFrom), QString());
                    typeInto(f.box(K::txtDateTo), QString());
                    typeInto(f.box(r.box), QString::fromLatin1(text));
                    if (!r.rowOn)
                        tick();
                    QPushButton* ok = f.findChild<QPushButton*>(QStringLiteral("cmdOK"));
                    if (r.road == Road::Return)
                        QTest::keyClick(f.box(r.box), Qt::Key_Return);
                    else
                        QTest::mouseClick(ok, Qt::LeftButton);
                    open = f.isVisible() && !f.result();
                    shown = f.box(r.box)->text();
                    focus = f.focusWidget();
                    expectedFocus = r.rowOn ? static_cast<QWidget*>(f.box(r.box)) : dateRow;
                    saved = ReadINI(appState().iniPath(), "InvoiceList", FilterLogic::keyName(r.box), "?");
                    // Emptied, the box is no bound.
                    if (!r.rowOn)
                        tick();
                    typeInto(f.box(r.box), QString());
                    QTest::mouseClick(ok, Qt::LeftButton);
                    return f.result() ? 1 : 0;
                });
                page->button("cmdFilter")->click();
                EXPECT_TRUE(open);
                EXPECT_EQ(shown, QString::fromLatin1(text));
                EXPECT_EQ(focus, expectedFocus);
                EXPECT_EQ(fakeMessages().texts(), QStringList{QString::fromLatin1(r.words)});
                EXPECT_NE(saved, QString::fromLatin1(text));
                EXPECT_EQ(numbers(page), every);
            }
    }
}

INSTANTIATE_ON_BOTH_ENGINES(FilterProgram);

// Tab walks the dialog as it reads, row by row (check box, operator, values,
// each date box followed by its picker button), then OK and Cancel, and comes
// round to the first again; Shift+Tab walks it back. Every row ticked by a
// click, so none is skipped as disabled.
TEST(FilterDialog, TabGoesRowByRowThenOkAndCancel)
{
    const QStringList date = {"txtDateFrom", "cmdCalendarFrom", "txtDateTo", "cmdCalendarTo"};
    const QStringList location = {"chkLocation", "cmbLocation", "txtLocation"};
    const QStringList number = {"chkNumber", "txtNumberFrom", "txtNumber"};
    const QStringList name = {"chkName", "cmbName", "txtName"};
    const QStringList total = {"chkTotal", "cmbTotal", "txtTotal"};
    const QStringList balance = {"chkBalance", "cmbBalance", "txtBalance"};
    const QStringList group = {"chkGroup", "cmbGroup", "txtGroup"};
    const QStringList buttons = {"cmdOK", "cmdCancel"};
    const struct {
        const char* section;
        QStringList order;
    } cases[] = {
        {"InvoiceList", QStringList{"chkDate"} + date + number + name + total + balance + group + buttons},
        {"CustomerList", number + name + balance + group + buttons},
        {"ProductList", location + number + name + total + balance + group + buttons},
        {FilterLogic::ReportSection, location + QStringList{"chkDate"} + date + number + name + total + balance + group + buttons},
        {FilterLogic::StatementSection, date + QStringList{"txtName"} + buttons},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.section);
        TempDataFolder data;
        Filter f;
        f.Form_Load(QString::fromLatin1(c.section));
        f.show();
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        for (QCheckBox* check : f.findChildren<QCheckBox*>())
            if (check->isVisible() && !check->isChecked())
                QTest::mouseClick(check, Qt::LeftButton);
        auto* first = f.findChild<QWidget*>(c.order.first());
        ASSERT_NE(first, nullptr);
        first->setFocus(Qt::TabFocusReason);
        // The controls the keyboard reached, one Tab after another.
        const auto walk = [&](Qt::KeyboardModifiers modifiers) {
            QStringList reached = {QApplication::focusWidget()->objectName()};
            for (int i = 0; i < c.order.size(); ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
                reached << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QStringLiteral("(none)"));
            }
            return reached.join(QLatin1Char(' ')).toStdString();
        };
        EXPECT_EQ(walk({}), (c.order + QStringList{c.order.first()}).join(QLatin1Char(' ')).toStdString());
        QStringList back = c.order;
        std::reverse(back.begin(), back.end());
        EXPECT_EQ(walk(Qt::ShiftModifier), (QStringList{c.order.first()} + back).join(QLatin1Char(' ')).toStdString());
    }
}
