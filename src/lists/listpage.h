#pragma once
#include "app/mainwindow/pagecommands.h"
#include "lists/listlogic.h"
#include <QWidget>
#include <functional>
#include <memory>

class ListMenus;
class QKeyEvent;
class QShowEvent;
class QTableView;
class QToolButton;
struct ListKind;

// A list hosted in the main window's work area (CustomerList1 for the card
// kinds, InvoiceList1 for the document kinds): the grid over the list's
// model, its button bar, and the commands the main window forwards to it.
// Its logic is ListLogic; this widget only shows it.
class ListPage : public QWidget, public PageCommands {
    Q_OBJECT
public:
    // Loads at once, as the main window's first access does.
    ListPage(const ListKind& kind, qint32 pbCustomer, std::unique_ptr<ListMenus> menus, QWidget* parent = nullptr);
    ~ListPage() override;

    ListLogic& logic() { return m_logic; }
    QTableView* grid() const { return m_grid; }
    QToolButton* button(const QString& name) const;
    // The row the grid stands on, -1 for none.
    int currentRow() const;

    void cmdNew_Click() override;
    void cmdEdit_Click() override;
    void cmdDelete_Click() override;
    void cmdFind_Click() override;
    void cmdCustomerData_Click() override;
    void cmdViewInv_Click() override;
    void cmdBatchPrint_Click() override;
    void mnuExport_Click() override;
    void mnuImport_Click() override;
    void mnuSorting_Click() override;
    void DataGrid1_HeadClick(int column) override;
    // The criteria dialog for the list's section; reloads when they changed.
    void cmdFilter_Click();
    // Reload, back on the row it stood on.
    void cmdRefresh_Click();
    // F5: marks or unmarks the current row for printing.
    void cmdSelect_Click();
    void cmdFirst_Click();
    void cmdPrevious_Click();
    void cmdNext_Click();
    void cmdLast_Click();
    void cmdOptions_Click();
    void cmdTemplate_Click();
    // Card lists: the marked rows' labels, and the parties' statements for a period.
    void cmdPrintLabel_Click();
    void cmdStatement_Click();
    // Document lists: the current row's document printed or previewed alone.
    void PrintOrPreviewDocument(bool print);
    void cmdHelp_Click();
    // Document lists: gives way to the main page.
    void cmdClose_Click();
    // The F2 to F8 keys of the grid and the buttons; true when one ran.
    bool keyCommand(int key);
    // Moves the grid to a row (-1: none).
    void setCurrentRow(int row);

    // What the last editor returned.
    QString pbInvNomer;
    qint64 tekzap = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildButtons();
    void runButton(const QString& name);
    void showLoaded();
    // A command whose window is still to come: the placeholder that names it.
    void notYet(const QString& command);
    // Runs a command; a failure shows its description and leaves the list as it was.
    void guarded(const std::function<void()>& command);
    void newRecord();
    void editRecord();
    void move(int how);
    // Document lists: Options shows once the kind stored its print options.
    void showOptionsButton();
    // The last row, once every key is known; -1 for an empty list.
    int lastRow();
    // SelectedKeys from the marks (or the current row, then marked); empty
    // when the list has no rows.
    QList<qint32> selectKeys();
    // What each activation refreshes: the Options button, the statement captions.
    void activated();

    std::unique_ptr<ListMenus> m_menus;
    ListLogic m_logic;
    QWidget* m_bar = nullptr;
    QWidget* m_navigator = nullptr;
    QTableView* m_grid = nullptr;
};
