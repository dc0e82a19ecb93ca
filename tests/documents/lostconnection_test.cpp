#include "app/company/companylogic.h"
#include "app/core/appcontext.h"
#include "app/core/appstate.h"
#include "app/db/commandwait.h"
#include "app/db/connection.h"
#include "app/db/database.h"
#include "app/db/databaseupgrade.h"
#include "app/db/schemacatalogue.h"
#include "app/db/serverlink.h"
#include "app/db/session.h"
#include "app/db/viewdefinitions.h"
#include "app/settings/settingskeys.h"
#include "documents/editor/documenteditor.h"
#include "documents/editor/documentkind.h"
#include "documents/editor/partychooser.h"
#include "documents/payments/paymenteditor.h"
#include "documents/purchase/purchaseordereditor.h"
#include "documents/receiving/receivereditor.h"
#include "documents/sales/saledocument.h"
#include "fakedocumentservices.h"
#include "fakes.h"
#include "givencommand.h"
#include "pgcutproxy.h"
#include "testenv.h"
#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

// The server ends the connection before or under a document's save. Ended
// before it, the save's first statement connects again, silently, and the
// save stores. Ended inside it, the clerk reads plain words, nothing of the
// save is stored, and Save again connects again in the data layer (no login
// window: the clerk stays who they are) and stores the document once, with
// its figures.
//
// The program reaches the server through a proxy of the tests, which also
// cuts the connection at a save's COMMIT: Save again then shows the
// document as the server has it.
namespace {

// A document typed in and not saved: its editor and its Save.
struct Typed {
    DocumentEditor* editor = nullptr;
    std::function<DocumentEditor::SaveResult()> save;
};

class LostConnectionSave : public ::testing::Test {
protected:
    void SetUp() override
    {
        REQUIRE_PG();
        books = PgTestServer::createDatabase(QStringLiteral("zlost"));
        DbParams asAdmin = PgTestServer::adminParams();
        asAdmin.database = books.database;
        ASSERT_TRUE(admin.open(asAdmin));
        ASSERT_TRUE(SchemaCatalogue::get().createSchema(admin, [](Database& db) { return ViewDefinitions::createAll(db); }));
        ASSERT_TRUE(admin.exec(QStringLiteral("INSERT INTO Company (CompanyName, AdminName, AdminPwd, TaxHead) "
                                              "VALUES ('Shop', 'boss', 'digest', ?)"),
                               {DatabaseUpgrade::versionText()}));
        ASSERT_TRUE(admin.exec(QStringLiteral("INSERT INTO Customer (CustomNomer, CompanyName) VALUES ('C1', 'Buyer')")));
        ASSERT_TRUE(admin.exec(QStringLiteral("INSERT INTO Vendor (VendorNomer, CompanyName) VALUES ('V1', 'Supplier')")));
        ASSERT_TRUE(admin.exec(QStringLiteral("INSERT INTO Product (ProductCode, InvDescription, SalesPrice, YourCost, "
                                              "TaxInv) VALUES ('P1', 'Widget', 12.5, 1.25, 1)")));
        // Ends the backend that runs it, as an administrator's command would.
        ASSERT_TRUE(admin.exec(QStringLiteral("CREATE FUNCTION zend() RETURNS trigger LANGUAGE plpgsql AS "
                                              "'BEGIN PERFORM pg_terminate_backend(pg_backend_pid()); RETURN NULL; END'")));
        Ini::CalcCost().write(appState().iniPath(), QStringLiteral("1"));

        // The clerk logs in over TCP, through the proxy.
        clerk = QStringLiteral("zclerk_%1").arg(books.database);
        const DbParams server = PgTestServer::ownLogin(admin, clerk, books.database);
        ASSERT_FALSE(server.user.isEmpty());
        proxy = std::make_unique<PgCutProxy>(server.host, server.port);
        ASSERT_NE(proxy->port(), 0);
        const DbParams throughProxy = proxy->through(server);

        gate.answer = [this](const AdminLogin&) { return ++logins, true; };
        appContext().loginGate = &gate;
        session.ConnectionType = 2;
        session.ConnectionString = throughProxy;
        ASSERT_TRUE(Connection::ConnectDatabase(session)) << fakeMessages().texts().join('|').toStdString();
        ASSERT_EQ(logins, 1);
    }
    void TearDown() override
    {
        window.reset();
        session.DbConnection.reset();
        proxy.reset();
        appContext().loginGate = nullptr;
        if (admin.isOpen() && !clerk.isEmpty()) {
            waitForTheSessionsBackendToEnd();
            admin.exec(QStringLiteral("DROP OWNED BY %1").arg(clerk));
            admin.exec(QStringLiteral("DROP ROLE %1").arg(clerk));
        }
    }

public:
    int count(const QString& sql) { return admin.scalar(sql).toInt(); }

    // The save as a command the clerk gives.
    static DocumentEditor::SaveResult given(const std::function<DocumentEditor::SaveResult()>& save)
    {
        auto result = DocumentEditor::SaveResult::Failed;
        giveCommand([&] { result = save(); });
        return result;
    }

    // Ends the session's backend from the administrator's connection.
    void endTheSessionsBackend()
    {
        ASSERT_EQ(admin.scalar(QStringLiteral("SELECT count(pg_terminate_backend(pid, 5000)) FROM pg_stat_activity "
                                              "WHERE datname = ? AND pid <> pg_backend_pid() AND "
                                              "backend_type = 'client backend'"),
                               {books.database})
                      .toInt(),
                  1);
    }

    // The server's backends of the session (the administrator's left out).
    int sessionBackends()
    {
        return admin
            .scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = ? AND "
                                   "pid <> pg_backend_pid() AND backend_type = 'client backend'"),
                    {books.database})
            .toInt();
    }

    // A backend whose connection was cut ends in its own time, once it has
    // read what came before the cut (a COMMIT included) and met the end.
    void waitForTheSessionsBackendToEnd()
    {
        QElapsedTimer waited;
        waited.start();
        while (sessionBackends() > 0 && waited.elapsed() < 10000)
            QThread::msleep(20);
        EXPECT_EQ(sessionBackends(), 0);
    }

    // Save, as a command the clerk gives.
    static DocumentEditor::SaveResult press(const Typed& typed) { return given(typed.save); }

    // The editor window that holds the typed document.
    template <class Window>
    Typed hold(std::unique_ptr<Window> w)
    {
        Window* editor = w.get();
        window = std::shared_ptr<Window>(std::move(w));
        return {&editor->editor(), [editor] { return editor->save(); }};
    }

    DbParams books;
    QString clerk;
    Database admin;
    TempDataFolder data;
    FakeDocumentServices services;
    FakeLoginGate gate;
    int logins = 0;
    std::unique_ptr<PgCutProxy> proxy;
    Session session;
    std::shared_ptr<void> window;
};

// An invoice or a sale order of three Widgets at 12.50 for customer C1.
Typed saleDocument(LostConnectionSave& t, const QString& word)
{
    auto d = std::make_unique<SaleDocument>(word, t.session.db(), t.session, t.services, appState().iniPath());
    EditorRequest r{word};
    r.isNew = true;
    EXPECT_TRUE(d->load(r));
    DocumentEditor& e = d->editor();
    e.party()->setNumberText(QStringLiteral("C1"));
    e.party()->typed();
    e.lines().setValue(0, e.lines().fieldIndex(QStringLiteral("ProductCode")), QStringLiteral("P1"));
    d->cellEdited(0, QStringLiteral("ProductCode"));
    e.lines().setValue(0, e.lines().fieldIndex(QStringLiteral("Quantity")), 3);
    d->cellEdited(0, QStringLiteral("Quantity"));
    return t.hold(std::move(d));
}

// The total the window shows (at least the line's amount), then the line's figures.
QString totalThen(DocumentEditor& e, double least, const char* line)
{
    const double total = e.binder().column(QStringLiteral("Total")).toDouble();
    EXPECT_GE(total, least);
    return QString::number(total) + QLatin1Char(' ') + QLatin1String(line);
}

// Three Widgets at 12.50 and the tax on them.
QString threeWidgets(DocumentEditor& e)
{
    return totalThen(e, 37.5, "3 12.5 37.5");
}

// A new purchase order or receiving list with vendor V1 typed in.
template <class Window>
std::unique_ptr<Window> newForTheVendor(LostConnectionSave& t, const QString& word)
{
    auto w = std::make_unique<Window>(t.session.db(), t.session, t.services, appState().iniPath());
    EditorRequest r{word};
    r.isNew = true;
    EXPECT_TRUE(w->load(r));
    EXPECT_TRUE(w->vendorTyped(QStringLiteral("V1")));
    RowSet& l = w->editor().lines();
    l.setValue(0, l.fieldIndex(QStringLiteral("ProductCode")), QStringLiteral("P1"));
    w->cellEdited(0, QStringLiteral("ProductCode"));
    return w;
}

// A document of one kind, typed in and not saved; how the books tell it
// stored and with what figures.
struct Kind {
    const char* what;
    // The kind's caption, as its messages name it.
    const char* caption;
    const char* header;
    const char* lines;
    std::function<Typed(LostConnectionSave&)> typeIn;
    // The stored figures as one text, and what they should read for the
    // document the window shows.
    const char* figures;
    std::function<QString(DocumentEditor&)> expected;
};

const Kind kKinds[] = {
    {"an invoice", "Invoice", "Invoice", "InvoiceDetail",
     [](LostConnectionSave& t) { return saleDocument(t, QStringLiteral("Invoice")); },
     "SELECT concat_ws(' ', i.Total, d.Quantity, d.UnitPrice, d.Extention) FROM Invoice i, InvoiceDetail d",
     threeWidgets},
    {"a sale order", "Sale Order", "SOrder", "OrderDetail",
     [](LostConnectionSave& t) { return saleDocument(t, QStringLiteral("Order")); },
     "SELECT concat_ws(' ', o.Total, d.Quantity, d.UnitPrice, d.Extention) FROM SOrder o, OrderDetail d",
     threeWidgets},
    {"a purchase order", "Purchase Order", "POrder", "POrderDetail",
     [](LostConnectionSave& t) {
         auto o = newForTheVendor<PurchaseOrderEditor>(t, QStringLiteral("POrder"));
         RowSet& l = o->editor().lines();
         l.setValue(0, l.fieldIndex(QStringLiteral("UnitPrice")), 2.5);
         o->cellEdited(0, QStringLiteral("UnitPrice"));
         l.setValue(0, l.fieldIndex(QStringLiteral("Quantity")), 4);
         o->cellEdited(0, QStringLiteral("Quantity"));
         return t.hold(std::move(o));
     },
     "SELECT concat_ws(' ', o.Total, d.Quantity, d.UnitPrice, d.Extention) FROM POrder o, POrderDetail d",
     [](DocumentEditor& e) { return totalThen(e, 10.0, "4 2.5 10"); }},
    {"a receiving list with its cost update", "Receiving List", "Receiver", "ReceiverDetail",
     [](LostConnectionSave& t) {
         auto list = newForTheVendor<ReceiverEditor>(t, QStringLiteral("Receiver"));
         RowSet& l = list->editor().lines();
         l.setValue(0, l.fieldIndex(QStringLiteral("ReceivPrice")), 3.5);
         l.setValue(0, l.fieldIndex(QStringLiteral("ToDayReceiv")), 2);
         list->cellEdited(0, QStringLiteral("ToDayReceiv"));
         return t.hold(std::move(list));
     },
     "SELECT d.ToDayReceiv || ' ' || d.Costs || ' ' || p.YourCost FROM ReceiverDetail d "
     "JOIN Product p ON p.ProductKey = d.ProductKey",
     [](DocumentEditor&) { return QStringLiteral("2 3.5 3.5"); }},
    {"a payment of 20 on an invoice of 50, with the invoice's balance", "Payment", "Payment", "PaymentDetail",
     [](LostConnectionSave& t) {
         EXPECT_TRUE(t.admin.exec(QStringLiteral("DELETE FROM Invoice WHERE InvNomer = 'PAID'")));
         EXPECT_TRUE(t.admin.exec(QStringLiteral("INSERT INTO Invoice (InvNomer, Customer, Date, Total, BalanceDue) "
                                                 "SELECT 'PAID', CustomerKey, DATE '2026-03-01', 50, 50 FROM Customer")));
         EditorRequest r{QStringLiteral("Payment")};
         r.isNew = true;
         r.party = t.count(QStringLiteral("SELECT CustomerKey FROM Customer"));
         r.document = t.count(QStringLiteral("SELECT InvKey FROM Invoice WHERE InvNomer = 'PAID'"));
         auto p = std::make_unique<PaymentEditor>(QStringLiteral("Payment"), t.session.db(), t.session, t.services,
                                                  appState().iniPath());
         EXPECT_TRUE(p->load(r));
         RowSet& rows = p->editor().lines();
         EXPECT_EQ(rows.rowCount(), 1);
         rows.setValue(0, rows.fieldIndex(QStringLiteral("PaidAmount")), 20);
         p->cellEdited(0, QStringLiteral("PaidAmount"));
         return t.hold(std::move(p));
     },
     "SELECT concat_ws(' ', p.PaidAmount, d.PaidAmount, i.BalanceDue) FROM Payment p, PaymentDetail d, Invoice i "
     "WHERE i.InvNomer = 'PAID'",
     [](DocumentEditor&) { return QStringLiteral("20 20 30"); }},
};

// Empties the kind's tables and puts back the cost a receiving list changes.
void startAfresh(LostConnectionSave& t, const Kind& kind)
{
    ASSERT_TRUE(t.admin.exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(kind.lines))));
    ASSERT_TRUE(t.admin.exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(kind.header))));
    ASSERT_TRUE(t.admin.exec(QStringLiteral("UPDATE Product SET YourCost = 1.25")));
}

// Where the server ends the connection: before Save (the save meets a dead
// connection), inside the save's transaction, and at its COMMIT (the
// server's answer to it never comes).
struct Cut {
    const char* where;
    // Made by the administrator on the lines (or, at the commit, the
    // header); "" ends the backend before Save.
    const char* trigger;
    bool atCommit;
};
const Cut kCuts[] = {
    {"before Save", "", false},
    {"inside the save", "CREATE TRIGGER zcut AFTER INSERT ON %1 FOR EACH ROW EXECUTE FUNCTION zend()", false},
    {"at the commit",
     "CREATE CONSTRAINT TRIGGER zcut AFTER INSERT ON %1 DEFERRABLE INITIALLY DEFERRED FOR EACH ROW "
     "EXECUTE FUNCTION zend()",
     true},
};

const char* const kCutAtCommitWords =
    "The connection to the server was lost while the save was being stored, so whether the server kept it is not known.";

TEST_F(LostConnectionSave, SaidInPlainWordsAndSaveAgainStoresTheDocumentOnce)
{
    for (const Kind& kind : kKinds) {
        for (const Cut& cut : kCuts) {
            SCOPED_TRACE(std::string(kind.what) + ", ended " + cut.where);
            const QString header = QString::fromLatin1(kind.header);
            const QString lines = QString::fromLatin1(kind.lines);
            ASSERT_NO_FATAL_FAILURE(startAfresh(*this, kind));
            const Database* connection = session.DbConnection.get();
            const Typed typed = kind.typeIn(*this);
            const auto save = typed.save;
            DocumentEditor& editor = *typed.editor;
            const QString number = editor.number();
            const int loginsBefore = logins;

            if (*cut.trigger) {
                ASSERT_TRUE(admin.exec(QString::fromLatin1(cut.trigger).arg(cut.atCommit ? header : lines)));
            } else {
                ASSERT_NO_FATAL_FAILURE(endTheSessionsBackend());
            }
            fakeMessages().shown.clear();
            if (!*cut.trigger) {
                // Ended before Save, the server up: the save's first read or
                // BEGIN connects again, silently, and the save stores.
                ASSERT_EQ(given(save), DocumentEditor::SaveResult::Saved)
                    << fakeMessages().texts().join('|').toStdString();
            } else {
                EXPECT_NE(given(save), DocumentEditor::SaveResult::Saved);
                ASSERT_TRUE(admin.exec(QStringLiteral("DROP TRIGGER zcut ON %1").arg(cut.atCommit ? header : lines)));

                const QStringList said = fakeMessages().texts();
                ASSERT_EQ(said.size(), 1) << said.join('|').toStdString();
                EXPECT_TRUE(said[0].contains(cut.atCommit
                                                 ? kCutAtCommitWords
                                                 : "The connection to the server was lost (the server ended it, or the "
                                                   "network failed), so this was not done: nothing of it was stored"))
                    << said[0].toStdString();
                for (const char* driverWords : {"QPSQL", "FATAL", "terminating", "57P01", "not open"}) {
                    EXPECT_FALSE(said[0].contains(QLatin1String(driverWords))) << said[0].toStdString();
                }
                // What the box says is what the books hold; the window keeps what was typed.
                EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM %1").arg(header)), 0);
                EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM %1").arg(lines)), 0);
                EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Product WHERE YourCost = 1.25")), 1);
                EXPECT_TRUE(editor.isNew());
                EXPECT_EQ(editor.number(), number);

                // Save again, the server answering: the same connection
                // object connects again, silently, as the clerk logged in.
                fakeMessages().shown.clear();
                ASSERT_EQ(given(save), DocumentEditor::SaveResult::Saved)
                    << fakeMessages().texts().join('|').toStdString();
            }
            EXPECT_TRUE(fakeMessages().shown.isEmpty()) << fakeMessages().texts().join('|').toStdString();
            EXPECT_EQ(logins, loginsBefore) << "no login window at a reconnect";
            EXPECT_EQ(session.DbConnection.get(), connection);
            EXPECT_TRUE(connection->isOpen());
            EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM %1").arg(header)), 1);
            EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM %1").arg(lines)), 1);
            EXPECT_FALSE(editor.isNew());
            EXPECT_EQ(editor.number(), number);
            EXPECT_EQ(admin.scalar(QString::fromLatin1(kind.figures)).toString(), kind.expected(editor));
            EXPECT_TRUE(admin.errors().isEmpty()) << admin.errors().value(0).description.toStdString();
            window.reset();
        }
    }
}

// The network cuts the connection at the first plain read a save sends
// inside its transaction. Nothing of the save is run again on a new session: a read
// run again there would leave the save's later writes outside any
// transaction, each kept on its own. The save fails whole, in plain words,
// and Save again stores it once.
TEST_F(LostConnectionSave, AReadInsideTheSavesTransactionThatMeetsALossFailsTheSaveWhole)
{
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.what);
        const QString header = QString::fromLatin1(kind.header);
        const QString lines = QString::fromLatin1(kind.lines);
        ASSERT_NO_FATAL_FAILURE(startAfresh(*this, kind));
        const Typed typed = kind.typeIn(*this);
        const int cutsBefore = proxy->cuts();
        proxy->cutAtNext(PgCutProxy::Cut::BeforeCommit, [begun = false](const std::string& statement) mutable {
            QString words = QString::fromStdString(statement).trimmed().toUpper();
            if (words.startsWith(QLatin1String("BEGIN")) || words.startsWith(QLatin1String("START TRANSACTION")))
                begun = true;
            else if (begun && ServerLink::meantBy(QString::fromStdString(statement)) == ServerLink::Meant::Read)
                return true;
            return false;
        });
        fakeMessages().shown.clear();
        EXPECT_EQ(press(typed), DocumentEditor::SaveResult::Failed);
        ASSERT_EQ(proxy->cuts(), cutsBefore + 1) << "no read inside the save";
        const QStringList said = fakeMessages().texts();
        ASSERT_EQ(said.size(), 1) << said.join('|').toStdString();
        EXPECT_TRUE(said[0].contains(QLatin1String("The connection to the server was lost"))) << said[0].toStdString();
        waitForTheSessionsBackendToEnd();
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM %1").arg(header)), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM %1").arg(lines)), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Product WHERE YourCost = 1.25")), 1);
        EXPECT_TRUE(typed.editor->isNew());

        fakeMessages().shown.clear();
        ASSERT_EQ(press(typed), DocumentEditor::SaveResult::Saved) << fakeMessages().texts().join('|').toStdString();
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM %1").arg(header)), 1);
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM %1").arg(lines)), 1);
        window.reset();
    }
}

// The network cuts the connection at the save's COMMIT: after the server got
// it (the server keeps the save; its reply never comes) or before (the
// server never gets it). The first box cannot tell which. Save again looks:
// a kept save is shown as stored, by its own key, in one true sentence, and
// the Save after it changes nothing; a save the server never got is stored
// once. No box says the document was deleted or its number is taken. This
// holds for a new document and for a stored one edited, whose earlier save
// holds the same number: only the stamp of the cut save tells them apart.
TEST_F(LostConnectionSave, ASaveCutAtItsCommitIsLookedForAndShownAsTheServerHasIt)
{
    using Where = PgCutProxy::Cut;
    const QString edit = QStringLiteral("EDITED");
    for (const Kind& kind : kKinds) {
        for (const bool edited : {false, true}) {
            for (const Where where : {Where::AfterCommit, Where::BeforeCommit}) {
                const bool kept = where == Where::AfterCommit;
                SCOPED_TRACE(std::string(kind.what) + (edited ? ", stored and edited" : ", new")
                             + (kept ? ", cut after its COMMIT" : ", cut before its COMMIT"));
                const QString header = QString::fromLatin1(kind.header);
                const QString lines = QString::fromLatin1(kind.lines);
                const auto stored = [&] { return count(QStringLiteral("SELECT count(*) FROM %1").arg(header)); };
                const auto storedLines = [&] { return count(QStringLiteral("SELECT count(*) FROM %1").arg(lines)); };
                const auto storedEdit = [&] {
                    return admin.scalar(QStringLiteral("SELECT KeyCode FROM %1").arg(header)).toString();
                };
                ASSERT_NO_FATAL_FAILURE(startAfresh(*this, kind));
                const Typed typed = kind.typeIn(*this);
                DocumentEditor& editor = *typed.editor;
                const QString number = editor.number();
                ASSERT_FALSE(number.isEmpty());
                if (edited) {
                    ASSERT_EQ(press(typed), DocumentEditor::SaveResult::Saved)
                        << fakeMessages().texts().join('|').toStdString();
                    fakeClock().advance(60 * 1000);
                    ASSERT_TRUE(editor.binder().setColumn(QStringLiteral("KeyCode"), edit));
                }
                const int loginsBefore = logins;
                const int cutsBefore = proxy->cuts();

                proxy->cutAtNextCommit(where);
                fakeMessages().shown.clear();
                EXPECT_EQ(press(typed), DocumentEditor::SaveResult::Failed);
                ASSERT_EQ(proxy->cuts(), cutsBefore + 1);
                QStringList said = fakeMessages().texts();
                ASSERT_EQ(said.size(), 1) << said.join('|').toStdString();
                EXPECT_TRUE(said[0].contains(QLatin1String(kCutAtCommitWords))) << said[0].toStdString();
                EXPECT_EQ(editor.isNew(), !edited);
                EXPECT_EQ(editor.number(), number);
                // The server has the save whole, or nothing of it.
                waitForTheSessionsBackendToEnd();
                EXPECT_EQ(stored(), kept || edited ? 1 : 0);
                EXPECT_EQ(storedLines(), kept || edited ? 1 : 0);
                if (edited) {
                    EXPECT_EQ(storedEdit(), kept ? edit : QString());
                }
                const QString keptFigures = admin.scalar(QString::fromLatin1(kind.figures)).toString();

                // Save again connects again, silently, and looks.
                fakeMessages().shown.clear();
                ASSERT_EQ(press(typed), DocumentEditor::SaveResult::Saved)
                    << fakeMessages().texts().join('|').toStdString();
                EXPECT_EQ(logins, loginsBefore);
                said = fakeMessages().texts();
                if (kept) {
                    EXPECT_EQ(said.join('|').toStdString(),
                              QStringLiteral("The server stored the save that the lost connection cut: %1 %2 is shown "
                                             "as it is stored, and nothing of it was stored twice.")
                                  .arg(QLatin1String(kind.caption), number)
                                  .toStdString());
                } else {
                    EXPECT_TRUE(said.isEmpty()) << said.join('|').toStdString();
                }
                // The window shows the one stored document, by its own key,
                // as the clerk left it.
                const int key = count(QStringLiteral("SELECT %1 FROM %2").arg(editor.kind().keyColumn, header));
                const QString figures = admin.scalar(QString::fromLatin1(kind.figures)).toString();
                EXPECT_EQ(stored(), 1);
                EXPECT_EQ(storedLines(), 1);
                EXPECT_EQ(storedEdit(), edited ? edit : QString());
                EXPECT_GT(key, 0);
                EXPECT_FALSE(editor.isNew());
                EXPECT_EQ(editor.key(), key);
                EXPECT_EQ(editor.number().toStdString(), number.toStdString());
                EXPECT_EQ(editor.binder().column(QStringLiteral("KeyCode")).toString(), edited ? edit : QString());
                EXPECT_EQ(editor.lines().rowCount(), 1);
                EXPECT_FALSE(editor.state().dirty());
                EXPECT_EQ(figures.toStdString(), kind.expected(editor).toStdString());
                if (kept) {
                    EXPECT_EQ(figures.toStdString(), keptFigures.toStdString());
                }

                // The next Save stores the same document again: nothing changes.
                fakeMessages().shown.clear();
                EXPECT_EQ(press(typed), DocumentEditor::SaveResult::Saved)
                    << fakeMessages().texts().join('|').toStdString();
                EXPECT_TRUE(fakeMessages().shown.isEmpty()) << fakeMessages().texts().join('|').toStdString();
                EXPECT_EQ(stored(), 1);
                EXPECT_EQ(storedLines(), 1);
                EXPECT_EQ(editor.key(), key);
                EXPECT_EQ(admin.scalar(QString::fromLatin1(kind.figures)).toString().toStdString(),
                          figures.toStdString());
                EXPECT_EQ(logins, loginsBefore);
                EXPECT_TRUE(admin.errors().isEmpty()) << admin.errors().value(0).description.toStdString();
                window.reset();
            }
        }
    }
}


// The Company page's save cut at its COMMIT, of the stored row edited and of
// the row of books that had none. Cut after the COMMIT (the server kept it,
// its reply never came), Save again looks, finds the row as the save wrote
// it and says so in one true sentence, never that another user changed it;
// cut before, Save again stores it, saying nothing. Either way the row is
// stored once, and the next Save stores what was typed since.
TEST_F(LostConnectionSave, TheCompanysSaveCutAtItsCommitIsLookedForAtSaveAgain)
{
    using Where = PgCutProxy::Cut;
    const auto saved = [](CompanyLogic& company) {
        auto result = CompanyLogic::SaveResult::Failed;
        giveCommand([&] { result = company.save(); });
        return result;
    };
    const auto stored = [this] {
        return admin.scalar(QStringLiteral("SELECT string_agg(CompanyName || ' ' || COALESCE(Phone1, '-'), '|') "
                                           "FROM Company"))
            .toString();
    };
    for (const bool newRow : {false, true}) {
        for (const Where where : {Where::AfterCommit, Where::BeforeCommit}) {
            const bool kept = where == Where::AfterCommit;
            SCOPED_TRACE(std::string(newRow ? "a new row" : "the stored row")
                         + (kept ? ", cut after its COMMIT" : ", cut before its COMMIT"));
            ASSERT_TRUE(admin.exec(QStringLiteral("DELETE FROM Company")));
            if (!newRow) {
                ASSERT_TRUE(admin.exec(QStringLiteral("INSERT INTO Company (CompanyName, AdminName, AdminPwd, TaxHead) "
                                                      "VALUES ('Shop', 'boss', 'digest', ?)"),
                                       {DatabaseUpgrade::versionText()}));
            }
            CompanyLogic company(session, appState().iniPath());
            QString error;
            ASSERT_TRUE(company.load(&error)) << error.toStdString();
            ASSERT_EQ(company.isNewRow(), newRow);
            ASSERT_TRUE(company.setValue(QStringLiteral("CompanyName"), QStringLiteral("Typed")));
            const int loginsBefore = logins;

            proxy->cutAtNextCommit(where);
            fakeMessages().shown.clear();
            EXPECT_EQ(saved(company), CompanyLogic::SaveResult::Failed);
            QStringList said = fakeMessages().texts();
            ASSERT_EQ(said.size(), 1) << said.join('|').toStdString();
            EXPECT_TRUE(said[0].contains(QLatin1String(kCutAtCommitWords))) << said[0].toStdString();
            waitForTheSessionsBackendToEnd();
            EXPECT_EQ(stored(), kept ? QStringLiteral("Typed -") : newRow ? QString() : QStringLiteral("Shop -"));

            fakeMessages().shown.clear();
            EXPECT_EQ(saved(company), CompanyLogic::SaveResult::Saved);
            said = fakeMessages().texts();
            if (kept) {
                EXPECT_EQ(said, QStringList{CompanyLogic::storedAtCutText()}) << said.join('|').toStdString();
            } else {
                EXPECT_TRUE(said.isEmpty()) << said.join('|').toStdString();
            }
            EXPECT_EQ(stored(), QStringLiteral("Typed -"));
            EXPECT_EQ(logins, loginsBefore);

            // The next Save stores what was typed since, and says nothing.
            ASSERT_TRUE(company.setValue(QStringLiteral("Phone1"), QStringLiteral("555")));
            fakeMessages().shown.clear();
            EXPECT_EQ(saved(company), CompanyLogic::SaveResult::Saved);
            EXPECT_TRUE(fakeMessages().shown.isEmpty()) << fakeMessages().texts().join('|').toStdString();
            EXPECT_EQ(stored(), QStringLiteral("Typed 555"));
        }
    }
}

}
