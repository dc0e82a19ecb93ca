#pragma once
#include "app/mainwindow/pagecommands.h"
#include "lists/listlogic.h"
#include <QWidget>
#include <memory>

class ListMenus;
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

private:
    void buildButtons();
    void runButton(const QString& name);
    void showLoaded();
    // A command whose window is still to come: the placeholder that names it.
    void notYet(const QString& command);

    std::unique_ptr<ListMenus> m_menus;
    ListLogic m_logic;
    QWidget* m_bar = nullptr;
    QTableView* m_grid = nullptr;
};
