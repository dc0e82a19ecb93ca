/*
 * Test support that hosts the list pages in the real main window over the shop database.
 * InstalledLists installs the list window factories, the saved-filter hook and the editor services
 * when it is built, and clears the two page factories and the hook when it is destroyed.
 * HostedListTest builds a frmMain after the database fixture is ready and destroys it before that
 * fixture tears down. ProgramListTest adds a ProgramWindows that sends printing to a PDF file and
 * closes leftover previews when it goes. Free helpers run a statement, list the visible previews
 * and wait on or drain the fakes.
 */
#include "hostedlists.h"
#include "app/db/windowsession.h"
#include "app/mainwindow/ui/frmmain.h"
#include "app/core/mainpages.h"
#include "documents/editor/ui/editorservices.h"
#include "lists/ui/filter.h"
#include "lists/filterlogic.h"
#include "lists/listlogic.h"
#include "lists/listmodel.h"
#include "lists/ui/listpage.h"
#include "lists/ui/listpickerservices.h"
#include "lists/ui/lists.h"
#include "previewtestsupport.h"
#include "printing/ui/previewwindow.h"
#include "printtesttools.h"
#include "programdocumentservices.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QLineEdit>

ListPage* hostedList(const frmMain& w)
{
    // qobject_cast yields nullptr when the hosted page is not a ListPage.
    return qobject_cast<ListPage*>(w.hostedPage());
}

void runStatement(ListPage& page, qint32 partyKey, const QString& from, const QString& to)
{
    // Statement acts on the current row, so the party's row is made current before the command
    // runs.
    page.setCurrentRow(page.logic().model()->rowOfKey(partyKey));
    // The handler is queued before the click because the date dialog is shown modally inside
    // cmdStatement_Click. It writes the period into the boxes as given, then accepts.
    fakeModal().handlers.push_back([from, to](QDialog& d) {
        auto& f = static_cast<Filter&>(d);
        f.box(FilterLogic::txtDateFrom)->setText(from);
        f.box(FilterLogic::txtDateTo)->setText(to);
        f.accept();
        return 1;
    });
    page.cmdStatement_Click();
}

InstalledLists::InstalledLists()
{
    Lists::InstallWindowFactories();
    ListLogic::setSavedFilter(&FilterLogic::savedFilter);
    EditorServices::install(std::make_unique<ProgramDocumentServices>(std::make_unique<ListPickerServices>(windowSession())));
}

InstalledLists::~InstalledLists()
{
    // Both page factories and the saved-filter hook are reset to empty, so a later test gets none
    // of this test's pages or criteria.
    MainPages::setFactory(MainPages::Kind::CardList, {});
    MainPages::setFactory(MainPages::Kind::DocumentList, {});
    ListLogic::setSavedFilter({});
}

void HostedListTest::SetUp()
{
    ListDbTest::SetUp();
    // When the base fixture skipped or failed, no window is built and w stays null.
    if (IsSkipped() || HasFatalFailure())
        return;
    w = std::make_unique<frmMain>();
    // The connection the shop is open on is the one the window asks for.
    windowSession().ConnectionString = windowSession().OpenedConnectionString = m_params;
}

void HostedListTest::TearDown()
{
    // The window goes first, while the database fixture it reads from still exists.
    w.reset();
    ListDbTest::TearDown();
}

ProgramWindows::ProgramWindows(const QString& pdfFile)
    : pdf(pdfFile)
{
    // From here on, printing writes to the given PDF path instead of a printer.
    printTest::usePdfPrinter(pdf);
}

ProgramWindows::~ProgramWindows()
{
    closePreviewWindows();
}

QList<PreviewWindow*> previewWindows()
{
    QList<PreviewWindow*> out;
    // Hidden previews are not counted, so a closed window that still exists is left out.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<PreviewWindow*>(w); p && p->isVisible())
            out.append(p);
    return out;
}

void ProgramListTest::SetUp()
{
    HostedListTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
        return;
    program = std::make_unique<ProgramWindows>(data.file(QStringLiteral("printed.pdf")));
}

void ProgramListTest::TearDown()
{
    // The preview windows are closed before the main window is destroyed by the base TearDown.
    program.reset();
    HostedListTest::TearDown();
}

ListPage* ProgramListTest::open(int tab)
{
    w->ChangeTab(tab);
    return hostedList(*w);
}

void ProgramListTest::mark(ListPage* page, const QList<int>& rows, int current)
{
    // Each row is made current and then selected, in the order given, so the order of the marks
    // follows the list.
    for (int r : rows) {
        page->setCurrentRow(r);
        page->cmdSelect_Click();
    }
    page->setCurrentRow(current);
}

void ProgramListTest::markFirst(ListPage* page, int count)
{
    // All keys are fetched first so rows up to count exist before they are made current. For
    // example, count 3 marks rows 0, 1 and 2 and ends on row 0.
    page->logic().model()->fetchAllKeys();
    QList<int> rows;
    for (int r = 0; r < count; ++r)
        rows << r;
    mark(page, rows, 0);
}

PreviewWindow* ProgramListTest::onlyPreview()
{
    const QList<PreviewWindow*> windows = previewWindows();
    // EXPECT only records the failure, so the caller gets nullptr rather than an abort and must
    // check it.
    EXPECT_EQ(windows.size(), 1);
    return windows.size() == 1 ? windows[0] : nullptr;
}

void ProgramListTest::waitForLayout(PreviewWindow& preview)
{
    QElapsedTimer timer;
    timer.start();
    // Polls every 5 ms, handling events, for at most 20 seconds. The ASSERT after the loop fails
    // the test if the layout is still unfinished.
    while (!preview.logic().layoutFinished() && timer.elapsed() < 20000)
        QTest::qWait(5);
    ASSERT_TRUE(preview.logic().layoutFinished());
}

QStringList ProgramListTest::said()
{
    // The texts are copied before shown is cleared, so the next call returns only messages shown
    // after this one.
    const QStringList texts = fakeMessages().texts();
    fakeMessages().shown.clear();
    return texts;
}
