// Another program holds the shop's file, readers shut out, while a long list
// is open: the rows a move brings into view are read while the grid paints,
// after the move's command has ended. The window comes back within the
// move's one wait, the rows it could not read stay empty, the lock is said
// once, and the rows are there at the next move once the file is free.
#include "../app/sqliteshell.h"
#include "app/db/database.h"
#include "eventwaits.h"
#include "hostedlists.h"
#include "lists/listmodel.h"
#include "lists/ui/listpage.h"
#include "watchdog.h"
#include <QAbstractButton>
#include <QApplication>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>
#include <chrono>
#include <gtest/gtest.h>

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr int InvoiceTab = 8;
constexpr int kGenerated = 1000;   // with the shop's three: 1,003 invoices

// A busy timeout, with a margin for a loaded machine.
constexpr auto kOneWait = std::chrono::milliseconds(Database::BusyTimeoutMs + 2500);

const QString kLockWords = QStringLiteral("Another program is using the file");

int lockSentences()
{
    int said = 0;
    for (const QString& text : fakeMessages().texts())
        said += static_cast<int>(text.count(kLockWords));
    return said;
}

// One notch of the wheel over the grid, as the window system gives it.
void wheelTurn(QAbstractScrollArea* area, int notches)
{
    QWidget* viewport = area->viewport();
    const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
    QWheelEvent turn(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&turn);
    QApplication::instance()->notify(viewport, &turn);
}

}

class HeldListPaint : public HostedListTest {
protected:
    void SetUp() override
    {
        HostedListTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        REQUIRE_TOOL("sqlite3");
        addInvoices(kGenerated);
        w->show();
        w->ChangeTab(InvoiceTab);
        page = hostedList(*w);
        ASSERT_NE(page, nullptr);
        model = page->logic().model();
        grid = page->grid();
        ASSERT_TRUE(model->fetchAllKeys()) << shopErrors();
        ASSERT_EQ(model->rowCount(), kGenerated + 3);
        ASSERT_TRUE(drainEvents(w.get()));
        fakeMessages().shown.clear();
    }

    // The rows the grid shows now, as it shows them, read no further.
    QStringList shownNumbers() const
    {
        QStringList shown;
        const int number = model->columnOf(QStringLiteral("InvNomer"));
        const int top = grid->rowAt(0);
        const int bottom = grid->rowAt(grid->viewport()->height() - 1);
        for (int r = top; r >= 0 && r <= (bottom < 0 ? model->rowCount() - 1 : bottom); ++r)
            shown << model->index(r, number).data().toString();
        return shown;
    }

    ListPage* page = nullptr;
    QTableView* grid = nullptr;
    ListModel* model = nullptr;
};

TEST_P(HeldListPaint, AMoveGivesTheWindowBackWithinOneWaitAndSaysTheLockOnce)
{
    SqliteShell::Hold other(m_params.file, QStringLiteral("BEGIN EXCLUSIVE"));
    Watchdog guard(std::chrono::seconds(90), "moves in a list on a held file");
    {
        SCOPED_TRACE("Last record");
        const auto began = SteadyClock::now();
        QTest::mouseClick(page->button(QStringLiteral("cmdLast")), Qt::LeftButton);
        ASSERT_TRUE(drainEvents(w.get()));
        EXPECT_LT(SteadyClock::now() - began, kOneWait);
        EXPECT_EQ(page->currentRow(), kGenerated + 2);
        const QStringList shown = shownNumbers();
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_EQ(shown.last(), QString()) << "a row no read gave is empty";
    }
    // Each turn brings rows no page holds; the lock met once, none of them waits for it again.
    const auto turnsBegan = SteadyClock::now();
    for (int turn = 0; turn < 20; ++turn) {
        SCOPED_TRACE(turn);
        const auto began = SteadyClock::now();
        if (turn % 4 == 3)
            QTest::keyClick(grid, Qt::Key_PageUp);
        else
            wheelTurn(grid, 3);
        ASSERT_TRUE(drainEvents(w.get()));
        EXPECT_LT(SteadyClock::now() - began, kOneWait);
    }
    EXPECT_LT(SteadyClock::now() - turnsBegan, kOneWait);
    const int lastPageBegins = (model->rowCount() - 1) / ListModel::PageSize * ListModel::PageSize;
    EXPECT_LT(grid->rowAt(0), lastPageBegins) << "the turns brought no other page's rows";
    EXPECT_EQ(shownNumbers().join(QString()), QString());
    EXPECT_EQ(lockSentences(), 1) << fakeMessages().texts().join('|').toStdString();
    // Said already: no later box repeats it.
    EXPECT_TRUE(shop().errors().isEmpty()) << shopErrors();

    other.release();
    wheelTurn(grid, 1);
    ASSERT_TRUE(drainEvents(w.get()));
    const QStringList shown = shownNumbers();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_FALSE(shown.contains(QString())) << shown.join(' ').toStdString();
    EXPECT_FALSE(model->value(kGenerated + 2, "InvNomer").toString().isEmpty());
    EXPECT_EQ(lockSentences(), 1);
}

// Once the other program has finished, the rows left empty come without a move.
TEST_P(HeldListPaint, TheRowsLeftEmptyComeOnceTheFileIsFree)
{
    QSignalSpy told(model, &QAbstractItemModel::dataChanged);
    {
        SqliteShell::Hold other(m_params.file, QStringLiteral("BEGIN EXCLUSIVE"));
        Watchdog guard(std::chrono::seconds(60), "Last record in a list on a held file");
        QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
        ASSERT_TRUE(drainEvents(w.get()));
        ASSERT_EQ(page->currentRow(), kGenerated + 2);
        ASSERT_EQ(shownNumbers().join(QString()), QString());
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shownNumbers().contains(QString()); }, 10 * ListModel::RetryMs + 5000))
        << shownNumbers().join(' ').toStdString();
    // The grid is told, so it paints them.
    ASSERT_TRUE(drainEvents(model));
    const auto toldOfLastRow = [&] {
        for (const QList<QVariant>& change : told)
            if (change[0].toModelIndex().row() <= kGenerated + 2 && change[1].toModelIndex().row() >= kGenerated + 2)
                return true;
        return false;
    };
    EXPECT_TRUE(toldOfLastRow());
    EXPECT_EQ(lockSentences(), 1);
}

INSTANTIATE_TEST_SUITE_P(File, HeldListPaint, ::testing::Values(DbEngine::Sqlite), engineName);
