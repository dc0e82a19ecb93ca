#pragma once
// The lists' shop hosted in the real main window, with the program's windows:
// the window tests' half of the lists' fixture.
#include "listtestdb.h"
#include "programwiring.h"
#include "recordingwindows.h"
#include "app/mainwindow/ui/frmmain.h"
#include <QDialog>
#include <memory>

class ListPage;
class PreviewWindow;

// The list hosted in the main window's work area; nullptr for another page.
ListPage* hostedList(const frmMain& w);

// Runs the list's Statement command on the party's row, the date dialog
// answered with the period (its boxes' own text form).
void runStatement(ListPage& page, qint32 partyKey, const QString& from, const QString& to);

// Installs the list pages (and the lists' saved criteria) and the editors'
// services over the lists' pickers for one test, as the program does, and
// takes the placeholders back after it.
struct InstalledLists {
    InstalledLists();
    ~InstalledLists();
};

// The real main window over the shop database, with the list pages installed.
class HostedListTest : public ListDbTest {
protected:
    void SetUp() override;
    void TearDown() override;
    InstalledLists lists;
    std::unique_ptr<frmMain> w;
};

// Editors and boxes the lists open, replaced by plain dialogs that record
// the requests they were given; a test's modal handler "saves" by writing a
// row and setting the out-members.
using FakeWindows = RecordingWindows;

// Every window the program installs at start-up, and its printer writing a
// PDF, for one test; the previews left open are closed after it.
struct ProgramWindows {
    explicit ProgramWindows(const QString& pdfFile);
    ~ProgramWindows();
    QString pdf;
    ProgramWiring wiring{windowSession()};
};

// The hosted lists with every window of the program, printing to
// "printed.pdf" in the data folder.
class ProgramListTest : public HostedListTest {
protected:
    void SetUp() override;
    void TearDown() override;
    ListPage* open(int tab);
    // Marks the rows in this order, then stands on `current`.
    static void mark(ListPage* page, const QList<int>& rows, int current);
    // Marks the first rows of the list, as a clerk does with Select.
    static void markFirst(ListPage* page, int count);
    // The one preview shown beside the main window (a failure otherwise).
    static PreviewWindow* onlyPreview();
    // Lets the window lay out its slices until the batch is done.
    static void waitForLayout(PreviewWindow& preview);
    // What the program said since the last call.
    static QStringList said();

    std::unique_ptr<ProgramWindows> program;
};

// The previews shown beside the main window.
QList<PreviewWindow*> previewWindows();
