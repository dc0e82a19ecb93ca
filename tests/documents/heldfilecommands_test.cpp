// Another program holds the shop's file, readers shut out: every command a
// person gives that reads it (an editor's or a card's opening, a balance, a
// batch print, labels, a statement, an editor's preview and print) waits
// for the file once, says so once in plain words and opens nothing empty.
#include "../app/sqliteshell.h"
#include "app/db/database.h"
#include "app/db/windowsession.h"
#include "demoshopwindow.h"
#include "lists/listmodel.h"
#include "lists/ui/listpage.h"
#include "printing/ui/previewwindow.h"
#include "watchdog.h"
#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <chrono>
#include <functional>

namespace {

constexpr int VendorTab = 2, POrderTab = 3, ReceiverTab = 4, CustomerTab = 6, InvoiceTab = 8, PaymentTab = 9,
              ProductTab = 10;

// A busy timeout, with a margin for a loaded machine; two waits take twice as long.
constexpr auto kOneWait = std::chrono::milliseconds(Database::BusyTimeoutMs + 2500);

const QString kLockWords = QStringLiteral("Another program is using the file");

}

class HeldFileCommands : public DemoMainWindowTest {
protected:
    void SetUp() override
    {
        DemoMainWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        REQUIRE_TOOL("sqlite3");
        windowSession().DbConnection = std::make_unique<Database>();
        ASSERT_TRUE(windowSession().DbConnection->open(m_params));
        main->show();
    }
    void TearDown() override
    {
        deletePreviewWindows();
        DemoMainWindowTest::TearDown();
    }

    // The hosted list of a tab standing on its first record, every row read.
    ListPage* listOnFirstRow(int tab)
    {
        main->ChangeTab(tab);
        auto* page = qobject_cast<ListPage*>(main->hostedPage());
        EXPECT_NE(page, nullptr);
        if (!page || !page->logic().model())
            return nullptr;
        page->logic().model()->fetchAllKeys();
        EXPECT_GT(page->logic().model()->rowCount(), 0);
        page->setCurrentRow(0);
        return page;
    }

    static bool previewShown()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<PreviewWindow*>(w) && w->isVisible())
                return true;
        return false;
    }

    // Clicks the button as a hand does while the file is held; what the
    // command said, and how long it took.
    struct Outcome {
        QStringList said;
        std::chrono::steady_clock::duration took;
    };
    Outcome clickWhileHeld(QAbstractButton* button)
    {
        fakeMessages().shown.clear();
        SqliteShell::Hold other(m_params.file, QStringLiteral("BEGIN EXCLUSIVE"));
        const auto began = std::chrono::steady_clock::now();
        {
            Watchdog guard(std::chrono::seconds(60), "a command on a file another program holds");
            QTest::mouseClick(button, Qt::LeftButton);
        }
        Outcome out{fakeMessages().texts(), std::chrono::steady_clock::now() - began};
        other.release();
        return out;
    }

    // One wait, one box, the lock said in it once.
    static void expectOneWaitOneSentence(const Outcome& out)
    {
        EXPECT_LT(out.took, kOneWait);
        ASSERT_EQ(out.said.size(), 1) << out.said.join('|').toStdString();
        EXPECT_EQ(out.said[0].count(kLockWords), 1) << out.said[0].toStdString();
    }
};

// Each command of the lists, on its list's first record: the reads of what
// it would open share one wait, and nothing opens.
TEST_P(HeldFileCommands, EveryCommandOfTheListsWaitsOnceAndOpensNothing)
{
    const struct Case {
        const char* what;
        int tab;
        const char* button;
        // The modal windows the command runs before it reads (the statement's period).
        QStringList asksFirst;
    } cases[] = {
        {"Edit of a stored invoice", InvoiceTab, "cmdEdit", {}},
        {"Edit of a purchase order", POrderTab, "cmdEdit", {}},
        {"Edit of a receiving list", ReceiverTab, "cmdEdit", {}},
        {"Edit of a payment", PaymentTab, "cmdEdit", {}},
        {"Edit of a customer card", CustomerTab, "cmdEdit", {}},
        {"Edit of a vendor card", VendorTab, "cmdEdit", {}},
        {"Edit of a product card", ProductTab, "cmdEdit", {}},
        {"Print sel. of invoices", InvoiceTab, "cmdBatchPrint", {}},
        {"Print sel. of purchase orders", POrderTab, "cmdBatchPrint", {}},
        {"Balance of an invoice's customer", InvoiceTab, "cmdCustomerData", {}},
        {"Balance of a customer", CustomerTab, "cmdCustomerData", {}},
        {"Balance of a vendor", VendorTab, "cmdCustomerData", {}},
        {"Labels of products", ProductTab, "cmdPrintLabel", {}},
        {"Statement of a customer", CustomerTab, "cmdStatement", {QStringLiteral("Filter")}},
        {"Statement of a vendor", VendorTab, "cmdStatement", {QStringLiteral("Filter")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ListPage* page = listOnFirstRow(c.tab);
        ASSERT_NE(page, nullptr);
        QAbstractButton* button = page->button(QString::fromLatin1(c.button));
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisible());
        fakeModal().ran.clear();
        for (qsizetype i = 0; i < c.asksFirst.size(); ++i)
            fakeModal().handlers.push_back([](QDialog& d) {
                // The period it offers: this month to today.
                d.show();
                QTest::mouseClick(d.findChild<QAbstractButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
                return d.result();
            });
        const Outcome out = clickWhileHeld(button);
        expectOneWaitOneSentence(out);
        EXPECT_EQ(fakeModal().ran, c.asksFirst);
        EXPECT_TRUE(fakeModal().handlers.empty());
        fakeModal().handlers.clear();
        EXPECT_FALSE(previewShown());
        EXPECT_TRUE(fakeDialogs().printRequests.isEmpty());
    }
}

// A stored document opened before the other program took the file: its
// Preview and its Print each wait once, say so once, and neither a preview
// nor the print dialog opens; once the file is free, Preview shows it.
TEST_P(HeldFileCommands, AnEditorsPreviewAndPrintWaitOnceAndOpenNothing)
{
    const struct Case {
        const char* what;
        int tab;
        const char* preview;
    } cases[] = {
        {"invoice", InvoiceTab, "cmdPreview"},
        {"purchase order", POrderTab, "cmdPreView"},
        {"receiving list", ReceiverTab, "cmdPreview"},
        {"payment", PaymentTab, "cmdPreview"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ListPage* page = listOnFirstRow(c.tab);
        ASSERT_NE(page, nullptr);
        bool reached = false;
        fakeModal().handlers.push_back([&](QDialog& editor) {
            reached = true;
            editor.show();
            for (const char* command : {c.preview, "cmdPrint"}) {
                SCOPED_TRACE(command);
                auto* button = editor.findChild<QAbstractButton*>(QString::fromLatin1(command));
                EXPECT_NE(button, nullptr);
                if (!button)
                    continue;
                fakeModal().ran.clear();
                expectOneWaitOneSentence(clickWhileHeld(button));
                EXPECT_TRUE(fakeModal().ran.isEmpty()) << fakeModal().ran.join('|').toStdString();
                EXPECT_FALSE(previewShown());
                EXPECT_TRUE(fakeDialogs().printRequests.isEmpty());
            }
            // The file free again: the same command shows the document.
            fakeMessages().shown.clear();
            bool shown = false;
            fakeModal().handlers.push_back([&](QDialog& preview) {
                auto* window = qobject_cast<PreviewWindow*>(&preview);
                shown = window && window->logic().lastPage() >= 1;
                return 0;
            });
            QTest::mouseClick(editor.findChild<QAbstractButton*>(QString::fromLatin1(c.preview)), Qt::LeftButton);
            EXPECT_TRUE(shown);
            EXPECT_TRUE(fakeMessages().shown.isEmpty()) << fakeMessages().texts().join('|').toStdString();
            editor.reject();
            return 0;
        });
        QTest::mouseClick(page->button(QStringLiteral("cmdEdit")), Qt::LeftButton);
        EXPECT_TRUE(reached);
        fakeModal().handlers.clear();
    }
}

INSTANTIATE_TEST_SUITE_P(File, HeldFileCommands, ::testing::Values(DbEngine::Sqlite), engineName);
