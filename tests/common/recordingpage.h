#pragma once
#include "app/core/pagecommands.h"
#include <QStringList>
#include <QWidget>

// Stands in for the page of a tab: names the window it replaces and, for a
// list, its kind word. It accepts every forwarded command and keeps a record
// of them.
class RecordingPage : public QWidget, public PageCommands {
    Q_OBJECT
    Q_PROPERTY(QString regim READ regim)
public:
    RecordingPage(const QString& windowName, const QString& regim, QWidget* parent = nullptr);
    QString regim() const { return m_regim; }
    QString text() const;
    // The commands received, in order ("DataGrid1_HeadClick 4" for a sort).
    const QStringList& calls() const { return m_calls; }

    void cmdNew_Click() override { record("cmdNew_Click"); }
    void cmdEdit_Click() override { record("cmdEdit_Click"); }
    void cmdDelete_Click() override { record("cmdDelete_Click"); }
    void cmdFind_Click() override { record("cmdFind_Click"); }
    void cmdCustomerData_Click() override { record("cmdCustomerData_Click"); }
    void cmdViewInv_Click() override { record("cmdViewInv_Click"); }
    void cmdBatchPrint_Click() override { record("cmdBatchPrint_Click"); }
    void mnuExport_Click() override { record("mnuExport_Click"); }
    void mnuImport_Click() override { record("mnuImport_Click"); }
    void mnuSorting_Click() override { record("mnuSorting_Click"); }
    void DataGrid1_HeadClick(int column) override;
    void mnuSaveAs_Click() override { record("mnuSaveAs_Click"); }
    void mnuRHeader_Click() override { record("mnuRHeader_Click"); }
    void mnuComments_Click() override { record("mnuComments_Click"); }
    void mnuRHFont_Click() override { record("mnuRHFont_Click"); }
    void mnuRFfont_Click() override { record("mnuRFfont_Click"); }
    void mnuCHFont_Click() override { record("mnuCHFont_Click"); }
    void mnuGFont_Click() override { record("mnuGFont_Click"); }
    void mnuDFont_Click() override { record("mnuDFont_Click"); }
    void mnuTOFont_Click() override { record("mnuTOFont_Click"); }

    // Makes every kind of page a recording page.
    static void installForEveryKind();

private:
    void record(const char* call);

    QString m_regim;
    QStringList m_calls;
};
