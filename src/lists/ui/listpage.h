#pragma once
#include "app/core/pagecommands.h"
#include "lists/ui/listpane.h"
#include <memory>

class ListMenus;
class QKeyEvent;
class QShowEvent;
struct ListKind;

// A list hosted in the main window's work area (CustomerList1 for the card
// kinds, InvoiceList1 for the document kinds): the shared list pane with
// the hosted list's own buttons, its function keys and the commands the
// main window forwards to it.
class ListPage : public ListPane, public PageCommands {
    Q_OBJECT
public:
    // Loads at once, as the main window's first access does.
    ListPage(const ListKind& kind, qint32 pbCustomer, std::unique_ptr<ListMenus> menus, QWidget* parent = nullptr);

    void cmdNew_Click() override { ListPane::cmdNew_Click(); }
    void cmdEdit_Click() override { ListPane::cmdEdit_Click(); }
    void cmdDelete_Click() override { ListPane::cmdDelete_Click(); }
    void cmdFind_Click() override { ListPane::cmdFind_Click(); }
    void mnuSorting_Click() override { ListPane::mnuSorting_Click(); }
    void DataGrid1_HeadClick(int column) override { ListPane::DataGrid1_HeadClick(column); }
    void cmdCustomerData_Click() override;
    void cmdViewInv_Click() override;
    void cmdBatchPrint_Click() override;
    void mnuExport_Click() override;
    void mnuImport_Click() override;
    // F5: marks or unmarks the current row for printing.
    void cmdSelect_Click();
    void cmdOptions_Click();
    void cmdTemplate_Click();
    // Card lists: the marked rows' labels, and the parties' statements for a period.
    void cmdPrintLabel_Click();
    void cmdStatement_Click();
    // The product list: the inventory report for the criteria the filter
    // dialog confirms, or those saved for it after Cancel.
    void cmdPrint2_Click();
    // Document lists: the current row's document printed or previewed alone.
    void PrintOrPreviewDocument(bool print);
    // Document lists: gives way to the main page.
    void cmdClose_Click();
    // The F2 to F8 keys of the grid and the buttons; true when one ran.
    bool keyCommand(int key);

protected:
    void runButton(const QString& name) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Document lists: Options shows once the kind stored its print options.
    void showOptionsButton();
    // SelectedKeys from the marks (or the current row, then marked); empty
    // when the list has no rows.
    QList<qint32> selectKeys();
    // What each activation refreshes: the Options button, the statement captions.
    void activated();
};
