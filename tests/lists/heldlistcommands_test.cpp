// Another program holds the shop's file, readers shut out, while a long list
// is open, and the clerk gives the list's commands by their keys and clicks,
// the program's own boxes answered as a clerk answers them. A Find never
// concludes from rows it could not read, and a Filter or a sort the lock
// refused leaves the list, its marks and the settings file as they were,
// with one sentence each; once the file is free the same commands work.
#include "../app/sqliteshell.h"
#include "app/core/appcontext.h"
#include "app/core/appstate.h"
#include "app/db/database.h"
#include "app/mainwindow/ui/frmmain.h"
#include "app/settings/inifile.h"
#include "eventwaits.h"
#include "hostedlists.h"
#include "lists/listmodel.h"
#include "lists/ui/filter.h"
#include "lists/ui/listpage.h"
#include "queuedinput.h"
#include "realboxes.h"
#include "watchdog.h"
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <gtest/gtest.h>

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr int kGenerated = 1000;
// A busy timeout, with a margin for a loaded machine.
constexpr auto kOneWait = std::chrono::milliseconds(Database::BusyTimeoutMs + 2500);

const QString kLockWords = QStringLiteral("Another program is using the file");

// Once the modal window has the keyboard, `keys` are queued to it.
void whenItHasTheKeyboard(QWidget& window, std::function<void()> keys)
{
    auto* poll = new QTimer(&window);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, &window, keys = std::move(keys)] {
        if (!window.isVisible() || QGuiApplication::focusWindow() != window.windowHandle())
            return;
        poll->stop();
        poll->deleteLater();
        keys();
    });
    poll->start();
}

// Capitals as a keyboard types them, Shift held.
void typeCapitals(const QString& text)
{
    QueuedInput::down(Qt::Key_Shift);
    QueuedInput::type(text);
    QueuedInput::up(Qt::Key_Shift);
}

struct ListCase {
    const char* name;
    int tab;
    const char* numberColumn;
    const char* wanted;   // a listed number far beyond the first page
};

}

class HeldListCommands : public HostedListTest {
protected:
    void SetUp() override
    {
        HostedListTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        REQUIRE_TOOL("sqlite3");
        appContext().messages = std::make_unique<RealBoxes>();
        addInvoices(kGenerated);
        const QString rows = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ")
                                 .arg(kGenerated);
        ASSERT_TRUE(shop().exec(QStringLiteral("INSERT INTO Customer (CustomNomer, CompanyName) ") + rows
                                + QStringLiteral("SELECT 'CUS-' || i, 'Buyer ' || i FROM n")))
            << shopErrors();
        ASSERT_TRUE(shop().exec(QStringLiteral("INSERT INTO Product (ProductCode, InvDescription) ") + rows
                                + QStringLiteral("SELECT 'PRD-' || i, 'Thing ' || i FROM n")))
            << shopErrors();
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }

    // The list of the tab, every key read, the keyboard on its grid.
    ListPage* openList(int tab)
    {
        w->ChangeTab(tab);
        ListPage* page = hostedList(*w);
        EXPECT_NE(page, nullptr);
        if (!page)
            return nullptr;
        EXPECT_TRUE(page->logic().model()->fetchAllKeys()) << shopErrors();
        page->setCurrentRow(0);
        EXPECT_TRUE(drainEvents(w.get()));
        fakeMessages().shown.clear();
        return page;
    }

    // F7 on the grid, the text typed into the Find box and Return, as a clerk's keys.
    void find(ListPage& page, const QString& text)
    {
        takeTheKeyboard(page);
        fakeModal().handlers.push_back([text](QDialog& d) {
            whenItHasTheKeyboard(d, [text] {
                QueuedInput::type(text);
                QueuedInput::tap(Qt::Key_Return);
            });
            return d.exec();
        });
        QueuedInput::tap(Qt::Key_F7);
        ASSERT_TRUE(QueuedInput::settle());
        ASSERT_TRUE(drainEvents(w.get()));
        EXPECT_TRUE(fakeModal().handlers.empty()) << "the Find box never showed";
    }

    // The keyboard back on the list's grid, as after a click on it.
    void takeTheKeyboard(ListPage& page)
    {
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        page.grid()->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == page.grid(); }, 5000));
    }

    // The row whose number is `number`, read once the file is free.
    static int rowOf(ListPage& page, const char* column, const QString& number)
    {
        ListModel& m = *page.logic().model();
        for (int r = 0; r < m.rowCount(); ++r)
            if (m.value(r, QString::fromLatin1(column)).toString() == number)
                return r;
        return -1;
    }

    static QString iniSection(const QString& section)
    {
        QStringList lines;
        for (const auto& [key, value] : IniFile(appState().iniPath()).readSection(section))
            lines << key + QLatin1Char('=') + value;
        return lines.join(QLatin1Char('\n'));
    }
};

// Find of a listed number beyond the first page, the file held: one box,
// that says how many rows it could not read, never "No match found"; the
// list stays on its row. Once the file is free the same Find goes there.
TEST_P(HeldListCommands, FindNeverSaysNoMatchWhileRowsAreUnread)
{
    const ListCase cases[] = {
        {"Invoices", 8, "InvNomer", "GEN-900"},
        {"Products", 10, "CustomNomer", "PRD-900"},
        {"Customers", 6, "CustomNomer", "CUS-900"},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        ListPage* page = openList(c.tab);
        ASSERT_NE(page, nullptr);
        const int rows = page->logic().model()->rowCount();
        ASSERT_GT(rows, kGenerated);
        {
            SqliteShell::Hold other(m_params.file, QStringLiteral("BEGIN EXCLUSIVE"));
            Watchdog guard(std::chrono::seconds(90), "Find in a list on a held file");
            const auto began = SteadyClock::now();
            find(*page, QString::fromLatin1(c.wanted));
            EXPECT_LT(SteadyClock::now() - began, kOneWait);
            const QStringList said = fakeMessages().texts();
            ASSERT_EQ(said.size(), 1) << said.join('|').toStdString();
            EXPECT_FALSE(said[0].contains(QStringLiteral("No match found")));
            EXPECT_TRUE(said[0].startsWith(kLockWords)) << said[0].toStdString();
            EXPECT_TRUE(said[0].contains(QStringLiteral("Find could not read"))) << said[0].toStdString();
            EXPECT_FALSE(said[0].contains(QStringLiteral("nothing was saved"))) << said[0].toStdString();
            EXPECT_EQ(page->currentRow(), 0);
            EXPECT_TRUE(shop().errors().isEmpty()) << shopErrors();
            fakeMessages().shown.clear();
        }
        find(*page, QString::fromLatin1(c.wanted));
        EXPECT_TRUE(fakeMessages().texts().isEmpty()) << fakeMessages().texts().join('|').toStdString();
        const int wanted = rowOf(*page, c.numberColumn, QString::fromLatin1(c.wanted));
        ASSERT_GT(wanted, ListModel::PageSize);
        EXPECT_EQ(page->currentRow(), wanted);
        // A text no row holds: the list read whole, "No match found" is true.
        page->setCurrentRow(0);
        find(*page, QStringLiteral("nowhere"));
        EXPECT_EQ(fakeMessages().texts(), QStringList{QStringLiteral("No match found")});
        fakeMessages().shown.clear();
    }
}

// The Filter's criteria, OK by Return, and a sorting header click while the
// file is held: each says one sentence, and the list keeps its rows, the
// Filter button's colour, the menu marks and the settings as they were; so
// the next Refresh, once the file is free, reads the list as it was.
TEST_P(HeldListCommands, AFilterOrASortTheLockRefusedLeavesTheListAsItWas)
{
    ListPage* page = openList(8);
    ASSERT_NE(page, nullptr);
    ListModel* before = page->logic().model();
    const int rows = before->rowCount();
    const QString section = page->logic().section();
    const QString settingsBefore = iniSection(section);
    const QString sortBefore = page->logic().sortField();
    const QColor colourBefore = page->button(QStringLiteral("cmdFilter"))->palette().color(QPalette::Button);
    const auto marked = [&] {
        QStringList items;
        for (const char* item : {"mnuFilter", "mnuSorting", "mnuByNumber", "mnuByDate", "mnuByCustomer", "mnuByTotal"})
            if (QAction* a = w->menuItem(QString::fromLatin1(item)); a && a->isChecked())
                items << QString::fromLatin1(item);
        return items;
    };
    const QStringList marksBefore = marked();
    const auto expectAsItWas = [&](const char* what) {
        SCOPED_TRACE(what);
        EXPECT_EQ(page->logic().model(), before);
        EXPECT_EQ(page->logic().model()->rowCount(), rows);
        EXPECT_FALSE(page->logic().filterActive());
        EXPECT_EQ(page->logic().sortField(), sortBefore);
        EXPECT_EQ(page->button(QStringLiteral("cmdFilter"))->palette().color(QPalette::Button), colourBefore);
        EXPECT_EQ(marked(), marksBefore);
        EXPECT_EQ(iniSection(section), settingsBefore);
    };
    const auto expectOneSentence = [&](const char* what) {
        SCOPED_TRACE(what);
        const QStringList said = fakeMessages().texts();
        ASSERT_EQ(said.size(), 1) << said.join('|').toStdString();
        EXPECT_TRUE(said[0].startsWith(kLockWords)) << said[0].toStdString();
        EXPECT_TRUE(said[0].contains(QStringLiteral("could not be read again"))) << said[0].toStdString();
        // Only read: no word of a save.
        EXPECT_FALSE(said[0].contains(QStringLiteral("saved"))) << said[0].toStdString();
        EXPECT_TRUE(shop().errors().isEmpty()) << shopErrors();
        fakeMessages().shown.clear();
    };
    {
        SqliteShell::Hold other(m_params.file, QStringLiteral("BEGIN EXCLUSIVE"));
        Watchdog guard(std::chrono::seconds(120), "Filter and sort in a list on a held file");
        auto began = SteadyClock::now();
        fakeModal().handlers.push_back([](QDialog& d) {
            auto& f = static_cast<Filter&>(d);
            whenItHasTheKeyboard(d, [&f] {
                QCheckBox* number = f.check(FilterLogic::Row::Number);
                QueuedInput::click(number, QPoint(4, number->height() / 2));
                QueuedInput::click(f.box(FilterLogic::txtNumberFrom));
                typeCapitals(QStringLiteral("GEN-500"));
                QueuedInput::click(f.box(FilterLogic::txtNumber));
                typeCapitals(QStringLiteral("GEN-600"));
                QueuedInput::tap(Qt::Key_Return);
            });
            return d.exec();
        });
        takeTheKeyboard(*page);
        QueuedInput::tap(Qt::Key_F6);
        ASSERT_TRUE(QueuedInput::settle());
        ASSERT_TRUE(drainEvents(w.get()));
        EXPECT_LT(SteadyClock::now() - began, kOneWait);
        EXPECT_TRUE(fakeModal().handlers.empty());
        expectOneSentence("Filter");
        expectAsItWas("Filter");

        QHeaderView* header = page->grid()->horizontalHeader();
        const int date = before->columnOf(QStringLiteral("Date"));
        ASSERT_GE(date, 0);
        page->grid()->scrollTo(before->index(0, date));
        began = SteadyClock::now();
        QueuedInput::click(header->viewport(),
                           QPoint(header->sectionViewportPosition(date) + header->sectionSize(date) / 2,
                                  header->height() / 2));
        ASSERT_TRUE(QueuedInput::settle());
        ASSERT_TRUE(drainEvents(w.get()));
        EXPECT_LT(SteadyClock::now() - began, kOneWait);
        expectOneSentence("sorting header");
        expectAsItWas("sorting header");
    }
    // Free again: Refresh reads the list as it was, criteria and order.
    QueuedInput::click(page->button(QStringLiteral("cmdRefresh")));
    ASSERT_TRUE(QueuedInput::settle());
    ASSERT_TRUE(drainEvents(w.get()));
    EXPECT_TRUE(fakeMessages().texts().isEmpty()) << fakeMessages().texts().join('|').toStdString();
    ASSERT_TRUE(page->logic().model()->fetchAllKeys());
    EXPECT_EQ(page->logic().model()->rowCount(), rows);
    EXPECT_FALSE(page->logic().filterActive());
    EXPECT_EQ(page->logic().sortField(), sortBefore);
    EXPECT_EQ(marked(), marksBefore);
    EXPECT_EQ(iniSection(section), settingsBefore);
}

INSTANTIATE_TEST_SUITE_P(File, HeldListCommands, ::testing::Values(DbEngine::Sqlite), engineName);
