#pragma once
#include "documents/editor/ui/editorwindow.h"
#include <memory>

class QCheckBox;
class CommentBox;
class SaleDocument;

// The window "Invoice" of both sale kinds: shows a SaleDocument (header
// boxes, customer, line grid, totals, paid and sold boxes, status line) and
// passes every event to it. Boxes are named as the window's controls
// (txtFields<i>, lblLabels<i>, chkFields<i>, cmdUpdate, ...).
class InvoiceWindow : public EditorWindow {
    Q_OBJECT
public:
    // The window owns the document.
    InvoiceWindow(std::unique_ptr<SaleDocument> document, QWidget* parent = nullptr);
    ~InvoiceWindow() override;
    SaleDocument& document() const { return *m_doc; }

    QLineEdit* customerNumberBox() const { return m_partyNumber; }
    QLineEdit* customerNameBox() const { return m_partyName; }

protected:
    void showWindow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* addBox(int index, QWidget* parent);
    QLabel* addLabel(int index, QWidget* parent, QWidget* buddy);
    QPushButton* addButton(const QString& caption, const QString& name, QWidget* parent, void (InvoiceWindow::*slot)());
    void applyGrid();
    void afterCommand();
    void output(void (SaleDocument::*command)());

    void pickCustomer();
    void importOrder();
    void newItem();
    void deleteLine();
    void pickProduct();
    void showPaid();
    void showSold();
    void print();
    void preview();
    void openTemplate();
    void email();
    void options() override;

    std::unique_ptr<SaleDocument> m_doc;
    CommentBox* m_comments = nullptr;
    QLineEdit* m_paid = nullptr;
    QLineEdit* m_sold = nullptr;
    QCheckBox* m_checks[3] = {};
    QCheckBox* m_priceFromExtension = nullptr;
    QPushButton* m_orderButton = nullptr;
    QPushButton* m_paidButton = nullptr;
    QPushButton* m_soldButton = nullptr;
    QLabel* m_status = nullptr;
};
