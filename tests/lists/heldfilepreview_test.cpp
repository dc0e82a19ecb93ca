#include "../app/sqliteshell.h"
#include "app/db/database.h"
#include "hostedlists.h"
#include "lists/ui/listpage.h"
#include "printing/ui/previewwindow.h"
#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>
#include <chrono>
#include <gtest/gtest.h>

// Print sel. of many invoices shows page 1 at once and lays out the rest in
// slices. Another program that takes the file while the later pages are
// still being laid out cuts the preview short: it says how many records it
// shows, and its Print, Export and Send Email say again what it lacks
// rather than doing nothing.
namespace {

constexpr int InvoiceTab = 8;
// Enough records that the batch is still laid out in slices when the file is taken.
constexpr int kBatch = 60;

const QString kCut = QStringLiteral("Another program was using the file '%1' while this preview was being prepared, "
                                    "so it shows only %2 of its %3 records. Close the preview and print again from "
                                    "the list once that program has finished.");
const QString kLacks = QStringLiteral("This preview lacks records: another program was using the file '%1' while it "
                                      "was being prepared. Close the preview and print again from the list once "
                                      "that program has finished.");

class HeldFilePreviewTest : public ProgramListTest {
protected:
    void SetUp() override
    {
        ProgramListTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        REQUIRE_TOOL("sqlite3");
        addInvoices(kBatch);
    }

    // Print sel. of the first kBatch invoices: the preview beside the main
    // window, its later pages still to be laid out.
    PreviewWindow* printSelection()
    {
        ListPage* page = open(InvoiceTab);
        EXPECT_NE(page, nullptr);
        if (!page)
            return nullptr;
        markFirst(page, kBatch);
        said();
        page->cmdBatchPrint_Click();
        PreviewWindow* preview = onlyPreview();
        EXPECT_EQ(said(), QStringList());
        EXPECT_TRUE(preview && !preview->logic().layoutFinished());
        return preview;
    }

    static QAbstractButton* command(PreviewWindow& preview, const char* name)
    {
        auto* button = preview.findChild<QAbstractButton*>(QString::fromLatin1(name));
        EXPECT_TRUE(button && button->isVisible() && button->isEnabled()) << name;
        return button;
    }
};

// The lock met by a slice of the layout: one sentence says how many records
// the preview shows, the pages laid out stay, and each command that puts
// the batch out says what the preview lacks without reading or printing
// anything, while the file is held and after it is free again.
TEST_P(HeldFilePreviewTest, APreviewCutWhilePagingSaysWhatItShowsAndItsCommandsSayItAgain)
{
    PreviewWindow* preview = printSelection();
    ASSERT_NE(preview, nullptr);
    const QString file = m_params.file;
    SqliteShell::Hold other(file, QStringLiteral("BEGIN EXCLUSIVE"));
    waitForLayout(*preview);
    ASSERT_TRUE(preview->logic().lockedOut());
    const int shown = preview->logic().lastPage();
    EXPECT_GE(shown, 1);
    EXPECT_LT(shown, kBatch);
    EXPECT_EQ(said(), QStringList{kCut.arg(file).arg(shown).arg(kBatch)});
    EXPECT_EQ(preview->pageBox()->text(), QStringLiteral("1 / %1").arg(shown));

    fakeDialogs().printRequests.clear();
    fakeDialogs().fileRequests.clear();
    for (const char* name : {"cmdPrint", "cmdExport", "cmdEmail"}) {
        SCOPED_TRACE(name);
        QAbstractButton* button = command(*preview, name);
        ASSERT_NE(button, nullptr);
        const auto began = std::chrono::steady_clock::now();
        QTest::mouseClick(button, Qt::LeftButton);
        // Nothing read: a read would wait for the held file.
        EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::milliseconds(Database::BusyTimeoutMs / 2));
        EXPECT_EQ(said(), QStringList{kLacks.arg(file)});
    }
    EXPECT_TRUE(fakeDialogs().printRequests.isEmpty());
    EXPECT_TRUE(fakeDialogs().fileRequests.isEmpty());

    // Free again, the preview still lacks what it lacked.
    other.release();
    QTest::mouseClick(command(*preview, "cmdPrint"), Qt::LeftButton);
    EXPECT_EQ(said(), QStringList{kLacks.arg(file)});
    EXPECT_TRUE(fakeDialogs().printRequests.isEmpty());
    EXPECT_EQ(preview->logic().lastPage(), shown);
}

// Print given while the later pages are still to be laid out meets the
// lock itself: one wait and one sentence, which says what the preview shows
// and how the rest is had; nothing is printed.
TEST_P(HeldFilePreviewTest, PrintThatMeetsTheLockItselfSaysItOnce)
{
    PreviewWindow* preview = printSelection();
    ASSERT_NE(preview, nullptr);
    const QString file = m_params.file;
    SqliteShell::Hold other(file, QStringLiteral("BEGIN EXCLUSIVE"));
    ASSERT_FALSE(preview->logic().layoutFinished());
    fakeDialogs().printRequests.clear();
    QAbstractButton* print = command(*preview, "cmdPrint");
    ASSERT_NE(print, nullptr);
    QTest::mouseClick(print, Qt::LeftButton);
    ASSERT_TRUE(preview->logic().lockedOut());
    const int shown = preview->logic().lastPage();
    EXPECT_GE(shown, 1);
    EXPECT_EQ(said(), QStringList{kCut.arg(file).arg(shown).arg(kBatch)});
    EXPECT_TRUE(fakeDialogs().printRequests.isEmpty());
    EXPECT_EQ(preview->pageBox()->text(), QStringLiteral("1 / %1").arg(shown));
}

INSTANTIATE_TEST_SUITE_P(File, HeldFilePreviewTest, ::testing::Values(DbEngine::Sqlite), engineName);

}
