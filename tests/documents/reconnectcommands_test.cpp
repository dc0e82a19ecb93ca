// The server ends the program's connection (as a restart does) under each
// command a clerk gives: the command that meets it says so in plain words,
// and the next command connects again through the program's own connect
// (its login window asked again) where it begins, then does what it does on
// a sound connection. While the server cannot be reached the clerk reads
// only the connect's refusal, and the command does nothing; never "Not
// connect with Database" while the server is up, never a refusal of rights
// the clerk holds, never a page left empty for want of a read.
#include "demomainwindow.h"
#include "app/company/companylogic.h"
#include "app/company/ui/companypage.h"
#include "app/core/mainpages.h"
#include "app/db/commandwait.h"
#include "documents/editor/documentkind.h"
#include "fakecommondialogs.h"
#include "lists/listmodel.h"
#include "lists/ui/finddialog.h"
#include "lists/ui/listpage.h"
#include <QAbstractButton>
#include <QHeaderView>
#include <QPointer>
#include <QTableView>
#include <QTest>

namespace {

constexpr int CustomerTab = 6, InvoiceTab = 8;

const QString kLost = QStringLiteral("The connection to the server was lost");

// What a command says that is never true while the server answers, or of a
// clerk who holds every right.
// (A list's own words on the loss say truly that it "could not be read again".)
const char* const kUntrue[] = {"Not connect with Database", "do not allow", "These records could not be read",
                               "The list could not be read.", "no longer open", "not open"};

// What one giving of a command showed.
struct Seen {
    QStringList said;
    QStringList windows;   // modal windows it ran, the login window left out
    qsizetype printRequests = 0;
    int logins = 0;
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
        fakeModal().handlers.push_back(answerer());
        ASSERT_TRUE(Connection::ConnectDatabase(windowSession()));
        ASSERT_EQ(logins, 1);
        ASSERT_FALSE(windowSession().IsAdmin);
    }
    void TearDown() override
    {
        fakeModal().handlers.clear();
        DemoEditorWindowTest::TearDown();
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

    // Ends the session's backend from the administrator's connection, as a
    // restart of the server does; the program is not told.
    void endTheSessionsBackend()
    {
        const QVariant pid = windowSession().db().scalar(QStringLiteral("SELECT pg_backend_pid()"));
        ASSERT_TRUE(pid.isValid()) << windowSession().db().errors().value(0).description.toStdString()
                                   << windowSession().db().lost();
        ASSERT_TRUE(admin.scalar(QStringLiteral("SELECT pg_terminate_backend(?, 5000)"), {pid}).toBool());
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

    // The command given on a sound connection, then with the backend ended
    // under it (it says so, or does what it does), then with the server out
    // of reach (the connect's refusal alone, nothing done), then once the
    // server answers again: connected again through the login window, it
    // does what it did on the sound connection. `answers` answer its
    // questions after the first giving.
    void walk(const std::function<void()>& command, const std::deque<MsgResult>& answers = {},
              const std::function<void()>& worked = {})
    {
        fakeMessages().answers = {MsgResult::No};
        const Seen sound = give(command);
        expectNothingUntrue(sound);
        ASSERT_EQ(sound.logins, 0);

        ASSERT_NO_FATAL_FAILURE(endTheSessionsBackend());
        fakeMessages().answers = answers;
        const Seen cut = give(command);
        expectNothingUntrue(cut);
        EXPECT_EQ(cut.logins, 0) << "a statement connected again";
        const qsizetype lostWords = std::count_if(cut.said.begin(), cut.said.end(),
                                                  [](const QString& t) { return t.contains(kLost); });
        EXPECT_LE(lostWords, 1) << cut.said.join('|').toStdString();
        // A command that never reached the books met nothing: the next one does.
        if (!windowSession().db().lost()) {
            EXPECT_EQ(lostWords, 0);
            windowSession().db().scalar(QStringLiteral("SELECT 1"));
            windowSession().db().clearErrors();
        }
        ASSERT_TRUE(windowSession().db().lost());

        const DbParams reachable = windowSession().ConnectionString;
        windowSession().ConnectionString.port = reachable.port > 0 ? reachable.port + 1 : 1;
        fakeMessages().answers = answers;
        const Seen down = give(command);
        windowSession().ConnectionString = reachable;
        expectNothingUntrue(down, true);
        ASSERT_EQ(down.said.size(), 2) << down.said.join('|').toStdString();
        EXPECT_FALSE(down.said[0].contains(kLost)) << down.said[0].toStdString();
        EXPECT_EQ(down.said[1], QStringLiteral("Not connect with Database"));
        EXPECT_EQ(down.windows, QStringList());
        EXPECT_EQ(down.printRequests, 0);
        EXPECT_EQ(down.logins, 0);

        fakeMessages().answers = answers;
        const Seen again = give(command);
        expectNothingUntrue(again);
        EXPECT_EQ(again.logins, 1);
        if (worked) {
            worked();
        } else {
            EXPECT_EQ(again.said, sound.said);
            EXPECT_EQ(again.windows, sound.windows);
            EXPECT_EQ(again.printRequests, sound.printRequests);
        }
        ASSERT_TRUE(windowSession().DbConnection);
        EXPECT_FALSE(windowSession().db().lost());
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
    int logins = 0;
    QStringList windows;
    std::function<int(QDialog&)> onWindow;
};

// Every button of every list page the main window hosts, the sorting
// header, and Delete after its question.
TEST_P(ReconnectCommands, EveryCommandOfEveryListConnectsAgainWhereItBegins)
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
            ASSERT_NO_FATAL_FAILURE(walk(click(b)));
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

    // Delete of a customer nobody refers to, after its question.
    ASSERT_TRUE(admin.exec(QStringLiteral("INSERT INTO Customer (CustomNomer, CompanyName) VALUES ('ZZ', 'Gone')")));
    ListPage* customers = showList(CustomerTab);
    ASSERT_NE(customers, nullptr);
    const int row = customers->logic().model()->rowOfKey(
        admin.scalar(QStringLiteral("SELECT CustomerKey FROM Customer WHERE CustomNomer = 'ZZ'")).toLongLong());
    ASSERT_GE(row, 0);
    customers->setCurrentRow(row);
    const qint64 before = rows(QStringLiteral("Customer"));
    walk(click(customers->button(QStringLiteral("cmdDelete"))), {MsgResult::Yes}, [&] {
        EXPECT_EQ(rows(QStringLiteral("Customer")), before - 1);
    });
}

// New on each list, for the clerk who holds the right: the editor opens
// once the server answers, and no box says the rights do not allow it.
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
        walk(click(make), {}, [this] { EXPECT_EQ(windows.size(), 1) << fakeMessages().texts().join('|').toStdString(); });
    }
}

// Every editor the window registry opens, on a stored document: its
// Preview, Print, E-mail and Save.
TEST_P(ReconnectCommands, EveryEditorsOutputsAndSaveConnectAgainWhereTheyBegin)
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
            ++walked;
        }
        editor->reject();
    }
    EXPECT_GE(walked, 12);
}

// The Company page's Save keeps what was typed through the loss, and the
// next Save stores it.
TEST_P(ReconnectCommands, TheCompanyPagesSaveKeepsWhatWasTypedAndStoresItOnceTheServerAnswers)
{
    main->ChangeTab(MainPages::CompanyTab);
    auto* page = dynamic_cast<CompanyPage*>(main->hostedPage());
    ASSERT_NE(page, nullptr);
    QLineEdit* name = page->textBox(QStringLiteral("CompanyName"));
    ASSERT_NE(name, nullptr);
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Typed Company"));
    const QPointer<QPushButton> save = page->cmdOK;
    ASSERT_TRUE(save->isEnabled());

    ASSERT_NO_FATAL_FAILURE(endTheSessionsBackend());
    Seen cut = give(click(save));
    expectNothingUntrue(cut);
    ASSERT_EQ(cut.said.size(), 1) << cut.said.join('|').toStdString();
    EXPECT_TRUE(cut.said[0].contains(kLost)) << cut.said[0].toStdString();
    ASSERT_EQ(main->hostedPage(), page);
    EXPECT_EQ(name->text(), QStringLiteral("Typed Company"));

    const Seen again = give(click(save));
    expectNothingUntrue(again);
    EXPECT_EQ(again.said, QStringList()) << again.said.join('|').toStdString();
    // Connected again first; the saved page then closes its connection, and
    // the main page opens one of its own.
    EXPECT_GE(again.logins, 1);
    EXPECT_EQ(admin.scalar(QStringLiteral("SELECT CompanyName FROM Company")).toString(), QStringLiteral("Typed Company"));
}

// A card's OK stores what was typed once the server answers; the card
// stays open with it until then.
TEST_P(ReconnectCommands, ACardsOkStoresWhatWasTypedOnceTheServerAnswers)
{
    ListPage* customers = showList(CustomerTab);
    ASSERT_NE(customers, nullptr);
    const qint64 key = customers->logic().model()->key(0);
    bool reached = false;
    onWindow = [&](QDialog& card) {
        reached = true;
        onWindow = nullptr;
        card.show();
        auto* box = card.findChild<QLineEdit*>(QStringLiteral("txtFields1"));
        EXPECT_NE(box, nullptr);
        if (!box)
            return 0;
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("Renamed"));
        QTest::keyClick(box, Qt::Key_Tab);
        auto* ok = card.findChild<QAbstractButton*>(QStringLiteral("cmdOK"));
        EXPECT_NE(ok, nullptr);
        if (!ok)
            return 0;
        endTheSessionsBackend();
        const Seen cut = give(click(ok));
        expectNothingUntrue(cut);
        EXPECT_EQ(cut.said.size(), 1) << cut.said.join('|').toStdString();
        EXPECT_TRUE(card.isVisible());
        EXPECT_EQ(box->text(), QStringLiteral("Renamed"));
        const Seen again = give(click(ok));
        expectNothingUntrue(again);
        EXPECT_EQ(again.said, QStringList()) << again.said.join('|').toStdString();
        EXPECT_EQ(again.logins, 1);
        return card.result();
    };
    QTest::mouseClick(customers->button(QStringLiteral("cmdEdit")), Qt::LeftButton);
    EXPECT_TRUE(reached);
    EXPECT_EQ(admin.scalar(QStringLiteral("SELECT CompanyName FROM Customer WHERE CustomerKey = ?"), {key}).toString(),
              QStringLiteral("Renamed"));
}

INSTANTIATE_TEST_SUITE_P(Server, ReconnectCommands, ::testing::Values(DbEngine::Postgres), engineName);
