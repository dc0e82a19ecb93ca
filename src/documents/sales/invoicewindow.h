#pragma once
#include "documents/editor/editorwindow.h"
#include <QMap>
#include <memory>

class LineGridView;
class LineTableModel;
class QCheckBox;
class QLabel;
class QLineEdit;
class CommentBox;
class QPushButton;
class QRadioButton;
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

    QLineEdit* box(int index) const { return m_boxes.value(index); }
    QLineEdit* customerNumberBox() const { return m_customerNumber; }
    QLineEdit* customerNameBox() const { return m_customerName; }
    LineGridView* grid() const { return m_grid; }
    LineTableModel* gridModel() const { return m_model.get(); }

    // Shows the document's state again in every control.
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* addBox(int index, QWidget* parent);
    QLabel* addLabel(int index, QWidget* parent, QWidget* buddy);
    QPushButton* addButton(const QString& caption, const QString& name, QWidget* parent, void (InvoiceWindow::*slot)());
    void buildMenus();
    void applyGrid();
    void afterCommand();
    void focusAfterStop();
    void output(void (SaleDocument::*command)());

    void save();
    void pickCustomer();
    void importOrder();
    void newItem();
    void deleteLine();
    void pickProduct();
    void findLine();
    void showPaid();
    void showSold();
    void print();
    void preview();
    void openTemplate();
    void email();
    void options();
    void chooseDate();
    void help();

    std::unique_ptr<SaleDocument> m_doc;
    std::unique_ptr<LineTableModel> m_model;
    QMap<int, QLineEdit*> m_boxes;
    QMap<int, QLabel*> m_labels;
    CommentBox* m_comments = nullptr;
    QLineEdit* m_customerNumber = nullptr;
    QLineEdit* m_customerName = nullptr;
    QLineEdit* m_paid = nullptr;
    QLineEdit* m_sold = nullptr;
    QCheckBox* m_checks[3] = {};
    QCheckBox* m_priceFromExtension = nullptr;
    QRadioButton* m_simple = nullptr;
    QRadioButton* m_template = nullptr;
    QPushButton* m_customerButton = nullptr;
    QPushButton* m_orderButton = nullptr;
    QPushButton* m_paidButton = nullptr;
    QPushButton* m_soldButton = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_preview = nullptr;
    QPushButton* m_email = nullptr;
    QLabel* m_status = nullptr;
    LineGridView* m_grid = nullptr;
    bool m_showing = false;
};
