#pragma once
#include "../app/enginefixture.h"
#include "app/db/windowsession.h"
#include "fakes.h"
#include "recordingwindows.h"
#include "lists/listmenus.h"
#include "programwiring.h"
#include <QDialog>
#include <QHash>
#include <QSet>
#include <memory>

// Records what a list marks on its menus.
class FakeMenus : public ListMenus {
public:
    void setChecked(const QString& item, bool checked) override
    {
        if (checked)
            checked_.insert(item);
        else
            checked_.remove(item);
    }
    bool isChecked(const QString& item) const override { return checked_.contains(item); }
    void setCaption(const QString& item, const QString& caption) override { captions[item] = caption; }
    // The checked sort items (mnuSorting and mnuFilter left out).
    QStringList checkedSortItems() const;

    QSet<QString> checked_;
    QHash<QString, QString> captions;
};

// A small shop on either engine, with the views, as the shared connection
// of the application state; a data folder for the settings file. Every kind
// of list has rows whose figures the views compute from documents and
// payments, and the customer names differ in case only where a sort must
// not care.
class ListDbTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;
    Database& shop() { return *windowSession().DbConnection; }
    std::string shopErrors() const;
    // Writes one key of a list's settings section.
    static void setting(const QString& section, const QString& key, const QString& value);
    // Adds count invoices (numbered "GEN-<i>") of customer 1, dated within 2025.
    void addInvoices(int count);

    TempDataFolder data;
};

class frmMain;

// The kind words of every list.
const QStringList& allKinds();

#include "app/mainwindow/frmmain.h"
#include <memory>

class ListPage;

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

class PreviewWindow;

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

    std::unique_ptr<ProgramWindows> program;
};

// The previews shown beside the main window.
QList<PreviewWindow*> previewWindows();
