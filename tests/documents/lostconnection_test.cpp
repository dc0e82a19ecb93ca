#include "app/core/appcontext.h"
#include "app/core/appstate.h"
#include "app/db/commandwait.h"
#include "app/db/connection.h"
#include "app/db/database.h"
#include "app/db/databaseupgrade.h"
#include "app/db/schemacatalogue.h"
#include "app/db/session.h"
#include "app/db/viewdefinitions.h"
#include "app/settings/settingskeys.h"
#include "documents/editor/documenteditor.h"
#include "documents/editor/partychooser.h"
#include "documents/receiving/receivereditor.h"
#include "documents/sales/saledocument.h"
#include "fakedocumentservices.h"
#include "fakes.h"
#include "testenv.h"
#include <gtest/gtest.h>
#include <functional>
#include <memory>

// The server ends the connection under a document's save: the clerk reads
// plain words, nothing of the save is stored, and Save again, once the
// server answers, connects again through the program's own connect (the
// login asked again) where the command begins, and stores the document
// once, with its figures.
namespace {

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

        gate.answer = [this](const AdminLogin&) { return ++logins, true; };
        appContext().loginGate = &gate;
        session.ConnectionType = 2;
        session.ConnectionString = books;
        ASSERT_TRUE(Connection::ConnectDatabase(session)) << fakeMessages().texts().join('|').toStdString();
        ASSERT_EQ(logins, 1);
    }
    void TearDown() override
    {
        list.reset();
        invoice.reset();
        session.DbConnection.reset();
        appContext().loginGate = nullptr;
    }

public:
    int count(const QString& sql) { return admin.scalar(sql).toInt(); }

    // The save as a command the clerk gives.
    static DocumentEditor::SaveResult given(const std::function<DocumentEditor::SaveResult()>& save)
    {
        auto result = DocumentEditor::SaveResult::Failed;
        CommandWait::give([&] { result = save(); });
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

    DbParams books;
    Database admin;
    TempDataFolder data;
    FakeDocumentServices services;
    FakeLoginGate gate;
    int logins = 0;
    Session session;
    std::unique_ptr<ReceiverEditor> list;
    std::unique_ptr<SaleDocument> invoice;
};

// A document of one kind, typed in and not saved; how the books tell it
// stored and with what figures.
struct Kind {
    const char* what;
    const char* header;
    const char* lines;
    // Types it in on the session's connection and gives its save.
    std::function<std::function<DocumentEditor::SaveResult()>(LostConnectionSave&)> typeIn;
    // The stored figures as one text, compared with the editor's own.
    const char* figures;
};

const Kind kKinds[] = {
    {"an invoice", "Invoice", "InvoiceDetail",
     [](LostConnectionSave& t) -> std::function<DocumentEditor::SaveResult()> {
         t.invoice = std::make_unique<SaleDocument>(QStringLiteral("Invoice"), t.session.db(), t.session, t.services,
                                                    appState().iniPath());
         EditorRequest r{QStringLiteral("Invoice")};
         r.isNew = true;
         EXPECT_TRUE(t.invoice->load(r));
         DocumentEditor& e = t.invoice->editor();
         e.party()->setNumberText(QStringLiteral("C1"));
         e.party()->typed();
         e.lines().setValue(0, e.lines().fieldIndex(QStringLiteral("ProductCode")), QStringLiteral("P1"));
         t.invoice->cellEdited(0, QStringLiteral("ProductCode"));
         e.lines().setValue(0, e.lines().fieldIndex(QStringLiteral("Quantity")), 3);
         t.invoice->cellEdited(0, QStringLiteral("Quantity"));
         return [&t] { return t.invoice->save(); };
     },
     "SELECT concat_ws(' ', i.Total, d.Quantity, d.UnitPrice, d.Extention) FROM Invoice i, InvoiceDetail d"},
    {"a receiving list with its cost update", "Receiver", "ReceiverDetail",
     [](LostConnectionSave& t) -> std::function<DocumentEditor::SaveResult()> {
         t.list = std::make_unique<ReceiverEditor>(t.session.db(), t.session, t.services, appState().iniPath());
         EditorRequest r{QStringLiteral("Receiver")};
         r.isNew = true;
         EXPECT_TRUE(t.list->load(r));
         EXPECT_TRUE(t.list->vendorTyped(QStringLiteral("V1")));
         RowSet& l = t.list->editor().lines();
         l.setValue(0, l.fieldIndex(QStringLiteral("ProductCode")), QStringLiteral("P1"));
         t.list->cellEdited(0, QStringLiteral("ProductCode"));
         l.setValue(0, l.fieldIndex(QStringLiteral("ReceivPrice")), 3.5);
         l.setValue(0, l.fieldIndex(QStringLiteral("ToDayReceiv")), 2);
         t.list->cellEdited(0, QStringLiteral("ToDayReceiv"));
         return [&t] { return t.list->save(); };
     },
     "SELECT d.ToDayReceiv || ' ' || d.Costs || ' ' || p.YourCost FROM ReceiverDetail d "
     "JOIN Product p ON p.ProductKey = d.ProductKey"},
};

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

TEST_F(LostConnectionSave, SaidInPlainWordsAndSaveAgainStoresTheDocumentOnce)
{
    for (const Kind& kind : kKinds) {
        for (const Cut& cut : kCuts) {
            SCOPED_TRACE(std::string(kind.what) + ", ended " + cut.where);
            const QString header = QString::fromLatin1(kind.header);
            const QString lines = QString::fromLatin1(kind.lines);
            ASSERT_TRUE(admin.exec(QStringLiteral("DELETE FROM %1").arg(lines)));
            ASSERT_TRUE(admin.exec(QStringLiteral("DELETE FROM %1").arg(header)));
            ASSERT_TRUE(admin.exec(QStringLiteral("UPDATE Product SET YourCost = 1.25")));
            const Database* connection = session.DbConnection.get();
            const auto save = kind.typeIn(*this);
            DocumentEditor& editor = invoice ? invoice->editor() : list->editor();
            const QString number = editor.number();
            const int loginsBefore = logins;

            if (*cut.trigger) {
                ASSERT_TRUE(admin.exec(QString::fromLatin1(cut.trigger).arg(cut.atCommit ? header : lines)));
            } else {
                ASSERT_NO_FATAL_FAILURE(endTheSessionsBackend());
            }
            fakeMessages().shown.clear();
            EXPECT_NE(given(save), DocumentEditor::SaveResult::Saved);
            if (*cut.trigger) {
                ASSERT_TRUE(admin.exec(QStringLiteral("DROP TRIGGER zcut ON %1").arg(cut.atCommit ? header : lines)));
            }

            const QStringList said = fakeMessages().texts();
            ASSERT_EQ(said.size(), 1) << said.join('|').toStdString();
            EXPECT_TRUE(said[0].contains(cut.atCommit
                                             ? "The connection to the server was lost while the save was being stored, "
                                               "so whether the server kept it is not known."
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
            EXPECT_EQ(logins, loginsBefore);

            // A save no command began (a statement at any depth) connects
            // nothing: it says the loss again and stores nothing.
            fakeMessages().shown.clear();
            EXPECT_NE(save(), DocumentEditor::SaveResult::Saved);
            EXPECT_EQ(logins, loginsBefore);
            ASSERT_EQ(fakeMessages().texts().size(), 1) << fakeMessages().texts().join('|').toStdString();
            EXPECT_TRUE(fakeMessages().texts()[0].contains("The connection to the server was lost"));
            EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM %1").arg(header)), 0);

            // Save again, the server answering: the program's connect (its
            // login asked again) opens the same connection object anew.
            fakeMessages().shown.clear();
            ASSERT_EQ(given(save), DocumentEditor::SaveResult::Saved) << fakeMessages().texts().join('|').toStdString();
            EXPECT_TRUE(fakeMessages().shown.isEmpty()) << fakeMessages().texts().join('|').toStdString();
            EXPECT_EQ(logins, loginsBefore + 1);
            EXPECT_EQ(session.DbConnection.get(), connection);
            EXPECT_TRUE(connection->isOpen());
            EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM %1").arg(header)), 1);
            EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM %1").arg(lines)), 1);
            EXPECT_FALSE(editor.isNew());
            EXPECT_EQ(editor.number(), number);
            const QString figures = admin.scalar(QString::fromLatin1(kind.figures)).toString();
            EXPECT_TRUE(admin.errors().isEmpty()) << admin.errors().value(0).description.toStdString();
            if (invoice) {
                // Three at 12.50, and the total the window shows.
                const double total = editor.binder().column(QStringLiteral("Total")).toDouble();
                EXPECT_GE(total, 37.5);
                EXPECT_EQ(figures, QString::number(total) + QStringLiteral(" 3 12.5 37.5"));
            } else {
                EXPECT_EQ(figures, QStringLiteral("2 3.5 3.5"));
            }
            list.reset();
            invoice.reset();
        }
    }
}

}
