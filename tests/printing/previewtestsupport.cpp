/*
 * Implements the preview test helpers. These are a stub page producer that lays out a fixed
 * pattern per key and records every call into a shared StubPlan, a scope that installs and removes
 * that stub in the producer registry, row inserters for the header tables, a shared Letter PDF
 * target and a temporary SQLite database made the session's connection. The scope shares the plan
 * with each producer the registry builds, so tests can read laidOut, seen and batches after a
 * window has made its producers. PreviewDatabase must exist before a preview opens, since it sets
 * the data folder and the session connection.
 */
#include "previewtestsupport.h"
#include "app/core/appstate.h"
#include "app/db/windowsession.h"
#include "app/db/schemacatalogue.h"
#include "app/db/viewdefinitions.h"
#include "printing/previewkind.h"
#include "testenv.h"
#include <QDate>
#include <QPageSize>
#include <gtest/gtest.h>

namespace {
class StubProducer : public PageProducer {
public:
    // Every producer the registry makes adds one to batches, so a test can count how many batches
    // were started.
    explicit StubProducer(std::shared_ptr<StubPlan> plan) : m_plan(std::move(plan)) { ++m_plan->batches; }

    bool layoutKey(PreviewContext& c) override
    {
        m_plan->laidOut.append(c.key);
        m_plan->seen.append(c.state);
        // Takes the document number from InvNomer, else from PaymentNomer. When the header has
        // neither column, DocNumber keeps whatever it held.
        const int idx = c.state.HeaderRs.indexOf(QStringLiteral("InvNomer")) >= 0
            ? c.state.HeaderRs.indexOf(QStringLiteral("InvNomer"))
            : c.state.HeaderRs.indexOf(QStringLiteral("PaymentNomer"));
        if (idx >= 0)
            c.state.DocNumber = c.state.HeaderRs.value(idx).toString();
        // A key absent from pages lays out one page.
        const int pages = m_plan->pages.value(c.key, 1);
        // Label templates place their band on the page the preview opened.
        const bool label = PreviewKind::find(c.batch.kind)->family == PreviewKind::Family::LabelRecord;
        // The first page of a key goes on BuildPage, or on LastPage for the label family.
        int page = label ? c.state.LastPage : c.state.BuildPage;
        for (int n = 1; n <= pages; ++n) {
            // Each page after the first advances both the page and DocPage. For example, from
            // BuildPage 3 with pages[k] = 2, items go on pages 3 and 4.
            if (n > 1) {
                ++page;
                ++c.state.DocPage;
            }
            TextItem t;
            t.Page = page;
            t.Left = 1440;
            t.Top = 1440;
            t.FontName = QStringLiteral("Arial");
            t.FontSize = 12;
            t.Kind = 1;
            t.Text = stubWord(c.key, n);
            c.list.addText(t);
            LineItem rule;
            rule.Page = page;
            rule.X1 = 1440;
            rule.X2 = 10800;
            rule.Y1 = rule.Y2 = 1900;
            rule.DrawWidth = 2;
            c.list.addLine(rule);
            PictureItem logo;
            logo.Page = page;
            logo.Left = 9360;
            logo.Top = 300;
            logo.Width = logo.Height = 1440;
            logo.Picture = c.logo;
            c.list.addPicture(logo);
            // A failing key returns after its first page's word, rule and logo are already in the
            // list, and it leaves BuildPage and LastPage unchanged.
            if (m_plan->failing.contains(c.key))
                return false;
        }
        // Template mode keeps LastPage as the highest page reached and resumes there: with
        // LastPage 5 and page 3, both end at 5. Fixed mode resumes on the last page written.
        if (c.batch.mode == PreviewMode::Template) {
            c.state.LastPage = std::max(c.state.LastPage, page);
            c.state.BuildPage = c.state.LastPage;
        } else {
            c.state.BuildPage = page;
        }
        return true;
    }

private:
    std::shared_ptr<StubPlan> m_plan;
};
}

QString stubWord(qint32 key, int page)
{
    // For example, key 3, page 2 gives "K3P2".
    return QStringLiteral("K%1P%2").arg(key).arg(page);
}

StubProducerScope::StubProducerScope(PreviewMode mode, const QString& kind, std::shared_ptr<StubPlan> plan)
    : m_mode(mode), m_kind(kind), m_plan(plan ? std::move(plan) : std::make_shared<StubPlan>())
{
    // The lambda holds its own reference to the plan, and each producer it makes shares that same
    // plan.
    auto shared = m_plan;
    PageProducers::install(mode, kind, [shared](const PreviewBatch&) { return std::make_unique<StubProducer>(shared); });
}

StubProducerScope::~StubProducerScope()
{
    // Removes the producer for the same mode and kind that the constructor installed.
    PageProducers::uninstall(m_mode, m_kind);
}

void insertInvoice(Database& db, qint32 key, const QString& number)
{
    // ASSERT_TRUE in a void helper returns only from the helper. The test is marked failed but its
    // caller goes on. Every row gets customer 1.
    ASSERT_TRUE(db.exec(QStringLiteral("insert into Invoice (InvKey, InvNomer, Customer, Date) values (?, ?, 1, ?)"),
                        {key, number, QDate(2026, 3, 1)}));
}

void insertPayment(Database& db, qint32 key, const QString& number)
{
    ASSERT_TRUE(db.exec(QStringLiteral("insert into Payment (PaymentKey, PaymentNomer, Customer, Date) "
                                       "values (?, ?, 1, ?)"),
                        {key, number, QDate(2026, 3, 1)}));
}

void insertCustomer(Database& db, qint32 key, const QString& number)
{
    // The company name is "Party <key>".
    ASSERT_TRUE(db.exec(QStringLiteral("insert into Customer (CustomerKey, CustomNomer, CompanyName) values (?, ?, ?)"),
                        {key, number, QStringLiteral("Party %1").arg(key)}));
}

void insertProduct(Database& db, qint32 key, const QString& code)
{
    ASSERT_TRUE(db.exec(QStringLiteral("insert into Product (ProductKey, ProductCode) values (?, ?)"), {key, code}));
}

PdfTarget& letterTarget(QPageLayout::Orientation o)
{
    // The target is one function-local static. Each call resets its orientation, so a reference
    // kept from an earlier call sees the change too.
    static PdfTarget target;
    target.setPageOrientation(o);
    return target;
}

PreviewDatabase::PreviewDatabase()
{
    // The data folder points at the temporary directory, so files the program writes there vanish
    // with it.
    appState().DataFolder = m_dir.path();
    Session& s = windowSession();
    s.DbConnection = std::make_unique<Database>();
    DbParams p;
    p.engine = DbEngine::Sqlite;
    // The SQLite file is placed inside the temporary directory, so it is removed along with it.
    p.file = tempSqlitePath(m_dir);
    EXPECT_TRUE(s.DbConnection->open(p));
    // Creates the schema and then, through the callback, every view. Either failing marks the
    // test.
    EXPECT_TRUE(SchemaCatalogue::get().createSchema(*s.DbConnection, [](Database& d) {
        return ViewDefinitions::createAll(d);
    }));
}

PreviewDatabase::~PreviewDatabase()
{
    // The connection is dropped in the destructor body, before the QTemporaryDir member is
    // destroyed, so the database file is closed before its folder is deleted.
    windowSession().DbConnection.reset();
}

Database& PreviewDatabase::db()
{
    // Valid only while this object lives, since the destructor resets the connection.
    return *windowSession().DbConnection;
}
