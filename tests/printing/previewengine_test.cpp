#include "../app/enginefixture.h"
#include "app/core/appstate.h"
#include "app/db/windowsession.h"
#include "app/db/viewdefinitions.h"
#include "app/settings/inifile.h"
#include "fakes.h"
#include "previewtestsupport.h"
#include "givencommand.h"
#include "pgcutproxy.h"
#include "printing/previewengine.h"
#include "printing/previewlogic.h"
#include "app/db/session.h"
#include <QEventLoop>
#include <QFile>
#include <QPageSize>
#include <QTimer>

namespace {
PreviewBatch batch(const QString& kind, QList<qint32> keys, PreviewMode mode = PreviewMode::Fixed)
{
    PreviewBatch b;
    b.iniPath = appState().iniPath();
    b.kind = kind;
    b.keys = std::move(keys);
    b.mode = mode;
    return b;
}

// The words of a page, in list order.
QStringList wordsOn(const PreviewEngine& e, int page)
{
    QStringList out;
    for (int i : e.list().page(page).texts)
        out << e.list().texts()[i].Text;
    return out;
}
}

class PreviewEngineTest : public ViewsEngineTest {
protected:
    void SetUp() override
    {
        ViewsEngineTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        appState().DataFolder = data.path();
        insertInvoice(db(), 1, QStringLiteral("1001"));
        insertInvoice(db(), 3, QStringLiteral("1003"));
        insertInvoice(db(), 4, QStringLiteral("1004"));
    }
    Fakes fakes;
    TempDataFolder data;
};

// A key without a row keeps an empty page; a key whose layout fails keeps
// one empty page too, and one message names every such key at the end.
TEST_P(PreviewEngineTest, KeysWithoutRowOrWithAFailureKeepAnEmptyPage)
{
    struct Case {
        const char* name;
        QList<qint32> keys;
        QSet<qint32> failing;
        QStringList page2;
        QString message; // empty: none
    };
    const QList<Case> cases = {
        {"no row", {1, 2, 3}, {}, {}, {}},
        {"layout fails", {1, 3, 4}, {3}, {}, QStringLiteral("3")},
        {"two fail", {3, 1, 4}, {3, 4}, {stubWord(1, 1)}, QStringLiteral("3, 4")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fakes.messages->shown.clear();
        auto plan = std::make_shared<StubPlan>();
        plan->failing = c.failing;
        StubProducerScope stub(PreviewMode::Fixed, QStringLiteral("Invoice"), plan);
        PreviewEngine e(batch(QStringLiteral("Invoice"), c.keys), &db(), windowSession().formats(), letterTarget());
        e.finish();
        EXPECT_EQ(e.state().LastPage, 3);
        EXPECT_EQ(wordsOn(e, 2), c.page2);
        EXPECT_EQ(wordsOn(e, 3).value(0), c.failing.contains(c.keys[2]) ? QString() : stubWord(c.keys[2], 1));
        if (c.message.isEmpty()) {
            EXPECT_TRUE(fakes.messages->shown.isEmpty());
        } else {
            ASSERT_EQ(fakes.messages->shown.size(), 1);
            EXPECT_TRUE(fakes.messages->shown[0].text.endsWith(c.message)) << fakes.messages->shown[0].text.toStdString();
        }
        EXPECT_EQ(plan->batches, 1); // one producer, one settings snapshot, per batch
    }
}

TEST_P(PreviewEngineTest, WithoutAConnectionEveryKeyFailsInOneMessage)
{
    StubProducerScope stub(PreviewMode::Fixed, QStringLiteral("Invoice"));
    PreviewEngine e(batch(QStringLiteral("Invoice"), {1, 3}), nullptr, windowSession().formats(), letterTarget());
    e.finish();
    EXPECT_EQ(e.state().LastPage, 2);
    EXPECT_EQ(fakes.messages->texts().size(), 1);
    EXPECT_TRUE(fakes.messages->texts().value(0).endsWith(QStringLiteral("1, 3")));
}

// A layout whose connection goes away between keys (the program closed or
// replaced it) stops there: the keys done keep their pages, no later key is
// read, and one message says how far it came.
TEST_P(PreviewEngineTest, ALayoutWhoseConnectionGoesStopsWhereItStands)
{
    auto plan = std::make_shared<StubPlan>();
    StubProducerScope stub(PreviewMode::Fixed, QStringLiteral("Invoice"), plan);
    Database* connection = &db();
    PreviewEngine e(batch(QStringLiteral("Invoice"), {1, 3, 4}), nullptr, windowSession().formats(), letterTarget());
    e.setConnection([&connection] { return connection; });
    e.ensurePage(1);
    EXPECT_TRUE(fakes.messages->texts().isEmpty());
    connection = nullptr;
    e.finish();
    EXPECT_TRUE(e.finished());
    EXPECT_TRUE(e.connectionLost());
    EXPECT_EQ(plan->laidOut, QList<qint32>{1});
    EXPECT_EQ(e.state().LastPage, 1);
    EXPECT_EQ(wordsOn(e, 1), QStringList{stubWord(1, 1)});
    EXPECT_TRUE(e.failedKeys().isEmpty());
    EXPECT_EQ(fakes.messages->texts(),
              QStringList{QStringLiteral("The database was closed while this preview was being prepared, so it "
                                         "shows only 1 of its 3 records.")});
}

// Runs `work` in a turn of the event loop, which then waits for the next:
// a command given in it ends there, as a person's does.
void inTurn(const std::function<void()>& work)
{
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
        work();
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
    });
    loop.exec();
}

// A preview opened from a server whose host then falls silent (taking each
// connect and never answering): a command of the person's meets it and
// waits for one connect. The preview's later pages, laid out by its timer,
// belong to that move: they wait for no connect of their own, let alone
// two, and the preview stops short with the server's words.
TEST_P(PreviewEngineTest, APreviewsLaterPagesOnASilentHostWaitForNoConnectOfTheirOwn)
{
    if (!isPg())
        GTEST_SKIP() << "a server connection";
    auto plan = std::make_shared<StubPlan>();
    StubProducerScope stub(PreviewMode::Fixed, QStringLiteral("Invoice"), plan);
    PgCutProxy proxy(db().params().host, db().params().port);
    ASSERT_NE(proxy.port(), 0);
    Session session;
    session.DbConnection = std::make_unique<Database>();
    ASSERT_TRUE(session.DbConnection->open(proxy.through(db().params())));
    std::unique_ptr<PreviewLogic> preview;
    inTurn([&] {
        giveCommand([&] {
            preview = std::make_unique<PreviewLogic>(batch(QStringLiteral("Invoice"), {1, 3, 4}), session,
                                                     letterTarget());
        });
    });
    ASSERT_EQ(plan->laidOut, QList<qint32>{1});

    proxy.setServerSilent(true);
    inTurn([&] { giveCommand([&] { EXPECT_FALSE(session.db().scalar(QStringLiteral("SELECT 1")).isValid()); }); });
    ASSERT_EQ(proxy.unanswered(), 1);
    ASSERT_TRUE(session.db().lost());
    fakes.messages->shown.clear();
    inTurn([&] { preview->layoutSlice(std::chrono::milliseconds(50)); });
    EXPECT_EQ(proxy.unanswered(), 1) << "the later pages tried to connect on their own";
    EXPECT_EQ(plan->laidOut, QList<qint32>{1});
    const QStringList said = fakes.messages->texts();
    ASSERT_EQ(said.size(), 1) << said.join('|').toStdString();
    EXPECT_EQ(said[0].toStdString(), "The connection to the server was lost while this preview was being prepared, so "
                                      "it shows only 1 of its 3 records.");
}

// Each key starts on a new page and the page state of every key starts
// afresh; the header row and the paid row reach the layout.
TEST_P(PreviewEngineTest, EveryKeyStartsOnANewPageWithItsHeaderRow)
{
    auto plan = std::make_shared<StubPlan>();
    plan->pages = {{1, 3}, {3, 2}};
    StubProducerScope stub(PreviewMode::Fixed, QStringLiteral("Invoice"), plan);
    PreviewEngine e(batch(QStringLiteral("Invoice"), {1, 3}), &db(), windowSession().formats(), letterTarget());
    e.finish();
    EXPECT_EQ(e.state().LastPage, 5);
    EXPECT_EQ(wordsOn(e, 3), QStringList{stubWord(1, 3)});
    EXPECT_EQ(wordsOn(e, 4), QStringList{stubWord(3, 1)});
    ASSERT_EQ(plan->seen.size(), 2);
    const PreviewPageState& second = plan->seen[1];
    EXPECT_EQ(second.BuildPage, 4);
    EXPECT_EQ(second.DocPage, 1);
    EXPECT_TRUE(second.DocNumber.isEmpty());
    EXPECT_EQ(second.HeaderRs.value(QStringLiteral("InvNomer")).toString(), QStringLiteral("1003"));
    EXPECT_GE(second.PaidRs.indexOf(QStringLiteral("Paid")), 0);
    EXPECT_EQ(second.TopMargin, 700);
    EXPECT_EQ(second.PageWidth, 12240);
    EXPECT_EQ(second.PageHeight, 15840);
    EXPECT_EQ(e.state().DocNumber, QStringLiteral("1003")); // the last document laid out
}

// Only what is needed is laid out: page 1 once key 1 is done; a later page
// lays out the keys before it.
TEST_P(PreviewEngineTest, LaysOutOnlyUpToThePageAsked)
{
    auto plan = std::make_shared<StubPlan>();
    plan->pages = {{1, 2}};
    StubProducerScope stub(PreviewMode::Fixed, QStringLiteral("Invoice"), plan);
    PreviewEngine e(batch(QStringLiteral("Invoice"), {1, 3, 4}), &db(), windowSession().formats(), letterTarget());
    e.ensurePage(1);
    EXPECT_EQ(plan->laidOut, QList<qint32>{1});
    EXPECT_EQ(e.completedPages(), 2);
    EXPECT_FALSE(e.finished());
    e.ensurePage(3);
    EXPECT_EQ(plan->laidOut, (QList<qint32>{1, 3}));
    e.finish();
    EXPECT_EQ(e.completedPages(), 4);
}

// Templates: the file of the kind's setting, documents falling back to the
// default name, a message per key whose file is missing, one page per
// record for the label kinds, and the paid row with its second name.
TEST_P(PreviewEngineTest, TemplatesFindTheirFileOrSayOncePerKey)
{
    const QString defaultFile = data.file(QStringLiteral("Invoice.dtm"));
    {
        StubProducerScope stub(PreviewMode::Template, QStringLiteral("Invoice"));
        WriteINI(appState().iniPath(), QStringLiteral("Invoice"), QStringLiteral("Template"),
                 data.file(QStringLiteral("deleted.dtm")));
        PreviewEngine missing(batch(QStringLiteral("Invoice"), {1, 3}, PreviewMode::Template), &db(), windowSession().formats(), letterTarget());
        missing.finish();
        EXPECT_EQ(fakes.messages->texts(),
                  QStringList(1, QStringLiteral("You should create template file before print or preview.Use button <Template>")));
        EXPECT_TRUE(stub.plan().laidOut.isEmpty());

        fakes.messages->shown.clear();
        QFile(defaultFile).open(QIODevice::WriteOnly);
        PreviewEngine fallback(batch(QStringLiteral("Invoice"), {1}, PreviewMode::Template), &db(), windowSession().formats(), letterTarget());
        fallback.finish();
        EXPECT_TRUE(fakes.messages->shown.isEmpty());
        ASSERT_EQ(stub.plan().seen.size(), 1);
        EXPECT_EQ(stub.plan().seen[0].templateFile, defaultFile);
        EXPECT_EQ(stub.plan().seen[0].DocPage, 0);
        EXPECT_GE(stub.plan().seen[0].PaidRs.indexOf(QStringLiteral("PaidAmount")), 0);
    }
    {
        // Payments get no second chance at the default name.
        insertPayment(db(), 7, QStringLiteral("P7"));
        QFile(data.file(QStringLiteral("Payment.dtm"))).open(QIODevice::WriteOnly);
        WriteINI(appState().iniPath(), QStringLiteral("Payment"), QStringLiteral("Template"),
                 data.file(QStringLiteral("gone.dtm")));
        StubProducerScope stub(PreviewMode::Template, QStringLiteral("Payment"));
        fakes.messages->shown.clear();
        PreviewEngine e(batch(QStringLiteral("Payment"), {7}, PreviewMode::Template), &db(), windowSession().formats(), letterTarget());
        e.finish();
        EXPECT_EQ(fakes.messages->shown.size(), 1);
        EXPECT_TRUE(stub.plan().laidOut.isEmpty());
    }
    {
        insertProduct(db(), 5, QStringLiteral("A-5"));
        insertProduct(db(), 6, QStringLiteral("A-6"));
        QFile(data.file(QStringLiteral("Product.dtm"))).open(QIODevice::WriteOnly);
        StubProducerScope stub(PreviewMode::Template, QStringLiteral("Product"));
        PreviewEngine e(batch(QStringLiteral("Product"), {5, 2, 6}, PreviewMode::Template), &db(), windowSession().formats(), letterTarget());
        e.finish();
        EXPECT_EQ(e.state().LastPage, 2); // a key without a row takes no page here
        EXPECT_EQ(wordsOn(e, 1), QStringList{stubWord(5, 1)});
        EXPECT_EQ(wordsOn(e, 2), QStringList{stubWord(6, 1)});
        ASSERT_EQ(stub.plan().seen.size(), 2);
        EXPECT_EQ(stub.plan().seen[1].BandTop, 700);
        EXPECT_EQ(stub.plan().seen[1].LastPage, 2);
    }
}

INSTANTIATE_ON_BOTH_ENGINES(PreviewEngineTest);

// The page comes from the printer: the fixed layouts in portrait whatever
// the printer holds, templates in their saved orientation (which the
// printer then takes); the margins of section "Printer" keep 700 when they
// do not read as numbers.
TEST(PreviewEngineSetupTest, PageSizeAndMarginsFollowTheMode)
{
    Fakes fakes;
    TempDataFolder data;
    struct Case {
        const char* name;
        PreviewMode mode;
        QPageLayout::Orientation printer;
        QStringList printerSection; // key, value, ...
        QSize page;
        int top, left, bottom;
        QPageLayout::Orientation after;
    };
    const QList<Case> cases = {
        {"fixed, printer landscape", PreviewMode::Fixed, QPageLayout::Landscape,
         {QStringLiteral("TopMargin"), QStringLiteral("100")}, {12240, 15840}, 700, 700, 700, QPageLayout::Landscape},
        {"template defaults", PreviewMode::Template, QPageLayout::Landscape, {}, {12240, 15840}, 700, 700, 700,
         QPageLayout::Portrait},
        {"template landscape, margins", PreviewMode::Template, QPageLayout::Portrait,
         {QStringLiteral("Orientation"), QStringLiteral("2"), QStringLiteral("TopMargin"), QStringLiteral("300"),
          QStringLiteral("LeftMargin"), QStringLiteral("abc"), QStringLiteral("BottomMargin"), QStringLiteral("")},
         {15840, 12240}, 300, 700, 700, QPageLayout::Landscape},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(appState().iniPath());
        for (int i = 0; i + 1 < c.printerSection.size(); i += 2)
            WriteINI(appState().iniPath(), QStringLiteral("Printer"), c.printerSection[i], c.printerSection[i + 1]);
        PrintTarget& printer = letterTarget(c.printer);
        PreviewEngine e(batch(QStringLiteral("Invoice"), {}, c.mode), nullptr, windowSession().formats(), printer);
        EXPECT_EQ(QSize(e.state().PageWidth, e.state().PageHeight), c.page);
        EXPECT_EQ(e.state().TopMargin, c.top);
        EXPECT_EQ(e.state().LeftMargin, c.left);
        EXPECT_EQ(e.state().BottomMargin, c.bottom);
        EXPECT_EQ(printer.pageLayout().orientation(), c.after);
    }
}

TEST(PreviewEngineSetupTest, APrinterWithoutAPageGivesTheLocalePaper)
{
    const QSizeF page = PreviewEngine::pageSizeTwips(QPageLayout(), QPageLayout::Portrait);
    const bool us = QLocale::system().measurementSystem() == QLocale::ImperialUSSystem;
    EXPECT_EQ(page.toSize(), us ? QSize(12240, 15840) : QSize(11906, 16838)); // Letter or A4
    EXPECT_EQ(PreviewEngine::pageSizeTwips(QPageLayout(), QPageLayout::Landscape).toSize(), page.transposed().toSize());
}

// The logo holder: the file of the setting, the built-in picture when that
// file is missing or no picture, nothing when the setting is empty.
TEST(PreviewEngineSetupTest, LogoComesFromTheSettingOrTheBuiltInPicture)
{
    Fakes fakes;
    TempDataFolder data;
    const QString png = data.file(QStringLiteral("own.png"));
    QImage own(40, 20, QImage::Format_RGB32);
    own.fill(Qt::red);
    ASSERT_TRUE(own.save(png));
    const QString garbage = data.file(QStringLiteral("3DLRSIGN.WMF"));
    QFile f(garbage);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    f.close();
    const QImage builtIn = PreviewEngine::builtInLogo();
    ASSERT_FALSE(builtIn.isNull());

    struct Case {
        const char* name;
        std::optional<QString> setting;
        QSize size; // empty: no picture
    };
    const QList<Case> cases = {
        {"no setting, default file unreadable", std::nullopt, builtIn.size()},
        {"setting names a picture", png, QSize(40, 20)},
        {"setting names a missing file", data.file(QStringLiteral("gone.bmp")), builtIn.size()},
        {"setting empty", QString(), QSize()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(appState().iniPath());
        if (c.setting)
            WriteINI(appState().iniPath(), QStringLiteral("InventoryMain"), QStringLiteral("Logo"), *c.setting);
        PictureHolder holder(QImage(1, 1, QImage::Format_RGB32));
        PreviewEngine::loadLogo(appState().iniPath(), holder);
        EXPECT_EQ(holder.isEmpty(), c.size.isEmpty());
        if (!c.size.isEmpty()) {
            EXPECT_EQ(holder.image().size(), c.size);
        }
    }
}
