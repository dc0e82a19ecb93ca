#pragma once
#include "documents/editor/editorwindow.h"
#include "documents/payments/paymenteditor.h"
#include <QMap>
#include <memory>

class LineGridView;
class LineTableModel;
class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class CommentBox;
class QPushButton;
class QRadioButton;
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
    QLineEdit* box(int index) const { return m_boxes.value(index); }
    QComboBox* kindCombo() const { return m_kind; }
    QLineEdit* partyNumberBox() const { return m_partyNumber; }
    QLineEdit* partyNameBox() const { return m_partyName; }
    LineGridView* grid() const { return m_grid; }
    LineTableModel* gridModel() const { return m_model.get(); }
    // Every control shows the editor's state again.
    void showAll();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    QMenuBar* buildMenus();
    void rowCommand(const std::function<void()>& run);
    void save();
    void chooseDate(int box);

    std::unique_ptr<PaymentEditor> m_logic;
    std::unique_ptr<LineTableModel> m_model;
    QMap<int, QLineEdit*> m_boxes;
    QMap<int, QLabel*> m_labels;
    CommentBox* m_comments = nullptr;
    QComboBox* m_kind = nullptr;
    QLineEdit* m_partyNumber = nullptr;
    QLineEdit* m_partyName = nullptr;
    QPushButton* m_party = nullptr;
    QPushButton* m_save = nullptr;
    QList<QAbstractButton*> m_outputs;
    QRadioButton* m_simple = nullptr;
    QRadioButton* m_template = nullptr;
    LineGridView* m_grid = nullptr;
    StatusLine* m_status = nullptr;
    bool m_showing = false;
};
