// The server ends the program's connection (as a restart does), or stops,
// under each command a clerk gives. Each command is given in four states:
// on a sound connection; (a) with the session's backend just ended and the
// server up, where it works at once, as on the sound connection, with no
// box, no login window (the books carry an administrator password) and one
// new backend; (b) with the server stopped, where a command that needs the
// books shows one box that names the server, the session keeps its
// connection and no right is refused; (c) once the server answers again,
// where the first command works. The clerk reaches the server over TCP
// through a proxy of the tests, which stands for the stopped server.
#include "demomainwindow.h"
#include "app/company/companylogic.h"
#include "app/company/ui/companypage.h"
#include "app/core/mainpages.h"
#include "app/db/commandwait.h"
#include "app/db/serverlink.h"
#include "app/security/userrights.h"
#include "csv/ui/frmimport.h"
#include "documents/editor/documentkind.h"
#include "fakecommondialogs.h"
#include "lists/listmodel.h"
#include "lists/ui/finddialog.h"
#include "lists/ui/listpage.h"
#include "pgcutproxy.h"
#include "queuedinput.h"
#include "realboxes.h"
#include <QAbstractButton>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QMenuBar>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QThread>
#include <QToolButton>

namespace {

constexpr int CustomerTab = 6;

const QString kLost = QStringLiteral("The connection to the server was lost");
const QString kUnreachable = QStringLiteral("could not be reached");

// What a command says that is never true of a clerk who holds every right,
// or while the server answers.
const char* const kUntrue[] = {"Not connect with Database", "do not allow", "These records could not be read",
                               "The list could not be read.", "no longer open", "not open", "-1 - "};

// What one giving of a command showed.
struct Seen {
    QStringList said;
    QStringList windows;   // modal windows it ran, the login window left out
    qsizetype printRequests = 0;
    int logins = 0;
};

// A command's questions answered in each state after the sound one.
struct Answers {
    std::deque<MsgResult> cut, down, again;
};

}

class ReconnectCommands : public DemoEditorWindowTest {
protected:
    void SetUp() override
    {
        DemoEditorWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        main->show();
        // Shown, the main window takes the books its settings name: these instead.
        windowSession().ConnectionString = params;
        // The administrator's password makes every connect ask the login
        // window: a connect shows itself by it. The clerk holds every right.
        ASSERT_TRUE(Connection::ConnectDatabase(windowSession()));
        ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Company SET AdminName = 'boss', AdminPwd = ?"),
                              {SecurityDb::digest(QStringLiteral("pw"))}));
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Users (UserName, UserPwd) VALUES ('clerk', ?)"),
                              {SecurityDb::digest(QStringLiteral("c"))}));
        for (const QString& right : SecurityDb::rightColumns())
            ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Users SET %1 = 1 WHERE UserName = 'clerk'").arg(right)));
        windowSession().DbConnection.reset();
        DbParams asAdmin = PgTestServer::adminParams();
        asAdmin.database = params.database;
        ASSERT_TRUE(admin.open(asAdmin));

        // The desk's own login, over TCP through the proxy.
        desk = QStringLiteral("zdesk_%1").arg(params.database);
        const DbParams server = PgTestServer::ownLogin(admin, desk, params.database);
        ASSERT_FALSE(server.user.isEmpty());
        proxy = std::make_unique<PgCutProxy>(server.host, server.port);
        ASSERT_NE(proxy->port(), 0);
        windowSession().ConnectionString = proxy->through(server);

        fakeModal().handlers.push_back(answerer());
        ASSERT_TRUE(Connection::ConnectDatabase(windowSession()));
        ASSERT_EQ(logins, 1);
        ASSERT_FALSE(windowSession().IsAdmin);
    }
    void TearDown() override
    {
        fakeModal().handlers.clear();
        if (proxy)
            proxy->setServerDown(false);
        DemoEditorWindowTest::TearDown();
        proxy.reset();
        if (admin.isOpen() && !desk.isEmpty()) {
            QElapsedTimer waited;
            waited.start();
            while (sessionBackends() > 0 && waited.elapsed() < 10000)
                QThread::msleep(20);
            admin.exec(QStringLiteral("DROP OWNED BY %1").arg(desk));
            admin.exec(QStringLiteral("DROP ROLE %1").arg(desk));
        }
    }

    // Answers every modal window: the login as the clerk, the rest by what
    // the command in hand needs (closed otherwise). Stays for the next.
    FakeModalRunner::Handler answerer()
    {
        return [this](QDialog& d) {
            fakeModal().handlers.push_front(answerer());
            if (dynamic_cast<frmLogin*>(&d)) {
                ++logins;
                return typeLogin(QStringLiteral("clerk"), QStringLiteral("c"))(d);
            }
            windows << QString::fromLatin1(d.metaObject()->className());
            if (onWindow)
                return onWindow(d);
            return int(QDialog::Rejected);
        };
    }

    // The desk's backends on the server.
    int sessionBackends()
    {
        return admin
            .scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE usename = ? AND "
                                   "backend_type = 'client backend'"),
                    {desk})
            .toInt();
    }

    // Ends the session's backend from the administrator's connection, as a
    // restart of the server does; the program is not told.
    void endTheSessionsBackend()
    {
        const QVariant pid = windowSession().db().scalar(QStringLiteral("SELECT pg_backend_pid()"));
        ASSERT_TRUE(pid.isValid()) << windowSession().db().errors().value(0).description.toStdString();
        ASSERT_TRUE(admin.scalar(QStringLiteral("SELECT pg_terminate_backend(?, 5000)"), {pid}).toBool());
    }

    // The desk holds one backend: the session's, connected again once. A
    // backend whose connection was cut ends in its own time.
    void expectOneBackend()
    {
        QElapsedTimer waited;
        waited.start();
        while (sessionBackends() != 1 && waited.elapsed() < 5000)
            QThread::msleep(20);
        EXPECT_EQ(sessionBackends(), 1);
    }

    // Gives the command as a hand does, once.
    Seen give(const std::function<void()>& command)
    {
        fakeMessages().shown.clear();
        fakeDialogs().printRequests.clear();
        // A print dialog is answered by Cancel: asked, the command got as far as printing.
        fakeDialogs().printers.assign(4, std::nullopt);
        windows.clear();
        const int before = logins;
        command();
        fakeDialogs().printers.clear();
        return {fakeMessages().texts(), windows, fakeDialogs().printRequests.size(), logins - before};
    }

    static void expectNothingUntrue(const Seen& seen, bool connectRefused = false)
    {
        for (const QString& text : seen.said) {
            for (const char* untrue : kUntrue) {
                if (connectRefused && text == QLatin1String("Not connect with Database"))
                    continue;
                EXPECT_FALSE(text.contains(QLatin1String(untrue))) << text.toStdString();
            }
        }
    }

    static void expectAsSound(const Seen& seen, const Seen& sound)
    {
        EXPECT_EQ(seen.said, sound.said) << seen.said.join('|').toStdString();
        EXPECT_EQ(seen.windows, sound.windows);
        EXPECT_EQ(seen.printRequests, sound.printRequests);
        EXPECT_EQ(seen.logins, 0) << "a login window at a reconnect";
    }

    // The one box of a command that needed the books while the server was
    // stopped, besides the questions it asks on a sound connection too: it
    // names the server and says to try again.
    void expectOneBoxNamingTheServer(const Seen& down, const QStringList& asked = {})
    {
        QStringList said = down.said;
        for (const QString& question : asked)
            said.removeOne(question);
        ASSERT_EQ(said.size(), 1) << down.said.join('|').toStdString();
        EXPECT_TRUE(said[0].contains(kUnreachable)) << said[0].toStdString();
        EXPECT_TRUE(said[0].contains(QStringLiteral("127.0.0.1:%1").arg(proxy->port()))) << said[0].toStdString();
        EXPECT_TRUE(said[0].contains(QLatin1String("again once the server answers"))) << said[0].toStdString();
    }

    // The command given in the four states. `worked` (when given) tells
    // that it did its work in (a) and (c), in place of doing as the sound
    // one did.
    void walk(const std::function<void()>& command, const Answers& answers = {},
              const std::function<void(const char*)>& worked = {})
    {
        fakeMessages().answers = {MsgResult::No};
        const Seen sound = give(command);
        expectNothingUntrue(sound);
        ASSERT_EQ(sound.logins, 0);
        Database* const connection = windowSession().DbConnection.get();
        ASSERT_NE(connection, nullptr);

        {
            SCOPED_TRACE("(a) the backend just ended, the server up");
            ASSERT_NO_FATAL_FAILURE(endTheSessionsBackend());
            fakeMessages().answers = answers.cut;
            const Seen cut = give(command);
            expectNothingUntrue(cut);
            if (worked) {
                worked("a");
                EXPECT_EQ(cut.logins, 0);
            } else {
                expectAsSound(cut, sound);
            }
            // A command that needed no statement has not met the loss yet.
            if (windowSession().DbConnection)
                windowSession().db().scalar(QStringLiteral("SELECT 1"));
            expectOneBackend();
        }
        {
            SCOPED_TRACE("(b) the server stopped");
            proxy->setServerDown(true);
            fakeMessages().answers = answers.down;
            const int triesBefore = proxy->turnedAway();
            const Seen down = give(command);
            expectNothingUntrue(down);
            // One try to connect for the command, however many statements it
            // has (libpq may knock twice for it: with encryption, then without).
            EXPECT_LE(proxy->turnedAway() - triesBefore, 2);
            EXPECT_EQ(down.logins, 0);
            EXPECT_EQ(down.printRequests, 0);
            EXPECT_EQ(windowSession().DbConnection.get(), connection) << "the session's connection was dropped";
            lastDown = down.said;
            if (windowSession().db().lost()) {
                expectOneBoxNamingTheServer(down, sound.said);
            } else {
                EXPECT_EQ(down.said, sound.said) << down.said.join('|').toStdString();
            }
        }
        {
            SCOPED_TRACE("(c) the server started again");
            proxy->setServerDown(false);
            fakeMessages().answers = answers.again;
            const Seen again = give(command);
            expectNothingUntrue(again);
            if (worked) {
                worked("c");
                EXPECT_EQ(again.logins, 0);
            } else {
                expectAsSound(again, sound);
            }
            ASSERT_TRUE(windowSession().DbConnection);
            // A command that needed no statement has not met the stop yet.
            windowSession().db().scalar(QStringLiteral("SELECT 1"));
            EXPECT_FALSE(windowSession().db().lost());
        }
        fakeMessages().answers.clear();
    }

    ListPage* showList(int tab)
    {
        main->ChangeTab(tab);
        auto* page = dynamic_cast<ListPage*>(main->hostedPage());
        EXPECT_NE(page, nullptr) << tab;
        if (page && page->logic().model()) {
            page->logic().model()->fetchAllKeys();
            page->setCurrentRow(0);
        }
        return page;
    }

    static std::function<void()> click(QAbstractButton* button)
    {
        const QPointer<QAbstractButton> b(button);
        return [b] {
            EXPECT_TRUE(b && b->isVisible() && b->isEnabled());
            if (b)
                QTest::mouseClick(b, Qt::LeftButton);
        };
    }

    qint64 rows(const QString& table) { return admin.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toLongLong(); }

    Database admin;
    QStringList lastDown;   // what the last walk's command said with the server stopped
    QString desk;
    std::unique_ptr<PgCutProxy> proxy;
    int logins = 0;
    QStringList windows;
    std::function<int(QDialog&)> onWindow;
};

// Every button of every list page the main window hosts, and the sorting header.
TEST_P(ReconnectCommands, EveryCommandOfEveryListInEachState)
{
    // What closes the list, asks for help, or changes the books is walked on its own.
    const QStringList apart = {"cmdClose", "cmdHelp", "cmdDelete", "cmdNew"};
    int walked = 0;
    for (const MainPages::Page& p : MainPages::table()) {
        if (p.kind != MainPages::Kind::DocumentList && p.kind != MainPages::Kind::CardList)
            continue;
        ListPage* page = showList(p.tab);
        ASSERT_NE(page, nullptr);
        // The Find box finds the first row's number.
        onWindow = [](QDialog& d) {
            if (auto* find = dynamic_cast<FindDialog*>(&d)) {
                find->txtFind()->setText(QStringLiteral("1"));
                find->cmdFind_Click();
                return 1;
            }
            return int(QDialog::Rejected);
        };
        for (QAbstractButton* b : page->findChildren<QAbstractButton*>()) {
            if (!b->isVisible() || !b->isEnabled() || b->objectName().isEmpty() || apart.contains(b->objectName()))
                continue;
            SCOPED_TRACE(p.button.toStdString() + " " + b->objectName().toStdString());
            // Each giving starts on the first row (a Find goes on from where it stands).
            const QPointer<QAbstractButton> button(b);
            ASSERT_NO_FATAL_FAILURE(walk([this, button] {
                if (auto* shown = dynamic_cast<ListPage*>(main->hostedPage()))
                    shown->setCurrentRow(0);
                click(button)();
            }));
            // A list only reads: nothing typed to keep, nothing said of a save.
            EXPECT_FALSE(lastDown.join('|').contains(QLatin1String("what was typed"))) << lastDown.join('|').toStdString();
            ++walked;
            // A command may have read the list again: on its first row again.
            page = dynamic_cast<ListPage*>(main->hostedPage());
            ASSERT_NE(page, nullptr);
            page->setCurrentRow(0);
        }
        SCOPED_TRACE(p.button.toStdString() + " sorting header");
        QHeaderView* header = page->grid()->horizontalHeader();
        const QPoint second(header->sectionViewportPosition(1) + 4, header->height() / 2);
        ASSERT_NO_FATAL_FAILURE(walk([header, second] { QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, second); }));
        onWindow = nullptr;
    }
    EXPECT_GE(walked, 30);
}

// Delete of a customer nobody refers to, after its question: at once in
// (a); in (b) the one box and the customer still there; in (c) another.
TEST_P(ReconnectCommands, DeleteInEachState)
{
    for (const char* number : {"ZZ1", "ZZ2", "ZZ3"})
        ASSERT_TRUE(admin.exec(QStringLiteral("INSERT INTO Customer (CustomNomer, CompanyName) VALUES (?, 'Gone')"),
                               {QString::fromLatin1(number)}));
    ListPage* customers = showList(CustomerTab);
    ASSERT_NE(customers, nullptr);
    const auto pick = [&] {
        ListPage* page = dynamic_cast<ListPage*>(main->hostedPage());
        ASSERT_NE(page, nullptr);
        const qint64 key = admin.scalar(QStringLiteral("SELECT MIN(CustomerKey) FROM Customer WHERE CustomNomer LIKE 'ZZ%'"))
                               .toLongLong();
        const int row = page->logic().model()->rowOfKey(key);
        ASSERT_GE(row, 0);
        page->setCurrentRow(row);
    };
    pick();
    const qint64 before = rows(QStringLiteral("Customer"));
    walk(
        [&] {
            pick();
            if (auto* page = dynamic_cast<ListPage*>(main->hostedPage()))
                QTest::mouseClick(page->button(QStringLiteral("cmdDelete")), Qt::LeftButton);
        },
        {{MsgResult::Yes}, {MsgResult::Yes}, {MsgResult::Yes}},
        [&](const char* state) { EXPECT_EQ(rows(QStringLiteral("Customer")), before - (*state == 'a' ? 1 : 2)); });
}

// New on each list, for the clerk who holds the right: the editor opens,
// and no box ever says the rights do not allow it.
TEST_P(ReconnectCommands, NewOnAListForAClerkWhoHoldsTheRightOpensTheEditor)
{
    for (const MainPages::Page& p : MainPages::table()) {
        if (p.kind != MainPages::Kind::DocumentList && p.kind != MainPages::Kind::CardList)
            continue;
        SCOPED_TRACE(p.button.toStdString());
        ListPage* page = showList(p.tab);
        ASSERT_NE(page, nullptr);
        QAbstractButton* make = page->button(QStringLiteral("cmdNew"));
        if (!make || !make->isVisible())
            continue;
        walk(click(make));
    }
}

// Every editor the window registry opens, on a stored document: its
// Preview, Print, E-mail and Save.
TEST_P(ReconnectCommands, EveryEditorsOutputsAndSaveInEachState)
{
    const QStringList commands = {"cmdPreview", "cmdPreView", "cmdPrint", "cmdEmail", "cmdUpdate"};
    int walked = 0;
    for (const DocumentKind& k : DocumentKinds::all()) {
        if (!k.hasLines())
            continue;
        const qint32 key = admin.scalar(QStringLiteral("SELECT MIN(%1) FROM %2").arg(k.keyColumn, k.headerTable)).toInt();
        if (key <= 0)
            continue;
        SCOPED_TRACE(k.word.toStdString());
        std::unique_ptr<QDialog> editor = WindowRegistry::create(EditorRequest{k.word, key, false}, nullptr);
        ASSERT_NE(editor, nullptr);
        editor->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
        for (QAbstractButton* b : editor->findChildren<QAbstractButton*>()) {
            if (!commands.contains(b->objectName()) || !b->isVisible() || !b->isEnabled())
                continue;
            SCOPED_TRACE(b->objectName().toStdString());
            ASSERT_NO_FATAL_FAILURE(walk(click(b)));
            // The box says what was not done: a save, whatever statement of
            // it met the stopped server, kept what was typed and stored nothing.
            const QString down = lastDown.join('|');
            if (b->objectName() == QLatin1String("cmdUpdate")) {
                EXPECT_TRUE(down.contains(QLatin1String("nothing was saved or changed, and the window keeps what was typed")))
                    << down.toStdString();
            } else if (!down.isEmpty()) {
                EXPECT_FALSE(down.contains(QLatin1String("what was typed"))) << down.toStdString();
            }
            ++walked;
        }
        editor->reject();
    }
    EXPECT_GE(walked, 12);
}

// The page buttons (the program's connect): after a restart the first click
// opens the page with no box; with the server stopped, the connect's two
// boxes, the session keeps its connection, and the next command tries
// again: the list's New then refuses no right.
TEST_P(ReconnectCommands, APageButtonInEachStateKeepsTheSessionsConnection)
{
    const auto pageButton = [this](const char* name) {
        auto* b = main->findChild<QToolButton*>(QString::fromLatin1(name));
        EXPECT_NE(b, nullptr) << name;
        return b;
    };
    for (const char* name : {"cmdCustomer", "cmdCompany", "cmdReports", "cmdInvoice"}) {
        SCOPED_TRACE(name);
        QToolButton* button = pageButton(name);
        ASSERT_NE(button, nullptr);
        main->ChangeTab(12);
        Database* const connection = windowSession().DbConnection.get();

        ASSERT_NO_FATAL_FAILURE(endTheSessionsBackend());
        Seen cut = give(click(button));
        EXPECT_EQ(cut.said, QStringList()) << cut.said.join('|').toStdString();
        EXPECT_EQ(cut.logins, 0);
        EXPECT_NE(main->hostedPage(), nullptr);
        EXPECT_EQ(windowSession().DbConnection.get(), connection);
        expectOneBackend();

        main->ChangeTab(12);
        const QString caption = main->windowTitle();
        proxy->setServerDown(true);
        const Seen down = give(click(button));
        EXPECT_EQ(main->windowTitle(), caption) << "the books are still the session's";
        expectNothingUntrue(down, true);
        ASSERT_EQ(down.said.size(), 2) << down.said.join('|').toStdString();
        EXPECT_TRUE(down.said[0].contains(kUnreachable)) << down.said[0].toStdString();
        EXPECT_EQ(down.said[1], QStringLiteral("Not connect with Database"));
        EXPECT_EQ(down.logins, 0);
        EXPECT_EQ(windowSession().DbConnection.get(), connection) << "the session's connection was dropped";
        {
            // The next command (New Customer, a connect too) tries again,
            // says the same, and refuses no right.
            auto* make = main->findChild<QAbstractButton*>(QStringLiteral("cmdNewCustomer"));
            ASSERT_NE(make, nullptr);
            const Seen made = give(click(make));
            expectNothingUntrue(made, true);
            EXPECT_EQ(made.said, down.said);
            EXPECT_EQ(made.windows, QStringList());
            EXPECT_EQ(windowSession().DbConnection.get(), connection);
        }

        proxy->setServerDown(false);
        main->ChangeTab(12);
        const Seen again = give(click(button));
        EXPECT_EQ(again.said, QStringList()) << again.said.join('|').toStdString();
        EXPECT_EQ(again.logins, 0);
        EXPECT_NE(main->hostedPage(), nullptr);
    }
}

// The import window's Import, given first after the backend ended (the
// window opened before): it appends the file's rows at once, as on a sound
// connection, with no box but its count; with the server stopped, one box
// and nothing appended; once the server answers, it appends them.
TEST_P(ReconnectCommands, TheImportWindowsImportInEachState)
{
    const QString file = data.file(QStringLiteral("customers.csv"));
    {
        QFile csv(file);
        ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
        csv.write("Number,Name\r\nZI1,Imported One\r\nZI2,Imported Two\r\n");
    }
    const auto imported = [this] {
        return admin.scalar(QStringLiteral("SELECT COUNT(*) FROM Customer WHERE CustomNomer LIKE 'ZI%'")).toInt();
    };
    ASSERT_NE(showList(CustomerTab), nullptr);
    fakeDialogs().files.push_back(QStringList{file});
    fakeMessages().answers = {MsgResult::Yes};
    bool reached = false;
    onWindow = [&](QDialog& d) {
        auto* window = dynamic_cast<frmImport*>(&d);
        if (!window)
            return int(QDialog::Rejected);
        reached = true;
        onWindow = nullptr;
        window->show();
        auto* import = window->findChild<QAbstractButton*>(QStringLiteral("cmdImport"));
        auto* refresh = window->findChild<QAbstractButton*>(QStringLiteral("cmdRefresh"));
        EXPECT_NE(import, nullptr);
        EXPECT_NE(refresh, nullptr);
        if (!import || !refresh)
            return int(QDialog::Rejected);
        // Each giving appends the same rows: the administrator took them
        // away, and Refresh, which reads only the file, stages them again.
        walk(
            [&] {
                EXPECT_TRUE(admin.exec(QStringLiteral("DELETE FROM Customer WHERE CustomNomer LIKE 'ZI%'")));
                click(refresh)();
                click(import)();
            },
            {}, {});
        EXPECT_FALSE(lastDown.join('|').contains(QLatin1String("could not be read"))) << lastDown.join('|').toStdString();
        return int(QDialog::Accepted);
    };
    main->menuItem(QStringLiteral("mnuImport"))->trigger();
    EXPECT_TRUE(reached);
    EXPECT_EQ(imported(), 2);
}

// After a first connect the server refused, the session holds no
// connection: a New by any road that does not connect first (a picker's, a
// list's) says there is no connection, never that the clerk's rights do not
// allow it, and opens nothing.
TEST_P(ReconnectCommands, ANewAfterARefusedFirstConnectSaysThereIsNoConnection)
{
    windowSession().DbConnection.reset();
    proxy->setServerDown(true);
    const Seen connect = give([] { EXPECT_FALSE(Connection::ConnectDatabase(windowSession())); });
    ASSERT_FALSE(windowSession().DbConnection);
    ASSERT_FALSE(windowSession().IsAdmin);
    EXPECT_EQ(connect.said.value(1), QStringLiteral("Not connect with Database")) << connect.said.join('|').toStdString();
    int asked = 0;
    for (const DocumentKind& k : DocumentKinds::all()) {
        if (!UserRights::newRightOf(k.word))
            continue;
        SCOPED_TRACE(k.word.toStdString());
        std::unique_ptr<QDialog> editor;
        const Seen made = give([&] { editor = WindowRegistry::create(EditorRequest{k.word}, nullptr); });
        EXPECT_EQ(editor, nullptr);
        EXPECT_EQ(made.said, QStringList{QStringLiteral("Not connect with Database")}) << made.said.join('|').toStdString();
        ++asked;
    }
    EXPECT_GE(asked, 8);
}

// The Company page's Save after a loss stores what was typed at once, with
// no login window; with the server stopped it keeps what was typed, and
// stores it once the server answers.
TEST_P(ReconnectCommands, TheCompanyPagesSaveStoresWhatWasTypedWithNoLoginWindow)
{
    main->ChangeTab(MainPages::CompanyTab);
    auto* page = dynamic_cast<CompanyPage*>(main->hostedPage());
    ASSERT_NE(page, nullptr);
    const auto typeName = [&](const QString& text) {
        auto* p = dynamic_cast<CompanyPage*>(main->hostedPage());
        ASSERT_NE(p, nullptr);
        QLineEdit* name = p->textBox(QStringLiteral("CompanyName"));
        ASSERT_NE(name, nullptr);
        name->setFocus();
        name->selectAll();
        QTest::keyClicks(name, text);
    };
    const auto save = [&] {
        auto* p = dynamic_cast<CompanyPage*>(main->hostedPage());
        return p ? click(p->cmdOK) : std::function<void()>([] { ADD_FAILURE() << "no company page"; });
    };
    const auto stored = [&] { return admin.scalar(QStringLiteral("SELECT CompanyName FROM Company")).toString(); };

    // On a sound connection: the saved page lets its connection go, and the
    // main page opens one of its own, asking the login of the books.
    ASSERT_NO_FATAL_FAILURE(typeName(QStringLiteral("Sound Company")));
    const Seen sound = give(save());
    EXPECT_EQ(sound.said, QStringList()) << sound.said.join('|').toStdString();
    EXPECT_EQ(stored(), QStringLiteral("Sound Company"));

    main->ChangeTab(MainPages::CompanyTab);
    ASSERT_NO_FATAL_FAILURE(typeName(QStringLiteral("Typed Company")));
    ASSERT_NO_FATAL_FAILURE(endTheSessionsBackend());
    const Seen cut = give(save());
    expectNothingUntrue(cut);
    EXPECT_EQ(cut.said, QStringList()) << cut.said.join('|').toStdString();
    EXPECT_EQ(cut.logins, sound.logins) << "a login window at the reconnect";
    EXPECT_EQ(stored(), QStringLiteral("Typed Company"));

    main->ChangeTab(MainPages::CompanyTab);
    ASSERT_NO_FATAL_FAILURE(typeName(QStringLiteral("Second Company")));
    proxy->setServerDown(true);
    const Seen down = give(save());
    expectNothingUntrue(down);
    expectOneBoxNamingTheServer(down);
    EXPECT_TRUE(down.said.value(0).contains(QLatin1String("the window keeps what was typed")));
    auto* kept = dynamic_cast<CompanyPage*>(main->hostedPage());
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->textBox(QStringLiteral("CompanyName"))->text(), QStringLiteral("Second Company"));
    EXPECT_EQ(stored(), QStringLiteral("Typed Company"));

    proxy->setServerDown(false);
    const Seen again = give(save());
    expectNothingUntrue(again);
    EXPECT_EQ(again.said, QStringList()) << again.said.join('|').toStdString();
    EXPECT_EQ(again.logins, sound.logins);
    EXPECT_EQ(stored(), QStringLiteral("Second Company"));
}

// A card's OK stores what was typed at once after a loss; with the server
// stopped the card stays open with it, and stores it once the server answers.
TEST_P(ReconnectCommands, ACardsOkInEachState)
{
    ListPage* customers = showList(CustomerTab);
    ASSERT_NE(customers, nullptr);
    const qint64 key = customers->logic().model()->key(0);
    const auto storedName = [&] {
        return admin.scalar(QStringLiteral("SELECT CompanyName FROM Customer WHERE CustomerKey = ?"), {key}).toString();
    };
    bool reached = false;
    onWindow = [&](QDialog& card) {
        reached = true;
        onWindow = nullptr;
        card.show();
        auto* box = card.findChild<QLineEdit*>(QStringLiteral("txtFields1"));
        auto* ok = card.findChild<QAbstractButton*>(QStringLiteral("cmdOK"));
        EXPECT_NE(box, nullptr);
        EXPECT_NE(ok, nullptr);
        if (!box || !ok)
            return 0;
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("Renamed"));
        QTest::keyClick(box, Qt::Key_Tab);
        proxy->setServerDown(true);
        const Seen down = give(click(ok));
        expectNothingUntrue(down);
        expectOneBoxNamingTheServer(down);
        EXPECT_TRUE(card.isVisible());
        EXPECT_EQ(box->text(), QStringLiteral("Renamed"));
        proxy->setServerDown(false);
        const Seen again = give(click(ok));
        expectNothingUntrue(again);
        EXPECT_EQ(again.said, QStringList()) << again.said.join('|').toStdString();
        EXPECT_EQ(again.logins, 0);
        return card.result();
    };
    QTest::mouseClick(customers->button(QStringLiteral("cmdEdit")), Qt::LeftButton);
    EXPECT_TRUE(reached);
    EXPECT_EQ(storedName(), QStringLiteral("Renamed"));
}

// With the server stopped after a loss, a clerk's keys and clicks work as
// always, with real boxes and keys queued as a keyboard sends them: typing,
// editing keys, arrows, Tab, Space on a button, a menu by its Alt key and
// Esc; only Save, which needs the books, says so, once, and the window keeps
// what was typed; closing asks about the unsaved work and closes; Exit ends.
TEST_P(ReconnectCommands, WithTheServerStoppedNoKeyOrClickIsTakenFromTheClerk)
{
    appContext().messages = std::make_unique<RealBoxes>();
    const qint32 key = admin.scalar(QStringLiteral("SELECT MIN(InvKey) FROM Invoice")).toInt();
    ASSERT_GT(key, 0);
    std::unique_ptr<QDialog> editor = WindowRegistry::create(EditorRequest{QStringLiteral("Invoice"), key, false}, nullptr);
    ASSERT_NE(editor, nullptr);
    editor->show();
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
    auto* box = editor->findChild<QLineEdit*>(QStringLiteral("txtFields20"));
    ASSERT_NE(box, nullptr);
    const QString storedCode = admin.scalar(QStringLiteral("SELECT KeyCode FROM Invoice WHERE InvKey = ?"), {key}).toString();

    ASSERT_NO_FATAL_FAILURE(endTheSessionsBackend());
    proxy->setServerDown(true);
    const int triesBefore = proxy->turnedAway();
    fakeMessages().shown.clear();
    box->setFocus();
    box->selectAll();
    QueuedInput::type(QStringLiteral("abcd"));
    QueuedInput::tap(Qt::Key_Backspace);
    QueuedInput::tap(Qt::Key_Left);
    QueuedInput::tap(Qt::Key_Delete);
    QueuedInput::tap(Qt::Key_Home);
    QueuedInput::tap(Qt::Key_Right);
    QueuedInput::type(QStringLiteral("x"));
    QueuedInput::tap(Qt::Key_End);
    ASSERT_TRUE(QueuedInput::settle());
    EXPECT_EQ(box->text(), QStringLiteral("axb"));
    QueuedInput::tap(Qt::Key_Tab);
    QueuedInput::click(box);
    QueuedInput::tap(Qt::Key_End);
    ASSERT_TRUE(QueuedInput::settle());
    EXPECT_EQ(fakeMessages().texts(), QStringList()) << fakeMessages().texts().join('|').toStdString();
    EXPECT_TRUE(box->hasFocus());

    // The editor's menu bar opened by its Alt key and closed by Esc.
    if (QMenuBar* bar = editor->findChild<QMenuBar*>(); bar && !bar->actions().isEmpty()) {
        const QKeySequence letter = QKeySequence::mnemonic(bar->actions().constFirst()->text());
        if (!letter.isEmpty()) {
            QueuedInput::chord(letter[0].key());
            ASSERT_TRUE(QueuedInput::settle());
            EXPECT_NE(QApplication::activePopupWidget(), nullptr) << "the menu did not open";
            QueuedInput::tap(Qt::Key_Escape);
            QueuedInput::tap(Qt::Key_Escape);
            ASSERT_TRUE(QueuedInput::settle());
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        }
    }
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(fakeMessages().texts(), QStringList()) << fakeMessages().texts().join('|').toStdString();
    EXPECT_EQ(proxy->turnedAway(), triesBefore) << "keys that need no books tried to connect";

    // Save by its Alt key, the cell still open: one box, answered by Return.
    auto* saveButton = editor->findChild<QAbstractButton*>(QStringLiteral("cmdUpdate"));
    ASSERT_NE(saveButton, nullptr);
    const QKeySequence saveKey = QKeySequence::mnemonic(saveButton->text());
    ASSERT_FALSE(saveKey.isEmpty());
    box->setFocus();
    QueuedInput::chord(saveKey[0].key());
    ASSERT_TRUE(QueuedInput::settle());
    ASSERT_EQ(fakeMessages().texts().size(), 1) << fakeMessages().texts().join('|').toStdString();
    EXPECT_TRUE(fakeMessages().texts()[0].contains(kUnreachable)) << fakeMessages().texts()[0].toStdString();
    EXPECT_TRUE(fakeMessages().texts()[0].contains(QLatin1String("nothing was saved or changed, and the window keeps what was typed")))
        << fakeMessages().texts()[0].toStdString();
    expectNothingUntrue({fakeMessages().texts(), {}, 0, 0});
    EXPECT_EQ(box->text(), QStringLiteral("axb"));
    EXPECT_EQ(admin.scalar(QStringLiteral("SELECT KeyCode FROM Invoice WHERE InvKey = ?"), {key}).toString(), storedCode);

    // Space on a focused button presses it: the Save button again, one box.
    fakeMessages().shown.clear();
    saveButton->setFocus();
    QueuedInput::tap(Qt::Key_Space);
    ASSERT_TRUE(QueuedInput::settle());
    EXPECT_EQ(fakeMessages().texts().size(), 1) << fakeMessages().texts().join('|').toStdString();

    // Closed by its close box: the question about the unsaved work, answered Yes.
    fakeMessages().shown.clear();
    fakeMessages().answers = {MsgResult::Yes};
    QueuedInput::closeBox(editor.get());
    ASSERT_TRUE(QueuedInput::settle());
    EXPECT_FALSE(editor->isVisible()) << fakeMessages().texts().join('|').toStdString();
    EXPECT_EQ(fakeMessages().shown.size(), 1) << fakeMessages().texts().join('|').toStdString();
    EXPECT_EQ(admin.scalar(QStringLiteral("SELECT KeyCode FROM Invoice WHERE InvKey = ?"), {key}).toString(), storedCode);
    editor.reset();

    // Exit on the main window ends the program.
    fakeExit().codes.clear();
    auto* exitButton = main->findChild<QToolButton*>(QStringLiteral("cmdExit"));
    ASSERT_NE(exitButton, nullptr);
    main->activateWindow();
    QueuedInput::click(exitButton);
    ASSERT_TRUE(QueuedInput::settle());
    EXPECT_EQ(fakeExit().codes, QList<int>{0});
}

// A host that stops answering (switched off, a dropped network) takes each
// connect and never answers, so every try waits the reconnect's whole
// bound. A flick of the wheel over a list's unread rows, a jump to its end
// and PageUps are moves, not commands: together they wait for one connect,
// the rows left blank say so in one box, and nothing else is asked. A
// command given meanwhile tries once again. Once the server answers, the
// first move after a while reads the rows.
TEST_P(ReconnectCommands, ASilentServerCostsTheMovesOverUnreadRowsOneWaitInAllAndEachCommandOne)
{
    ASSERT_TRUE(admin.exec(QStringLiteral("INSERT INTO Customer (CustomNomer, CompanyName) SELECT 'S' || i, "
                                          "'Silent ' || i FROM generate_series(1, 2000) AS i")));
    ListPage* customers = showList(CustomerTab);
    ASSERT_NE(customers, nullptr);
    ListModel* model = customers->logic().model();
    ASSERT_GT(model->rowCount(), 2000);
    QTableView* grid = customers->grid();
    grid->setFocus();
    const auto oneConnectWait = std::chrono::seconds(Database::ReconnectTimeoutSec);
    const auto moves = [&] {
        QueuedInput::wheel(grid->viewport(), -60);
        QueuedInput::chord(Qt::Key_End, Qt::ControlModifier);
        for (int i = 0; i < 6; ++i)
            QueuedInput::tap(Qt::Key_PageUp);
        ASSERT_TRUE(QueuedInput::settle());
    };
    // Rows left unread for the lost connection (asked without reading).
    const auto blank = [&] { return model->heldBack() == HeldRows::Cause::Lost; };

    proxy->setServerSilent(true);
    fakeMessages().shown.clear();
    QElapsedTimer waited;
    waited.start();
    ASSERT_NO_FATAL_FAILURE(moves());
    EXPECT_EQ(proxy->unanswered(), 1) << "a connect for each move";
    EXPECT_LT(waited.elapsed(), std::chrono::milliseconds(oneConnectWait).count() + 2500);
    EXPECT_TRUE(blank());
    ASSERT_EQ(fakeMessages().texts().size(), 1) << fakeMessages().texts().join('|').toStdString();
    EXPECT_TRUE(fakeMessages().texts()[0].contains(kUnreachable)) << fakeMessages().texts()[0].toStdString();
    expectNothingUntrue({fakeMessages().texts(), {}, 0, 0});

    // A command given meanwhile (Refresh) tries once, and says so once; the
    // moves after it wait for nothing.
    fakeMessages().shown.clear();
    QueuedInput::click(customers->button(QStringLiteral("cmdRefresh")));
    ASSERT_TRUE(QueuedInput::settle());
    EXPECT_EQ(proxy->unanswered(), 2);
    EXPECT_EQ(fakeMessages().texts().size(), 1) << fakeMessages().texts().join('|').toStdString();
    waited.restart();
    ASSERT_NO_FATAL_FAILURE(moves());
    EXPECT_EQ(proxy->unanswered(), 2) << "a connect for each move";
    EXPECT_LT(waited.elapsed(), 2500);
    EXPECT_EQ(windowSession().DbConnection.get(), &windowSession().db());

    // The server answers again: the first move after a while reads the rows.
    proxy->setServerSilent(false);
    const std::chrono::milliseconds wait = ServerLink::movesWaitAfterRefusal;
    ServerLink::movesWaitAfterRefusal = std::chrono::milliseconds(500);
    QTest::qWait(600);
    QueuedInput::tap(Qt::Key_PageUp);
    ASSERT_TRUE(QueuedInput::settle());
    ServerLink::movesWaitAfterRefusal = wait;
    EXPECT_FALSE(windowSession().db().lost());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !blank(); }, 5000));
    EXPECT_EQ(proxy->unanswered(), 2);
    const int shown = grid->rowAt(grid->viewport()->height() / 2);
    ASSERT_GT(shown, 1000);
    EXPECT_TRUE(model->value(shown, QStringLiteral("CompanyName")).toString().startsWith(QLatin1String("Silent")));
    expectNothingUntrue({fakeMessages().texts(), {}, 0, 0});
}

INSTANTIATE_TEST_SUITE_P(Server, ReconnectCommands, ::testing::Values(DbEngine::Postgres), engineName);
