#pragma once
#include "documents/editor/ui/documentwindow.h"
#include "documents/purchase/purchaseordereditor.h"
#include <memory>

class QCheckBox;
class CommentBox;
class StatusLine;

// The purchase-order window: shows a PurchaseOrderEditor — the header boxes,
// the vendor, the received and paid boxes, the line grid, the buttons and
// menus — and hands every user action to it.
class PurchaseOrderWindow : public DocumentWindow {
    Q_OBJECT
public:
    PurchaseOrderWindow(std::unique_ptr<PurchaseOrderEditor> logic, QWidget* parent = nullptr);
    ~PurchaseOrderWindow() override;

    PurchaseOrderEditor& logic() const { return *m_logic; }

protected:
    void showWindow() override;
    void boxEdited(int box, const QString& text) override { m_logic->boxEdited(box, text); }
    bool pickParty() override { return m_logic->pickVendor(); }
    bool partyTyped(const QString& number) override { return m_logic->vendorTyped(number); }
    // Box 18 shows the received sum, the editor's own: read-only, label 118.
    int boxLabel(int box) const override { return box == 18 ? 118 : DocumentWindow::boxLabel(box); }
    bool boxReadOnly(int box) const override { return box == 18 || DocumentWindow::boxReadOnly(box); }
    void options() override { m_logic->options(); }

private:
    void build();

    std::unique_ptr<PurchaseOrderEditor> m_logic;
    CommentBox* m_comments = nullptr;
    QCheckBox* m_calcTax = nullptr;
    QCheckBox* m_taxShipping = nullptr;
    QLineEdit* m_paid = nullptr;
    QPushButton* m_paidButton = nullptr;
    StatusLine* m_status = nullptr;
};
