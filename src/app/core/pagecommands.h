#pragma once

// What the main window's menus forward to the page it hosts: the context and
// sort menus act on the current list, the report menus on the report page.
// A page overrides the operations it has; the others do nothing.
class PageCommands {
public:
    virtual ~PageCommands() = default;

    // Lists
    virtual void cmdNew_Click() {}
    virtual void cmdEdit_Click() {}
    virtual void cmdDelete_Click() {}
    virtual void cmdFind_Click() {}
    virtual void cmdCustomerData_Click() {}
    virtual void cmdViewInv_Click() {}
    virtual void cmdBatchPrint_Click() {}
    virtual void mnuExport_Click() {}
    virtual void mnuImport_Click() {}
    // Stores the sort order the main window's "Sorting" item shows and reloads.
    virtual void mnuSorting_Click() {}
    // Sorts by a grid column (1 for the first).
    virtual void DataGrid1_HeadClick(int column) { (void)column; }

    // Report page
    virtual void mnuSaveAs_Click() {}
    virtual void mnuRHeader_Click() {}
    virtual void mnuComments_Click() {}
    virtual void mnuRHFont_Click() {}
    virtual void mnuRFfont_Click() {}
    virtual void mnuCHFont_Click() {}
    virtual void mnuGFont_Click() {}
    virtual void mnuDFont_Click() {}
    virtual void mnuTOFont_Click() {}
};
