#include "app/dialogs/ui/accessiblenames.h"
#include "app/dialogs/ui/calendar.h"
#include "app/dialogs/ui/qtcommondialogs.h"
#include "app/dialogs/ui/calendargrid.h"
#include "app/util/displayformat.h"
#include "atspibus.h"
#include "app/security/ui/securitywindow.h"
#include "lineentrytest.h"
#include "documents/sales/ui/invoicewindow.h"
#include "reports/reportrows.h"
#include "reports/ui/reportlistdin.h"
#include "spokennames.h"
#include "spokenwindows.h"
#include "widgetinput.h"
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QListWidget>

namespace {

// The report page and the Filter dialog read over the accessibility bus,
// as a screen reader on Linux reads them. The AtSpiWalk test of ctest runs
// this under Xvfb with a session and accessibility bus of its own
// (ZORVEL_ATSPI_WALK set); elsewhere there is no bus to read.
class AtSpiWalk : public LineEntryTest {
protected:
    void SetUp() override
    {
        if (!qEnvironmentVariableIsSet("ZORVEL_ATSPI_WALK"))
            GTEST_SKIP() << "reads the accessibility bus: run by the AtSpiWalk test under Xvfb";
        LineEntryTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        AccessibleNames::applyToEveryWindow();
        main->show();
        const std::optional<QString> why = bus.connect();
        ASSERT_FALSE(why) << why->toStdString();
    }

    // "window: name [items]" of each combo box that says only its value or
    // an operator, or nothing.
    static QStringList namedByValue(const QList<AtSpiBus::Object>& combos)
    {
        static const QStringList operators{">", "<", "=", "<>", "Like"};
        QStringList out;
        for (const AtSpiBus::Object& c : combos) {
            const QString name = c.name.trimmed();
            if (name.isEmpty() || c.items.contains(c.name) || operators.contains(name))
                out << QStringLiteral("%1: \"%2\" [%3]").arg(c.window, c.name, c.items.join(QLatin1Char('|')));
        }
        return out;
    }

    static QStringList names(const QList<AtSpiBus::Object>& objects)
    {
        QStringList out;
        for (const AtSpiBus::Object& o : objects)
            out << o.name;
        return out;
    }

    static QList<AtSpiBus::Object> inWindow(const QList<AtSpiBus::Object>& objects, const QWidget& window)
    {
        QList<AtSpiBus::Object> out;
        for (const AtSpiBus::Object& o : objects)
            if (o.window.trimmed() == window.windowTitle().trimmed())
                out << o;
        return out;
    }

    // The combo the window shows under the name.
    static QComboBox* shownCombo(QWidget& window, const QString& name)
    {
        for (QComboBox* c : window.findChildren<QComboBox*>())
            if (c->isVisible() && c->accessibleName() == name)
                return c;
        return nullptr;
    }

    // Each named combo of the window reads on the bus its name and the value
    // it shows; the one named `changed` is moved on by a key and reads its
    // new value, of which the bus was told.
    void readsNameAndValue(QWidget& window, const QStringList& combos, const QString& changed)
    {
        const QList<AtSpiBus::Object> shown = inWindow(bus.showing(QStringLiteral("combo box")), window);
        for (const QString& name : combos) {
            SCOPED_TRACE(name.toStdString());
            QComboBox* combo = shownCombo(window, name);
            ASSERT_NE(combo, nullptr);
            const qsizetype at = names(shown).indexOf(name);
            ASSERT_GE(at, 0) << names(shown).join(" | ").toStdString();
            const AtSpiBus::Object& o = shown.at(at);
            ASSERT_TRUE(o.text.has_value()) << "no text on the bus";
            EXPECT_FALSE(o.text->isEmpty());
            EXPECT_EQ(*o.text, combo->currentText());
            if (name != changed)
                continue;
            bus.textChanges(o, 0);
            const QString before = combo->currentText();
            combo->setFocus();
            QTest::keyClick(combo, Qt::Key_Down);
            // The bridge holds each key until the bus's screen readers have let it pass.
            (void)QTest::qWaitFor([&] { return combo->currentText() != before; }, 10000);
            const QString after = combo->currentText();
            ASSERT_NE(after, before) << "the key chose nothing new";
            EXPECT_EQ(bus.textOf(o), after);
            EXPECT_EQ(bus.nameOf(o), name) << "the value took the name's place";
            EXPECT_TRUE(bus.textChanges(o, 1).contains(QStringLiteral("insert ") + after))
                << "the bus was not told of " << after.toStdString();
        }
    }

    // Opens the Filter dialog of the invoice list and lets `drive` read it.
    void onInvoiceFilter(const std::function<void(QDialog&)>& drive)
    {
        ASSERT_TRUE(main->runCommand(QStringLiteral("cmdInvoice")));
        bool shown = false;
        fakeModal().handlers = {[&](QDialog& d) {
            d.show();
            QApplication::processEvents();
            shown = true;
            drive(d);
            d.hide();
            return int(QDialog::Rejected);
        }};
        QAbstractButton* button = nullptr;
        for (QAbstractButton* b : main->findChildren<QAbstractButton*>(QStringLiteral("cmdFilter")))
            if (b->isVisible())
                button = b;
        ASSERT_NE(button, nullptr);
        button->click();
        EXPECT_TRUE(shown);
    }

    AtSpiBus bus;
};

TEST_P(AtSpiWalk, NoComboOfTheReportPageOrTheFilterDialogIsNamedByItsValue)
{
    ASSERT_TRUE(main->runCommand(QStringLiteral("cmdReports")));
    QApplication::processEvents();
    const QList<AtSpiBus::Object> report = bus.showing(QStringLiteral("combo box"));
    EXPECT_TRUE(namedByValue(report).isEmpty()) << namedByValue(report).join(QLatin1Char('\n')).toStdString();
    // Each row's column, and the condition of each row that shows one.
    const QStringList reportNames = names(report);
    int conditions = 0;
    for (int n = 1; n <= ReportRows::Count; ++n) {
        const QString column = QStringLiteral("Row %1 column").arg(n);
        const QString condition = QStringLiteral("Row %1 condition").arg(n);
        EXPECT_EQ(reportNames.count(column), 1) << column.toStdString() << " in " << reportNames.join(" | ").toStdString();
        EXPECT_LE(reportNames.count(condition), 1) << condition.toStdString();
        conditions += int(reportNames.count(condition));
    }
    EXPECT_GE(conditions, ReportRows::Count - 1) << reportNames.join(" | ").toStdString();
    // The bus reads the combos' values among their items, not as their names.
    const qsizetype second = reportNames.indexOf(QStringLiteral("Row 2 condition"));
    ASSERT_GE(second, 0);
    EXPECT_TRUE(report.at(second).items.contains(QStringLiteral("All"))) << report.at(second).items.join(' ').toStdString();

    // The Filter dialog of the invoice list, over the list.
    QList<AtSpiBus::Object> filter;
    QString title;
    onInvoiceFilter([&](QDialog& d) {
        title = d.windowTitle();
        filter = bus.showing(QStringLiteral("combo box"));
    });
    ASSERT_FALSE(title.isEmpty());
    QList<AtSpiBus::Object> inDialog;
    for (const AtSpiBus::Object& o : filter)
        if (o.window == title)
            inDialog << o;
    EXPECT_GE(inDialog.size(), 4) << names(filter).join(" | ").toStdString();
    EXPECT_TRUE(namedByValue(inDialog).isEmpty()) << namedByValue(inDialog).join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(names(inDialog).contains(QStringLiteral("Total comparison"))) << names(inDialog).join(" | ").toStdString();
}

TEST_P(AtSpiWalk, EveryComboReadsItsNameAndTheValueItHolds)
{
    // The report page's rows: each one's column and the condition of each
    // that shows one; the first row's column, read last, moved on by a key.
    ASSERT_TRUE(main->runCommand(QStringLiteral("cmdReports")));
    QApplication::processEvents();
    QStringList rows;
    for (int n = ReportRows::Count; n >= 1; --n) {
        if (const QString condition = QStringLiteral("Row %1 condition").arg(n); shownCombo(*main, condition))
            rows << condition;
        rows << QStringLiteral("Row %1 column").arg(n);
    }
    EXPECT_GE(rows.size(), 2 * ReportRows::Count - 1) << rows.join(" | ").toStdString();
    {
        SCOPED_TRACE("report page");
        readsNameAndValue(*main, rows, QStringLiteral("Row 1 column"));
    }
    {
        SCOPED_TRACE("company page");
        ASSERT_TRUE(main->runCommand(QStringLiteral("cmdCompany")));
        QApplication::processEvents();
        readsNameAndValue(*main, {QStringLiteral("Product Price"), QStringLiteral("Extention")},
                          QStringLiteral("Product Price"));
    }

    // The Filter dialog of the invoice list: its operators.
    onInvoiceFilter([&](QDialog& d) {
        SCOPED_TRACE("filter");
        // The operator is open once its row filters.
        QAbstractButton* byTotal = nullptr;
        for (QAbstractButton* b : d.findChildren<QAbstractButton*>())
            if (b->accessibleName() == QLatin1String("Filter by Total"))
                byTotal = b;
        ASSERT_NE(byTotal, nullptr);
        byTotal->setFocus();
        QTest::keyClick(byTotal, Qt::Key_Space);
        (void)QTest::qWaitFor([&] { return byTotal->isChecked(); }, 10000);
        readsNameAndValue(d, {QStringLiteral("Total comparison")}, QStringLiteral("Total comparison"));
    });
}

// The editors, the mail window, the Label Wizard and Qt's print and font
// dialogs as the bus reads them, by the checks the AccessibleWalk test makes
// in this process: no two showing controls of one role and name, no name
// with a caption's colon or of punctuation alone, no unnamed column header.
TEST_P(AtSpiWalk, NoTwoControlsOfAWindowSoundAlikeOnTheBus)
{
    QStringList faults;
    QStringList read;
    SpokenWindows::each(*main, [&](const QString& what, QWidget& window) {
        read << what;
        QList<SpokenNames::Object> objects;
        for (const AtSpiBus::Object& o : bus.showingIn(window.windowTitle()))
            objects.append({o.role, o.name});
        EXPECT_GE(objects.size(), 5) << "the bus read nothing of " << what.toStdString();
        for (const QString& fault : SpokenNames::faultsOf(objects))
            faults << what + QStringLiteral(": ") + fault;
    });
    EXPECT_EQ(read.size(), 14) << read.join(QLatin1String(", ")).toStdString();
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

// Choosing a report kind refills the rows' columns while their signals are
// held: the bus is told each row's new column, and the next change removes
// the column the row really held, not one it held before the kind.
TEST_P(AtSpiWalk, AReportKindChosenTellsTheBusEachRowsNewColumn)
{
    ASSERT_TRUE(main->runCommand(QStringLiteral("cmdReports")));
    QApplication::processEvents();
    auto* page = main->findChild<ReportListDin*>();
    ASSERT_NE(page, nullptr);
    const auto chooseKind = [&](int row) {
        QListWidgetItem* item = page->ListReports->item(row);
        page->ListReports->scrollToItem(item);
        QTest::mouseClick(page->ListReports->viewport(), Qt::LeftButton, {},
                          page->ListReports->visualItemRect(item).center());
        QApplication::processEvents();
    };
    ASSERT_GE(page->ListReports->count(), 2);
    chooseKind(0);
    QList<AtSpiBus::Object> rows;
    QStringList before;
    for (const AtSpiBus::Object& o : bus.showing(QStringLiteral("combo box"))) {
        for (int i = 0; i < ReportRows::Count; ++i)
            if (o.name == QStringLiteral("Row %1 column").arg(i + 1) && rows.size() == i) {
                rows << o;
                before << page->Combo1[i]->currentText();
                bus.textChanges(o, 0);
            }
    }
    ASSERT_EQ(rows.size(), ReportRows::Count);

    chooseKind(1);
    int changed = 0;
    for (int i = 0; i < ReportRows::Count; ++i) {
        SCOPED_TRACE(rows[i].name.toStdString());
        const QString now = page->Combo1[i]->currentText();
        EXPECT_EQ(bus.textOf(rows[i]), now);
        if (now == before[i])
            continue;
        ++changed;
        const QStringList heard = bus.textChanges(rows[i], 2);
        EXPECT_TRUE(heard.contains(QStringLiteral("insert ") + now)) << heard.join(" | ").toStdString();
        if (!before[i].isEmpty()) {
            EXPECT_TRUE(heard.contains(QStringLiteral("delete ") + before[i])) << heard.join(" | ").toStdString();
        }
    }
    EXPECT_GE(changed, 1) << "the second kind changed no row";

    // A key moves the first row on: the change removes the column the kind gave it.
    QComboBox* first = page->Combo1[0];
    const QString held = first->currentText();
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Down);
    (void)QTest::qWaitFor([&] { return first->currentText() != held; }, 10000);
    const QString after = first->currentText();
    ASSERT_NE(after, held);
    const QStringList heard = bus.textChanges(rows[0], 2);
    EXPECT_EQ(heard, (QStringList{QStringLiteral("delete ") + held, QStringLiteral("insert ") + after}));
}

// The date picker and Qt's own file and page setup dialogs, as the program
// shows them: no object on the bus is named by an object name, each combo
// is named by what it chooses and reads its value.
TEST_P(AtSpiWalk, NoNameOnTheBusIsAnObjectName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        const char* what;
        QStringList combos;  // names the bus must read
        std::function<void()> open;
    };
    QtCommonDialogs dialogs;
    const Case cases[] = {
        {"date picker", {QStringLiteral("Month"), QStringLiteral("Year")},
         [&] { Calendar::pickBelow(main.get(), QDate(2026, 3, 15), &DisplayFormat::fixedDay); }},
        {"file dialog", {QStringLiteral("Look in"), QStringLiteral("Files of type")},
         [&] {
             CommonDialogs::FileRequest request;
             request.owner = main.get();
             request.title = QStringLiteral("Backup to");
             request.initialDir = dir.path();
             request.filters = {{QStringLiteral("Zip Files"), QStringLiteral("*.zip")}};
             dialogs.chooseFile(request);
         }},
        {"page setup", {QStringLiteral("Unit")}, [&] { dialogs.pageSetup(main.get()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool shown = false;
        fakeModal().handlers = {[&](QDialog& d) {
            d.show();
            QApplication::processEvents();
            shown = true;
            QStringList objectNames;
            for (QObject* o : d.findChildren<QObject*>())
                if (!o->objectName().isEmpty())
                    objectNames << o->objectName();
            const QList<AtSpiBus::Object> all = inWindow(bus.showing(QString()), d);
            EXPECT_GE(all.size(), 3) << "the walk read nothing of " << c.what;
            QStringList byObjectName;
            for (const AtSpiBus::Object& o : all) {
                if (objectNames.contains(o.name))
                    byObjectName << QStringLiteral("%1 \"%2\"").arg(o.role, o.name);
                // A combo reads its value beside its name.
                if (o.role == QLatin1String("combo box")) {
                    EXPECT_TRUE(o.text.has_value()) << o.name.toStdString() << " reads no value";
                }
            }
            EXPECT_TRUE(byObjectName.isEmpty()) << byObjectName.join('\n').toStdString();
            for (const QString& name : c.combos) {
                const QComboBox* combo = shownCombo(d, name);
                EXPECT_NE(combo, nullptr) << name.toStdString() << " not shown";
                bool read = false;
                for (const AtSpiBus::Object& o : all) {
                    if (combo && o.role == QLatin1String("combo box") && o.name == name) {
                        read = true;
                        EXPECT_EQ(o.text, combo->currentText()) << name.toStdString();
                    }
                }
                EXPECT_TRUE(read) << name.toStdString() << " in " << names(all).join(" | ").toStdString();
            }
            d.hide();
            return int(QDialog::Rejected);
        }};
        c.open();
        EXPECT_TRUE(shown);
    }
}

// The date picker a clerk opens from a new invoice's date box by its button:
// the day grid, where the focus lands, reads its name and the day it holds;
// each key that moves the day is told on the bus and read back, and Return
// puts that day in the box. Today is 03/15/26 on the fake clock.
TEST_P(AtSpiWalk, TheDatePickerReadsTheDayItHolds)
{
    runWindow<InvoiceWindow>(QStringLiteral("cmdnewInvoice"), [&](InvoiceWindow& w) {
        QApplication::processEvents();
        QLineEdit* dateBox = w.box(3);
        ASSERT_NE(dateBox, nullptr);
        ASSERT_EQ(dateBox->text(), QStringLiteral("03/15/26"));
        QPushButton* opener = nullptr;
        for (QPushButton* b : w.findChildren<QPushButton*>())
            if (b->accessibleName() == QLatin1String("Choose the date"))
                opener = b;
        ASSERT_NE(opener, nullptr);

        bool shown = false;
        fakeModal().handlers.push_back([&](QDialog& d) {
            shown = true;
            d.show();
            QApplication::processEvents();
            auto* picker = qobject_cast<Calendar*>(&d);
            EXPECT_NE(picker, nullptr) << d.metaObject()->className();
            auto* grid = qobject_cast<CalendarGrid*>(d.focusWidget());
            EXPECT_NE(grid, nullptr) << "the focus is not on the day grid";
            if (!picker || !grid)
                return int(QDialog::Rejected);

            QList<AtSpiBus::Object> days;
            for (const AtSpiBus::Object& o : inWindow(bus.showing(QString()), d))
                if (o.name == QLatin1String("Day"))
                    days << o;
            EXPECT_EQ(days.size(), 1) << names(inWindow(bus.showing(QString()), d)).join(" | ").toStdString();
            if (days.size() != 1)
                return int(QDialog::Rejected);
            const AtSpiBus::Object day = days.first();
            EXPECT_EQ(day.role.toStdString(), "spin box");
            EXPECT_EQ(day.text, QStringLiteral("03/15/26"));

            const struct {
                Qt::Key key;
                QDate date;
            } moves[] = {
                {Qt::Key_Right, QDate(2026, 3, 16)},
                {Qt::Key_Left, QDate(2026, 3, 15)},
                {Qt::Key_Down, QDate(2026, 3, 22)},
                {Qt::Key_PageDown, QDate(2026, 4, 22)},
            };
            for (const auto& m : moves) {
                const QString text = m.date.toString(QStringLiteral("MM/dd/yy"));
                SCOPED_TRACE(text.toStdString());
                bus.textChanges(day, 0);
                QTest::keyClick(grid, m.key);
                // The bridge holds each key until the bus's screen readers have let it pass.
                (void)QTest::qWaitFor([&] { return picker->TekDate() == m.date; }, 10000);
                EXPECT_EQ(picker->TekDate(), m.date);
                if (picker->TekDate() != m.date)
                    return int(QDialog::Rejected);
                EXPECT_EQ(bus.textOf(day), text);
                EXPECT_EQ(bus.nameOf(day), QStringLiteral("Day"));
                EXPECT_TRUE(bus.textChanges(day, 1).contains(QStringLiteral("insert ") + text))
                    << "the bus was not told of " << text.toStdString();
            }
            QTest::keyClick(grid, Qt::Key_Return);
            (void)QTest::qWaitFor([&] { return !d.isVisible(); }, 10000);
            EXPECT_FALSE(d.isVisible());
            return d.result();
        });
        opener->setFocus();
        QTest::keyClick(opener, Qt::Key_Space);
        (void)QTest::qWaitFor([&] { return shown && dateBox->text() != QLatin1String("03/15/26"); }, 10000);
        EXPECT_TRUE(shown) << "the button opened no picker";
        EXPECT_EQ(dateBox->text(), QStringLiteral("04/22/26"));
        w.hide();
    });
}

// The cells a clerk opens back along a line of each editor's grid by
// Shift+Tab, and a user's name in Security's grid opened by F2, as a screen
// reader hears the control that takes the focus: by its column's caption and
// its line, with what it holds.
TEST_P(AtSpiWalk, AnOpenCellIsHeardByItsColumnAndLine)
{
    const QStringList backAlong = {QStringLiteral("Quantity, line 1"), QStringLiteral("Tax, line 1"),
                                   QStringLiteral("Description, line 1"), QStringLiteral("Product Code, line 1")};
    const struct {
        const char* command;
        const char* partyBox;  // nullptr: an invoice picked brings the line
        const char* party;
        const char* last;      // the line's last typing cell, typed into and left by Shift+Tab
        QStringList heard;     // the cells opened from there, in turn
    } editors[] = {
        {"cmdNewPorder", "txtVendorNomer", "08", "UnitPrice", backAlong},
        {"cmdnewReceive", "txtVendorNomer", "08", "ReceivPrice",
         {"Receive, line 1", "Tax, line 1", "Description, line 1", "Product Code, line 1"}},
        {"cmdNewOrder", "txtCustomNomer", "02", "UnitPrice", backAlong},
        {"cmdnewInvoice", "txtCustomNomer", "02", "UnitPrice", backAlong},
        {"cmdNewPayment", nullptr, nullptr, "Notes", {"Applied Amount, line 1"}},
    };
    for (const auto& c : editors) {
        SCOPED_TRACE(c.command);
        runWindow<EditorWindow>(QString::fromLatin1(c.command), [&](EditorWindow& w) {
            if (c.partyBox) {
                activate(w);
                auto* box = w.findChild<QLineEdit*>(QString::fromLatin1(c.partyBox));
                WidgetInput::type(box, QString::fromLatin1(c.party));
                // The bridge's keys, the Tab last, land a moment later.
                (void)QTest::qWaitFor([&] { return !box->hasFocus(); }, 10000);
                typeInto(w, 0, "ProductCode", QString::fromLatin1(Cooler), Leave::Tab);
            } else {
                WidgetInput::pickDocument(QStringLiteral("2"));
                WidgetInput::button(w, "cmdProduct")->click();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                activate(w);
            }
            typeInto(w, 0, c.last, QStringLiteral("5"), Leave::Backtab);
            if (HasFatalFailure())
                return;
            LineGridView* grid = w.grid();
            QStringList heard;
            for (qsizetype cell = 0; cell < c.heard.size(); ++cell) {
                const std::optional<AtSpiBus::Object> open = bus.focused(QStringLiteral("text"));
                auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex()));
                if (!open || !editor)
                    break;
                heard << open->name;
                EXPECT_EQ(open->text, editor->text()) << open->name.toStdString();
                QTest::keyClick(editor, Qt::Key_Backtab);
            }
            EXPECT_EQ(heard.join(QLatin1String(" | ")).toStdString(), c.heard.join(QLatin1String(" | ")).toStdString());
            fakeMessages().answers = {MsgResult::No};
            w.reject();
        });
        if (HasFatalFailure())
            return;
    }

    // A grid's cell opened by F2 in a window of its own, as the bus hears it.
    bool shown = false;
    const auto openedByF2 = [&](QDialog& d, QAbstractItemView* grid, const char* name, const char* text) {
        d.show();
        d.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
        shown = true;
        EXPECT_NE(grid, nullptr);
        if (grid) {
            grid->setFocus();
            QTest::keyClick(grid, Qt::Key_F2);
            const std::optional<AtSpiBus::Object> open = bus.focused(QStringLiteral("text"));
            EXPECT_TRUE(open) << "no text box took the focus";
            if (open) {
                EXPECT_EQ(open->name, QString::fromLatin1(name));
                EXPECT_EQ(open->text, QString::fromLatin1(text));
            }
        }
        d.hide();
        return int(QDialog::Rejected);
    };

    // A user's name in Security.
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Users (UserName) VALUES (?)"), {QStringLiteral("clerk")}));
    fakeModal().handlers = {[&](QDialog& d) {
        return openedByF2(d, dynamic_cast<SecurityWindow&>(d).grdUsers, "UserName, line 1", "clerk");
    }};
    EXPECT_TRUE(main->runCommand(QStringLiteral("mnuSecurity")));
    EXPECT_TRUE(shown);

    // A customer's name in the import window's grid.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("customers.csv"));
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("a,b\nC-9,Nine\n");
    }
    ASSERT_TRUE(main->runCommand(QStringLiteral("cmdCustomer")));
    fakeDialogs().files.push_back(QStringList{file});
    fakeMessages().answers = {MsgResult::Yes};
    shown = false;
    fakeModal().handlers = {[&](QDialog& d) {
        auto* grid = d.findChild<QTableView*>(QStringLiteral("DataGrid1"));
        if (grid)
            grid->setCurrentIndex(grid->model()->index(0, 1));
        return openedByF2(d, grid, "CompanyName, line 1", "Nine");
    }};
    EXPECT_TRUE(main->runCommand(QStringLiteral("mnuImport")));
    EXPECT_TRUE(shown);
}

INSTANTIATE_TEST_SUITE_P(Sqlite, AtSpiWalk, ::testing::Values(DbEngine::Sqlite), engineName);

} // namespace
