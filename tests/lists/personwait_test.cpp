#include "../app/sqliteshell.h"
#include "app/core/appcontext.h"
#include "app/db/database.h"
#include "listtestdb.h"
#include "lists/listkind.h"
#include "lists/listmodel.h"
#include "lists/listquery.h"
#include "steppingreads.h"
#include <QDialog>
#include <QSet>
#include <QSqlQuery>
#include <functional>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

// What a person is asked through each seam of the program, scripted so the
// stand-in answers and nothing else fails.
struct Seam {
    const char* name;
    std::function<void()> ask;
};

std::vector<Seam> everySeam()
{
    return {
        {"box", [] { messages().info(QStringLiteral("Saved.")); }},
        {"question", [] { messages().askYesNo(QStringLiteral("Go on?")); }},
        {"input box", [] { messages().input(QStringLiteral("Name"), QString(), QString()); }},
        {"modal window",
         [] {
             fakeModal().handlers.push_back([](QDialog&) { return int(QDialog::Rejected); });
             QDialog window;
             modalRunner().run(window);
         }},
        {"file dialog",
         [] {
             fakeDialogs().files.push_back(std::nullopt);
             commonDialogs().chooseFile({});
         }},
        {"font dialog",
         [] {
             fakeDialogs().fonts.push_back(std::nullopt);
             commonDialogs().chooseFont(nullptr, {});
         }},
        {"colour dialog",
         [] {
             fakeDialogs().colors.push_back(std::nullopt);
             commonDialogs().chooseColor(nullptr, 0);
         }},
        {"print dialog",
         [] {
             fakeDialogs().printers.push_back(std::nullopt);
             commonDialogs().choosePrinter({});
         }},
        {"page setup",
         [] {
             fakeDialogs().pageSetups.push_back(false);
             commonDialogs().pageSetup(nullptr);
         }},
    };
}

class PersonWait : public ListDbTest {
protected:
    static constexpr int kGenerated = 1000;
};

// Every seam that waits on a person, asked while a list still reads its
// keys: the program ends the read before anything shows (the stand-ins fail
// the test otherwise), so another program's save goes through at once
// however long it stays open, and the list still shows every row once.
TEST_P(PersonWait, EverySeamEndsTheListsReadBeforeItShows)
{
    REQUIRE_TOOL("sqlite3");
    addInvoices(kGenerated);
    int n = 0;
    for (const Seam& seam : everySeam()) {
        SCOPED_TRACE(seam.name);
        ListQuery query(*ListKind::find("Invoice"), shop().engine());
        query.setSort(6, true);
        ListModel m(shop(), query);
        ASSERT_TRUE(m.open(false)) << shopErrors();
        ASSERT_TRUE(m.fetchKeys(300)) << shopErrors();
        ASSERT_FALSE(m.keysComplete());
        ASSERT_FALSE(steppingReads().isEmpty()) << "the list holds no read to end";
        seam.ask();
        const QString code = QStringLiteral("Other %1").arg(++n);
        EXPECT_EQ(SqliteShell::writeNow(m_params.file,
                                        QStringLiteral("INSERT INTO Product (ProductCode) VALUES ('%1')").arg(code))
                      .toStdString(),
                  "");
        ASSERT_TRUE(m.fetchAllKeys()) << shopErrors();
        EXPECT_EQ(m.rowCount(), kGenerated + 3);
        QSet<qint64> keys;
        for (int r = 0; r < m.rowCount(); ++r)
            keys << m.key(r);
        EXPECT_EQ(keys.size(), kGenerated + 3);
    }
}

// The stand-ins themselves: each fails the running test, naming what
// showed and the SQL, when it shows while a statement of the program's
// connection still steps (one the program does not know it keeps open), and
// shows quietly once the statement has ended.
TEST_P(PersonWait, EveryStandInFailsWhatShowsWhileAStatementSteps)
{
    addInvoices(10);
    std::vector<Seam> seams = everySeam();
    seams.push_back({"login", [] {
                         FakeLoginGate login;
                         login.login({});
                     }});
    shop().withOwnStatement([&seams](QSqlQuery& stepping) {
        stepping.setForwardOnly(true);
        ASSERT_TRUE(stepping.exec(QStringLiteral("SELECT InvKey FROM Invoice ORDER BY InvKey")));
        ASSERT_TRUE(stepping.next());
        for (const Seam& seam : seams) {
            SCOPED_TRACE(seam.name);
            EXPECT_NONFATAL_FAILURE(seam.ask(), "SELECT InvKey FROM Invoice ORDER BY InvKey");
        }
    });
    for (const Seam& seam : seams) {
        SCOPED_TRACE(seam.name);
        seam.ask();
    }
}

// A file's reads hold it against other programs; the server's driver reads
// a list's keys to their end at once and keeps no read open.
INSTANTIATE_TEST_SUITE_P(Sqlite, PersonWait, ::testing::Values(DbEngine::Sqlite), engineName);

}
