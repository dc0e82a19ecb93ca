#pragma once
#include "documents/payments/ui/paymentsofdocument.h"
#include <QDialog>
#include <memory>

class QLabel;
class QPushButton;
class QStandardItemModel;
class QTableView;

// The window "PaymentInv": shows a PaymentsOfDocument — its caption and
// colour, the grid, the total — with New, Edit and Close. On the way out
// it carries pbNeedSave: whether any payment opened from it was saved.
class PaymentsOfDocumentWindow : public QDialog {
    Q_OBJECT
public:
    PaymentsOfDocumentWindow(std::unique_ptr<PaymentsOfDocument> logic, QWidget* parent = nullptr);
    ~PaymentsOfDocumentWindow() override;

    PaymentsOfDocument& logic() const { return *m_logic; }
    QTableView* grid() const { return m_grid; }
    // The grid's rows again from the logic.
    void showRows();

private:
    void newPayment();
    void editPayment();

    std::unique_ptr<PaymentsOfDocument> m_logic;
    QStandardItemModel* m_model;
    QTableView* m_grid;
    QLabel* m_total;
};
