#pragma once
#include "documents/editor/ui/editorwindow.h"
#include "documents/payments/paymenteditor.h"
#include <memory>

class QComboBox;
class CommentBox;
class StatusLine;

// The payment window: shows a PaymentEditor — the header boxes, the kind
// combo, the party, the row grid, the totals, the buttons and menus — and
// hands every user action to it.
class PaymentWindow : public EditorWindow {
    Q_OBJECT
public:
    PaymentWindow(std::unique_ptr<PaymentEditor> logic, QWidget* parent = nullptr);
    ~PaymentWindow() override;

    PaymentEditor& logic() const { return *m_logic; }
    QComboBox* kindCombo() const { return m_kind; }
    QLineEdit* partyNumberBox() const { return m_partyNumber; }
    QLineEdit* partyNameBox() const { return m_partyName; }

protected:
    void showWindow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    DocumentEditor::SaveResult saveDocument() override;
    void output(DocumentServices::Output what) override;
    void options() override { m_logic->options(); }

private:
    void build();

    std::unique_ptr<PaymentEditor> m_logic;
    CommentBox* m_comments = nullptr;
    QComboBox* m_kind = nullptr;
    StatusLine* m_status = nullptr;
};
